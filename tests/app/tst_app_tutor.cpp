#include "app_fixture.h"
#include "scope.h"
#include "view_main.h"

#include <QFile>

using namespace SchoolTime;

// The tutor's two stores in the app's own composition: read at start and
// reachable from the views, and what signing out does to keys and chats.
class TestAppTutor : public QObject
{
    Q_OBJECT

    AppFixture m_app;
    QString m_photo;

    static Storage &storage() { return Storage::instance(); }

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
        m_app.secretService = QStringLiteral("TolloAppTutorTest-%1").arg(QCoreApplication::applicationPid());
        StorageOptions options;
        options.settingsFile = m_app.dir.filePath(QStringLiteral("prefs.ini"));
        options.directory = m_app.dir.filePath(QStringLiteral("data"));
        options.secretService = m_app.secretService;
        Storage::open(options);
        awaitSync(storage().secrets().write(AiStore::keyAccount(AiProvider::claude), QStringLiteral("claude-key-0123456789")));
        storeChats();
        m_app.preferences.insert(QString::fromLatin1(PrefKeys::aiProvider), QStringLiteral("claude"));
        QVERIFY(m_app.start(fromWall(2026, 12, 16, 12, 0)));
    }
    void cleanupTestCase() { m_app.stop(); }

    void storesAreReadAtStart()
    {
        QCOMPARE(m_app.app->ai().provider(), AiProvider::claude);
        QVERIFY(m_app.app->ai().hasKey());
        QCOMPARE(m_app.app->chats().chatCount(), 1);
        QCOMPARE(m_app.app->chats().conversation(QStringLiteral("stored"))->title, "What is on this worksheet?");
        AppScope *scope = AppScope::of(&m_app.app->engine());
        QCOMPARE(scope->ai(), &m_app.app->ai());
        QCOMPARE(scope->chats(), &m_app.app->chats());
        QCOMPARE(fromViews(QStringLiteral("AppScope.chats.chatCount")).toInt(), 1);
        QCOMPARE(fromViews(QStringLiteral("AppScope.ai.provider")).toString(), "claude");
        QCOMPARE(fromViews(QStringLiteral("AppScope.ai.hasKey")).toBool(), true);
    }

    // The keys always go; the chats stay unless the student chose to erase them.
    void signingOutForgetsTheKeys()
    {
        awaitSync(m_app.app->signOut().run(false));
        QVERIFY(!anyKeyStored());
        QVERIFY(!m_app.app->ai().hasKey());
        QCOMPARE(m_app.app->ai().provider(), AiProvider::claude);
        QCOMPARE(m_app.app->chats().chatCount(), 1);
        QVERIFY(QFile::exists(storage().filePath(m_photo)));
    }

    void signingOutCanEraseTheChats()
    {
        awaitSync(m_app.app->ai().saveKey(QStringLiteral("openai-key-0123456789"), AiProvider::openai));
        awaitSync(m_app.app->signOut().run(true));
        QVERIFY(!anyKeyStored());
        QCOMPARE(m_app.app->chats().chatCount(), 0);
        QVERIFY(!QFile::exists(storage().filePath(m_photo)));
        QCOMPARE(ChatStore(storage()).chatCount(), 0);
    }

    // A sign-out that erased chats and was cut short is finished, erasing, at the next start.
    void anUnfinishedErasingSignOutIsFinishedAtStart()
    {
        m_app.stop();
        storeChats();
        storage().preferences().setValue(QString::fromLatin1(SignOut::pendingKey), true);
        storage().preferences().setValue(QString::fromLatin1(SignOut::pendingEraseKey), true);
        storage().preferences().sync();
        m_app.preferences.clear();
        QVERIFY(m_app.start(fromWall(2026, 12, 16, 12, 0)));
        QCOMPARE(m_app.app->chats().chatCount(), 0);
        QVERIFY(!QFile::exists(storage().filePath(m_photo)));
        QVERIFY(!SignOut::pending());
    }
};

TOLLO_VIEW_TEST_MAIN(TestAppTutor)
#include "tst_app_tutor.moc"
