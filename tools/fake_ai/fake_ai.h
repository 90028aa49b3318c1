#pragma once

#include "fake_eskra.h" // TestTls

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <vector>

class QHttpServerRequest;
class QHttpServerResponder;
class QTcpSocket;

// Which provider's API a request was meant for. `local` is a model server on
// the student's computer: the OpenAI form over plain HTTP, every model it
// holds in its list, a key only when one is set.
enum class FakeAiApi { openai, claude, gemini, local };

// What the stand-in streams for the next replies, and how.
struct AiScript {
    enum class Ending {
        normal,        // the pieces, then the provider's ordinary stop
        refusal,       // OpenAI: a refusal delta and no text; Claude: stop reason "refusal"; Gemini: a blocked prompt
        lengthStop,    // the pieces, then the length stop
        thinkingOnly,  // reasoning only, no answer text, ordinary stop
        safetyStop,    // the pieces, then the safety stop (OpenAI: content_filter; Claude: refusal; Gemini: SAFETY)
        errorEvent,    // the pieces, then an error event
    };
    enum class Writes {
        perEvent,   // one write per event
        splitLines, // every event in several writes: in the middle of its lines and between CR and LF
        splitUtf8,  // a write ends inside every multi-byte character
        byteByByte, // one write per byte
    };
    enum class LineEnd { lf, crlf, cr };

    QStringList pieces{QStringLiteral("Hel"), QStringLiteral("lo, "), QStringLiteral("wörld ✓")};
    Ending ending = Ending::normal;
    Writes writes = Writes::perEvent;
    LineEnd lineEnd = LineEnd::lf;
    bool thoughts = false;       // reasoning before the text (Claude, Gemini: their parts; OpenAI form: reasoning_content deltas)
    bool chatter = false;        // comments, event names, foreign and unparsable data lines between events
    bool noFinalLineEnd = false; // the last line of the body has no line ending
    int intervalMs = 0;          // between two writes
    // The reply stops after this many writes and keeps its connection open;
    // 0: right after the headers; -1: never.
    int stallAfterWrites = -1;
    // The server goes away after this many writes, in the middle of the body,
    // as a model program that crashed; -1: never.
    int dieAfterWrites = -1;
    // An answer other than 200: the provider's error body with `errorMessage`.
    int status = 200;
    QString errorMessage = QStringLiteral("Rate limit reached for requests");
    // When set, sent as the body instead of generated events (still split by `writes`).
    QByteArray rawBody;
    // How many streamed replies the script serves before the default one comes back; -1: all.
    int times = -1;
};

// One request as the stand-in received it.
struct AiReceived {
    FakeAiApi api = FakeAiApi::openai;
    QByteArray method;
    QByteArray path; // percent-encoded, as sent
    QByteArray query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const;
};

// A local HTTPS stand-in of the three AI providers: streamed replies, model
// lists and the plain (search) answers, with fault modes per test.
//
//   FakeAi server;
//   server.start(tls);                         // 127.0.0.1, a free port
//   AiConnection c{server.base(FakeAiApi::openai), server.base(FakeAiApi::claude),
//                  server.base(FakeAiApi::gemini), {tls.certificate}};
//   server.setScript({.ending = AiScript::Ending::lengthStop});
class FakeAi : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *defaultKey = "fake-ai-key-0123456789abcdef";

    explicit FakeAi(QObject *parent = nullptr);
    ~FakeAi() override;

    bool start(const TestTls &tls, quint16 port = 0);
    // Plain HTTP on 127.0.0.1, as a local model server: requests to /v1 are
    // `local` ones, and no key is asked for until setKey gives one.
    bool startPlain(quint16 port = 0);
    quint16 port() const { return m_port; }
    QUrl origin() const;
    // The API base with its version path, e.g. "https://127.0.0.1:4431/v1".
    QString base(FakeAiApi api) const;

    // Requests with any other key get 401 with the provider's error body;
    // an empty key (a plain server's default) lets every request in.
    void setKey(const QString &key) { m_key = key; }
    void setScript(const AiScript &script) { m_script = script; }
    // The default script, model lists and plain answers again.
    void restoreDefaults();
    // The body of GET .../models; a status other than 200 answers with the error body.
    void setModelList(FakeAiApi api, const QByteArray &body, int status = 200);
    // Model lists send their headers and then nothing.
    void setModelListStalls(bool on) { m_modelListStalls = on; }
    // Every answer other than 200 sends its body a byte at a time, this many
    // milliseconds apart, then a space at the same pace for ever; 0: at once.
    void setErrorBodyTrickles(int intervalMs) { m_errorTrickleMs = intervalMs; }
    // The body of a plain, non-streamed answer (the web-search requests), with its status.
    void setPlainAnswer(FakeAiApi api, const QByteArray &body, int status = 200) { m_plainAnswers.insert(int(api), {body, status}); }

    const QList<AiReceived> &requests() const { return m_requests; }
    // TCP connections accepted, and closed by the client before its reply was complete.
    int connectionCount() const { return m_connections; }
    int abandonedReplies() const { return m_abandoned; }
    // Streamed replies still being written.
    int openStreams() const { return int(m_streams.size()); }
    void clearRecord();

    // The generated event stream of a script, without splitting (for tools and tests).
    static QByteArray eventStream(FakeAiApi api, const AiScript &script, const QString &model);
    // The provider's JSON error body.
    static QByteArray errorBody(FakeAiApi api, int status, const QString &message);
    static QList<QByteArray> splitWrites(const QByteArray &body, AiScript::Writes writes);

Q_SIGNALS:
    // After every request, for logging by hand.
    void received(const AiReceived &request);

private:
    class Server;
    class Stream;
    friend class Server;

    bool handle(const QHttpServerRequest &request, QTcpSocket *socket);
    void streamReply(FakeAiApi api, const QString &model, const QHttpServerRequest &request, QTcpSocket *socket);
    void finishStream(Stream *stream, bool abandoned);
    // Writes an answer that is not streamed, trickling it when it is an error and told to.
    void answer(QHttpServerResponder &&responder, const QByteArray &body, int status);

    std::unique_ptr<Server> m_server;
    quint16 m_port = 0;
    bool m_plain = false;
    QString m_key = QString::fromLatin1(defaultKey);
    AiScript m_script;
    QHash<int, QPair<QByteArray, int>> m_modelLists;
    QHash<int, QPair<QByteArray, int>> m_plainAnswers;
    bool m_modelListStalls = false;
    int m_errorTrickleMs = 0;
    QList<AiReceived> m_requests;
    int m_connections = 0;
    int m_abandoned = 0;
    std::vector<std::unique_ptr<Stream>> m_streams;
};
