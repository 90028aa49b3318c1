/*
 * Drives AiService end to end against FakeAi servers inside the test process: one over HTTPS with
 * a certificate generated for the run, one over plain HTTP for the local provider. Each test
 * scripts how the server writes, stalls or ends its reply, then builds a service with service() or
 * with its own AiConnection limits. It runs one request to the end with awaitSync and compares the
 * pieces or the AiException with the row's expectations. collect() turns a stream into an Outcome
 * so that success and failure share one check. init() waits until neither server has an open
 * reply, then resets their scripts and records, so counts of requests, connections and abandoned
 * replies belong to one test.
 */
#include "ai_service.h"
#include "fake_ai.h"

#include "await_sync.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

// Replies stream from a real HTTPS stand-in on 127.0.0.1 that only its own
// certificate vouches for; the local provider's from the same stand-in
// serving plain HTTP, as a model server on the student's computer does.
using namespace std::chrono_literals;
using Ending = AiScript::Ending;
using Writes = AiScript::Writes;

namespace {

// The key the HTTPS server accepts unless a test sets another; wrong keys get a 401.
const QString key = QString::fromLatin1(FakeAi::defaultKey);
// The whole answer the servers send by default. The characters outside ASCII check decoding across
// write and piece boundaries.
const QString answer = QStringLiteral("Hello, wörld ✓");
// The same answer as the three events it arrives in; successful streams must yield exactly these.
const QStringList answerPieces{QStringLiteral("Hel"), QStringLiteral("lo, "), QStringLiteral("wörld ✓")};

// What one stream ended with: the pieces received before any failure, the AiException's fields, or
// malformed for a MalformedTextError. kind stays empty on success.
struct Outcome {
    QStringList pieces;
    std::optional<AiErrorKind> kind;
    std::optional<int> status;
    std::optional<QString> message;
    std::optional<QString> partial;
    QString what;
    bool malformed = false;
};

// Maps a provider to the server's API form. gemini, and any value the switch does not name, falls
// through to the gemini form.
FakeAiApi apiOf(AiProvider p)
{
    switch (p) {
    case AiProvider::openai: return FakeAiApi::openai;
    case AiProvider::claude: return FakeAiApi::claude;
    case AiProvider::local: return FakeAiApi::local;
    case AiProvider::gemini: break;
    }
    return FakeAiApi::gemini;
}

QString modelOf(AiProvider p)
{
    // The local provider has no built-in default model, so a fixed name is used; the others use
    // their default.
    return p == AiProvider::local ? QStringLiteral("tutor-small:3b") : AiModels::defaultModel(p);
}

QList<AiChatMessage> question()
{
    return {AiChatMessage{ChatRole::user, QStringLiteral("What is 2+2?"), {}, std::nullopt}};
}

// Iterates the generator with co_await, adding each piece to the Outcome as it arrives.
// AiException and MalformedTextError are caught into the Outcome; any other exception leaves the
// coroutine.
QCoro::Task<Outcome> collect(AiService &service, AiProvider provider, QString withKey, std::optional<QString> context = std::nullopt)
{
    Outcome o;
    try {
        auto pieces = service.stream(withKey, question(), modelOf(provider), provider, QStringLiteral("SYSTEM"), context);
        for (auto it = co_await pieces.begin(); it != pieces.end(); co_await ++it)
            o.pieces << *it;
    } catch (const AiException &e) {
        o.kind = e.kind();
        o.status = e.status();
        o.message = e.message();
        o.partial = e.partial();
        o.what = QString::fromUtf8(e.what());
    } catch (const MalformedTextError &) {
        o.malformed = true;
    }
    co_return o;
}

} // namespace

// Lets AiScript be a column type in data tables.
Q_DECLARE_METATYPE(AiScript)

class TestAiStream : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void finishRules_data();
    void finishRules();
    void faultModesDeliverTheWholeAnswer_data();
    void faultModesDeliverTheWholeAnswer();
    void malformedUtf8IsPassedOn();
    void errorStatuses_data();
    void errorStatuses();
    void requestReachesTheProviderAsBuilt_data();
    void requestReachesTheProviderAsBuilt();
    void nothingIsSentBeforeListening();
    void keyWithALineBreakStaysOneHeader();
    void piecesArriveWhileTheReplyIsStillComing();
    void cancelStopsReadingAndFreesTheConnection();
    void stallAfterHeadersTimesOut();
    void idleLimitRunsFromTheLastLine_data();
    void idleLimitRunsFromTheLastLine();
    void noHeadersTimesOut();
    void unreachable();
    void untrustedCertificate();
    void emptyKey();
    void connectionTest();
    void modelLists_data();
    void modelLists();
    void modelListFailures();
    void localKeyGoesOnlyWhenSaved();
    void localTimeLimits();
    void localAddressesOffThisComputerNeedHttps_data();
    void localAddressesOffThisComputerNeedHttps();
    void answersHaveBounds_data();
    void answersHaveBounds();

private:
    // Replaces the service with a fresh one. The three cloud providers point at the HTTPS server,
    // only the test certificate is trusted, the headers and idle limits are as given, and a third
    // limit is 10 s (the one modelListFailures shortens for the whole model list). The local
    // provider points at the plain server. Resetting the unique_ptr destroys the previous service
    // first.
    AiService *service(std::chrono::milliseconds idle = 10s, std::chrono::milliseconds headers = 10s)
    {
        m_service = std::make_unique<AiService>(AiConnection{m_server.base(FakeAiApi::openai), m_server.base(FakeAiApi::claude),
                                                             m_server.base(FakeAiApi::gemini), {m_tls->certificate}, headers, idle, 10s});
        m_service->setLocalServer(m_plain.base(FakeAiApi::local));
        return m_service.get();
    }
    // Local requests land on the plain server, all others on the HTTPS one.
    FakeAi &serverFor(AiProvider p) { return p == AiProvider::local ? m_plain : m_server; }

    // Empty until initTestCase, because generating the certificate can fail.
    std::optional<TestTls> m_tls;
    FakeAi m_server;
    FakeAi m_plain;
    std::unique_ptr<AiService> m_service;
};

void TestAiStream::initTestCase()
{
    m_tls = TestTls::generate();
    QVERIFY2(m_tls, "openssl could not make a test certificate");
    // The HTTPS server presents the generated certificate, which service() then trusts.
    QVERIFY(m_server.start(*m_tls));
    QVERIFY(m_plain.startPlain());
}

void TestAiStream::init()
{
    // Destroys the last test's service first so its replies close; the waits below then see the
    // servers finish them.
    m_service.reset();
    // A reply a test let go of is over before the next test counts anything.
    QTRY_COMPARE(m_server.openStreams(), 0);
    QTRY_COMPARE(m_plain.openStreams(), 0);
    for (FakeAi *server : {&m_server, &m_plain}) {
        server->restoreDefaults();
        server->clearRecord();
    }
    // The plain server starts each test asking for no key; a test that wants one sets it.
    m_plain.setKey(QString());
}

// For each provider, how each scripted ending maps to pieces and error. A normal end gives all
// pieces. A refusal gives none and refused. A length stop gives all pieces, then truncated.
// Reasoning alone gives badResponse. A safety stop after text gives refused. An error event after
// text gives http with that provider's message.
void TestAiStream::finishRules_data()
{
    QTest::addColumn<int>("provider");
    QTest::addColumn<int>("ending");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<int>("kind"); // -1: a complete answer
    QTest::addColumn<QString>("message");
    // -1 marks a complete answer in the kind column, matching the "o.kind ? … : -1" comparison in
    // finishRules.
    const int complete = -1;
    const struct {
        AiProvider provider;
        const char *name;
        const char *errorEvent;
    } providers[] = {
        {AiProvider::openai, "openai", "The server had an error while processing your request."},
        {AiProvider::claude, "claude", "Overloaded"},
        {AiProvider::gemini, "gemini", "Internal error encountered."},
        {AiProvider::local, "local", "The server had an error while processing your request."},
    };
    for (const auto &p : providers) {
        // Starts a row named "<provider>: <what>" and fills its provider column; each call adds
        // the other columns.
        const auto row = [&](const char *what) -> QTestData & { return QTest::addRow("%s: %s", p.name, what) << int(p.provider); };
        row("complete") << int(Ending::normal) << answerPieces << complete << QString();
        // OpenAI and Claude refuse before any text; Gemini blocks the prompt.
        row("refusal") << int(Ending::refusal) << QStringList() << int(AiErrorKind::refused) << QString();
        row("length stop") << int(Ending::lengthStop) << answerPieces << int(AiErrorKind::truncated) << QString();
        row("thinking only") << int(Ending::thinkingOnly) << QStringList() << int(AiErrorKind::badResponse) << QString();
        row("safety stop") << int(Ending::safetyStop) << answerPieces << int(AiErrorKind::refused) << QString();
        row("error event") << int(Ending::errorEvent) << answerPieces << int(AiErrorKind::http) << QString::fromUtf8(p.errorEvent);
    }
}

void TestAiStream::finishRules()
{
    QFETCH(int, provider);
    QFETCH(int, ending);
    QFETCH(QStringList, pieces);
    QFETCH(int, kind);
    QFETCH(QString, message);
    AiScript script;
    script.ending = Ending(ending);
    serverFor(AiProvider(provider)).setScript(script);
    const Outcome o = awaitSync(collect(*service(), AiProvider(provider), key));
    QCOMPARE(o.pieces, pieces);
    QCOMPARE(o.kind ? int(*o.kind) : -1, kind);
    QVERIFY(!o.malformed);
    // A truncated answer carries all the text received so far, which here is the whole answer.
    if (o.kind == AiErrorKind::truncated)
        QCOMPARE(o.partial, std::optional(answer));
    if (o.kind == AiErrorKind::http) {
        // An error event inside a 200 stream is expected to be reported as http status 500 with
        // the event's message.
        QCOMPARE(o.status, std::optional(500));
        QCOMPARE(o.message, std::optional(message));
    }
}

// Transport changes that must not change the result, for every provider. These are lines and
// multibyte characters split across writes, CRLF split between its two bytes, bare CR, one byte
// per write, extra comment and event lines, reasoning parts, and a last line with no terminator.
void TestAiStream::faultModesDeliverTheWholeAnswer_data()
{
    QTest::addColumn<int>("provider");
    QTest::addColumn<AiScript>("script");
    for (AiProvider p : allAiProviders) {
        const QByteArray name = aiProviderName(p).toUtf8();
        const auto row = [&](const char *what, const auto &change) {
            AiScript s;
            change(s);
            QTest::addRow("%s: %s", name.constData(), what) << int(p) << s;
        };
        row("lines split across writes", [](AiScript &s) { s.writes = Writes::splitLines; s.intervalMs = 5; });
        row("characters split across writes", [](AiScript &s) { s.writes = Writes::splitUtf8; s.intervalMs = 5; });
        row("CRLF, split between CR and LF", [](AiScript &s) { s.lineEnd = AiScript::LineEnd::crlf; s.writes = Writes::splitLines; s.intervalMs = 5; });
        row("lone CR", [](AiScript &s) { s.lineEnd = AiScript::LineEnd::cr; });
        row("byte by byte with CRLF", [](AiScript &s) { s.lineEnd = AiScript::LineEnd::crlf; s.writes = Writes::byteByByte; });
        row("comments, event names and foreign lines", [](AiScript &s) { s.chatter = true; });
        row("reasoning before the text", [](AiScript &s) { s.thoughts = true; });
        row("no ending after the last line", [](AiScript &s) { s.noFinalLineEnd = true; s.writes = Writes::splitLines; });
    }
}

void TestAiStream::faultModesDeliverTheWholeAnswer()
{
    QFETCH(int, provider);
    QFETCH(AiScript, script);
    serverFor(AiProvider(provider)).setScript(script);
    // The local server is asked without a key, as most are.
    const AiProvider p = AiProvider(provider);
    const Outcome o = awaitSync(collect(*service(), p, p == AiProvider::local ? QString() : key));
    QCOMPARE(o.kind, std::nullopt);
    QVERIFY(!o.malformed);
    QCOMPARE(o.pieces, answerPieces);
}

// Sends raw SSE whose second event holds a byte that is not valid UTF-8 on its own. With one byte
// per write, "ok" is delivered before the stream fails with MalformedTextError instead of an
// AiException.
void TestAiStream::malformedUtf8IsPassedOn()
{
    AiScript script;
    // The bad byte sits in the second line; the first piece has already gone out.
    script.rawBody = QByteArray("data: {\"choices\":[{\"delta\":{\"content\":\"ok\"}}]}\n\n"
                                "data: {\"choices\":[{\"delta\":{\"content\":\"caf\xE9\"}}]}\n\n");
    script.writes = Writes::byteByByte;
    m_server.setScript(script);
    const Outcome o = awaitSync(collect(*service(), AiProvider::openai, key));
    QVERIFY(o.malformed);
    QCOMPARE(o.kind, std::nullopt);
    QCOMPARE(o.pieces, QStringList{"ok"});
}

// For every provider: a 429 with its message, and 401s for a wrong key, including a key pasted
// with a line break. The expected message shows an ellipsis where the key was quoted, so the key
// never reaches the exception.
void TestAiStream::errorStatuses_data()
{
    QTest::addColumn<int>("provider");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("withKey");
    QTest::addColumn<QString>("message");
    const QString wrongKey = QStringLiteral("sk-wrong-SECRET-9876543210");
    for (AiProvider p : allAiProviders) {
        const QByteArray name = aiProviderName(p).toUtf8();
        QTest::addRow("%s: 429", name.constData()) << int(p) << 429 << key << "Rate limit reached for requests";
        // The stand-in quotes the key it was given, as some services do.
        QTest::addRow("%s: 401 quoting the key", name.constData()) << int(p) << 401 << wrongKey << "Incorrect API key provided: \u2026.";
        QTest::addRow("%s: 401 quoting a key pasted with a line break", name.constData())
            << int(p) << 401 << QStringLiteral("sk-wrong-SECRET\n-9876543210") << "Incorrect API key provided: \u2026.";
    }
}

void TestAiStream::errorStatuses()
{
    QFETCH(int, provider);
    QFETCH(int, status);
    QFETCH(QString, withKey);
    QFETCH(QString, message);
    // The 401 rows come from the server's own key check, so only other statuses need a script.
    if (status != 401) {
        AiScript script;
        script.status = status;
        serverFor(AiProvider(provider)).setScript(script);
    }
    // A local server that was given a key of its own asks for it.
    m_plain.setKey(key);
    const Outcome o = awaitSync(collect(*service(), AiProvider(provider), withKey));
    QCOMPARE(o.kind, std::optional(AiErrorKind::http));
    QCOMPARE(o.status, std::optional(status));
    QCOMPARE(o.message, std::optional(message));
    // what() names only the kind and status, never the message or key.
    QCOMPARE(o.what, QStringLiteral("AiException(http %1)").arg(status));
    QVERIFY(o.pieces.isEmpty());
}

// Per provider: the expected path, the header that carries the key, and that header's value
// (Bearer prefix for openai and local).
void TestAiStream::requestReachesTheProviderAsBuilt_data()
{
    QTest::addColumn<int>("provider");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("keyHeader");
    QTest::addColumn<QByteArray>("keyValue");
    QTest::newRow("openai") << int(AiProvider::openai) << QByteArray("/v1/chat/completions") << QByteArray("Authorization")
                            << "Bearer " + key.toUtf8();
    QTest::newRow("claude") << int(AiProvider::claude) << QByteArray("/v1/messages") << QByteArray("x-api-key") << key.toUtf8();
    QTest::newRow("gemini") << int(AiProvider::gemini) << QByteArray("/v1beta/models/gemini-3.5-flash-lite:streamGenerateContent")
                            << QByteArray("x-goog-api-key") << key.toUtf8();
    QTest::newRow("local") << int(AiProvider::local) << QByteArray("/v1/chat/completions") << QByteArray("Authorization")
                           << "Bearer " + key.toUtf8();
}

void TestAiStream::requestReachesTheProviderAsBuilt()
{
    QFETCH(int, provider);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, keyHeader);
    QFETCH(QByteArray, keyValue);
    const AiProvider p = AiProvider(provider);
    AiService *s = service();
    // Context is passed here, so the body compared below includes it.
    const Outcome o = awaitSync(collect(*s, p, key, QStringLiteral("Records: Maths test on Friday.")));
    QCOMPARE(o.pieces, answerPieces);
    QCOMPARE(serverFor(p).requests().size(), 1);
    const AiReceived &r = serverFor(p).requests().first();
    QCOMPARE(r.method, "POST");
    QCOMPARE(r.path, path);
    // Only gemini uses a query string, alt=sse.
    QCOMPARE(r.query, p == AiProvider::gemini ? QByteArray("alt=sse") : QByteArray());
    QCOMPARE(r.header(keyHeader), keyValue);
    QCOMPARE(r.header("Content-Type"), "application/json");
    if (p == AiProvider::claude)
        QCOMPARE(r.header("anthropic-version"), "2023-06-01");
    const Json body = AiService::bodyFor(p, QStringLiteral("Records: Maths test on Friday."), question(), modelOf(p), QStringLiteral("SYSTEM"));
    // The bytes received equal buildRequest's output for the bodyFor body, so streaming sends
    // nothing beyond the built request.
    QCOMPARE(r.body, s->buildRequest(key, body, modelOf(p), p).body);
    // No Cookie header goes out.
    QCOMPARE(r.header("Cookie"), QByteArray());
}

// stream() only builds a generator; until it is iterated, no connection is opened. After 200 ms
// unread, the server has seen neither a request nor a connection.
void TestAiStream::nothingIsSentBeforeListening()
{
    AiService *s = service();
    auto pieces = s->stream(key, question(), modelOf(AiProvider::claude), AiProvider::claude, QStringLiteral("SYSTEM"));
    QTest::qWait(200);
    QCOMPARE(m_server.requests().size(), 0);
    QCOMPARE(m_server.connectionCount(), 0);
}

void TestAiStream::keyWithALineBreakStaysOneHeader()
{
    // Pasted with a line break and something after it that looks like a header.
    const QString pasted = key.left(10) + QStringLiteral("\r\nX-Injected: 1\n") + key.mid(10);
    // The server is told to accept the key with the CR, LF and trailing LF removed, which is what
    // the pasted value becomes once it stays one header line. The default key is set back right
    // after.
    m_server.setKey(key.left(10) + QStringLiteral("X-Injected: 1") + key.mid(10));
    const Outcome o = awaitSync(collect(*service(), AiProvider::claude, pasted));
    m_server.setKey(key);
    QCOMPARE(o.pieces, answerPieces);
    const AiReceived &r = m_server.requests().last();
    // The injected text stays inside x-api-key and does not become a separate header.
    QCOMPARE(r.header("X-Injected"), QByteArray());
    QCOMPARE(r.header("x-api-key"), (key.left(10) + QStringLiteral("X-Injected: 1") + key.mid(10)).toUtf8());
}

// The reply stalls after its first event while the idle limit is 5 s. Getting "first" promptly
// proves pieces are handed out as they arrive, not after the reply ends.
void TestAiStream::piecesArriveWhileTheReplyIsStillComing()
{
    AiScript script;
    script.pieces = {QStringLiteral("first"), QStringLiteral(" second")};
    script.stallAfterWrites = 1; // the first event, then the reply holds still
    m_server.setScript(script);
    // A reader that waited for the end would fail here with the idle limit.
    AiService *s = service(5s);
    const auto firstPiece = [](AiService *s) -> QCoro::Task<QString> {
        auto pieces = s->stream(key, question(), modelOf(AiProvider::gemini), AiProvider::gemini, QStringLiteral("SYSTEM"));
        auto it = co_await pieces.begin();
        co_return *it;
    };
    QCOMPARE(awaitSync(firstPiece(s)), "first");
    // Right after the first piece the reply is still open. When firstPiece's generator is
    // destroyed, the server counts the reply as abandoned.
    QCOMPARE(m_server.openStreams(), 1);
    QTRY_COMPARE(m_server.abandonedReplies(), 1); // the listener is gone, and so is the connection
}

void TestAiStream::cancelStopsReadingAndFreesTheConnection()
{
    AiScript script;
    script.pieces.clear();
    // 500 events 10 ms apart last about five seconds, so the stream is still running when the
    // reader stops after three.
    for (int i = 0; i < 500; ++i)
        script.pieces << QStringLiteral("w%1 ").arg(i);
    script.intervalMs = 10;
    m_server.setScript(script);
    AiService *s = service();
    const auto readThree = [](AiService *s) -> QCoro::Task<QStringList> {
        QStringList got;
        auto pieces = s->stream(key, question(), modelOf(AiProvider::openai), AiProvider::openai, QStringLiteral("SYSTEM"));
        for (auto it = co_await pieces.begin(); it != pieces.end(); co_await ++it) {
            got << *it;
            if (got.size() == 3)
                break; // the listener goes; the generator with it
        }
        co_return got;
    };
    QCOMPARE(awaitSync(readThree(s)), (QStringList{"w0 ", "w1 ", "w2 "}));
    QTRY_COMPARE(m_server.abandonedReplies(), 1);
    QCOMPARE(m_server.openStreams(), 0);
    // Only one connection has been made so far.
    QCOMPARE(m_server.connectionCount(), 1);
    // The service stays usable.
    m_server.restoreDefaults();
    QCOMPARE(awaitSync(collect(*s, AiProvider::openai, key)).pieces, answerPieces);
}

void TestAiStream::stallAfterHeadersTimesOut()
{
    AiScript script;
    // Headers go out, then nothing more.
    script.stallAfterWrites = 0;
    m_server.setScript(script);
    // Only the idle limit can end this: the headers limit is far away.
    const Outcome o = awaitSync(collect(*service(300ms, 1h), AiProvider::claude, key));
    QCOMPARE(o.kind, std::optional(AiErrorKind::timedOut));
    QTRY_COMPARE(m_server.abandonedReplies(), 1);
}

// Under a 300 ms idle limit: every line that ends gives the reply another
// 300 ms; bytes that never end a line give it none.
void TestAiStream::idleLimitRunsFromTheLastLine_data()
{
    QTest::addColumn<AiScript>("script");
    QTest::addColumn<bool>("completes");
    AiScript steady;
    steady.pieces.clear();
    for (int i = 0; i < 16; ++i)
        steady.pieces << QStringLiteral("w%1 ").arg(i);
    // 16 events 50 ms apart take about 800 ms in all. No gap reaches 300 ms, so the reply
    // completes.
    steady.intervalMs = 50; // 16 events, well past the limit in all
    QTest::newRow("lines 50 ms apart") << steady << true;
    AiScript trickle;
    // No newline ever ends this line. 200 bytes 10 ms apart take about 2 s, far past 300 ms, so
    // the idle limit must still fire.
    trickle.rawBody = "data: {\"choices\":[{\"delta\":{\"content\":\"" + QByteArray(200, 'x');
    trickle.writes = AiScript::Writes::byteByByte;
    trickle.intervalMs = 10;
    QTest::newRow("bytes that never end a line") << trickle << false;
}

void TestAiStream::idleLimitRunsFromTheLastLine()
{
    QFETCH(AiScript, script);
    QFETCH(bool, completes);
    m_server.setScript(script);
    const Outcome o = awaitSync(collect(*service(300ms, 10s), AiProvider::openai, key));
    if (completes) {
        QVERIFY(!o.kind);
        QCOMPARE(o.pieces, script.pieces);
    } else {
        QCOMPARE(o.kind, std::optional(AiErrorKind::timedOut));
        QTRY_COMPARE(m_server.abandonedReplies(), 1);
    }
}

void TestAiStream::noHeadersTimesOut()
{
    // Takes the connection and never says a word, not even the TLS greeting.
    QTcpServer silent;
    // A plain TCP listener that accepts and stays silent, so the TLS handshake and the headers
    // never come.
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    const QString base = QStringLiteral("https://127.0.0.1:%1/v1").arg(silent.serverPort());
    // The headers limit, the first duration in AiConnection, is 300 ms here.
    AiService s(AiConnection{base, base, base, {m_tls->certificate}, 300ms, 10s, 10s});
    const Outcome o = awaitSync(collect(s, AiProvider::openai, key));
    QCOMPARE(o.kind, std::optional(AiErrorKind::timedOut));
}

void TestAiStream::unreachable()
{
    // Listening and then closing yields a port on this computer where nothing listens, so
    // connections are refused. Streams and model lists, cloud and local, must report offline.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    const QString base = QStringLiteral("https://127.0.0.1:%1/v1").arg(port);
    AiService s(AiConnection{base, base, base, {m_tls->certificate}});
    const Outcome o = awaitSync(collect(s, AiProvider::gemini, key));
    QCOMPARE(o.kind, std::optional(AiErrorKind::offline));
    bool offline = false;
    try {
        awaitSync(s.listModels(AiProvider::gemini, key));
    } catch (const AiException &e) {
        offline = e.kind() == AiErrorKind::offline;
    }
    QVERIFY(offline);

    // A model server on this computer that is not running.
    s.setLocalServer(QStringLiteral("http://127.0.0.1:%1/v1").arg(port));
    QCOMPARE(awaitSync(collect(s, AiProvider::local, QString())).kind, std::optional(AiErrorKind::offline));
    offline = false;
    try {
        awaitSync(s.listModels(AiProvider::local, QString()));
    } catch (const AiException &e) {
        offline = e.kind() == AiErrorKind::offline;
    }
    QVERIFY(offline);
}

void TestAiStream::untrustedCertificate()
{
    // A second generated certificate is trusted instead of the server's, so the TLS handshake
    // fails. The result is a network error with a non-empty message that never contains the key,
    // and the server records no request.
    const auto other = TestTls::generate();
    QVERIFY(other);
    AiService s(AiConnection{m_server.base(FakeAiApi::openai), m_server.base(FakeAiApi::claude), m_server.base(FakeAiApi::gemini),
                             {other->certificate}});
    const Outcome o = awaitSync(collect(s, AiProvider::openai, key));
    QCOMPARE(o.kind, std::optional(AiErrorKind::network));
    QVERIFY(o.message && !o.message->isEmpty());
    QVERIFY(!o.message->contains(key));
    QCOMPARE(m_server.requests().size(), 0);
}

void TestAiStream::emptyKey()
{
    // A cloud provider with an empty key fails with noKey before any connection is made.
    const Outcome o = awaitSync(collect(*service(), AiProvider::openai, QString()));
    QCOMPARE(o.kind, std::optional(AiErrorKind::noKey));
    QCOMPARE(m_server.connectionCount(), 0);
}

void TestAiStream::connectionTest()
{
    AiService *s = service();
    const QList<AiChatMessage> ping{AiChatMessage{ChatRole::user, QStringLiteral("ping"), {}, std::nullopt}};
    // send() gathers the whole answer into one string.
    QCOMPARE(awaitSync(s->send(key, ping, QStringLiteral("claude-haiku-4-5"), AiProvider::claude)), answer);
    const Json sent = Json::parse(m_server.requests().last().body.toStdString());
    // The claude request carries the connection-test system text with the model identity, and
    // without cache_control.
    QCOMPARE(JsonUtil::qstr(sent["system"][0]["text"]),
             AiService::identitySystem(AiService::connectionTestSystem, AiProvider::claude, QStringLiteral("claude-haiku-4-5")));
    QVERIFY(!sent["system"][0].contains("cache_control"));

    AiScript script;
    // An answer of reasoning alone makes send() fail with badResponse, just as it makes a stream
    // fail.
    script.ending = Ending::thinkingOnly;
    m_server.setScript(script);
    std::optional<AiErrorKind> kind;
    try {
        awaitSync(s->send(key, ping, QStringLiteral("claude-haiku-4-5"), AiProvider::claude));
    } catch (const AiException &e) {
        kind = e.kind();
    }
    QCOMPARE(kind, std::optional(AiErrorKind::badResponse));
}

// Model ids each server lists, the path they are fetched from, and the header that carries the
// key.
void TestAiStream::modelLists_data()
{
    QTest::addColumn<int>("provider");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("keyHeader");
    QTest::newRow("openai") << int(AiProvider::openai) << QStringList{"gpt-6-luna", "gpt-6-sol", "gpt-4o"} << QByteArray("/v1/models")
                            << QByteArray("Authorization");
    QTest::newRow("claude") << int(AiProvider::claude) << QStringList{"claude-sonnet-5-5", "claude-haiku-4-5"} << QByteArray("/v1/models")
                            << QByteArray("x-api-key");
    QTest::newRow("gemini") << int(AiProvider::gemini) << QStringList{"gemini-3.5-flash-lite", "gemini-3.8-flash"}
                            << QByteArray("/v1beta/models") << QByteArray("x-goog-api-key");
    // Every model the server holds, by name whatever the case; none is left out for its name.
    QTest::newRow("local") << int(AiProvider::local)
                           << QStringList{"gpt-oss-study:20b", "Maths-Helper:8b-q4", "notes-writer:7b", "tutor-small:3b"}
                           << QByteArray("/v1/models") << QByteArray("Authorization");
}

void TestAiStream::modelLists()
{
    QFETCH(int, provider);
    QFETCH(QStringList, ids);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, keyHeader);
    QCOMPARE(awaitSync(service()->listModels(AiProvider(provider), key)), ids);
    const AiReceived &r = serverFor(AiProvider(provider)).requests().last();
    QCOMPARE(r.method, "GET");
    QCOMPARE(r.path, path);
    // endsWith covers both the Bearer form and a bare key header.
    QVERIFY(r.header(keyHeader).endsWith(key.toUtf8()));
    // Only claude requests carry anthropic-version.
    QCOMPARE(r.header("anthropic-version"), provider == int(AiProvider::claude) ? QByteArray("2023-06-01") : QByteArray());
}

void TestAiStream::modelListFailures()
{
    AiService *s = service();
    const auto failure = [&](AiProvider p, const QString &withKey) -> std::optional<AiException> {
        try {
            awaitSync(s->listModels(p, withKey));
        } catch (const AiException &e) {
            return e;
        }
        return std::nullopt;
    };
    // A wrong key gets a 401 whose quoted key is replaced by an ellipsis, as in errorStatuses.
    const auto refused = failure(AiProvider::openai, QStringLiteral("sk-wrong-SECRET-1"));
    QVERIFY(refused);
    QCOMPARE(refused->kind(), AiErrorKind::http);
    QCOMPARE(refused->status(), std::optional(401));
    QCOMPARE(refused->message(), std::optional(QStringLiteral("Incorrect API key provided: \u2026.")));

    m_server.setModelList(FakeAiApi::gemini, FakeAi::errorBody(FakeAiApi::gemini, 429, QStringLiteral("Quota exceeded")), 429);
    const auto limited = failure(AiProvider::gemini, key);
    QVERIFY(limited);
    QCOMPARE(limited->status(), std::optional(429));
    QCOMPARE(limited->message(), std::optional(QStringLiteral("Quota exceeded")));

    m_server.setModelList(FakeAiApi::claude, "<html>maintenance</html>");
    // A 200 body that is not JSON gives an empty list, not an error.
    QCOMPARE(awaitSync(s->listModels(AiProvider::claude, key)), QStringList());

    // Headers in time, the body never: the whole list has a time limit of its own.
    m_server.setModelListStalls(true);
    // Headers and idle limits stay at 10 s, while the third limit, the one for the whole model
    // list, is 300 ms.
    AiService hurried(AiConnection{m_server.base(FakeAiApi::openai), m_server.base(FakeAiApi::claude), m_server.base(FakeAiApi::gemini),
                                   {m_tls->certificate}, 10s, 10s, 300ms});
    const auto stalled = [&]() -> std::optional<AiException> {
        try {
            awaitSync(hurried.listModels(AiProvider::claude, key));
        } catch (const AiException &e) {
            return e;
        }
        return std::nullopt;
    }();
    QVERIFY(stalled);
    QCOMPARE(stalled->kind(), AiErrorKind::timedOut);
    QTRY_COMPARE(m_server.abandonedReplies(), 1);

    // A model server that takes the connection and never answers: the wait
    // for the list's headers ends too.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    // Default limits except the wait for a model list's headers.
    AiConnection impatient;
    impatient.modelListHeadersTimeout = 300ms;
    AiService local(impatient);
    local.setLocalServer(QStringLiteral("http://127.0.0.1:%1/v1").arg(silent.serverPort()));
    std::optional<AiErrorKind> silence;
    try {
        awaitSync(local.listModels(AiProvider::local, QString()));
    } catch (const AiException &e) {
        silence = e.kind();
    }
    QCOMPARE(silence, std::optional(AiErrorKind::timedOut));
}

void TestAiStream::localKeyGoesOnlyWhenSaved()
{
    // With an empty key, the local requests carry no Authorization header and the HTTPS server
    // receives nothing.
    AiService *s = service();
    QCOMPARE(awaitSync(collect(*s, AiProvider::local, QString())).pieces, answerPieces);
    // The plain server lists four models.
    QCOMPARE(awaitSync(s->listModels(AiProvider::local, QString())).size(), 4);
    for (const AiReceived &r : m_plain.requests())
        QCOMPARE(r.header("Authorization"), QByteArray());
    QCOMPARE(m_server.requests().size(), 0);

    // The same body as the OpenAI form, for the local model.
    const AiReceived &r = m_plain.requests().first();
    const Json sent = Json::parse(r.body.toStdString());
    QCOMPARE(JsonUtil::qstr(sent["model"].get<std::string>()), QStringLiteral("tutor-small:3b"));
    QVERIFY(sent["stream"].get<bool>());
    QCOMPARE(r.body, s->buildRequest(QString(), AiService::bodyFor(AiProvider::local, std::nullopt, question(), modelOf(AiProvider::local),
                                                                   QStringLiteral("SYSTEM")),
                                     modelOf(AiProvider::local), AiProvider::local)
                         .body);

    m_plain.clearRecord();
    // Given a key, send() to the local server adds it as a Bearer header.
    QCOMPARE(awaitSync(s->send(key, question(), modelOf(AiProvider::local), AiProvider::local)), answer);
    QCOMPARE(m_plain.requests().last().header("Authorization"), "Bearer " + key.toUtf8());
}

void TestAiStream::localTimeLimits()
{
    // Takes the connection and never answers: only the local headers limit can end it.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    // Cloud headers and idle limits are an hour, so only localHeadersTimeout (300 ms) can end the
    // silent connection.
    AiConnection c{m_server.base(FakeAiApi::openai), m_server.base(FakeAiApi::claude), m_server.base(FakeAiApi::gemini),
                   {m_tls->certificate}, 1h, 1h, 10s};
    c.localHeadersTimeout = 300ms;
    AiService s(c);
    s.setLocalServer(QStringLiteral("http://127.0.0.1:%1/v1").arg(silent.serverPort()));
    QCOMPARE(awaitSync(collect(s, AiProvider::local, QString())).kind, std::optional(AiErrorKind::timedOut));

    // Headers at once, then a model that is still loading: the same longer
    // limit waits for the first token, not the idle limit between lines.
    AiScript script;
    // Headers go out, then nothing. With the idle limit also an hour, the timeout here must come
    // from the local limit.
    script.stallAfterWrites = 0;
    m_plain.setScript(script);
    c.idleTimeout = 1h;
    AiService loading(c);
    loading.setLocalServer(m_plain.base(FakeAiApi::local));
    QCOMPARE(awaitSync(collect(loading, AiProvider::local, QString())).kind, std::optional(AiErrorKind::timedOut));
    QTRY_COMPARE(m_plain.abandonedReplies(), 1);
}

void TestAiStream::localAddressesOffThisComputerNeedHttps_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("sent");
    QTest::newRow("localhost") << QStringLiteral("http://localhost:%1/v1") << true;
    QTest::newRow("127.0.0.1") << QStringLiteral("http://127.0.0.1:%1/v1") << true;
    QTest::newRow("another computer") << QStringLiteral("http://192.168.1.20:%1/v1") << false;
    QTest::newRow("a name that only starts like this computer") << QStringLiteral("http://127.0.0.1.example.net:%1/v1") << false;
    QTest::newRow("not http") << QStringLiteral("ftp://127.0.0.1:%1/v1") << false;
}

void TestAiStream::localAddressesOffThisComputerNeedHttps()
{
    QFETCH(QString, address);
    QFETCH(bool, sent);
    AiService *s = service();
    // %1 becomes the plain server's port, so an accepted address really reaches it.
    s->setLocalServer(address.arg(m_plain.port()));
    const Outcome o = awaitSync(collect(*s, AiProvider::local, key));
    std::optional<AiErrorKind> listed;
    try {
        awaitSync(s->listModels(AiProvider::local, key));
    } catch (const AiException &e) {
        listed = e.kind();
    }
    if (sent) {
        QCOMPARE(o.pieces, answerPieces);
        QCOMPARE(listed, std::nullopt);
        return;
    }
    QCOMPARE(o.kind, std::optional(AiErrorKind::network));
    QCOMPARE(listed, std::optional(AiErrorKind::network));
    QVERIFY(!o.message->contains(key));
    // A refused address fails with a network error before any connection, and the message does not
    // contain the key.
    QCOMPARE(m_plain.connectionCount(), 0);
}

namespace {

// What one request ended with; `done` stays false while it runs.
struct RequestEnd {
    // Set by endOf once the task ends, whether it succeeded or threw; the test polls it.
    bool done = false;
    std::optional<AiErrorKind> kind;
    std::optional<int> status;
    std::optional<QString> message;
};

// Awaits any request task and records an AiException's kind, status and message. The shared_ptr
// lets the test read the record that the coroutine writes.
template<typename T>
QCoro::Task<> endOf(QCoro::Task<T> task, std::shared_ptr<RequestEnd> out)
{
    try {
        co_await task;
    } catch (const AiException &e) {
        out->kind = e.kind();
        out->status = e.status();
        out->message = e.message();
    }
    out->done = true;
}

// Wraps a stream so a failed Outcome is thrown again as an AiException, letting stream rows finish
// through endOf like the others.
QCoro::Task<> drain(AiService &service)
{
    const Outcome o = co_await collect(service, AiProvider::openai, key);
    if (o.kind)
        throw AiException(*o.kind, o.status, o.message);
}

} // namespace

// Every answer ends, however the server sends it: an error body that
// trickles for ever at its deadline, a long one at its size cap, a search
// error without its body being read, a line without an ending once past its cap.
void TestAiStream::answersHaveBounds_data()
{
    // Selects which AiService call answersHaveBounds makes for the row.
    QTest::addColumn<QString>("request"); // "stream", "models" or "search"
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("errorMessage"); // in the error body of a status other than 200
    QTest::addColumn<QByteArray>("body");      // the streamed body of a 200
    QTest::addColumn<bool>("trickles");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    const QString overloaded = QStringLiteral("Overloaded");
    // 1M of 'x' for the past-the-cap rows, whose expected message is empty: no text from such a
    // body is kept.
    const QString huge(1024 * 1024, QLatin1Char('x'));
    // 5 MiB in one line with no newline, an event that never ends.
    const QByteArray endless = "data: {\"choices\":[{\"delta\":{\"content\":\"" + QByteArray(5 * 1024 * 1024, 'x');
    const int http = int(AiErrorKind::http);
    QTest::newRow("stream: error body trickles") << "stream" << 503 << overloaded << QByteArray() << true << http << "";
    QTest::newRow("stream: error body past the cap") << "stream" << 503 << huge << QByteArray() << false << http << "";
    QTest::newRow("stream: error body in time") << "stream" << 503 << overloaded << QByteArray() << false << http << overloaded;
    QTest::newRow("stream: line without an ending") << "stream" << 200 << QString() << endless << false << int(AiErrorKind::badResponse)
                                                    << "";
    QTest::newRow("models: error body trickles") << "models" << 503 << overloaded << QByteArray() << true << http << "";
    QTest::newRow("models: error body past the cap") << "models" << 503 << huge << QByteArray() << false << http << "";
    QTest::newRow("models: error body in time") << "models" << 503 << overloaded << QByteArray() << false << http << overloaded;
    QTest::newRow("search: error body trickles") << "search" << 503 << overloaded << QByteArray() << true << http << "";
    // Successful answers have caps too: a whole body (a model list, a search
    // answer) and the text of one streamed answer.
    const int malformed = int(AiErrorKind::badResponse);
    // A list padded with 3 MiB of spaces, above the 2 MiB wholeBodyCap set in answersHaveBounds.
    const QByteArray bigList = R"({"object":"list","data":[)" + QByteArray(3 * 1024 * 1024, ' ') + "]}";
    QTest::newRow("models: a whole body past the cap") << "models" << 200 << QString() << bigList << false << malformed << "";
    QTest::newRow("search: a whole body past the cap") << "search" << 200 << QString() << bigList << false << malformed << "";
    QByteArray longAnswer;
    const QByteArray line = "data: {\"choices\":[{\"delta\":{\"content\":\"" + QByteArray(1000, 'y') + "\"}}]}\n";
    // 1100 events of 1000 characters each, 1.1 million in all, above the million-character
    // answerCap.
    for (int i = 0; i < 1100; ++i)
        longAnswer += line;
    QTest::newRow("stream: an answer past the cap") << "stream" << 200 << QString() << longAnswer << false << malformed << "";
}

void TestAiStream::answersHaveBounds()
{
    QFETCH(QString, request);
    QFETCH(int, status);
    QFETCH(QString, errorMessage);
    QFETCH(QByteArray, body);
    QFETCH(bool, trickles);
    QFETCH(int, kind);
    QFETCH(QString, message);
    if (trickles)
        m_server.setErrorBodyTrickles(50);
    const QByteArray error = FakeAi::errorBody(FakeAiApi::openai, status, errorMessage);
    if (request == QLatin1String("models")) {
        // A 200 row serves the row's body; other statuses serve an error body carrying
        // errorMessage.
        m_server.setModelList(FakeAiApi::openai, status == 200 ? body : error, status);
    } else if (request == QLatin1String("search")) {
        m_server.setPlainAnswer(FakeAiApi::openai, status == 200 ? body : error, status);
    } else {
        AiScript script;
        script.status = status;
        script.errorMessage = errorMessage;
        script.rawBody = body;
        // The line's bytes go out, then the connection stays open without an end.
        script.stallAfterWrites = 1;
        m_server.setScript(script);
    }
    // Deadlines short enough for a test, one second each, but the whole
    // answer of a search may take a minute, which a trickle would outlast.
    AiConnection bounded{m_server.base(FakeAiApi::openai), m_server.base(FakeAiApi::claude), m_server.base(FakeAiApi::gemini),
                         {m_tls->certificate}, 10s, 1s, 1s, 10s, 60s};
    // Caps a test can pass quickly: 2 MiB for a whole body, a million characters of answer.
    bounded.wholeBodyCap = 2 * 1024 * 1024;
    bounded.answerCap = 1000 * 1000;
    m_service = std::make_unique<AiService>(bounded);
    auto out = std::make_shared<RequestEnd>();
    if (request == QLatin1String("models")) {
        endOf(m_service->listModels(AiProvider::openai, key), out);
    } else if (request == QLatin1String("search")) {
        AiRequest r;
        r.method = "POST";
        r.url = QUrl(m_server.base(FakeAiApi::openai) + QStringLiteral("/responses"));
        r.headers = {{"Authorization", "Bearer " + key.toUtf8()}, {"Content-Type", "application/json"}};
        r.body = "{}";
        // fetch() is called directly with a hand-built request to the responses path; only its
        // ending is checked.
        endOf(m_service->fetch(r, key), out);
    } else {
        endOf(drain(*m_service), out);
    }
    // Fifteen seconds leaves room for the one-second deadlines and a trickling body to end the
    // request.
    QTRY_VERIFY_WITH_TIMEOUT(out->done, 15000);
    QCOMPARE(out->kind, std::optional(AiErrorKind(kind)));
    if (status != 200)
        QCOMPARE(out->status, std::optional(status));
    // An empty expected message means no message was kept.
    QCOMPARE(out->message.value_or(QString()), message);
    // The connection is let go of.
    m_service.reset();
    QTRY_COMPARE(m_server.openStreams(), 0);
}

QTEST_GUILESS_MAIN(TestAiStream)
#include "tst_ai_stream.moc"
