#include "app_fixture.h"
#include "fake_eskra.h"
#include "scope.h"
#include "view_main.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace SchoolTime;

namespace {

struct Student {
    QString id;
    QString token;
};

// Two school accounts of the stand-in, and the sample school ("sample").
const Student studentA{QStringLiteral("student-a-17"), QStringLiteral("account-a-token-0123456789abcdef")};
const Student studentB{QStringLiteral("student-b-42"), QStringLiteral("account-b-token-0123456789abcdef")};

QByteArray me(const Student &s)
{
    return R"({"id": ")" + s.id.toUtf8() + R"(", "firstName": "Ala", "lastName": "Nowak", "email": ")" + s.id.toUtf8()
        + R"(@example.org", "avatar": null, "roles": ["student"]})";
}

} // namespace

// The tutor's two stores in the app's own composition: read at start and
// reachable from the views, whose chats each account sees, and what signing
// out does to keys and chats.
class TestAppTutor : public QObject
{
    Q_OBJECT

    std::optional<TestTls> m_tls;
    std::unique_ptr<FakeEskra> m_server;
    AppFixture m_app;
    QString m_photo;

    static Storage &storage() { return Storage::instance(); }
    AppState &state() { return m_app.app->state(); }
    ChatStore &chats() { return m_app.app->chats(); }

    // A chat as the store kept it before each account had its own, in the directory itself.
    void storeChats()
    {
        ChatStore chats(storage());
        m_photo = QStringLiteral("chat_") + newChatId();
        storage().writeBytes(m_photo, "photo");
        ChatMessage m;
        m.role = QStringLiteral("user");
        m.text = QStringLiteral("What is on this worksheet?");
        m.attachmentNames = {QStringLiteral("worksheet.png")};
        m.attachmentFiles = {m_photo};
        m.attachmentMimes = {QStringLiteral("image/png")};
        chats.append(m, QStringLiteral("stored"));
    }

    // Signs in as A or B on the stand-in, or opens the sample school.
    void enter(const QString &who)
    {
        if (who == QLatin1String("sample")) {
            awaitSync(state().startDemo());
            QVERIFY(state().isDemo());
            return;
        }
        const Student &s = who == QLatin1String("A") ? studentA : studentB;
        m_server->setFixture(QStringLiteral("me"), me(s));
        awaitSync(state().didAuthenticate(s.token));
        QTRY_VERIFY_WITH_TIMEOUT(!state().refreshing() && state().user() && state().user()->id == s.id, 20000);
    }

    // A plain sign-out, or "Exit demo".
    void leave(const QString &who)
    {
        if (who == QLatin1String("sample"))
            awaitSync(state().exitDemo());
        else
            awaitSync(m_app.app->signOut().run(false));
        QVERIFY(state().needsSignIn());
    }

    // A question with a photo about `topic`; the photo's file name.
    QString chat(const QString &id, const QString &topic)
    {
        ChatMessage m;
        m.role = QStringLiteral("user");
        m.text = QStringLiteral("Tell me about %1 please").arg(topic);
        m.attachmentNames = {topic + QStringLiteral(".png")};
        m.attachmentFiles = {chats().storeAttachment("photo of " + topic.toUtf8())};
        m.attachmentMimes = {QStringLiteral("image/png")};
        chats().append(m, id);
        chats().flush();
        return m.attachmentFiles.first();
    }

    // Whether any chat the tutor has now mentions `topic`, in its list or its excerpts.
    bool knows(const QString &topic)
    {
        for (const Conversation *c : chats().conversations()) {
            for (const ChatMessage &m : c->messages) {
                if (m.text.contains(topic))
                    return true;
            }
        }
        return chats().previousChatContext(QStringLiteral("another"), topic).contains(topic);
    }

    bool anyKeyStored()
    {
        for (AiProvider p : allAiProviders) {
            if (awaitSync(storage().secrets().read(AiStore::keyAccount(p))))
                return true;
        }
        return false;
    }

    QVariant fromViews(const QString &expression)
    {
        // The views reach the stores through the scope singleton.
        QQmlComponent probe(&m_app.app->engine());
        probe.setData("import Tollo\nimport QtQml\nQtObject { property var value: " + expression.toUtf8() + " }", QUrl());
        std::unique_ptr<QObject> object(probe.create());
        return object ? object->property("value") : QVariant();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(qgetenv("TOLLO_KEYRING") == "1", "run through scripts/test: it starts a private session bus with a keyring");
        m_tls = TestTls::generate();
        QVERIFY(m_tls);
        m_server = std::make_unique<FakeEskra>();
        QVERIFY(m_server->start(*m_tls));
        m_server->setTokens({studentA.token, studentB.token});
        m_server->setFixture(QStringLiteral("me"), me(studentA));
        m_app.school = EskraConnection{m_server->origin(), {m_tls->certificate}};
        m_app.secretService = QStringLiteral("TolloAppTutorTest-%1").arg(QCoreApplication::applicationPid());
        StorageOptions options;
        options.settingsFile = m_app.dir.filePath(QStringLiteral("prefs.ini"));
        options.directory = m_app.dir.filePath(QStringLiteral("data"));
        options.secretService = m_app.secretService;
        Storage::open(options);
        awaitSync(storage().secrets().write(AiStore::keyAccount(AiProvider::claude), QStringLiteral("claude-key-0123456789")));
        // A updates the app while signed in: the last download names the student.
        AuthStore auth(storage());
        awaitSync(auth.save(studentA.token));
        SchoolCache::save({}, {}, {}, fromWall(2026, 12, 16, 11, 0), SchoolUser{studentA.id, QStringLiteral("Ala"), QStringLiteral("Nowak"), {}, {}});
        storeChats();
        m_app.preferences.insert(QString::fromLatin1(PrefKeys::aiProvider), QStringLiteral("claude"));
        QVERIFY(m_app.start(fromWall(2026, 12, 16, 12, 0)));
    }
    void cleanupTestCase() { m_app.stop(); }

    // The chats from before each account had its own are the account's that
    // was signed in at the first start, and move into its folder with their photos.
    void storesAreReadAtStart()
    {
        QCOMPARE(m_app.app->ai().provider(), AiProvider::claude);
        QVERIFY(m_app.app->ai().hasKey());
        QCOMPARE(chats().chatCount(), 1);
        QCOMPARE(chats().conversation(QStringLiteral("stored"))->title, "What is on this worksheet?");
        QCOMPARE(chats().attachment(m_photo), QByteArray("photo"));
        chats().flush();
        QVERIFY(!QFile::exists(storage().filePath(QString::fromLatin1(ChatStore::fileName))));
        QVERIFY(!QFile::exists(storage().filePath(m_photo)));
        AppScope *scope = AppScope::of(&m_app.app->engine());
        QCOMPARE(scope->ai(), &m_app.app->ai());
        QCOMPARE(scope->chats(), &chats());
        QCOMPARE(fromViews(QStringLiteral("AppScope.chats.chatCount")).toInt(), 1);
        QCOMPARE(fromViews(QStringLiteral("AppScope.ai.provider")).toString(), "claude");
        QCOMPARE(fromViews(QStringLiteral("AppScope.ai.hasKey")).toBool(), true);
        leave(QStringLiteral("A"));
    }

    // One account's chats, photos and excerpts never reach the next; they are
    // all there when it comes back, and the next one's erasing leaves them.
    // What the sample school's student marked and aimed for stays there too.
    void chatsStayWithTheirAccount_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("two school accounts") << "A" << "B";
        QTest::newRow("the sample school, then an account") << "sample" << "B";
        QTest::newRow("an account, then the sample school") << "A" << "sample";
    }
    void chatsStayWithTheirAccount()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        const QString topic = QStringLiteral("volcanoes%1").arg(QString::fromLatin1(QTest::currentDataTag()).remove(QRegularExpression(QStringLiteral("[^a-z]"))));
        enter(first);
        const QString photo = chat(QStringLiteral("first-") + QTest::currentDataTag(), topic);
        QVERIFY(!state().homework().isEmpty());
        state().markHomeworkDone(state().homework().first().id);
        state().setTarget(5, QStringLiteral("Mathematics"));
        leave(first);

        enter(second);
        QVERIFY2(!knows(topic), "the next account sees the chat");
        QVERIFY2(!chats().attachment(photo), "the next account reads the photo");
        QVERIFY(state().dismissed().isEmpty());
        QVERIFY(state().targets().isEmpty());
        chat(QStringLiteral("second-") + QTest::currentDataTag(), QStringLiteral("glaciers"));
        QVERIFY(knows(QStringLiteral("glaciers")));
        // "Clear tutor chat history" takes this account's chats only.
        chats().clearAll();
        chats().flush();
        QCOMPARE(chats().chatCount(), 0);
        leave(second);

        enter(first);
        QVERIFY2(knows(topic), "the chat is gone when its account comes back");
        QCOMPARE(chats().attachment(photo), "photo of " + topic.toUtf8());
        QVERIFY(!knows(QStringLiteral("glaciers")));
        leave(first);
    }

    // A delete that could still be undone is final once its account leaves.
    void anUndoEndsWithTheAccount_data()
    {
        QTest::addColumn<QString>("who");
        QTest::newRow("plain sign-out") << "A";
        QTest::newRow("exit demo") << "sample";
    }
    void anUndoEndsWithTheAccount()
    {
        QFETCH(QString, who);
        enter(who);
        const QString photo = chat(QStringLiteral("regretted"), QStringLiteral("rivers"));
        QVERIFY(chats().deleteUndoably(QStringLiteral("regretted")));
        QVERIFY(chats().deleted());
        leave(who);
        enter(QStringLiteral("B"));
        QVERIFY2(!chats().deleted(), "the next account is offered the undo");
        QCOMPARE(chats().undoDelete(), QString());
        leave(QStringLiteral("B"));
        enter(who);
        QVERIFY(!chats().deleted());
        QVERIFY(!chats().conversation(QStringLiteral("regretted")));
        chats().flush();
        QVERIFY(!chats().attachment(photo));
        leave(who);
    }

    // The keys always go; the chats stay unless the student chose to erase them.
    void signingOutForgetsTheKeys()
    {
        enter(QStringLiteral("A"));
        awaitSync(m_app.app->signOut().run(false));
        QVERIFY(!anyKeyStored());
        QVERIFY(!m_app.app->ai().hasKey());
        QCOMPARE(m_app.app->ai().provider(), AiProvider::claude);
        enter(QStringLiteral("A"));
        QVERIFY(chats().conversation(QStringLiteral("stored")));
        QCOMPARE(chats().attachment(m_photo), QByteArray("photo"));
    }

    void signingOutCanEraseTheChats()
    {
        awaitSync(m_app.app->ai().saveKey(QStringLiteral("openai-key-0123456789"), AiProvider::openai));
        awaitSync(m_app.app->signOut().run(true));
        QVERIFY(!anyKeyStored());
        QCOMPARE(chats().chatCount(), 0);
        enter(QStringLiteral("A"));
        QCOMPARE(chats().chatCount(), 0);
        QVERIFY(!chats().attachment(m_photo));
    }

    // A sign-out that erased chats and was cut short is finished, erasing, at the next start.
    void anUnfinishedErasingSignOutIsFinishedAtStart()
    {
        chat(QStringLiteral("unfinished"), QStringLiteral("deserts"));
        QCOMPARE(chats().chatCount(), 1);
        m_app.stop();
        storage().preferences().setValue(QString::fromLatin1(SignOut::pendingKey), true);
        storage().preferences().setValue(QString::fromLatin1(SignOut::pendingEraseKey), true);
        storage().preferences().sync();
        m_app.preferences.clear();
        QVERIFY(m_app.start(fromWall(2026, 12, 16, 12, 0)));
        QCOMPARE(chats().chatCount(), 0);
        QVERIFY(!SignOut::pending());
        enter(QStringLiteral("A"));
        QCOMPARE(chats().chatCount(), 0);
    }
};

TOLLO_VIEW_TEST_MAIN(TestAppTutor)
#include "tst_app_tutor.moc"
