/*
 * Turns a streamed model reply, sent as server-sent events, into text pieces and a final verdict.
 * SseLineSplitter cuts byte chunks into lines across chunk boundaries, and strictUtf8() decodes
 * each line. SseReplyParser::line() reads one "data:" event in the OpenAI, Claude or Gemini shape:
 * it returns new answer text and records the finish reason, a refusal, an error message and
 * reasoning. For OpenAI content, sortContent() splits off a leading <think> block as reasoning.
 * When the stream ends, flush() releases any held text, and finish() raises an AiException for an
 * error, a refusal, truncation or a reply with no text.
 */
#include "sse_reply_parser.h"

#include "ai_error.h"
#include "html_text.h"
#include "json.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <utility>

// Lines end at LF, CR or CRLF, and text after the last break waits in m_partial. m_afterCr
// remembers a CR that was the chunk's last byte, so an LF opening the next chunk does not count as
// an empty line. Example: "a\r" then "\nb" yields "a" once and holds "b".
void SseLineSplitter::feed(QByteArrayView chunk, QList<QByteArray> &lines)
{
    const char *p = chunk.data();
    const char *const end = p + chunk.size();
    if (p == end)
        return;
    // The LF of a CRLF whose CR ended the previous chunk.
    if (m_afterCr && *p == '\n')
        ++p;
    m_afterCr = false;
    while (p < end) {
        const char *q = p;
        while (q < end && *q != '\n' && *q != '\r')
            ++q;
        m_partial.append(p, q - p);
        if (q == end)
            break;
        // A blank line, which separates events, is still appended as an empty array.
        lines.append(std::exchange(m_partial, QByteArray()));
        if (*q == '\r') {
            if (q + 1 == end)
                m_afterCr = true;
            else if (q[1] == '\n')
                ++q;
        }
        p = q + 1;
    }
}

// Hands out the unterminated last line, if any, and leaves the splitter empty.
std::optional<QByteArray> SseLineSplitter::finish()
{
    m_afterCr = false;
    if (m_partial.isEmpty())
        return std::nullopt;
    return std::exchange(m_partial, QByteArray());
}

QString strictUtf8(const QByteArray &bytes)
{
    // Stateless: every line is whole. A leading U+FEFF stays text.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // Invalid UTF-8 anywhere in the line throws MalformedTextError instead of becoming a
    // replacement character.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw MalformedTextError();
    return text;
}

namespace {

// Null when `object` is not an object or lacks the key, so lookups can be chained on any JSON
// value.
const Json *member(const Json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<QString> stringMember(const Json &object, const char *key)
{
    const Json *v = member(object, key);
    if (!v || !v->is_string())
        return std::nullopt;
    // A member of another type, such as a null finish reason, counts as absent.
    return JsonUtil::qstr(v->get_ref<const std::string &>());
}

const Json *firstOfList(const Json &object, const char *key)
{
    // Only the first element is read, so a single choice or candidate is followed.
    const Json *list = member(object, key);
    if (!list || !list->is_array() || list->empty())
        return nullptr;
    return &list->front();
}

// An error event: its message, or the bare word when it has none.
QString errorEventMessage(const Json &error)
{
    return stringMember(error, "message").value_or(QStringLiteral("error"));
}

} // namespace

SseReplyParser::SseReplyParser(AiWireFormat format)
    : m_format(format)
{
}

void SseReplyParser::addReasoning(const QString &text)
{
    m_reasoning += text;
    m_reasoningPiece += text;
}

// A state machine over m_held. In start, it waits until the trimmed text either begins with
// <think> or clearly cannot; inside, text goes to reasoning up to </think>; in answer, text passes
// through after the whitespace following the block is dropped. Each change of state recurses once
// with empty input, so held text is judged again in the new state. Example: "<thi" returns
// nothing, then "nk>plan</think>\n\nHi" returns "Hi" and stores "plan" as reasoning.
QString SseReplyParser::sortContent(const QString &content)
{
    static const QString open = QStringLiteral("<think>");
    static const QString close = QStringLiteral("</think>");
    m_held += content;
    switch (m_think) {
    case Think::start: {
        const QStringView rest = QStringView(m_held).trimmed();
        if (rest.startsWith(open)) {
            // indexOf, not 0, because the trimmed check allowed blanks before the tag; they are
            // dropped along with it.
            m_held = m_held.mid(m_held.indexOf(open) + open.size());
            m_think = Think::inside;
            return sortContent(QString());
        }
        // Blanks, or the beginning of the tag: not known yet.
        if (rest.isEmpty() || QStringView(open).startsWith(rest))
            return QString();
        m_think = Think::answer;
        return std::exchange(m_held, QString());
    }
    case Think::inside: {
        if (const qsizetype end = m_held.indexOf(close); end >= 0) {
            addReasoning(m_held.left(end));
            m_held = m_held.mid(end + close.size());
            m_think = Think::answer;
            m_afterThinking = true;
            return sortContent(QString());
        }
        // Everything but a tail that might be the start of the closing tag.
        qsizetype keep = std::min(m_held.size(), close.size() - 1);
        // keep becomes the longest tail that could begin </think>: with held "abc</th", 4
        // characters stay held and "abc" goes to reasoning.
        while (keep > 0 && !close.startsWith(QStringView(m_held).right(keep)))
            --keep;
        addReasoning(m_held.left(m_held.size() - keep));
        m_held = m_held.right(keep);
        return QString();
    }
    case Think::answer:
        if (m_afterThinking) {
            // The blank lines between the reasoning and the answer.
            qsizetype i = 0;
            while (i < m_held.size() && m_held[i].isSpace())
                ++i;
            m_held.remove(0, i);
            // A piece made only of whitespace is swallowed while m_afterThinking stays set, so the
            // stripping carries into the next piece.
            if (m_held.isEmpty())
                return QString();
            m_afterThinking = false;
        }
        return std::exchange(m_held, QString());
    case Think::off: break;
    }
    return std::exchange(m_held, QString());
}

// Text still waiting to prove it was not a tag becomes answer text, and text inside an unclosed
// block becomes reasoning. Released text is returned only when it is not blank after
// HtmlText::trim().
std::optional<QString> SseReplyParser::flush()
{
    QString rest;
    if (m_think == Think::start)
        rest = std::exchange(m_held, QString()); // it never became a tag
    else if (m_think == Think::inside)
        addReasoning(std::exchange(m_held, QString()));
    // Any state but off ends as answer, so later content passes straight through.
    m_think = m_think == Think::off ? Think::off : Think::answer;
    if (HtmlText::trim(rest).isEmpty())
        return std::nullopt;
    m_sawText = true;
    m_buffer += rest;
    return rest;
}

// Only "data:" lines count. "[DONE]" sets m_sawDone, and a payload that is not a JSON object is
// ignored rather than failing the stream.
std::optional<QString> SseReplyParser::line(const QString &line)
{
    if (!line.startsWith(QLatin1String("data:")))
        return std::nullopt;
    const QString payload = line.mid(5).trimmed();
    if (payload == QLatin1String("[DONE]")) {
        m_sawDone = true;
        return std::nullopt;
    }
    if (payload.isEmpty())
        return std::nullopt;
    const QByteArray bytes = payload.toUtf8();
    // With exceptions off, bad JSON gives a discarded value instead of throwing.
    const Json event = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (event.is_discarded() || !event.is_object())
        return std::nullopt;

    std::optional<QString> piece;
    switch (m_format) {
    case AiWireFormat::openai:
        // OpenAI shape: the finish reason and the delta are on the first choice; an event without
        // choices may carry an error object instead.
        if (const Json *choice = firstOfList(event, "choices")) {
            if (auto reason = stringMember(*choice, "finish_reason"))
                m_finishReason = std::move(reason);
            const Json *delta = member(*choice, "delta");
            if (!delta || !delta->is_object())
                return std::nullopt;
            if (auto refusal = stringMember(*delta, "refusal"); refusal && !refusal->isEmpty())
                m_refused = true;
            // Servers of open models stream the reasoning beside the content.
            for (const char *name : {"reasoning_content", "reasoning"}) {
                // Only the first name found is used, so a server sending both does not double the
                // reasoning.
                if (auto thought = stringMember(*delta, name)) {
                    addReasoning(*thought);
                    break;
                }
            }
            piece = stringMember(*delta, "content");
            if (piece && m_think != Think::off)
                piece = sortContent(*piece);
        } else if (const Json *error = member(event, "error"); error && error->is_object()) {
            m_errorMessage = errorEventMessage(*error);
        }
        break;
    // Claude shape: text comes in content_block_delta events of type text_delta, the stop reason
    // in message_delta, and failures in an error event.
    case AiWireFormat::claude: {
        const auto type = stringMember(event, "type");
        if (!type)
            break;
        const Json *delta = member(event, "delta");
        if (*type == QLatin1String("content_block_delta")) {
            if (delta && stringMember(*delta, "type") == QLatin1String("text_delta"))
                piece = stringMember(*delta, "text");
        } else if (*type == QLatin1String("message_delta")) {
            if (delta) {
                if (auto reason = stringMember(*delta, "stop_reason"))
                    m_finishReason = std::move(reason);
            }
        } else if (*type == QLatin1String("error")) {
            const Json *error = member(event, "error");
            m_errorMessage = error ? errorEventMessage(*error) : QStringLiteral("error");
        }
        break;
    }
    // Gemini shape: parts of the first candidate marked as thought are skipped and the rest are
    // joined. An event without candidates may carry a block reason, which counts as a refusal, or
    // an error.
    case AiWireFormat::gemini:
        if (const Json *candidate = firstOfList(event, "candidates")) {
            if (auto reason = stringMember(*candidate, "finishReason"))
                m_finishReason = std::move(reason);
            const Json *content = member(*candidate, "content");
            const Json *parts = content ? member(*content, "parts") : nullptr;
            if (parts && parts->is_array()) {
                QString joined;
                for (const Json &part : *parts) {
                    const Json *thought = member(part, "thought");
                    if (thought && thought->is_boolean() && thought->get<bool>())
                        continue;
                    if (auto text = stringMember(part, "text"))
                        joined += *text;
                }
                piece = std::move(joined);
            }
        } else {
            if (const Json *feedback = member(event, "promptFeedback")) {
                const Json *reason = member(*feedback, "blockReason");
                if (reason && !reason->is_null())
                    m_refused = true;
            }
            // An error inside the stream ends the reply as the other two do.
            if (const Json *error = member(event, "error"); error && error->is_object())
                m_errorMessage = errorEventMessage(*error);
        }
        break;
    }
    // Empty pieces, such as Gemini parts with no text, are not reported and do not set m_sawText.
    if (!piece || piece->isEmpty())
        return std::nullopt;
    m_sawText = true;
    m_buffer += *piece;
    return piece;
}

// Checked in order: a recorded error first, then the format's refusal reasons, then its truncation
// reasons, and last a stream with no answer text. A truncation carries the text received so far.
void SseReplyParser::finish() const
{
    // An error inside the stream is reported as HTTP status 500 with the event's message.
    if (m_errorMessage)
        throw AiException(AiErrorKind::http, 500, m_errorMessage);
    const QString reason = m_finishReason.value_or(QString());
    const auto truncated = [this] { return AiException(AiErrorKind::truncated, std::nullopt, std::nullopt, m_buffer); };
    switch (m_format) {
    case AiWireFormat::openai:
        // A non-empty refusal field counts as a refusal only when no answer text arrived.
        if (reason == QLatin1String("content_filter") || (m_refused && m_buffer.isEmpty()))
            throw AiException(AiErrorKind::refused);
        if (reason == QLatin1String("length"))
            throw truncated();
        break;
    case AiWireFormat::claude:
        if (reason == QLatin1String("refusal"))
            throw AiException(AiErrorKind::refused);
        if (reason == QLatin1String("max_tokens") || reason == QLatin1String("model_context_window_exceeded"))
            throw truncated();
        break;
    case AiWireFormat::gemini: {
        static const QStringList safetyStops{QStringLiteral("SAFETY"), QStringLiteral("RECITATION"), QStringLiteral("BLOCKLIST"),
                                             QStringLiteral("PROHIBITED_CONTENT"), QStringLiteral("SPII"), QStringLiteral("IMAGE_SAFETY")};
        // A prompt block, or a finish reason in the safety list, counts as a refusal whatever text
        // came before.
        if (m_refused || (m_finishReason && safetyStops.contains(reason)))
            throw AiException(AiErrorKind::refused);
        if (reason == QLatin1String("MAX_TOKENS"))
            throw truncated();
        break;
    }
    }
    if (!m_sawText)
        throw AiException(AiErrorKind::badResponse);
}
