/*
 * Drives whole tutor turns through ChatSession against the FakeAi server and checks what the
 * student would see, what is saved and what was sent. initTestCase opens Storage in a temporary
 * directory, signs in a SchoolRecordsLoader with one homework item, saves the same key for every
 * provider, and builds the AiStore and ChatStore that all tests share. init resets the server's
 * script and request record and selects OpenAI with automatic web search before each test. Each
 * test then compares the session's busy and error state, the conversation in the shared store, a
 * freshly built store reading the same Storage, and the requests the server recorded. Tests run in
 * declaration order and share this state, so any test that clears a key, changes the local server
 * or enters the sample school puts it back before it ends.
 */
#include "ai_store.h"
#include "chat_session.h"
#include "chat_store.h"
#include "demo_tutor.h"
#include "fake_ai.h"

#include "school_records.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Whole tutor turns: a real session with its store, settings and keys,
// talking to the local HTTPS stand-in of the three providers.
using namespace std::chrono_literals;
using Ending = AiScript::Ending;

namespace {

// Saved for every provider in initTestCase, and saved again by tests that clear a provider's key,
// so later tests find every provider keyed.
const QString key = QString::fromLatin1(FakeAi::defaultKey);

// Gives the FakeAiApi that a request for provider p should reach. Gemini has no case body and
// falls through to the final return, so every path of the switch still returns a value.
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

// Parses a recorded request body as JSON through its byte range. The tests then read
// provider-specific fields from it, such as "messages", "contents" or "input".
Json bodyOf(const AiReceived &r)
{
    return Json::parse(r.body.constBegin(), r.body.constEnd());
}

// Builds a small image body that differs for each index. The eight signature bytes are followed by
// the decimal digits of i repeated 50 times. For example, pngBytes(3) is the signature plus fifty
// "3"s, 58 bytes in all, and pngBytes(10) is the signature plus "10" fifty times, 108 bytes.
QByteArray pngBytes(int i)
{
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray::number(i).repeated(50);
}

} // namespace

// Registers both types with the meta-type system so QTest::addColumn and QFETCH can carry them as
// data columns.
Q_DECLARE_METATYPE(AiProvider)
Q_DECLARE_METATYPE(AiScript)

class TestChatSession : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Left empty until initTestCase generates the certificate. connection() dereferences it, so no
    // session may be built before that.
    std::optional<TestTls> m_tls;
    // Started once for the whole run and shared by every test. init restores its default script
    // and clears its record, so request counts start from zero in each test.
    FakeAi m_server;
    // Owns the loaded school state. m_state points into it and stays valid for as long as the
    // loader lives.
    SchoolRecordsLoader m_loader;
    // Set from the reference that m_loader.load returns. startDemo and exitDemo switch this same
    // state in localModel and sampleTutor.
    AppState *m_state = nullptr;
    std::unique_ptr<AiStore> m_ai;
    std::unique_ptr<ChatStore> m_chats;
    // Raised before each new session, so every session gets a conversation id that no earlier test
    // used: the third session is "chat3".
    int m_chatNumber = 0;
    // The English strings that every turn uses unless a test passes another language.
    const L &m_en = lookupL(QStringLiteral("en"));

    AiConnection connection(quint16 port = 0) const
    {
        if (port) {
            const QString origin = QStringLiteral("https://127.0.0.1:%1").arg(port);
            return AiConnection{origin + "/v1", origin + "/v1", origin + "/v1beta", {m_tls->certificate}, 10s, 10s, 10s, 10s, 10s};
        }
        return AiConnection{m_server.base(FakeAiApi::openai), m_server.base(FakeAiApi::claude), m_server.base(FakeAiApi::gemini),
                            {m_tls->certificate}, 10s, 10s, 10s, 10s, 10s};
    }
    // Each call makes a session with a fresh id from m_chatNumber. Passing a port aims every cloud
    // provider at that port.
    std::unique_ptr<ChatSession> newSession(quint16 port = 0)
    {
        return std::make_unique<ChatSession>(QStringLiteral("chat%1").arg(++m_chatNumber), connection(port));
    }
    // Runs a whole turn and waits for it to finish, so the test can check results on the next
    // line. With no strings given, it uses English.
    void send(ChatSession &s, const QString &text, std::optional<QString> aiContext = std::nullopt, const L *strings = nullptr)
    {
        awaitSync(s.send(*m_ai, std::move(aiContext), *m_state, *m_chats, strings ? *strings : m_en, text));
    }
    // Dereferences the conversation without a null check. Call it only once a turn has stored at
    // least the question; smallTurns checks for a missing conversation directly instead.
    const QList<ChatMessage> &messages(const ChatSession &s) { return m_chats->conversation(s.conversationId())->messages; }
    // Keeps only the answer requests: Gemini ones by their streamGenerateContent path, and the
    // others by a JSON object body whose "stream" field is true. Search requests to /v1/responses
    // have no such field and are left out, so tests can count answers and searches apart.
    QList<AiReceived> streamed() const
    {
        QList<AiReceived> out;
        for (const AiReceived &r : m_server.requests()) {
            const Json body = bodyOf(r);
            if (r.path.contains("streamGenerateContent") || (body.is_object() && body.value("stream", false)))
                out << r;
        }
        return out;
    }
    // Flushes the store first so pending writes reach Storage before the file is read back. A
    // missing file gives an empty array.
    QByteArray storedFile(const QString &name)
    {
        m_chats->flush();
        return Storage::instance().readBytes(name).value_or(QByteArray());
    }
    // A new ChatStore built on the same Storage sees only what was written, which is what a
    // restart would see. An unknown id gives an empty list.
    QList<ChatMessage> afterRestart(const QString &id)
    {
        const ChatStore restarted(Storage::instance());
        const Conversation *c = restarted.conversation(id);
        return c ? c->messages : QList<ChatMessage>();
    }

private Q_SLOTS:
    // Runs once before all tests. It builds the state that every test uses.
    void initTestCase()
    {
        // The keys are kept in a secret service, so the test insists on the environment that the
        // test script provides.
        QVERIFY2(qgetenv("TOLLO_KEYRING") == "1", "run through scripts/test: it starts a private session bus with a keyring");
        m_tls = TestTls::generate();
        QVERIFY(m_tls && m_server.start(*m_tls));
        StorageOptions options;
        options.directory = m_dir.filePath(QStringLiteral("data"));
        options.settingsFile = m_dir.filePath(QStringLiteral("prefs.ini"));
        // The process id keeps this run's secrets apart from any other run on the same keyring.
        options.secretService = QStringLiteral("TolloChatSessionTest-%1").arg(QCoreApplication::applicationPid());
        Storage::open(options);
        m_loader.signIn();
        SchoolRecords records;
        // The homework is due three days from now. answerIsStreamedAndStored looks for its title
        // and subject in the prompt, and searchMarkerBringsASourcedAnswer checks that the title is
        // missing from a search.
        records.homework << SchoolRecords::work(QStringLiteral("h1"), QStringLiteral("Volcano poster"), QStringLiteral("Geography"),
                                                SchoolTime::now().addDays(3));
        m_state = &m_loader.load(records);
        m_ai = std::make_unique<AiStore>(Storage::instance());
        awaitSync(m_ai->load());
        // Waits for each key to be saved, so the first test already finds every provider ready.
        for (AiProvider p : allAiProviders)
            awaitSync(m_ai->saveKey(key, p));
        m_chats = std::make_unique<ChatStore>(Storage::instance());
    }
    // Runs before every test. It restores the server's default script, whose complete answer the
    // tests compare against "Hello, wörld ✓".
    void init()
    {
        m_server.restoreDefaults();
        m_server.clearRecord();
        m_ai->setProvider(AiProvider::openai);
        m_ai->setAutomaticWebSearch(true);
    }

    // One row per cloud provider, so the same turn is checked against each API's request and
    // stream format.
    void answerIsStreamedAndStored_data()
    {
        QTest::addColumn<AiProvider>("provider");
        QTest::newRow("openai") << AiProvider::openai;
        QTest::newRow("claude") << AiProvider::claude;
        QTest::newRow("gemini") << AiProvider::gemini;
    }
    // Streams 31 pieces five milliseconds apart. The question is sent with blanks around it, and
    // only its trimmed text is stored.
    void answerIsStreamedAndStored()
    {
        QFETCH(AiProvider, provider);
        m_ai->setProvider(provider);
        AiScript script;
        script.pieces.clear();
        for (int i = 0; i < 30; ++i)
            script.pieces << QStringLiteral("w%1 ").arg(i);
        script.pieces << QStringLiteral("**zażółć** ✓");
        script.intervalMs = 5;
        m_server.setScript(script);
        auto session = newSession();
        QSignalSpy sessionChanged(session.get(), &ChatSession::changed);
        QSignalSpy storeChanged(m_chats.get(), &ChatStore::changed);
        send(*session, QStringLiteral("  Tell me about volcanoes  "));

        const QList<ChatMessage> &stored = messages(*session);
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[0].role, "user");
        QCOMPARE(stored[0].text, "Tell me about volcanoes");
        QCOMPARE(stored[1].role, "assistant");
        QCOMPARE(stored[1].text, script.pieces.join(QString()).trimmed());
        QVERIFY(!stored[1].webPassages);
        QVERIFY(!session->busy() && !session->error() && !session->pendingId());
        // The session told its screen when the turn began and ended; the store
        // redrew the growing answer less often than pieces came.
        QCOMPARE(sessionChanged.size(), 2);
        // Thirty-one pieces arrive, but the store reports fewer than twenty changes, so it redraws
        // in batches rather than once per piece.
        QVERIFY(storeChanged.size() < 20);
        // On disk as it is shown.
        ChatStore reread(Storage::instance());
        QCOMPARE(reread.conversation(session->conversationId())->messages, stored);

        // The stable prompt goes as the system text; the per-turn block follows the question.
        const QList<AiReceived> sent = streamed();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].api, apiOf(provider));
        const QString body = QString::fromUtf8(sent[0].body);
        QVERIFY(body.contains("SCHOOL CONTEXT RULES"));
        // The quotes are escaped because the prompt sits inside a JSON string in the raw body.
        QVERIFY(body.contains("Work \\\"Volcano poster\\\" | \\\"Geography\\\""));
        QVERIFY(body.contains("TOLLO CONTEXT FOR THIS TURN"));
        QVERIFY(body.contains("Web search is available for this turn."));
        QVERIFY(body.indexOf("Tell me about volcanoes") < body.lastIndexOf("TOLLO CONTEXT FOR THIS TURN (added by Tollo"));
    }

    // The server's answer is exactly the search marker, split into three pieces thirty
    // milliseconds apart, so the store can redraw between pieces. The session must then run a web
    // search and store the search's sourced answer in its place.
    void searchMarkerBringsASourcedAnswer()
    {
        AiScript script;
        script.pieces = QStringList{QStringLiteral("<tollo"), QStringLiteral("_web_se"), QStringLiteral("arch/>")};
        script.intervalMs = 30;
        m_server.setScript(script);
        auto session = newSession();
        // While the marker may be coming, nothing of it shows.
        QStringList shown;
        // Records the text of the answer message each time the store changes, once the
        // conversation holds more than the question. No recorded text may contain the start of the
        // marker.
        connect(m_chats.get(), &ChatStore::changed, session.get(), [&] {
            if (const Conversation *c = m_chats->conversation(session->conversationId()); c && c->messages.size() > 1)
                shown << c->messages.last().text;
        });
        send(*session, QStringLiteral("Who won the match yesterday?"));
        for (const QString &text : shown)
            QVERIFY2(!text.contains(QLatin1Char('<')), qPrintable(text));

        const QList<ChatMessage> &stored = messages(*session);
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[1].text, "The answer, with a source.");
        // The answer keeps a single cited source with its title and address.
        QCOMPARE(stored[1].citedSources(), (QList<TutorSource>{{QStringLiteral("A source"), QStringLiteral("https://example.org/source")}}));
        const QList<TutorSourcePassage> blocks = TutorSourceLayout::passages(*stored[1].webPassages);
        QCOMPARE(blocks.size(), 1);
        QCOMPARE(blocks[0].sources.size(), 1);
        QVERIFY(!session->busy() && !session->searching() && !session->error());
        // Kept with its sources on disk.
        QCOMPARE(ChatStore(Storage::instance()).conversation(session->conversationId())->messages[1].webPassages, stored[1].webPassages);

        // The search is sent the question alone.
        const AiReceived &search = m_server.requests().last();
        // The search goes as a separate request to /v1/responses. Its input is only the question,
        // with no school context, so the homework title must not appear in it.
        QCOMPARE(search.path, "/v1/responses");
        QCOMPARE(bodyOf(search)["input"].get<std::string>(), std::string("Who won the match yesterday?"));
        QVERIFY(!search.body.contains("Volcano"));
    }

    // With automatic search off, an answer that asks for a search becomes an error. Only the
    // question stays in the conversation.
    void markerWithoutSearch()
    {
        m_ai->setAutomaticWebSearch(false);
        AiScript script;
        script.pieces = QStringList{tutorSearchMarker};
        m_server.setScript(script);
        auto session = newSession();
        send(*session, QStringLiteral("What's the weather?"));
        QCOMPARE(messages(*session).size(), 1);
        QCOMPARE(session->error(), std::optional<QString>("This answer needs a web search, which isn't available for this message. Turn on "
                                                          "Automatic web search in Tutor settings and ask again with a text-only question."));
        // Only the one answer request went out, and its prompt did not offer the model a web
        // search.
        QCOMPARE(streamed().size(), 1);
        QVERIFY(!QString::fromUtf8(streamed()[0].body).contains("Web-search capability"));
    }

    // The provider changes after the session is built, so the session reads it from the store when
    // each turn is sent.
    void explicitSearch()
    {
        auto session = newSession();
        m_ai->setProvider(AiProvider::claude);
        send(*session, QStringLiteral("Can you please search the web for this year's election results"));
        // An explicit request to search skips the answer stream. The single request is the search,
        // and its answer arrives with web passages.
        QCOMPARE(streamed().size(), 0);
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(messages(*session).last().text, "The answer, with a source.");
        QVERIFY(messages(*session).last().webPassages);

        // With a photo attached it cannot search: nothing is asked, nothing answers.
        m_server.clearRecord();
        session->addAttachment(PendingAttachment{pngBytes(1), QStringLiteral("image/png"), QStringLiteral("photo.png")});
        send(*session, QStringLiteral("search the web for what this is"));
        QCOMPARE(m_server.requests().size(), 0);
        // The new question is kept even though nothing was sent: question, answer, question.
        QCOMPARE(messages(*session).size(), 3);
        QVERIFY(messages(*session).last().isUser());
        QCOMPARE(session->error(), std::optional<QString>("Web search uses a text question. Remove the attachments and ask again."));

        // A refusal to search wins.
        send(*session, QStringLiteral("Search the web? No, don't search, just explain plate tectonics"));
        QCOMPARE(streamed().size(), 1);
        QVERIFY(!session->error());
    }

    // Each row gives a failing reply, the error text the student sees, and any partial answer that
    // stays in the conversation. An empty kept means only the question remains.
    void failuresAndRetry_data()
    {
        QTest::addColumn<AiScript>("script");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("kept");
        AiScript refused;
        // A refusal that sends no text leaves no answer behind.
        refused.ending = Ending::refusal;
        refused.pieces.clear();
        QTest::newRow("refused") << refused << "The AI provider declined to answer this. Try asking in a different way." << QString();
        AiScript truncated;
        truncated.ending = Ending::lengthStop;
        // A reply cut at the length limit keeps the text that arrived, but the row below, cut
        // before any text, keeps nothing.
        truncated.pieces = QStringList{QStringLiteral("The first half")};
        const QString cut = QStringLiteral("The answer was cut off at the length limit before it was complete. Try again, or ask for something shorter.");
        QTest::newRow("truncated") << truncated << cut << "The first half";
        AiScript truncatedEarly = truncated;
        truncatedEarly.pieces.clear();
        QTest::newRow("truncated before any text") << truncatedEarly << cut << QString();
        AiScript busy;
        busy.status = 429;
        QTest::newRow("too many requests") << busy
                                           << "The AI provider is getting too many requests from this key right now (429). Wait a minute, then try again."
                                           << QString();
        AiScript rejected;
        rejected.status = 400;
        rejected.errorMessage = QStringLiteral("Unknown parameter");
        // The server's own message is appended to the status text.
        QTest::newRow("rejected with a message") << rejected << "The AI provider couldn't process this request (400): Unknown parameter" << QString();
    }
    // Each script is set to apply once, so the retry gets the default answer.
    void failuresAndRetry()
    {
        QFETCH(AiScript, script);
        QFETCH(QString, error);
        QFETCH(QString, kept);
        script.times = 1;
        m_server.setScript(script);
        auto session = newSession();
        send(*session, QStringLiteral("Explain tides"));
        QCOMPARE(session->error(), std::optional(error));
        QVERIFY(!session->busy() && !session->pendingId());
        // One message if only the question stayed, two if a partial answer was kept.
        QCOMPARE(messages(*session).size(), kept.isEmpty() ? 1 : 2);
        QCOMPARE(messages(*session)[0].text, "Explain tides");
        if (!kept.isEmpty())
            QCOMPARE(messages(*session)[1].text, kept);
        // What is shown is what is stored.
        QCOMPARE(ChatStore(Storage::instance()).conversation(session->conversationId())->messages, messages(*session));

        // Trying again asks the same question once more, without a new message.
        awaitSync(session->retry(*m_ai, *m_state, *m_chats, m_en));
        QVERIFY(!session->error());
        // The retry adds one answer and no second question. A kept partial answer stays in place
        // before it.
        QCOMPARE(messages(*session).size(), kept.isEmpty() ? 2 : 3);
        QCOMPARE(messages(*session).last().text, "Hello, wörld ✓");
        QCOMPARE(std::count_if(messages(*session).begin(), messages(*session).end(), [](const ChatMessage &m) { return m.isUser(); }), 1);
        // Asked afresh: the question is the newest message sent, the cut-off answer is not.
        const Json retried = bodyOf(streamed().last());
        // The last message in the resent request is the question. No assistant message is sent, so
        // the cut-off answer is not fed back to the model.
        QCOMPARE(retried["messages"].back()["role"].get<std::string>(), std::string("user"));
        QVERIFY(std::none_of(retried["messages"].begin(), retried["messages"].end(),
                             [](const Json &m) { return m["role"] == "assistant"; }));
        QVERIFY(bodyOf(streamed().last()).dump().find("Explain tides") != std::string::npos);
    }

    // Whatever saves the store while an answer streams, the half answer never
    // reaches the file: not at a restart, not after the chat is closed.
    void halfAnswersAreNeverSaved_data()
    {
        QTest::addColumn<QString>("save");
        QTest::newRow("another chat deleted") << QStringLiteral("delete");
        QTest::newRow("hints first turned off") << QStringLiteral("hints");
        QTest::newRow("a message in another chat") << QStringLiteral("append");
    }
    // An older conversation exists first so the "delete" row has something to delete. Three
    // hundred pieces at twenty milliseconds keep the answer streaming for about six seconds while
    // the store is made to save.
    void halfAnswersAreNeverSaved()
    {
        QFETCH(QString, save);
        ChatMessage other;
        other.role = QStringLiteral("user");
        other.text = QStringLiteral("An older chat");
        m_chats->append(other, QStringLiteral("older"));
        AiScript script;
        script.pieces.clear();
        for (int i = 0; i < 300; ++i)
            script.pieces << QStringLiteral("p%1 ").arg(i);
        script.intervalMs = 20;
        m_server.setScript(script);
        auto session = newSession();
        const QString id = session->conversationId();
        auto turn = session->send(*m_ai, std::nullopt, *m_state, *m_chats, m_en, QStringLiteral("Count slowly"));
        // Waits until the answer has started, so the save happens with a half answer held in
        // memory.
        QTRY_VERIFY(messages(*session).size() == 2 && messages(*session).last().text.startsWith(QStringLiteral("p0 p1 ")));
        if (save == QLatin1String("delete")) {
            m_chats->deleteConversation(QStringLiteral("older"));
        } else if (save == QLatin1String("hints")) {
            m_chats->setHintsFirst(id);
        } else {
            // Gives the reused message a new id before it is appended to a third conversation.
            other.id = newChatId();
            other.text = QStringLiteral("A question from the homework page");
            m_chats->append(other, QStringLiteral("homework"));
        }
        // Whatever caused the save, the stored conversation holds only the question.
        QCOMPARE(afterRestart(id).size(), 1);
        session.reset();
        QCOMPARE(afterRestart(id).size(), 1);
        QCOMPARE(afterRestart(id)[0].text, "Count slowly");
        // Closing the session drops the request, and the server sees exactly one reply abandoned.
        // Waiting for the turn lets it finish before the next test.
        QTRY_COMPARE(m_server.abandonedReplies(), 1);
        awaitSync(std::move(turn));
    }

    void offlineThenBack()
    {
        // Listens on a free port and closes it again, giving a port where nothing answers for the
        // session to aim at.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        auto session = newSession(port);
        // The Polish strings show that the offline error follows the language passed to the turn.
        send(*session, QStringLiteral("Explain tides"), std::nullopt, &lookupL(QStringLiteral("pl")));
        QCOMPARE(session->error(), std::optional<QString>("Jesteś offline. Połącz się z Wi\u2011Fi lub danymi komórkowymi i spróbuj ponownie."));
        QCOMPARE(messages(*session).size(), 1);

        FakeAi back;
        // A new server on the same port with the same certificate makes the provider reachable
        // again for the retry.
        QVERIFY(back.start(*m_tls, port));
        awaitSync(session->retry(*m_ai, *m_state, *m_chats, m_en));
        QVERIFY(!session->error());
        QCOMPARE(messages(*session).last().text, "Hello, wörld ✓");
    }

    // Seven images are offered but only six are held. Names p0 to p5 are kept, so the seventh
    // addition is the one refused.
    void attachments()
    {
        auto session = newSession();
        for (int i = 0; i < 7; ++i)
            session->addAttachment(PendingAttachment{pngBytes(i), QStringLiteral("image/png"), QStringLiteral("p%1.png").arg(i)});
        QCOMPARE(session->attachmentCount(), 6);
        send(*session, QStringLiteral("What do these show?"));
        // Sending moves the pending attachments into the question, leaving none pending for the
        // next turn.
        QCOMPARE(session->attachmentCount(), 0);
        const ChatMessage &question = messages(*session)[0];
        QCOMPARE(question.attachmentNames, (QStringList{"p0.png", "p1.png", "p2.png", "p3.png", "p4.png", "p5.png"}));
        QCOMPARE(question.attachmentMimes.size(), 6);
        for (int i = 0; i < 6; ++i) {
            // Each attachment is saved as its own file under a name the store recognises, holding
            // exactly the bytes that were added.
            QVERIFY(ChatStore::isAttachmentFileName(question.attachmentFiles[i]));
            QCOMPARE(storedFile(question.attachmentFiles[i]), pngBytes(i));
        }
        // For OpenAI, the question's content is the text first, then one base64 data URL per image
        // in the order they were added.
        Json content = bodyOf(streamed().last())["messages"].back()["content"];
        QCOMPARE(content[0]["text"].get<std::string>(), std::string("What do these show?"));
        for (int i = 0; i < 6; ++i)
            QCOMPARE(content[1 + i]["image_url"]["url"].get<std::string>(), "data:image/png;base64," + pngBytes(i).toBase64().toStdString());

        // A PDF replaces the photos; Claude gets it as a document.
        m_ai->setProvider(AiProvider::claude);
        const QByteArray pdf = "%PDF-1.7\n" + QByteArray(3000, 'x');
        session->addAttachment(PendingAttachment{pngBytes(9), QStringLiteral("image/png"), QStringLiteral("a.png")});
        session->addAttachment(PendingAttachment{pngBytes(8), QStringLiteral("image/jpeg"), QStringLiteral("b.jpg")});
        session->addAttachment(PendingAttachment{pdf, QStringLiteral("application/pdf"), QStringLiteral("notes.pdf")});
        // Adding the PDF leaves it as the only pending attachment. The two images added just
        // before it are gone.
        QCOMPARE(session->attachments(), (QList<PendingAttachment>{{pdf, QStringLiteral("application/pdf"), QStringLiteral("notes.pdf")}}));
        // An empty question is still sent because a file is attached.
        send(*session, QString());
        const Json claude = bodyOf(streamed().last())["messages"];
        QCOMPARE(claude.back()["content"][0]["type"].get<std::string>(), std::string("document"));
        QCOMPARE(claude.back()["content"][0]["source"]["data"].get<std::string>(), pdf.toBase64().toStdString());
        // The earlier photos are not sent again.
        QCOMPARE(claude[0]["content"][0]["text"].get<std::string>(), std::string("What do these show?"));
        QVERIFY(!QString::fromUtf8(streamed().last().body).contains(QString::fromLatin1(pngBytes(0).toBase64())));

        // A text file is read into the message, cut at 60,000 characters; an
        // earlier message with only a file is sent as a note.
        m_ai->setProvider(AiProvider::gemini);
        QString text;
        // Adds numbered lines until the text reaches at least 100,000 characters, well past the
        // 60,000 that are sent.
        for (int i = 0; text.size() < 100'000; ++i)
            text += QStringLiteral("line %1 zażółć\n").arg(i);
        session->addAttachment(PendingAttachment{text.toUtf8(), QStringLiteral("text/plain"), QStringLiteral("notes.txt")});
        send(*session, QStringLiteral("Summarise"));
        const Json gemini = bodyOf(streamed().last())["contents"];
        const QString sent = JsonUtil::qstr(gemini.back()["parts"][0]["text"].get<std::string>());
        QCOMPARE(sent, "Summarise\n\nAttached file \u201Cnotes.txt\u201D:\n\"\"\"\n" + text.left(60'000) + "\n\"\"\"");
        // Gemini's third content is the PDF-only turn, which goes as a note rather than as the
        // document again.
        QCOMPARE(JsonUtil::qstr(gemini[2]["parts"][0]["text"].get<std::string>()), "(sent an attachment)");
        // The file keeps the whole text even though only the first 60,000 characters were sent.
        QCOMPARE(storedFile(messages(*session)[4].attachmentFiles[0]), text.toUtf8());
    }

    // Stopping a streaming answer ends the turn at once and keeps the partial text as the answer,
    // with no error.
    void stopKeepsWhatArrived()
    {
        AiScript script;
        script.pieces.clear();
        for (int i = 0; i < 300; ++i)
            script.pieces << QStringLiteral("p%1 ").arg(i);
        script.intervalMs = 20;
        m_server.setScript(script);
        auto session = newSession();
        auto turn = session->send(*m_ai, std::nullopt, *m_state, *m_chats, m_en, QStringLiteral("Count slowly"));
        QTRY_VERIFY(messages(*session).size() == 2 && messages(*session).last().text.startsWith(QStringLiteral("p0 p1 p2 ")));
        QVERIFY(session->busy());
        session->stop();
        // The session is no longer busy as soon as stop returns, before the turn itself has
        // finished.
        QVERIFY(!session->busy());
        const QString kept = messages(*session).last().text;
        QVERIFY(kept.startsWith(QStringLiteral("p0 p1 p2")));
        QVERIFY(kept.size() < script.pieces.join(QString()).size());
        QVERIFY(!session->error());
        // The partial answer is what the store reads back as well.
        QCOMPARE(ChatStore(Storage::instance()).conversation(session->conversationId())->messages.last().text, kept);
        QTRY_COMPARE(m_server.abandonedReplies(), 1);
        awaitSync(std::move(turn));
        // When the abandoned turn finishes, it adds nothing to the kept text.
        QCOMPARE(messages(*session).last().text, kept);
    }

    // Unlike stop, destroying the session takes the partial answer out of the store at once,
    // leaving only the question.
    void closingTheChatMidwayKeepsNothingOfTheAnswer()
    {
        AiScript script;
        script.pieces.clear();
        for (int i = 0; i < 300; ++i)
            script.pieces << QStringLiteral("p%1 ").arg(i);
        script.intervalMs = 20;
        m_server.setScript(script);
        auto session = newSession();
        const QString id = session->conversationId();
        auto turn = session->send(*m_ai, std::nullopt, *m_state, *m_chats, m_en, QStringLiteral("Count slowly"));
        // Waits until some answer text has arrived.
        QTRY_VERIFY(m_chats->conversation(id)->messages.size() == 2 && !m_chats->conversation(id)->messages.last().text.isEmpty());
        session.reset();
        QCOMPARE(m_chats->conversation(id)->messages.size(), 1);
        QTRY_COMPARE(m_server.abandonedReplies(), 1);
        awaitSync(std::move(turn));
    }

    // Covers the short cases: a blank question, a reply that is only directives, and a turn with a
    // separate model context.
    void smallTurns()
    {
        auto session = newSession();
        // Blanks alone do nothing.
        send(*session, QStringLiteral(" \n\t "));
        // Blanks alone create no conversation at all, so messages() cannot be used here.
        QVERIFY(!m_chats->conversation(session->conversationId()));
        QCOMPARE(m_server.requests().size(), 0);
        // A reply that is only a directive leaves no answer.
        AiScript script;
        // The only content is a directive split across two pieces. Once it is removed, nothing is
        // left to store and no error is raised.
        script.pieces = QStringList{QStringLiteral("[[QUIZ "), QStringLiteral("volcanoes]]")};
        m_server.setScript(script);
        send(*session, QStringLiteral("Quiz me"));
        QCOMPARE(messages(*session).size(), 1);
        QVERIFY(!session->error());
        // Every [[...]] block is removed and the result is trimmed. The spaces on either side of
        // the removed block stay, so "Start" and "end" keep two spaces between them.
        QCOMPARE(ChatSession::stripDirectives(QStringLiteral(" Start [[cards x=1]] end [[LANGUAGE pl]]\n")), "Start  end");
        // A model context goes instead of the visible text.
        m_server.restoreDefaults();
        // The model context is sent in place of the typed text, while the conversation stores the
        // typed text.
        send(*session, QStringLiteral("Help with my homework"), QStringLiteral("HIDDEN CONTEXT"));
        const QString body = QString::fromUtf8(streamed().last().body);
        QVERIFY(body.contains("HIDDEN CONTEXT"));
        QVERIFY(!body.contains("\"Help with my homework\""));
        // A turn sent with a model context tells the model that web search is unavailable, even
        // with automatic search on.
        QVERIFY(body.contains("Web search is unavailable for this turn."));
        QCOMPARE(messages(*session)[1].text, "Help with my homework");
    }

    // Without a key, the turn fails before any request and keeps only the question. The key is
    // saved again for the tests that follow.
    void noKey()
    {
        awaitSync(m_ai->clearKey(AiProvider::gemini));
        m_ai->setProvider(AiProvider::gemini);
        auto session = newSession();
        send(*session, QStringLiteral("Hello"));
        QCOMPARE(session->error(), std::optional<QString>("No API key set. Add one in AI Tutor settings."));
        QCOMPARE(messages(*session).size(), 1);
        QCOMPARE(m_server.requests().size(), 0);
        awaitSync(m_ai->saveKey(key, AiProvider::gemini));
    }

    // The error kind travels as an int because AiErrorKind has no registered meta-type. Each row
    // gives the expected English and Polish text.
    void errorTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("polish");
        const int http = int(AiErrorKind::http);
        QTest::newRow("401") << http << 401 << "" << "The API key was rejected (401). Check it in settings."
                             << "Klucz API został odrzucony (401). Sprawdź go w ustawieniach.";
        QTest::newRow("402") << http << 402 << "" << "The AI provider reported a billing problem with this API key (402). Check the account's plan or credit."
                             << "Dostawca AI zgłosił problem z płatnościami dla tego klucza API (402). Sprawdź plan lub środki na koncie.";
        QTest::newRow("404") << http << 404 << "" << "The AI provider doesn't offer the selected model to this API key (404). Choose another model in Tutor settings."
                             << "Dostawca AI nie udostępnia wybranego modelu dla tego klucza API (404). Wybierz inny model w ustawieniach Tutora.";
        QTest::newRow("413") << http << 413 << "" << "This request is too large for the AI provider (413). Remove an attachment or start a new chat."
                             << "To zapytanie jest za duże dla dostawcy AI (413). Usuń załącznik albo zacznij nowy czat.";
        // The server's message "x" is not shown for a 503; only the fixed text is.
        QTest::newRow("503") << http << 503 << "x" << "The AI provider is busy or unavailable right now (503). Try again in a moment."
                             << "Dostawca AI jest teraz przeciążony lub niedostępny (503). Spróbuj ponownie za chwilę.";
        QTest::newRow("418 bare") << http << 418 << "" << "The AI provider couldn't process this request (418)."
                                  << "Dostawca AI nie mógł przetworzyć tego zapytania (418).";
        // A network message is shown as it is in both languages. Its "%1" stays literal and is
        // never filled in.
        QTest::newRow("network with a message") << int(AiErrorKind::network) << 0 << "TLS alert %1" << "TLS alert %1" << "TLS alert %1";
        QTest::newRow("network bare") << int(AiErrorKind::network) << 0 << "" << "Couldn't read the AI response."
                                      << "Nie udało się odczytać odpowiedzi AI.";
        QTest::newRow("timed out") << int(AiErrorKind::timedOut) << 0 << "" << "The AI provider took too long to answer. Try again, or ask for a shorter answer."
                                   << "Dostawca AI odpowiadał zbyt długo. Spróbuj ponownie albo poproś o krótszą odpowiedź.";
    }
    // Builds the exception from the row. A status of 0 means no status, and an empty message means
    // no message.
    void errorTexts()
    {
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, english);
        QFETCH(QString, polish);
        const AiException e(AiErrorKind(kind), status ? std::optional(status) : std::nullopt,
                            message.isEmpty() ? std::nullopt : std::optional(message));
        QCOMPARE(aiErrorText(lookupL(QStringLiteral("en")), e), english);
        QCOMPARE(aiErrorText(lookupL(QStringLiteral("pl")), e), polish);
    }

    // Last: the sample school switches the whole state over.
    // A model server on the student's computer, over plain HTTP, without a key.
    void localModel()
    {
        // A second server over plain HTTP for the local provider, with no key saved for it.
        FakeAi local;
        QVERIFY(local.startPlain());
        awaitSync(m_ai->clearKey(AiProvider::local));
        m_ai->setProvider(AiProvider::local);
        awaitSync(m_ai->setLocalServer(local.base(FakeAiApi::local)));
        m_ai->setModel(QStringLiteral("tutor-small:3b"));
        // The local provider counts as ready with a server address and a model but no key.
        QVERIFY(m_ai->ready());

        AiScript script;
        // CRLF line ends, and UTF-8 characters split across writes, must still give back the exact
        // answer.
        script.lineEnd = AiScript::LineEnd::crlf;
        script.writes = AiScript::Writes::splitUtf8;
        script.intervalMs = 2;
        local.setScript(script);
        auto session = newSession();
        send(*session, QStringLiteral("Explain tides"));
        QVERIFY(!session->error());
        QCOMPARE(messages(*session).last().text, "Hello, wörld ✓");
        QCOMPARE(local.requests().size(), 1);
        const AiReceived &asked = local.requests().first();
        // No Authorization header is sent, and the model named is the one set above.
        QCOMPARE(asked.header("Authorization"), QByteArray());
        QCOMPARE(bodyOf(asked)["model"].get<std::string>(), std::string("tutor-small:3b"));
        // The model is not told it may search, and nothing went to a cloud provider.
        QVERIFY(!QString::fromUtf8(asked.body).contains("Web-search capability"));
        QCOMPARE(m_server.requests().size(), 0);

        // An explicit search is not offered: the text says so and nothing is sent.
        local.clearRecord();
        // An explicit search sends nothing anywhere, locally or to the cloud servers.
        send(*session, QStringLiteral("Can you please search the web for this year's election results"));
        QCOMPARE(session->error(), std::optional<QString>("The tutor on this computer can't search the web. Ask without a web search, "
                                                          "or choose a cloud provider in Tutor settings."));
        QCOMPARE(local.requests().size(), 0);
        QCOMPARE(m_server.requests().size(), 0);

        // Stop keeps what arrived; retry asks again and gets the whole answer.
        AiScript slow;
        slow.pieces.clear();
        for (int i = 0; i < 300; ++i)
            slow.pieces << QStringLiteral("p%1 ").arg(i);
        slow.intervalMs = 20;
        // The slow script applies once, so the retry below gets the default answer in full.
        slow.times = 1;
        local.setScript(slow);
        auto turn = session->send(*m_ai, std::nullopt, *m_state, *m_chats, m_en, QStringLiteral("Count slowly"));
        QTRY_VERIFY(messages(*session).last().text.startsWith(QStringLiteral("p0 p1 p2 ")));
        session->stop();
        awaitSync(std::move(turn));
        const QString kept = messages(*session).last().text;
        QVERIFY(kept.startsWith(QStringLiteral("p0 p1 p2")) && kept.size() < slow.pieces.join(QString()).size());
        QTRY_COMPARE(local.abandonedReplies(), 1);
        awaitSync(session->retry(*m_ai, *m_state, *m_chats, m_en));
        QVERIFY(!session->error());
        QCOMPARE(messages(*session).last().text, "Hello, wörld ✓");

        // A server that is not running: the student is told to start it, not that they are offline.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        const QString nowhere = QStringLiteral("http://127.0.0.1:%1/v1").arg(port);
        awaitSync(m_ai->setLocalServer(nowhere));
        auto stopped = newSession();
        send(*stopped, QStringLiteral("Explain tides"));
        // The error names the address and tells the student to start the program, rather than
        // saying they are offline. The Polish turn that follows gives the same advice in Polish.
        QCOMPARE(stopped->error(), std::optional<QString>("Nothing answers at " + nowhere + ". Start the program that runs your models, then try again."));
        send(*stopped, QStringLiteral("Explain tides"), std::nullopt, &lookupL(QStringLiteral("pl")));
        QCOMPARE(stopped->error(), std::optional<QString>("Pod adresem " + nowhere + " nic nie odpowiada. Uruchom program, w którym działają "
                                                          "Twoje modele, i spróbuj ponownie."));

        // In the sample school, a local provider without a model leaves the sample tutor answering.
        m_ai->setModel(QString());
        awaitSync(m_state->startDemo());
        QVERIFY(ChatSession::usesDemoTutor(*m_state, *m_ai));
        auto sample = newSession();
        send(*sample, QStringLiteral("What should I do?"));
        QCOMPARE(messages(*sample).last().text, DemoTutor::reply(false));
        awaitSync(m_state->exitDemo());
        // Puts the local server address back for later tests.
        awaitSync(m_ai->setLocalServer(QStringLiteral("http://localhost:11434/v1")));
    }

    // How a model server at home really fails, and how reasoning models
    // answer: each with what the student sees and what is kept.
    void localServerFaults_data()
    {
        QTest::addColumn<AiScript>("script");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("reasoning");
        AiScript dies;
        dies.dieAfterWrites = 3; // the opening chunk and two pieces
        QTest::newRow("dies mid-answer") << dies
                                         << "The program that runs your models stopped in the middle of the answer. It may have run out of "
                                            "memory: try a smaller model, or start the program again."
                                         << "Hello," << QString();
        AiScript memory;
        memory.status = 500;
        memory.errorMessage = QStringLiteral("model requires more system memory (9.1 GiB) than is available (3.8 GiB)");
        QTest::newRow("500 with the server's message")
            << memory << "The model server reported an error (500): model requires more system memory (9.1 GiB) than is available (3.8 GiB)"
            << QString() << QString();
        AiScript unknown;
        unknown.status = 404;
        unknown.errorMessage = QStringLiteral("model \"tutor-small:3b\" not found, try pulling it first");
        QTest::newRow("404 for a model not downloaded")
            << unknown << "The model server couldn't find the model or the address (404): model \"tutor-small:3b\" not found, try pulling it first"
            << QString() << QString();
        AiScript endless;
        // Two hundred pieces of 21 characters make 4,200 characters, more than the 2,000-character
        // cap the test sets. The turn fails and keeps nothing.
        endless.pieces = QStringList(200, QStringLiteral("all work and no play "));
        QTest::newRow("an answer past the cap") << endless << "Couldn't read the AI response." << QString() << QString();
        AiScript tagged;
        // The think tags are split across pieces. What lies inside them becomes the reasoning, and
        // the text after them becomes the answer.
        tagged.pieces = QStringList{"<think>", "The moon pulls", " the sea.</th", "ink>\n\n", "Tides come ", "twice a day."};
        QTest::newRow("<think> in the content") << tagged << QString() << "Tides come twice a day." << "The moon pulls the sea.";
        AiScript deltas;
        deltas.thoughts = true;
        // With thoughts on, each piece's reasoning delta is joined in order into the stored
        // reasoning.
        QTest::newRow("reasoning_content deltas") << deltas << QString() << "Hello, wörld ✓"
                                                  << "thinking about Helthinking about lo, thinking about wörld ✓";
    }
    void localServerFaults()
    {
        QFETCH(AiScript, script);
        QFETCH(QString, error);
        QFETCH(QString, kept);
        QFETCH(QString, reasoning);
        // A separate plain server for each row, so each row's record holds only its own requests.
        FakeAi local;
        QVERIFY(local.startPlain());
        awaitSync(m_ai->clearKey(AiProvider::local));
        m_ai->setProvider(AiProvider::local);
        awaitSync(m_ai->setLocalServer(local.base(FakeAiApi::local)));
        m_ai->setModel(QStringLiteral("tutor-small:3b"));
        script.times = 1;
        local.setScript(script);
        AiConnection c = connection();
        c.answerCap = 2000; // the cap row streams twice that
        // Built directly rather than through newSession so it can use the connection with the
        // lowered cap.
        ChatSession session(QStringLiteral("chat%1").arg(++m_chatNumber), c);
        send(session, QStringLiteral("Why are there tides?"));
        QCOMPARE(session.error().value_or(QString()), error);
        QVERIFY(!session.busy());
        QCOMPARE(messages(session).size(), kept.isEmpty() ? 1 : 2);
        if (!kept.isEmpty()) {
            QCOMPARE(messages(session).last().text, kept);
            QCOMPARE(messages(session).last().reasoning, reasoning);
            // The reasoning stays with the answer across a restart, beside it and never in it.
            QCOMPARE(afterRestart(session.conversationId()).last().text, kept);
            QCOMPARE(afterRestart(session.conversationId()).last().reasoning, reasoning);
        }
        if (!reasoning.isEmpty()) {
            // The next turn sends the answer back without what the model thought.
            send(session, QStringLiteral("And in a lake?"));
            const QString sent = QString::fromUtf8(local.requests().last().body);
            QVERIFY(sent.contains(kept));
            QVERIFY(!sent.contains(QStringLiteral("The moon pulls")) && !sent.contains(QStringLiteral("thinking about")));
        }
        // Restores the local server address and the OpenAI provider for the tests that follow.
        awaitSync(m_ai->setLocalServer(QStringLiteral("http://localhost:11434/v1")));
        m_ai->setProvider(AiProvider::openai);
    }

    // In the sample school with no OpenAI key, the demo tutor answers and nothing reaches the
    // server.
    void sampleTutor()
    {
        awaitSync(m_state->startDemo());
        awaitSync(m_ai->clearKey(AiProvider::openai));
        QVERIFY(ChatSession::usesDemoTutor(*m_state, *m_ai));
        auto session = newSession();
        const L &pl = lookupL(QStringLiteral("pl"));
        send(*session, QStringLiteral("Co mam zrobić?"), std::nullopt, &pl);
        // reply(true) is expected under the Polish strings; localModel expects reply(false) under
        // English.
        QCOMPARE(messages(*session).last().text, DemoTutor::reply(true));
        QVERIFY(messages(*session).last().text.startsWith(QStringLiteral("Oto plan")));
        send(*session, QStringLiteral("How tall is Everest? Latest figure please"));
        // A question asking for the latest figure gets the demo's search answer, which has two
        // cited sources.
        QCOMPARE(messages(*session).last().text, DemoTutor::_searchAnswerNow(false).text());
        QCOMPARE(messages(*session).last().citedSources().size(), 2);
        QCOMPARE(m_server.requests().size(), 0);
        // Restores the key and leaves the sample school so the shared state is as init expects.
        awaitSync(m_ai->saveKey(key, AiProvider::openai));
        awaitSync(m_state->exitDemo());
    }
};

// Runs the tests with a core application and no GUI. Its event loop carries the network traffic
// and timers that awaitSync and QTRY wait on.
QTEST_GUILESS_MAIN(TestChatSession)
#include "tst_chat_session.moc"
