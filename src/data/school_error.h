/*
 * Declares the kinds of failure a school data source reports and the exception that carries one of
 * them with an optional message.
 */
#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <string>

enum class SchoolErrorKind {
    notAuthenticated,
    unauthorized,
    forbidden,
    badResponse,
    invalidRange,
    offline,
    network,
    server,
    portalUnavailable,
};

QString schoolErrorKindName(SchoolErrorKind kind);

// The one failure of a school data source. Messages never carry a token.
class SchoolException : public std::exception
{
public:
    explicit SchoolException(SchoolErrorKind kind, std::optional<QString> message = std::nullopt);

    SchoolErrorKind kind() const { return m_kind; }
    const std::optional<QString> &message() const { return m_message; }
    // "SchoolException(offline)"
    QString toString() const;
    // The returned pointer belongs to m_what, which is built once in the constructor from the kind
    // alone; the message never appears in it.
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    SchoolErrorKind m_kind;
    std::optional<QString> m_message;
    std::string m_what;
};
