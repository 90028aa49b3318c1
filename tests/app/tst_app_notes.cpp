/*
 * Tests that the app's own wiring keeps planned notifications in step with settings and sign-out,
 * against a fake notification service. initTestCase stores a sign-in token and a cached lesson for
 * the next morning, turns reminders on with English, then starts the app. The two tests share that
 * one running app and must run in order: the language test needs the lesson note still pending,
 * and the sign-out test removes it.
 */
#include "app_fixture.h"
#include "fake_notifications.h"
#include "notifier.h"
#include "view_main.h"

#include <QSignalSpy>

using namespace SchoolTime;

// The app's own composition keeps the planned notes in step: worded anew
// once when the language changes (and not for a look change), and cleared
// by signing out. Over a signed-in snapshot and the test's notification service.
class TestAppNotes : public QObject
{
    Q_OBJECT

    AppFixture m_app;
    FakeNotifications m_service;

    // Wall-clock time at `hour` on the fixed test day, moved by dayOffset days; wed(8, 1) is next
    // morning at 08:00, after the start at wed(12).
    static QDateTime wed(int hour, int dayOffset = 0) { return addDays(fromWall(2026, 12, 16, hour, 0), dayOffset); }

    // Counts only emissions whose first argument equals prefix exactly, not ones that merely begin
    // with it.
    static int count(const QSignalSpy &spy, const QString &prefix)
    {
        int n = 0;
        for (const QList<QVariant> &args : spy)
            n += args.value(0).toString() == prefix;
        return n;
    }

    QString lessonTitle() const
    {
        const auto note = Notifier::instance().pendingNote(QStringLiteral("lesson-e1"));
        // An empty title while no note is pending lets QTRY_COMPARE keep polling until planning
        // catches up.
        return note ? note->content.title : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Sign-in goes through the keyring, so without the scripted private bus the token save
        // cannot succeed.
        QVERIFY2(qgetenv("TOLLO_KEYRING") == "1" && QDBusConnection::sessionBus().isConnected(),
                 "run through scripts/test: it starts a private session bus with a keyring");
        QVERIFY(m_service.start());
        m_app.secretService = QStringLiteral("TolloAppNotesTest-%1").arg(QCoreApplication::applicationPid());
        m_app.preferences.insert(QString::fromLatin1(PrefKeys::remindersEnabled), true);
        m_app.preferences.insert(QString::fromLatin1(PrefKeys::appLanguage), QStringLiteral("en"));

        // Signed in, with tomorrow's lesson on disk from the last download.
        StorageOptions options;
        options.settingsFile = m_app.dir.filePath(QStringLiteral("prefs.ini"));
        options.directory = m_app.dir.filePath(QStringLiteral("data"));
        options.secretService = m_app.secretService;
        Storage &storage = Storage::open(options);
        AuthStore auth(storage);
        awaitSync(auth.save(QStringLiteral("app-notes-test-token-0123456789")));
        CalendarEvent lesson;
        lesson.id = QStringLiteral("e1");
        lesson.kind = EventKind::lesson;
        lesson.start = wed(8, 1);
        // 2700 s makes a 45-minute lesson.
        lesson.end = lesson.start.addSecs(2700);
        lesson.subject = QStringLiteral("Maths");
        // Cached at wed(11), an hour before the app starts, as if from the last download.
        SchoolCache::save({lesson}, {}, {}, wed(11), std::nullopt);

        QVERIFY(m_app.start(wed(12)));
    }

    void cleanupTestCase() { m_app.stop(); }

    void languageChangeRewordsOnce()
    {
        // Planned at start, once the window was up.
        QCOMPARE(lessonTitle(), QStringLiteral("Up next: Maths"));
        QSignalSpy replaced(&Notifier::instance(), &Notifier::replaced);
        SettingsStore &settings = m_app.app->settings();

        settings.setAccent(AccentTheme::ocean);
        settings.setAppearance(AppAppearance::dark);
        // The 300 ms wait gives any queued rewording time to run before the count is checked.
        QTest::qWait(300);
        QCOMPARE(replaced.size(), 0);

        settings.setLanguage(LanguageChoice::pl);
        QTRY_COMPARE(lessonTitle(), QStringLiteral("Za chwilę: Maths"));
        QTest::qWait(300);
        // Exactly one rewording, even though the title changed.
        QCOMPARE(count(replaced, QStringLiteral("lesson-")), 1);

        // The same language again is no change.
        settings.setLanguage(LanguageChoice::pl);
        QTest::qWait(300);
        QCOMPARE(count(replaced, QStringLiteral("lesson-")), 1);
    }

    void signOutClearsTheNotes()
    {
        QVERIFY(!Notifier::instance().pendingIds().isEmpty());
        awaitSync(m_app.app->signOut().run());
        QVERIFY(Notifier::instance().pendingIds().isEmpty());
        QVERIFY(!m_app.app->integrations().reminders());
        QVERIFY(!Storage::instance().preferences().contains(QString::fromLatin1(PrefKeys::remindersEnabled)));
        // Sign-out also deletes the note registry file from storage.
        QVERIFY(!QFile::exists(Storage::instance().filePath(QString::fromLatin1(Notifier::registryFile))));
    }
};

TOLLO_VIEW_TEST_MAIN(TestAppNotes)
#include "tst_app_notes.moc"
