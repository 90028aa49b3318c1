/*
 * Runs a local HTTP or HTTPS server that imitates several AI chat endpoints for tests, answering
 * with canned JSON or with a scripted server-sent-events stream. FakeAi::handle routes each
 * request, records it in m_requests, emits received, and checks the key before answering. A
 * streamed body is built in three steps: eventStream turns the current AiScript into event text
 * for the request's API, splitWrites cuts that text into writes, and a Stream sends the writes as
 * chunked transfer encoding, either all at once or one per timer tick. Streams live in m_streams
 * until finishStream removes them, and finishStream counts those the client dropped. start or
 * startPlain must succeed before origin or base give a usable address.
 */
#include "fake_ai.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QPointer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

using Responder = QHttpServerResponder;

namespace {

// Serialises without whitespace or newlines, so a whole payload fits on one "data:" line of an
// event.
QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// openai is both its own case and the fallback for any value the switch does not list.
QString apiName(FakeAiApi api)
{
    switch (api) {
    case FakeAiApi::claude: return QStringLiteral("claude");
    case FakeAiApi::gemini: return QStringLiteral("gemini");
    case FakeAiApi::local: return QStringLiteral("local");
    case FakeAiApi::openai: break;
    }
    return QStringLiteral("openai");
}

// Used for a model-list request when setModelList has stored nothing for that API. Each API gets
// its own list shape, and gemini is the fallback after the switch.
QByteArray defaultModelList(FakeAiApi api)
{
    switch (api) {
    case FakeAiApi::openai:
        return R"({"object":"list","data":[{"id":"gpt-6-sol","object":"model"},{"id":"dall-e-3","object":"model"},)"
               R"({"id":"gpt-6-luna","object":"model"},{"id":"gpt-4o","object":"model"},{"id":"whisper-1","object":"model"}]})";
    case FakeAiApi::claude:
        return R"({"data":[{"type":"model","id":"claude-sonnet-5-5","display_name":"Claude Sonnet 5.5"},)"
               R"({"type":"model","id":"claude-haiku-4-5","display_name":"Claude Haiku 4.5"}],"has_more":false})";
    case FakeAiApi::local:
        // What a student has downloaded, in the order the server keeps it.
        return R"({"object":"list","data":[{"id":"tutor-small:3b","object":"model","owned_by":"library"},)"
               R"({"id":"Maths-Helper:8b-q4","object":"model","owned_by":"library"},)"
               R"({"id":"gpt-oss-study:20b","object":"model","owned_by":"library"},)"
               R"({"id":"notes-writer:7b","object":"model","owned_by":"library"}]})";
    case FakeAiApi::gemini:
        break;
    }
    return R"({"models":[{"name":"models/gemini-3.8-flash","supportedGenerationMethods":["generateContent","countTokens"]},)"
           R"({"name":"models/text-embedding-5","supportedGenerationMethods":["embedContent"]},)"
           R"({"name":"models/gemini-3.5-flash-lite","supportedGenerationMethods":["generateContent"]}]})";
}

// The non-streamed reply for each API. Every shape carries the same text and one citation of the
// same source. The text is 26 characters long, so the index ranges 0 to 26 span all of it. local
// and openai share one shape.
QByteArray defaultPlainAnswer(FakeAiApi api)
{
    switch (api) {
    case FakeAiApi::local:
    case FakeAiApi::openai:
        return R"({"object":"response","status":"completed","output":[{"type":"web_search_call","status":"completed"},)"
               R"({"type":"message","role":"assistant","content":[{"type":"output_text","text":"The answer, with a source.",)"
               R"("annotations":[{"type":"url_citation","url":"https://example.org/source","title":"A source","start_index":0,"end_index":26}]}]}]})";
    case FakeAiApi::claude:
        return R"({"type":"message","role":"assistant","content":[{"type":"web_search_tool_result","content":[)"
               R"({"type":"web_search_result","url":"https://example.org/source","title":"A source"}]},)"
               R"({"type":"text","text":"The answer, with a source.","citations":[{"type":"web_search_result_location",)"
               R"("url":"https://example.org/source","title":"A source","cited_text":"A passage."}]}],"stop_reason":"end_turn"})";
    case FakeAiApi::gemini:
        break;
    }
    return R"({"candidates":[{"content":{"role":"model","parts":[{"text":"The answer, with a source."}]},"finishReason":"STOP",)"
           R"("groundingMetadata":{"groundingChunks":[{"web":{"uri":"https://example.org/source","title":"A source"}}],)"
           R"("groundingSupports":[{"segment":{"startIndex":0,"endIndex":26,"text":"The answer, with a source."},"groundingChunkIndices":[0]}],)"
           R"("searchEntryPoint":{"renderedContent":"<div><a class=\"chip\" href=\"https://www.google.com/search?q=answer&amp;hl=en\">answer</a></div>"}}}]})";
}

// lf is both its own case and the fallback.
QByteArray lineEnd(AiScript::LineEnd end)
{
    switch (end) {
    case AiScript::LineEnd::crlf: return "\r\n";
    case AiScript::LineEnd::cr: return "\r";
    case AiScript::LineEnd::lf: break;
    }
    return "\n";
}

using Event = QList<QByteArray>; // the lines of one event

// An empty name gives a data-only event. The claude builder names every event, while the openai
// and gemini builders never do.
Event data(const QJsonObject &object, const QByteArray &name = {})
{
    Event e;
    if (!name.isEmpty())
        e << "event: " + name;
    e << "data: " + compact(object);
    return e;
}

// The order is: a role chunk, then either a refusal or reasoning and content chunks, then an
// ending chunk, then "[DONE]" in every case. For example, pieces {"a","b"} with thoughts and a
// normal ending give 7 events: role, 2 reasoning, 2 content, stop, [DONE].
QList<Event> openAiEvents(const AiScript &s)
{
    // finish defaults to JSON null, so every chunk before the last carries "finish_reason": null.
    const auto chunk = [](const QJsonObject &delta, const QJsonValue &finish = QJsonValue::Null) {
        return data(QJsonObject{{"id", "chatcmpl-fake"},
                                {"object", "chat.completion.chunk"},
                                {"choices", QJsonArray{QJsonObject{{"index", 0}, {"delta", delta}, {"finish_reason", finish}}}}});
    };
    QList<Event> events{chunk(QJsonObject{{"role", "assistant"}, {"content", ""}})};
    using E = AiScript::Ending;
    if (s.ending == E::refusal) {
        // The refusal path writes its own stop chunk here, which is why the refusal case in the
        // switch below adds nothing.
        events << chunk(QJsonObject{{"refusal", "I can't help with that."}}) << chunk(QJsonObject{}, "stop");
    } else {
        // thinkingOnly forces the reasoning chunks even when thoughts is false.
        if (s.thoughts || s.ending == E::thinkingOnly) {
            for (const QString &p : s.pieces)
                events << chunk(QJsonObject{{"content", QJsonValue()}, {"reasoning_content", "thinking about " + p}});
        }
        if (s.ending != E::thinkingOnly) {
            for (const QString &p : s.pieces)
                events << chunk(QJsonObject{{"content", p}});
        }
    }
    switch (s.ending) {
    // An error object follows the content with no finish chunk, but "[DONE]" is still appended
    // after it.
    case E::errorEvent:
        events << data(QJsonObject{{"error", QJsonObject{{"message", "The server had an error while processing your request."},
                                                        {"type", "server_error"}}}});
        break;
    case E::lengthStop: events << chunk(QJsonObject{}, "length"); break;
    case E::safetyStop: events << chunk(QJsonObject{}, "content_filter"); break;
    case E::normal:
    case E::thinkingOnly: events << chunk(QJsonObject{}, "stop"); break;
    case E::refusal: break;
    }
    events << Event{"data: [DONE]"};
    return events;
}

// Events go in this order: message_start, an optional thinking block, a ping, and a text block
// unless the ending is thinkingOnly or refusal. After that comes either an error event, which ends
// the stream early, or message_delta then message_stop.
QList<Event> claudeEvents(const AiScript &s, const QString &model)
{
    using E = AiScript::Ending;
    QList<Event> events{data(QJsonObject{{"type", "message_start"},
                                         {"message", QJsonObject{{"id", "msg_fake"}, {"type", "message"}, {"role", "assistant"},
                                                                 {"model", model}, {"content", QJsonArray()}}}},
                             "message_start")};
    // The content block index. It is bumped after the thinking block, so the text block gets index
    // 1 when thinking was shown and 0 otherwise.
    int index = 0;
    if (s.thoughts || s.ending == E::thinkingOnly) {
        events << data(QJsonObject{{"type", "content_block_start"}, {"index", index},
                                   {"content_block", QJsonObject{{"type", "thinking"}, {"thinking", ""}}}},
                       "content_block_start");
        for (const QString &p : s.pieces)
            events << data(QJsonObject{{"type", "content_block_delta"}, {"index", index},
                                       {"delta", QJsonObject{{"type", "thinking_delta"}, {"thinking", "thinking about " + p}}}},
                           "content_block_delta");
        // The thinking block is closed with a signature delta before its stop event.
        events << data(QJsonObject{{"type", "content_block_delta"}, {"index", index},
                                   {"delta", QJsonObject{{"type", "signature_delta"}, {"signature", "c2lnbmF0dXJl"}}}},
                       "content_block_delta")
               << data(QJsonObject{{"type", "content_block_stop"}, {"index", index}}, "content_block_stop");
        ++index;
    }
    events << data(QJsonObject{{"type", "ping"}}, "ping");
    if (s.ending != E::thinkingOnly && s.ending != E::refusal) {
        events << data(QJsonObject{{"type", "content_block_start"}, {"index", index},
                                   {"content_block", QJsonObject{{"type", "text"}, {"text", ""}}}},
                       "content_block_start");
        for (const QString &p : s.pieces)
            events << data(QJsonObject{{"type", "content_block_delta"}, {"index", index},
                                       {"delta", QJsonObject{{"type", "text_delta"}, {"text", p}}}},
                           "content_block_delta");
        events << data(QJsonObject{{"type", "content_block_stop"}, {"index", index}}, "content_block_stop");
    }
    // With errorEvent the stream ends with the error and has no message_delta or message_stop.
    if (s.ending == E::errorEvent) {
        events << data(QJsonObject{{"type", "error"}, {"error", QJsonObject{{"type", "overloaded_error"}, {"message", "Overloaded"}}}},
                       "error");
        return events;
    }
    QString stop = QStringLiteral("end_turn");
    // Both refusal and safetyStop report "refusal", lengthStop reports "max_tokens", and normal or
    // thinkingOnly report "end_turn".
    if (s.ending == E::refusal || s.ending == E::safetyStop)
        stop = QStringLiteral("refusal");
    else if (s.ending == E::lengthStop)
        stop = QStringLiteral("max_tokens");
    events << data(QJsonObject{{"type", "message_delta"}, {"delta", QJsonObject{{"stop_reason", stop}, {"stop_sequence", QJsonValue()}}},
                               {"usage", QJsonObject{{"output_tokens", 12}}}},
                   "message_delta")
           << data(QJsonObject{{"type", "message_stop"}}, "message_stop");
    return events;
}

// A refusal gives a single promptFeedback event and no candidates. Otherwise there is one event
// per piece. Each event holds a thought part, a text part or both.
QList<Event> geminiEvents(const AiScript &s, const QString &model)
{
    using E = AiScript::Ending;
    if (s.ending == E::refusal)
        return {data(QJsonObject{{"promptFeedback", QJsonObject{{"blockReason", "SAFETY"}}}, {"modelVersion", model}})};
    // An empty finish leaves the finishReason key out of the candidate.
    const auto candidate = [&](const QJsonArray &parts, const QString &finish) {
        QJsonObject c{{"content", QJsonObject{{"role", "model"}, {"parts", parts}}}, {"index", 0}};
        if (!finish.isEmpty())
            c.insert("finishReason", finish);
        return data(QJsonObject{{"candidates", QJsonArray{c}}, {"modelVersion", model}});
    };
    QString finish = QStringLiteral("STOP");
    if (s.ending == E::lengthStop)
        finish = QStringLiteral("MAX_TOKENS");
    else if (s.ending == E::safetyStop)
        finish = QStringLiteral("SAFETY");
    QList<Event> events;
    // With no pieces this loop adds nothing, so a normal ending sends no finishReason at all.
    for (qsizetype i = 0; i < s.pieces.size(); ++i) {
        QJsonArray parts;
        if (s.thoughts || s.ending == E::thinkingOnly)
            parts << QJsonObject{{"text", "thinking about " + s.pieces[i]}, {"thought", true}};
        if (s.ending != E::thinkingOnly)
            parts << QJsonObject{{"text", s.pieces[i]}};
        const bool last = i == s.pieces.size() - 1;
        // Only the last piece carries the finish reason, and not for safetyStop or errorEvent. For
        // example, pieces {"a","b"} with lengthStop give two events, and the second carries
        // MAX_TOKENS.
        events << candidate(parts, last && s.ending != E::safetyStop && s.ending != E::errorEvent ? finish : QString());
    }
    // safetyStop ends with an extra candidate that has empty parts and SAFETY.
    if (s.ending == E::safetyStop)
        events << candidate(QJsonArray(), finish);
    if (s.ending == E::errorEvent)
        events << data(QJsonObject{{"error", QJsonObject{{"code", 500}, {"message", "Internal error encountered."}, {"status", "INTERNAL"}}}});
    return events;
}

// Lines a reader must pass over: comments, fields other than data, foreign
// and unparsable payloads.
const QList<Event> chatterEvents{
    {": keep-alive"},
    {"event: unknown", "id: 7", "retry: 3000"},
    {"data: {not json"},
    {"data: [1,2,3]"},
    {"data:"},
    {"data: {\"type\":\"foreign\",\"note\":\"nothing to see\"}"},
    {"dataX: {\"choices\":[]}"},
};

} // namespace

// The search is linear and case-insensitive, and the first match wins. An absent header and an
// empty value both come back as an empty array.
QByteArray AiReceived::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Hands every request to the stand-in itself: the paths carry model ids
// with colons, which a route table does not express.
class FakeAi::Server final : public QAbstractHttpServer
{
public:
    // m_owner is not owned by the server.
    explicit Server(FakeAi *owner)
        : m_owner(owner)
    {
    }
    using QAbstractHttpServer::makeResponder;

protected:
    // When this returns false, QAbstractHttpServer falls back to missingHandler.
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override { return m_owner->handle(request, socket); }
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        // Unknown routes get a 404 with a JSON error body.
        makeResponder(request, socket).write(QByteArray(R"({"error":{"message":"Not found"}})"), {{"Content-Type", "application/json"}},
                                             Responder::StatusCode::NotFound);
    }

private:
    FakeAi *m_owner;
};

// One streamed reply being written, write by write.
class FakeAi::Stream final : public QObject
{
public:
    // stallAfter: how many writes go out before the reply stops, keeping its connection; -1: all.
    // endless: once the writes are out, a space follows at every interval, for ever.
    Stream(FakeAi *owner, Responder &&responder, QList<QByteArray> writes, int intervalMs, int stallAfter,
           Responder::StatusCode status = Responder::StatusCode::Ok, QByteArray contentType = "text/event-stream", bool endless = false)
        : m_owner(owner)
        , m_responder(std::move(responder))
        , m_socket(m_responder.socket())
        , m_writes(std::move(writes))
        , m_stallAfter(stallAfter)
        , m_status(status)
        , m_contentType(std::move(contentType))
        , m_endless(endless)
    {
        // An interval of 0 makes start write everything at once instead of on a timer.
        m_timer.setInterval(intervalMs);
        connect(&m_timer, &QTimer::timeout, this, [this] { writeNext(); });
        // m_socket may already be null. A client disconnect counts as an abandoned stream.
        if (m_socket)
            connect(m_socket, &QTcpSocket::disconnected, this, [this] { m_owner->finishStream(this, true); });
    }

    // The status line and headers go out first. After that the stream either holds the connection
    // (when stalled), starts the timer, or writes every chunk at once and ends.
    void start()
    {
        m_responder.writeStatusLine(m_status);
        m_responder.writeHeaders({{"Content-Type", m_contentType}, {"Cache-Control", "no-cache"}, {"Transfer-Encoding", "chunked"}});
        // The blank line after the headers goes out with the first body write.
        m_responder.writeBody(QByteArray());
        // With stallAfter 0, only the headers are sent and the connection stays open. The
        // model-list stall relies on this.
        if (stalled())
            return;
        if (m_timer.interval() > 0) {
            m_timer.start();
            return;
        }
        // Each write is checked for both stall and death, in that order, so a stall can keep a
        // write from ever being sent.
        while (m_next < m_writes.size() && !stalled()) {
            writeChunk(m_writes[m_next++]);
            if (died())
                return;
        }
        // A stalled reply never sends the terminating chunk.
        if (!stalled())
            end();
    }

private:
    // A negative m_stallAfter never stalls. With 2, the stream stops once two writes are out,
    // because m_next also counts the writes sent.
    bool stalled() const { return m_stallAfter >= 0 && m_next >= m_stallAfter; }

public:
    // This must be called before start. With a zero interval, start sends every write before
    // returning, so a later call would have no effect.
    void dieAfter(int writes) { m_dieAfter = writes; }

private:
    // Gone without ending the body, as a crashed process's connection is:
    // what was written still arrives, then the connection closes.
    bool died()
    {
        // This becomes true once m_next reaches m_dieAfter. For example, with dieAfter 3 it is
        // true right after the third write.
        if (m_dieAfter < 0 || m_next < m_dieAfter)
            return false;
        m_timer.stop();
        m_writes.clear();
        if (m_socket) {
            // The flush pushes the buffered bytes out before abort drops the write buffer, so the
            // client still receives what was written.
            m_socket->flush();
            m_socket->abort();
        }
        return true;
    }

    // Each write is framed as one HTTP chunk: the size in hex, CRLF, the bytes, CRLF. A 26-byte
    // write starts with "1a\r\n". Empty writes are skipped because a zero-size chunk would end the
    // body.
    void writeChunk(const QByteArray &bytes)
    {
        if (!bytes.isEmpty())
            m_responder.writeBody(QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n");
    }

    // Runs on each timer tick and sends at most one chunk. A closed socket ends the stream as
    // abandoned, while a stall stops the timer but keeps the connection open.
    void writeNext()
    {
        if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
            m_owner->finishStream(this, true);
            return;
        }
        if (stalled()) {
            m_timer.stop();
            return;
        }
        if (m_next < m_writes.size()) {
            writeChunk(m_writes[m_next++]);
            died();
            return;
        }
        // An endless stream keeps sending single-space chunks, so the body never completes.
        // Trailing spaces are still valid JSON whitespace.
        if (m_endless) {
            writeChunk(" ");
            return;
        }
        end();
    }

    // Sends the zero-size chunk that ends a chunked body, then hands the stream back as not
    // abandoned.
    void end()
    {
        m_timer.stop();
        m_responder.writeBody(QByteArray("0\r\n\r\n"));
        m_owner->finishStream(this, false);
    }

    FakeAi *m_owner;
    Responder m_responder;
    // A QPointer, so it becomes null if the socket object is destroyed.
    QPointer<QTcpSocket> m_socket;
    QList<QByteArray> m_writes;
    // The index of the next write, which is also the count of writes already sent.
    qsizetype m_next = 0;
    int m_stallAfter;
    int m_dieAfter = -1;
    Responder::StatusCode m_status;
    QByteArray m_contentType;
    bool m_endless;
    QTimer m_timer;
};

FakeAi::FakeAi(QObject *parent)
    : QObject(parent)
    , m_server(std::make_unique<Server>(this))
{
}

// Clearing in the body destroys every stream before any member, m_server included, is destroyed.
FakeAi::~FakeAi()
{
    m_streams.clear();
}

// A port of 0 means listening failed. Every accepted connection increments m_connections.
bool FakeAi::start(const TestTls &tls, quint16 port)
{
    m_port = tls.listen(*m_server, port, this, [this] { ++m_connections; });
    return m_port != 0;
}

// Plain mode answers only the local OpenAI-form routes, uses http in origin, and clears m_key so
// no key is checked.
bool FakeAi::startPlain(quint16 port)
{
    m_plain = true;
    m_key.clear();
    m_port = m_server->listen(QHostAddress::LocalHost, port);
    if (m_port == 0)
        return false;
    // Each listener is hooked up separately, because the server may have more than one.
    for (QTcpServer *listener : m_server->servers())
        connect(listener, &QTcpServer::newConnection, this, [this] { ++m_connections; });
    return true;
}

QUrl FakeAi::origin() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(m_plain ? QStringLiteral("http") : QStringLiteral("https")).arg(m_port));
}

// gemini lives under /v1beta and every other API under /v1, matching the routes in handle.
QString FakeAi::base(FakeAiApi api) const
{
    return origin().toString() + (api == FakeAiApi::gemini ? QStringLiteral("/v1beta") : QStringLiteral("/v1"));
}

// The body replaces any earlier one for that API. A status other than 200 goes through answer,
// where the error trickle can apply.
void FakeAi::setModelList(FakeAiApi api, const QByteArray &body, int status)
{
    m_modelLists.insert(int(api), {body, status});
}

// The request record and m_key are left alone. clearRecord resets the record.
void FakeAi::restoreDefaults()
{
    m_script = AiScript();
    m_modelLists.clear();
    m_plainAnswers.clear();
    m_modelListStalls = false;
    m_errorTrickleMs = 0;
}

void FakeAi::clearRecord()
{
    m_requests.clear();
    m_connections = 0;
    m_abandoned = 0;
}

// Only status 401 gets its own error type. Any other status, such as 429 or 500, uses the
// rate-limit or resource-exhausted types.
QByteArray FakeAi::errorBody(FakeAiApi api, int status, const QString &message)
{
    switch (api) {
    case FakeAiApi::local:
    case FakeAiApi::openai:
        return compact(QJsonObject{{"error", QJsonObject{{"message", message}, {"type", status == 401 ? "invalid_request_error" : "requests"},
                                                         {"code", status == 401 ? QJsonValue("invalid_api_key") : QJsonValue()}}}});
    case FakeAiApi::claude:
        return compact(QJsonObject{{"type", "error"},
                                   {"error", QJsonObject{{"type", status == 401 ? "authentication_error" : "rate_limit_error"}, {"message", message}}}});
    case FakeAiApi::gemini:
        break;
    }
    return compact(QJsonObject{{"error", QJsonObject{{"code", status}, {"message", message},
                                                     {"status", status == 401 ? "UNAUTHENTICATED" : "RESOURCE_EXHAUSTED"}}}});
}

QByteArray FakeAi::eventStream(FakeAiApi api, const AiScript &script, const QString &model)
{
    // A non-null rawBody is returned verbatim, which bypasses chatter, line ends and
    // noFinalLineEnd. A non-null empty rawBody gives an empty body.
    if (!script.rawBody.isNull())
        return script.rawBody;
    QList<Event> events;
    switch (api) {
    case FakeAiApi::local:
    case FakeAiApi::openai: events = openAiEvents(script); break;
    case FakeAiApi::claude: events = claudeEvents(script, model); break;
    case FakeAiApi::gemini: events = geminiEvents(script, model); break;
    }
    // One chatter event goes before each real event, cycling through the list. For example, 9 real
    // events get chatter entries 0 to 6, then 0 and 1.
    if (script.chatter) {
        QList<Event> mixed;
        for (qsizetype i = 0; i < events.size(); ++i) {
            mixed << chatterEvents[i % chatterEvents.size()] << events[i];
        }
        events = mixed;
    }
    const QByteArray end = lineEnd(script.lineEnd);
    QByteArray body;
    // Every line ends with the chosen line end, and each event is followed by one more line end,
    // which makes the blank separator line.
    for (const Event &e : events) {
        for (const QByteArray &line : e)
            body += line + end;
        body += end;
    }
    // This removes two line ends. With crlf that is 4 bytes.
    if (script.noFinalLineEnd) {
        // Drop the blank line after the last event and the ending of its last line.
        body.chop(2 * end.size());
    }
    return body;
}

// Collects cut offsets, sorts them and removes duplicates, then cuts the body at them. Offsets at
// 0 or at or past the end are ignored, so no write is ever empty, and an empty body gives no
// writes.
QList<QByteArray> FakeAi::splitWrites(const QByteArray &body, AiScript::Writes writes)
{
    QList<qsizetype> cuts;
    switch (writes) {
    case AiScript::Writes::perEvent: {
        // After every blank line, whatever the line ends are.
        for (qsizetype i = 1; i < body.size(); ++i) {
            const char c = body[i];
            const char before = body[i - 1];
            if ((c == '\n' && before == '\n') || (c == '\r' && before == '\r'))
                cuts << i + 1;
            else if (c == '\n' && before == '\r' && i >= 3 && body[i - 2] == '\n' && body[i - 3] == '\r')
                cuts << i + 1;
        }
        break;
    }
    // A cut goes between a CR and its LF, and another in the middle of each line of two or more
    // bytes. For example, "data: x\n" is cut at offset 3.
    case AiScript::Writes::splitLines: {
        qsizetype lineStart = 0;
        for (qsizetype i = 0; i < body.size(); ++i) {
            if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n')
                cuts << i + 1; // between CR and LF
            if (body[i] == '\n' || body[i] == '\r') {
                if (i - lineStart >= 2)
                    cuts << lineStart + (i - lineStart) / 2;
                lineStart = i + 1;
            }
        }
        // Handles a last line that has no line end.
        if (body.size() - lineStart >= 2)
            cuts << lineStart + (body.size() - lineStart) / 2;
        break;
    }
    // A cut goes right after each lead byte, so every multi-byte character is split across two
    // writes. For example, the two bytes of "é" are cut between them.
    case AiScript::Writes::splitUtf8:
        for (qsizetype i = 0; i < body.size(); ++i) {
            if ((uchar(body[i]) & 0xC0) == 0xC0) // the lead byte of a multi-byte character
                cuts << i + 1;
        }
        break;
    case AiScript::Writes::byteByByte:
        for (qsizetype i = 1; i < body.size(); ++i)
            cuts << i;
        break;
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    QList<QByteArray> out;
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        if (cut <= from || cut >= body.size())
            continue;
        out << body.mid(from, cut - from);
        from = cut;
    }
    if (from < body.size())
        out << body.mid(from);
    return out;
}

bool FakeAi::handle(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QByteArray path = request.url().path(QUrl::FullyEncoded).toUtf8();
    const bool post = request.method() == QHttpServerRequest::Method::Post;
    const bool get = request.method() == QHttpServerRequest::Method::Get;

    AiReceived r;
    // The method name comes from the enum key, upper-cased.
    r.method = QByteArray(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method()))).toUpper();
    r.path = path;
    r.query = request.url().query(QUrl::FullyEncoded).toUtf8();
    r.headers = request.headers();
    r.body = request.body();

    enum class Kind { stream, plain, models } kind;
    QString model;
    static const QByteArray geminiModels = "/v1beta/models";
    // Each branch sets the API and the kind of reply. Any route that does not match returns false
    // and ends in the 404 handler.
    if (m_plain) {
        // A local server: the OpenAI form, nothing else.
        if (post && path == "/v1/chat/completions")
            kind = Kind::stream;
        else if (get && path == "/v1/models")
            kind = Kind::models;
        else
            return false;
        r.api = FakeAiApi::local;
        model = QJsonDocument::fromJson(r.body).object().value(QStringLiteral("model")).toString();
    } else if (post && path == "/v1/chat/completions") {
        r.api = FakeAiApi::openai;
        kind = Kind::stream;
    } else if (post && path == "/v1/responses") {
        r.api = FakeAiApi::openai;
        kind = Kind::plain;
    } else if (post && path == "/v1/messages") {
        r.api = FakeAiApi::claude;
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        kind = body.value(QStringLiteral("stream")).toBool() ? Kind::stream : Kind::plain;
        model = body.value(QStringLiteral("model")).toString();
    } else if (post && path.startsWith(geminiModels + "/") && path.contains(':')) {
        r.api = FakeAiApi::gemini;
        const QByteArray tail = path.mid(geminiModels.size() + 1);
        const qsizetype colon = tail.lastIndexOf(':');
        model = QUrl::fromPercentEncoding(tail.left(colon));
        const QByteArray method = tail.mid(colon + 1);
        if (method == "streamGenerateContent")
            kind = Kind::stream;
        else if (method == "generateContent")
            kind = Kind::plain;
        else
            return false;
    } else if (get && path == "/v1/models") {
        // The same path serves two APIs, told apart by whether an x-api-key header is present.
        r.api = request.value("x-api-key").isEmpty() ? FakeAiApi::openai : FakeAiApi::claude;
        kind = Kind::models;
    } else if (get && path == geminiModels) {
        r.api = FakeAiApi::gemini;
        kind = Kind::models;
    } else {
        return false;
    }
    if (r.api == FakeAiApi::openai)
        model = QJsonDocument::fromJson(r.body).object().value(QStringLiteral("model")).toString();
    // The request is recorded and signalled before the key check, so rejected requests also show
    // up in the record.
    m_requests.append(r);
    Q_EMIT received(r);

    Responder responder = Server::makeResponder(request, socket);
    const Responder::HeaderList json{{"Content-Type", "application/json"}};

    QByteArray key;
    switch (r.api) {
    case FakeAiApi::local:
    // "Bearer " is 7 bytes, and mid(7) keeps what follows it.
    case FakeAiApi::openai: key = r.header("Authorization").startsWith("Bearer ") ? r.header("Authorization").mid(7) : QByteArray(); break;
    case FakeAiApi::claude: key = r.header("x-api-key"); break;
    case FakeAiApi::gemini: key = r.header("x-goog-api-key"); break;
    }
    // An empty m_key turns the key check off.
    if (!m_key.isEmpty() && key != m_key.toUtf8()) {
        // Like some real services, the answer quotes the key it was given.
        responder.write(errorBody(r.api, 401, QStringLiteral("Incorrect API key provided: %1.").arg(QString::fromUtf8(key))), json,
                        Responder::StatusCode::Unauthorized);
        return true;
    }

    switch (kind) {
    case Kind::models: {
        // The stream has no writes and stallAfter 0, so the client gets headers and then waits on
        // an open connection.
        if (m_modelListStalls) {
            m_streams.push_back(std::make_unique<Stream>(this, std::move(responder), QList<QByteArray>(), 0, 0));
            m_streams.back()->start();
            return true;
        }
        const auto list = m_modelLists.value(int(r.api), {defaultModelList(r.api), 200});
        answer(std::move(responder), list.first, list.second);
        return true;
    }
    case Kind::plain: {
        const auto plain = m_plainAnswers.value(int(r.api), {defaultPlainAnswer(r.api), 200});
        answer(std::move(responder), plain.first, plain.second);
        return true;
    }
    case Kind::stream:
        break;
    }

    // A times of 0 means the script is used up and the defaults apply. A positive times counts
    // down, and a negative one never runs out. For example, with times 2 the third stream request
    // gets the default script.
    AiScript script = m_script;
    if (m_script.times == 0)
        script = AiScript();
    else if (m_script.times > 0)
        --m_script.times;
    // A status other than 200 sends the error body for the API instead of a stream.
    if (script.status != 200) {
        answer(std::move(responder), errorBody(r.api, script.status, script.errorMessage), script.status);
        return true;
    }
    const QList<QByteArray> writes = splitWrites(eventStream(r.api, script, model), script.writes);
    m_streams.push_back(std::make_unique<Stream>(this, std::move(responder), writes, script.intervalMs, script.stallAfterWrites));
    // This is set between construction and start, because start may send everything at once.
    m_streams.back()->dieAfter(script.dieAfterWrites);
    m_streams.back()->start();
    return true;
}

// A 200, or a trickle of 0 or less, is written in one go. Otherwise the body trickles out one byte
// per interval and is then padded with spaces for ever.
void FakeAi::answer(Responder &&responder, const QByteArray &body, int status)
{
    if (status == 200 || m_errorTrickleMs <= 0) {
        responder.write(body, {{"Content-Type", "application/json"}}, Responder::StatusCode(status));
        return;
    }
    m_streams.push_back(std::make_unique<Stream>(this, std::move(responder), splitWrites(body, AiScript::Writes::byteByByte),
                                                 m_errorTrickleMs, -1, Responder::StatusCode(status), "application/json", true));
    m_streams.back()->start();
}

// A stream that is not found is ignored, so a second call for the same stream does nothing.
void FakeAi::finishStream(Stream *stream, bool abandoned)
{
    const auto it = std::find_if(m_streams.begin(), m_streams.end(), [stream](const auto &s) { return s.get() == stream; });
    if (it == m_streams.end())
        return;
    if (abandoned)
        ++m_abandoned;
    // The stream may be in one of its own handlers.
    it->release()->deleteLater();
    m_streams.erase(it);
}
