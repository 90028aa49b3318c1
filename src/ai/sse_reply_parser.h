#pragma once

#include "ai_provider.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Cuts a byte stream into server-sent-event lines as the bytes arrive. A line
// ends at CRLF, LF or a lone CR, also when the CRLF pair is split between two
// chunks; a last line without an ending comes out of finish().
class SseLineSplitter
{
public:
    // Appends every line this chunk completes to `lines`, without its ending.
    void feed(QByteArrayView chunk, QList<QByteArray> &lines);
    // The unterminated rest at the end of the body, if any.
    std::optional<QByteArray> finish();
    // Bytes of the line not yet ended.
    qsizetype pendingSize() const { return m_partial.size(); }

private:
    QByteArray m_partial;
    bool m_afterCr = false;
};

// A line's bytes as text; throws MalformedTextError when they are not UTF-8.
QString strictUtf8(const QByteArray &bytes);

// Reads one streamed reply, line by line, in the event format of its provider.
class SseReplyParser
{
public:
    explicit SseReplyParser(AiWireFormat format);
    explicit SseReplyParser(AiProvider provider)
        : SseReplyParser(aiProviderWire(provider).format)
    {
    }

    // The OpenAI form from a model server: a "<think>" block at the start of
    // the content is reasoning, not answer.
    void setSplitsThinkTags(bool on) { m_think = on ? Think::start : Think::off; }

    // The piece of answer text the line carries; none for anything else.
    std::optional<QString> line(const QString &line);
    // After the last line: answer text still held back while it might have
    // become a think tag. Call before finish().
    std::optional<QString> flush();
    // After the last line: throws the AiException that ends the reply, if any.
    void finish() const;
    // Every piece returned so far.
    const QString &text() const { return m_buffer; }
    // The model's reasoning so far, and what of it came since the last take.
    const QString &reasoning() const { return m_reasoning; }
    QString takeReasoningPiece() { return std::exchange(m_reasoningPiece, QString()); }

    AiWireFormat format() const { return m_format; }
    const std::optional<QString> &finishReason() const { return m_finishReason; }
    bool refused() const { return m_refused; }
    bool sawText() const { return m_sawText; }
    // The stream's own end mark, "[DONE]", came.
    bool sawDone() const { return m_sawDone; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }

private:
    enum class Think { off, start, inside, answer };
    // Sorts one piece of content into reasoning and answer; returns the answer part.
    QString sortContent(const QString &content);
    void addReasoning(const QString &text);

    AiWireFormat m_format;
    Think m_think = Think::off;
    QString m_held; // content not yet known to be answer or reasoning
    bool m_afterThinking = false; // the answer's first characters are still to come
    QString m_reasoning;
    QString m_reasoningPiece;
    QString m_buffer;
    std::optional<QString> m_finishReason;
    bool m_refused = false;
    bool m_sawText = false;
    bool m_sawDone = false;
    std::optional<QString> m_errorMessage;
};
