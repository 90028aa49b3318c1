#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

// serverStopped: a model server on the student's computer closed the
// connection in the middle of its answer (it crashed or ran out of memory).
enum class AiErrorKind { noKey, http, badResponse, network, refused, truncated, offline, timedOut, serverStopped };
QString aiErrorKindName(AiErrorKind kind);

// The one failure of an AI provider. Its texts never carry the key.
class AiException : public std::exception
{
public:
    explicit AiException(AiErrorKind kind, std::optional<int> status = std::nullopt, std::optional<QString> message = std::nullopt,
                         std::optional<QString> partial = std::nullopt);

    AiErrorKind kind() const { return m_kind; }
    // The HTTP status, for http.
    const std::optional<int> &status() const { return m_status; }
    // The provider's message (http) or the transport's (network).
    const std::optional<QString> &message() const { return m_message; }
    // For truncated and serverStopped: the answer received before the stop.
    const std::optional<QString> &partial() const { return m_partial; }

    // "AiException(http 429)"
    QString toString() const;
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    AiErrorKind m_kind;
    std::optional<int> m_status;
    std::optional<QString> m_message;
    std::optional<QString> m_partial;
    std::string m_what;
};

// A streamed reply whose bytes are not UTF-8. Not a provider failure as
// such: the chat shows its generic reading failure for it.
class MalformedTextError : public std::runtime_error
{
public:
    MalformedTextError()
        : std::runtime_error("The reply is not valid UTF-8 text.")
    {
    }
};
