/*
 * Drives the background refresh and its helpers end to end. A fake school server over TLS answers
 * with fixture JSON, a fake notification service records what is shown, clicked, dismissed or
 * closed, and Storage runs on files in a temporary directory. The current time comes from m_now
 * through setClock, so tests move the clock by assignment and wait with QTRY macros for timers to
 * react. init reopens storage, clears preferences and the cache, change and registry files, saves
 * a token, and builds a fresh server, service and Notifier for each test. Tests cover when a run
 * asks the server at all, alerts, reminders, lingering, the session keeper, the autostart switch
 * and the executable's exit code.
 */
#include "background.h"

#include "app_state.h"
#include "await_sync.h"
#include "fake_eskra.h"
#include "fake_notifications.h"
#include "school_fixtures.h"
#include "freedesktop_backend.h"
#include "integrations.h"
#include "notifier.h"
#include "window_presence.h"
#include "school_time.h"
#include "storage.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace SchoolTime;
using namespace std::chrono_literals;

namespace {

// init saves this token, so each test starts signed in unless it clears the token.
const QString token = QString::fromLatin1(FakeEskra::defaultToken);

} // namespace

// The background run against the school system's stand-in and the test's
// own notification service, with its own stores over the same files.
class TestBackground : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The data directory, settings file and secret service name, set once in initTestCase and
    // reused by each Storage::open.
    StorageOptions m_options;
    // Generated once. The server serves with it, and each client connection gets its certificate
    // in the list it is given.
    std::optional<TestTls> m_tls;
    std::unique_ptr<FakeEskra> m_server;
    std::unique_ptr<FakeNotifications> m_service;
    std::unique_ptr<Notifier> m_notifier;
    // The time every caller of the clock sees once setClock is installed. Tests assign it to move
    // time.
    QDateTime m_now;

    // Set by lingerAndNote: whether its linger has returned, and the route passed to its callback
    // when a note is clicked.
    bool m_lingerDone = false;
    QString m_opened;

    Storage &storage() { return Storage::instance(); }

    // Lingers as the background run does, noting the end and any route opened.
    QCoro::Task<void> lingerAndNote()
    {
        m_lingerDone = false;
        m_opened.clear();
        // Lingers until at most 600 seconds past the current m_now, with a 20 ms step. The lambda
        // only records the route it is given.
        co_await lingerUntil(*m_notifier, m_now.addSecs(600), [this](QString route) { m_opened = route; }, 20ms);
        m_lingerDone = true;
    }

    bool m_runDone = false;
    // What runBackgroundAndLinger returned. Tests expect it to be empty when nothing was clicked.
    std::optional<QString> m_clicked;

    // The run as the scheduler starts it, with its linger.
    QCoro::Task<void> runWholly()
    {
        m_runDone = false;
        // The connection holds the server origin, the certificate list and two 5 s durations.
        BackgroundRun how{m_options, {m_server->origin(), {m_tls->certificate}, 5s, 5s}, m_notifier.get()};
        // QCoro tasks start running when called, so callers keep the returned task alive and poll
        // m_runDone.
        m_clicked = co_await runBackgroundAndLinger(how, 25min, 20ms);
        m_runDone = true;
    }

    void run()
    {
        // Blocks until the refresh task finishes, so checks after run() see everything it did.
        awaitSync(runBackgroundRefresh({m_options, {m_server->origin(), {m_tls->certificate}, 5s, 5s}, m_notifier.get()}));
    }

    void switchOn(std::initializer_list<const char *> keys)
    {
        // Each named key is stored as true. Keys not named stay as init's clear left them.
        for (const char *key : keys)
            storage().preferences().setValue(QLatin1String(key), true);
    }

    QByteArray fileBytes(const char *name)
    {
        QFile f(storage().filePath(QString::fromLatin1(name)));
        // A missing file gives empty bytes, which serverDownLeavesTheFilesAlone rejects before
        // comparing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }


private Q_SLOTS:
    void initTestCase()
    {
        // The stores need a session bus with a keyring. Without one the whole test fails with this
        // hint.
        QVERIFY2(qgetenv("TOLLO_KEYRING") == "1" && QDBusConnection::sessionBus().isConnected(),
                 "run through scripts/test: it starts a private session bus with a keyring");
        QVERIFY(m_dir.isValid());
        m_options.directory = m_dir.filePath(QStringLiteral("data"));
        m_options.settingsFile = m_dir.filePath(QStringLiteral("prefs.ini"));
        // Including the process id keeps concurrent test processes from sharing one secret service
        // name.
        m_options.secretService = QStringLiteral("TolloBackgroundTest-%1").arg(QCoreApplication::applicationPid());
        Storage::open(m_options);
        m_tls = TestTls::generate();
        QVERIFY(m_tls);
        // From here on, the code under test reads m_now as the current time.
        setClock([this] { return m_now; });
    }
    // Puts the real clock back.
    void cleanupTestCase() { setClock({}); }

    void init()
    {
        // A fixed wall time on the day before the Monday that the reminder tests use.
        m_now = fromWall(2025, 3, 30, 10, 0);
        Storage::open(m_options);
        storage().preferences().clear();
        // Without the cache, change and registry files, each test starts as a first run that has
        // learned nothing.
        for (const char *name : {SchoolCache::fileName, ChangeTracker::fileName, Notifier::registryFile})
            storage().remove(QString::fromLatin1(name));
        AuthStore auth(storage());
        awaitSync(auth.save(token));
        m_server = std::make_unique<FakeEskra>();
        QVERIFY(m_server->start(*m_tls));
        // The homework fixture without its id-less row, so repeated loads find no changes that are
        // not there.
        m_server->setFixture(QStringLiteral("my_homework_list"), SchoolFixtures::homeworkWithIds());
        m_service = std::make_unique<FakeNotifications>();
        QVERIFY(m_service->start());
        // A fresh Notifier on the freedesktop backend. Tests that need reminders to fire quickly
        // replace it with a smaller first Timing value.
        m_notifier = std::make_unique<Notifier>(std::make_unique<FreedesktopBackend>(), Notifier::Timing{20000, 600, 10});
    }

    void cleanup()
    {
        // Torn down in reverse order of creation: notifier, then notification service, then
        // server.
        m_notifier.reset();
        m_service.reset();
        m_server.reset();
    }

    void nothingOnAsksNothing()
    {
        // With no alert or reminder switch on, the run makes no request, shows nothing and writes
        // no cache file.
        run();
        QVERIFY(m_server->requests().isEmpty());
        QVERIFY(m_service->shown.isEmpty());
        QVERIFY(!QFile::exists(storage().filePath(QString::fromLatin1(SchoolCache::fileName))));
    }

    void signedOutOrSampleSchoolAsksNothing_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::newRow("no token") << false;
        QTest::newRow("sample school") << true;
    }
    void signedOutOrSampleSchoolAsksNothing()
    {
        QFETCH(bool, demo);
        switchOn({PrefKeys::changeAlertsEnabled, PrefKeys::remindersEnabled});
        // Either the sample-school preference or a cleared token must keep the run off the
        // network, even with both switches on.
        if (demo)
            storage().preferences().setValue(QLatin1String(PrefKeys::demoModeEnabled), true);
        else
            awaitSync(AuthStore(storage()).clear());
        run();
        QVERIFY(m_server->requests().isEmpty());
        QVERIFY(m_service->shown.isEmpty());
        QVERIFY(m_notifier->pendingIds().isEmpty());
    }

    void newGradeRaisesOneAlert()
    {
        switchOn({PrefKeys::changeAlertsEnabled});
        run(); // learns what there is
        // The first run makes four requests and shows nothing: the first snapshot is only what
        // changes are later measured against.
        QCOMPARE(m_server->requests().size(), 4);
        QVERIFY(m_service->shown.isEmpty());

        // One Chemistry grade is added after the last row, so the earlier grades keep their places
        // and only the new one counts as a change.
        m_server->setFixture(QStringLiteral("grades_student_list"), SchoolFixtures::gradesWithMore({QStringLiteral("Chemistry")}));
        // Half an hour later, so the saved snapshot time can be told apart from the first run's
        // time.
        m_now = m_now.addSecs(1800);
        run();
        QCOMPARE(m_service->summaries(), QStringList{QStringLiteral("New grade · Chemistry")});
        // The note's desktop-entry hint must carry the app id.
        QCOMPARE(m_service->shown[0].hints.value(QStringLiteral("desktop-entry")).toString(), QLatin1String(BuildConfig::appId));
        // Reminders are off: nothing planned.
        QVERIFY(m_notifier->pendingIds().isEmpty());
        const auto snapshot = SchoolCache::load();
        QVERIFY(snapshot);
        // The cache's time is that of the second run, not the first.
        QCOMPARE(snapshot->savedAt, m_now);
    }

    void remindersArePlannedInTheStudentsLanguage()
    {
        switchOn({PrefKeys::remindersEnabled});
        storage().preferences().setValue(QLatin1String(PrefKeys::appLanguage), QStringLiteral("pl"));
        // A short first Timing value, so the planned reminder's timer reacts within the QTRY
        // waits.
        m_notifier = std::make_unique<Notifier>(std::make_unique<FreedesktopBackend>(), Notifier::Timing{50, 600, 10});
        run();
        // A pending id containing the lesson L-100 shows that the reminder was planned, not shown.
        QVERIFY(m_notifier->pendingIds().join(QLatin1Char(' ')).contains(QLatin1String("lesson-L-100#")));
        QVERIFY(m_service->shown.isEmpty());
        // While the run is still up, Monday's first lesson comes due.
        m_now = fromWall(2025, 3, 31, 8, 25);
        // The Polish summary shows the reminder text follows the language stored in preferences,
        // not the default English.
        QTRY_COMPARE(m_service->summaries().value(0), QStringLiteral("Za chwilę: Physics"));
    }

    // The whole run as the scheduler starts it: the refresh, then the linger
    // that shows Monday's first reminder while the window is closed. With the
    // window open the run leaves reminders to it and ends at once.
    void runLingersForWhatFallsDue_data()
    {
        QTest::addColumn<bool>("windowOpen");
        QTest::newRow("window closed") << false;
        QTest::newRow("window open") << true;
    }
    void runLingersForWhatFallsDue()
    {
        QFETCH(bool, windowOpen);
        switchOn({PrefKeys::remindersEnabled});
        // A separate bus connection plays the window: owning the WindowPresence name makes the run
        // see the window as open.
        QDBusConnection windowBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("window"));
        if (windowOpen)
            QVERIFY(windowBus.registerService(QLatin1String(WindowPresence::busName)));
        m_notifier = std::make_unique<Notifier>(std::make_unique<FreedesktopBackend>(), Notifier::Timing{20, 600, 10});
        m_now = fromWall(2025, 3, 31, 8, 10);
        // The task starts at once. Keeping it in this local holds it alive through the waits
        // below.
        auto run = runWholly();
        const bool &done = m_runDone;
        if (windowOpen) {
            // The window refreshes for itself: the school is not asked twice.
            QTRY_VERIFY(done);
            QVERIFY(m_server->requests().isEmpty());
            QVERIFY(m_notifier->pendingIds().isEmpty());
            QVERIFY(!fileBytes(Notifier::registryFile).contains("lesson-"));
        } else {
            // Refreshed, and waiting for the 08:25 reminder.
            QTRY_COMPARE(m_server->requests().size(), 4);
            // A pause after the refresh shows the run is still lingering, not just slow to finish.
            QTest::qWait(200);
            QVERIFY(!done);
            QVERIFY(m_notifier->pendingIds().join(QLatin1Char(' ')).contains(QLatin1String("lesson-L-100#")));
            m_now = fromWall(2025, 3, 31, 8, 25);
            QTRY_COMPARE(m_service->summaries(), QStringList{QStringLiteral("Up next: Physics")});
            // On screen: the run stays for a click until its time is up.
            QTest::qWait(200);
            QVERIFY(!done);
            // Ten minutes after the reminder, the run ends with the note never clicked.
            m_now = fromWall(2025, 3, 31, 8, 35);
            QTRY_VERIFY(done);
            QCOMPARE(m_service->shown.size(), 1);
        }
        QVERIFY(!m_clicked);
        QCOMPARE(m_service->shown.size(), windowOpen ? 0 : 1);
        // Gives up the name and drops the extra connection, so later tests see the window closed.
        windowBus.unregisterService(QLatin1String(WindowPresence::busName));
        QDBusConnection::disconnectFromBus(QStringLiteral("window"));
    }

    // The student clicked Sign out and closed the window before it finished:
    // the next run asks the school nothing, takes the account's note off the
    // screen and shows nothing more.
    void interruptedSignOutEndsTheAccountsNotes()
    {
        switchOn({PrefKeys::remindersEnabled, PrefKeys::changeAlertsEnabled});
        m_notifier = std::make_unique<Notifier>(std::make_unique<FreedesktopBackend>(), Notifier::Timing{20, 600, 10});
        m_now = fromWall(2025, 3, 31, 8, 10);
        run();
        // The requests made so far. The sign-out run must add none.
        const qsizetype asked = m_server->requests().size();
        m_now = fromWall(2025, 3, 31, 8, 25);
        QTRY_COMPARE(m_service->summaries(), QStringList{QStringLiteral("Up next: Physics")});

        // The flag a cut-short Sign out leaves set, which the next run acts on.
        storage().preferences().setValue(QLatin1String(PrefKeys::signOutPending), true);
        m_now = fromWall(2025, 3, 31, 9, 0);
        run();
        QCOMPARE(m_server->requests().size(), asked);
        // Exactly the one reminder on screen is closed through the service.
        QCOMPARE(m_service->closedIds, QList<uint>{m_service->shown[0].id});
        // Steps to 17:55 an hour at a time, giving any timer a chance to fire. Nothing new may
        // appear.
        for (int hour = 9; hour < 18; ++hour) {
            m_now = fromWall(2025, 3, 31, hour, 55);
            QTest::qWait(30);
        }
        QCOMPARE(m_service->shown.size(), 1);
    }

    // The keeper of the session: a refresh when it starts and at every :00
    // and :30, another when the wall clock jumps (a resume), none while the
    // window runs; each reminder at its minute; it ends when the switch goes off.
    void keeperRefreshesOnTheClockAndEnds()
    {
        switchOn({PrefKeys::remindersEnabled, PrefKeys::remindWhileClosed});
        m_notifier = std::make_unique<Notifier>(std::make_unique<FreedesktopBackend>(), Notifier::Timing{5, 600, 10});
        bool windowOpen = false;
        // The window check reads windowOpen by reference, so the test can open the window while
        // the keeper runs.
        BackgroundRun how{m_options, {m_server->origin(), {m_tls->certificate}, 5s, 5s}, m_notifier.get(), [&windowOpen] { return windowOpen; }, true};
        // The keeper runs with a 5 ms interval, so a 20 ms wait in minute() spans several of its
        // steps.
        ReminderKeeper keeper({how, 5ms});
        QSignalSpy refreshed(&keeper, &ReminderKeeper::refreshed);
        QSignalSpy finished(&keeper, &ReminderKeeper::finished);
        // Sets the wall time and waits 20 ms, so the keeper sees each minute before the next.
        const auto minute = [this](int h, int m) {
            m_now = fromWall(2025, 3, 31, h, m);
            QTest::qWait(20);
        };
        minute(8, 0);
        keeper.start();
        QTRY_COMPARE(refreshed.size(), 1);
        // Walks minute by minute up to 08:29. The reminder appears at 08:25, and no refresh
        // happens before :30.
        for (int m = 1; m < 30; ++m) {
            minute(8, m);
            // Shown while the clock still says the minute it falls due.
            if (m == 25)
                QTRY_COMPARE(m_service->shown.size(), 1);
            QCOMPARE(m_service->shown.size(), m >= 25 ? 1 : 0);
        }
        QCOMPARE(refreshed.size(), 1);
        // Still only the four requests of the start refresh.
        QCOMPARE(m_server->requests().size(), 4);
        minute(8, 30);
        QTRY_COMPARE(refreshed.size(), 2);
        minute(8, 31);
        // Three minutes pass within one tick: the machine slept.
        minute(8, 34);
        // This refresh comes from the jump alone: 08:34 is neither :00 nor :30.
        QTRY_COMPARE(refreshed.size(), 3);
        // Three refreshes of four requests each make twelve.
        QCOMPARE(m_server->requests().size(), 12);

        windowOpen = true;
        // At 09:00 the keeper signals a refresh but, with the window open, asks the server
        // nothing, so the count stays at twelve.
        minute(9, 0);
        QTRY_COMPARE(refreshed.size(), 4);
        QCOMPARE(m_server->requests().size(), 12);

        // Turning the preference off ends the keeper without any direct call to it.
        storage().preferences().setValue(QLatin1String(PrefKeys::remindWhileClosed), false);
        QTRY_COMPARE(finished.size(), 1);
        // Over the whole session exactly one note was shown.
        QCOMPARE(m_service->summaries(), QStringList{QStringLiteral("Up next: Physics")});
    }

    // The switch writes a valid autostart entry and starts the keeper; a
    // second keeper started by hand ends at once; off or a sign-out removes
    // the entry and ends the keeper.
    void switchStartsOneKeeper_data()
    {
        QTest::addColumn<bool>("signOut");
        QTest::newRow("switched off") << false;
        QTest::newRow("signed out") << true;
    }
    void switchStartsOneKeeper()
    {
        QFETCH(bool, signOut);
        // The keeper reads the app's own places: here, under folders of the test.
        QTemporaryDir home;
        // Kept so that the scope guard can restore them, along with the test's own storage, on
        // every exit path.
        const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_CONFIG_HOME", configHome);
            qputenv("XDG_DATA_HOME", dataHome);
            Storage::open(m_options);
        });
        StorageOptions options = m_options;
        // Settings and data go under the temporary XDG folders, where the keeper looks for the
        // app's own places.
        options.settingsFile = home.filePath(QStringLiteral("config/Norrowind/Tollo.conf"));
        options.directory = home.filePath(QStringLiteral("data/Norrowind/Tollo"));
        Storage::open(options);
        switchOn({PrefKeys::remindersEnabled});
        // The autostart entry and the second start both use the built background binary.
        IntegrationsStore::setKeeperProgram(QStringLiteral(TOLLO_BACKGROUND_BIN));
        AuthStore auth(storage());
        AppState state(auth, []() -> const L & { return lookupL(QStringLiteral("en")); },
                       std::make_unique<EskraClient>(EskraConnection{m_server->origin(), {m_tls->certificate}, 5s, 5s}), true);
        awaitSync(state.load());
        IntegrationsStore store(state, *m_notifier);
        // The keeper binary is found, and the switch starts off.
        QVERIFY(store.keeperAvailable());
        QVERIFY(!store.remindWhileClosed());

        awaitSync(store.setRemindWhileClosed(true));
        QVERIFY(store.remindWhileClosed());
        const QString entry = IntegrationsStore::autostartEntryPath();
        // The entry lies in the autostart folder under XDG_CONFIG_HOME, named after the app id.
        QCOMPARE(entry, home.filePath(QStringLiteral("config/autostart/%1-reminders.desktop").arg(QLatin1String(BuildConfig::appId))));
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {entry});
        QVERIFY(validate.waitForFinished(30000));
        // A valid entry makes desktop-file-validate print nothing and exit with 0.
        QCOMPARE(validate.readAll(), QByteArray());
        QCOMPARE(validate.exitCode(), 0);
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The entry starts the background binary in --session mode.
        QVERIFY(file.readAll().contains("\nExec=" TOLLO_BACKGROUND_BIN " --session\n"));
        // Turning the switch on also started a keeper, which now owns its bus name.
        QTRY_VERIFY_WITH_TIMEOUT(WindowPresence::owned(ReminderKeeper::busName()), 15000);

        QProcess second;
        // A second keeper started by hand exits normally with 0, and the first one keeps the name.
        second.start(QStringLiteral(TOLLO_BACKGROUND_BIN), {QStringLiteral("--session")});
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(WindowPresence::owned(ReminderKeeper::busName()));

        if (signOut)
            awaitSync(store.signedOut());
        else
            awaitSync(store.setRemindWhileClosed(false));
        QVERIFY(!store.remindWhileClosed());
        QVERIFY(!QFile::exists(entry));
        // The running keeper gives up its name once the switch is off, whichever way it was turned
        // off.
        QTRY_VERIFY_WITH_TIMEOUT(!WindowPresence::owned(ReminderKeeper::busName()), 15000);
        // The next start reads it as off.
        QVERIFY(!IntegrationsStore(state, *m_notifier).remindWhileClosed());
    }

    void serverDownLeavesTheFilesAlone()
    {
        switchOn({PrefKeys::changeAlertsEnabled, PrefKeys::remindersEnabled});
        run();
        const QByteArray cache = fileBytes(SchoolCache::fileName);
        const QByteArray changes = fileBytes(ChangeTracker::fileName);
        QVERIFY(!cache.isEmpty() && !changes.isEmpty());

        m_now = m_now.addSecs(3600);
        // The school system is down: a port nobody listens on.
        awaitSync(runBackgroundRefresh({m_options, {QUrl(QStringLiteral("https://127.0.0.1:1")), {m_tls->certificate}, 2s, 2s}, m_notifier.get()}));
        // A failed refresh leaves the cache and change files byte for byte as they were.
        QCOMPARE(fileBytes(SchoolCache::fileName), cache);
        QCOMPARE(fileBytes(ChangeTracker::fileName), changes);
        QVERIFY(m_service->shown.isEmpty());
    }

    void clickOnANoteOfTheRunOpensTheApp()
    {
        // Shows one updates note directly with English strings, so the linger has something on
        // screen to wait for.
        awaitSync(m_notifier->showNow({{QStringLiteral("change-h-1"), m_now, {QStringLiteral("New homework · Essay"), QString()}, NoteChannel::updates}},
                                      &lookupL(QStringLiteral("en"))));
        auto linger = lingerAndNote();
        QTest::qWait(100);
        QVERIFY(!m_lingerDone); // still on screen: the run waits
        m_service->click(m_service->shown[0].id);
        QTRY_VERIFY(m_lingerDone);
        // Clicking this homework change note hands the linger the homework route.
        QCOMPARE(m_opened, QStringLiteral("homework"));
    }

    void lingerEndsWhenTheNotesAreGone()
    {
        // With nothing on screen, the linger ends at once.
        auto nothingShown = lingerAndNote();
        QTRY_VERIFY(m_lingerDone);

        awaitSync(m_notifier->showNow({{QStringLiteral("change-g-1"), m_now, {QStringLiteral("New grade"), QString()}, NoteChannel::updates}},
                                      &lookupL(QStringLiteral("en"))));
        auto dismissed = lingerAndNote();
        QTest::qWait(100);
        QVERIFY(!m_lingerDone);
        // Dismissing, unlike clicking, ends the linger with no route.
        m_service->dismiss(m_service->shown[0].id);
        QTRY_VERIFY(m_lingerDone);
        QVERIFY(m_opened.isEmpty());
    }

    void executableAlwaysEndsWell()
    {
        // A fresh home: nothing stored, nothing to do, exit 0.
        QTemporaryDir home;
        // Keeps the real environment but points HOME and both XDG folders into an empty temporary
        // directory.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        QProcess process;
        process.setProcessEnvironment(env);
        // No arguments, so this is a plain run, not the --session keeper.
        process.start(QStringLiteral(TOLLO_BACKGROUND_BIN), {});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestBackground)
#include "tst_background.moc"
