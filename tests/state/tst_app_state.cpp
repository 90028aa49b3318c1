/*
 * AppState is tested here over the sample school, with no server. Each test builds a state through
 * makeState and drives its coroutine calls to the end with awaitSync, then checks the lists,
 * texts, changed signals and stored preferences. initTestCase opens one Storage in a temporary
 * folder and points the code's clock at m_now, so every time the state reads comes from the test.
 * init resets that time, the language, the preferences and the snapshot and change files before
 * each test. A second state made within a test stands for a restart and reads back what the first
 * one stored.
 */
#include "app_state.h"

#include "await_sync.h"
#include "demo.h"
#include "school_time.h"
#include "storage.h"

#include "l10n/strings.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace SchoolTime;

// AppState over the sample school: loading, the rules' wiring, texts, marks
// kept in the preferences, and sign-out.
class TestAppState : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set by Storage::open in initTestCase and null before it, so makeState and the file helpers
    // need initTestCase to have run.
    Storage *m_storage = nullptr;
    // Language code read by the text lookup each time the state calls it; tests switch it after
    // the state exists, and init puts it back to "en".
    QString m_lang = QStringLiteral("en");
    // The time the replaced clock returns; tests move it forward to age what was loaded.
    QDateTime m_now;

    // Each state gets a fresh token holder, as after a restart; they outlive the
    // secret-store jobs a sign-out leaves running.
    std::vector<std::unique_ptr<AuthStore>> m_auths;

    // The new AuthStore stays in m_auths, so the reference the state holds remains valid after the
    // returned state is dropped. No school client is passed; these tests only load, start the
    // sample school or sign out. The background flag is passed on, and
    // expiredSessionInTheWindowAndInTheBackground checks what it changes.
    std::unique_ptr<AppState> makeState(bool background = false)
    {
        m_auths.push_back(std::make_unique<AuthStore>(*m_storage));
        // The lookup is a function rather than a fixed L, so a change to m_lang reaches a state
        // that already exists.
        return std::make_unique<AppState>(*m_auths.back(), [this]() -> const L & { return lookupL(m_lang); }, nullptr, background);
    }

    // Looks the name up inside the storage folder; the tests use it with the snapshot and
    // change-tracker file names.
    bool fileExists(const char *name) const { return QFile::exists(m_storage->filePath(QString::fromLatin1(name))); }
    QSettings &prefs() { return m_storage->preferences(); }

private Q_SLOTS:
    // The secret service name carries the process id, so each run of the test keeps its tokens
    // under a name of its own.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        StorageOptions options;
        options.directory = m_dir.filePath(QStringLiteral("data"));
        options.settingsFile = m_dir.filePath(QStringLiteral("prefs.ini"));
        options.secretService = QStringLiteral("TolloStateTest-%1").arg(QCoreApplication::applicationPid());
        m_storage = &Storage::open(options);
        // From here on the code's clock returns m_now; cleanupTestCase gives back the default by
        // passing an empty function.
        setClock([this] { return m_now; });
    }
    void cleanupTestCase() { setClock({}); }
    void init()
    {
        m_lang = QStringLiteral("en");
        // Wednesday 12 March 2025, 10:00 in Warsaw.
        m_now = fromWall(2025, 3, 12, 10, 0);
        // Clearing the preferences and both files gives each test a first start with no marks, no
        // snapshot and no change history.
        prefs().clear();
        m_storage->remove(QString::fromLatin1(SchoolCache::fileName));
        m_storage->remove(QString::fromLatin1(ChangeTracker::fileName));
    }

    // With no token stored, load and bootstrap both end at sign-in, and bootstrap emits changed
    // exactly once. A refresh or a week load after that leaves no events and leaves refreshing
    // false.
    void signedOutStartAsksForSignIn()
    {
        auto state = makeState();
        awaitSync(state->load());
        QVERIFY(!state->auth().token());
        QVERIFY(state->needsSignIn());
        // A fresh state, as after a restart, over the same empty secret store.
        state = makeState();
        QSignalSpy spy(state.get(), &AppState::changed);
        awaitSync(state->bootstrap());
        QVERIFY(state->needsSignIn());
        QCOMPARE(spy.size(), 1);
        awaitSync(state->refresh());
        awaitSync(state->ensureWeek(m_now));
        QVERIFY(state->events().isEmpty());
        QVERIFY(!state->refreshing());
    }

    void sampleSchoolFillsEverythingAndWritesNothing()
    {
        auto state = makeState();
        awaitSync(state->load());
        QList<QList<ChangeItem>> told;
        state->onRefreshed = [&](QList<ChangeItem> news) -> QCoro::Task<void> {
            told.append(news);
            co_return;
        };
        QSignalSpy spy(state.get(), &AppState::changed);
        // Starting the sample school emits changed at least twice, and it needs no token.
        awaitSync(state->startDemo());
        QVERIFY(state->isDemo());
        QVERIFY(!state->needsSignIn());
        QVERIFY(!state->refreshing());
        QVERIFY(spy.size() >= 2);
        QCOMPARE(state->user()->fullName(), QStringLiteral("Alex Demo"));
        // from is Monday 10 March 2025 for m_now on Wednesday 12 March, so the expected events run
        // over the 28 days to 7 April.
        const QDateTime from = weekStart(m_now);
        QCOMPARE(state->events(), DemoSchool::events(from, addDays(from, 28)));
        QCOMPARE(state->weekEvents(), state->events());
        QCOMPARE(state->loadedWeeks(), Timetable::outlookWeeks(from));
        QCOMPARE(state->homework(), DemoSchool::homework());
        QCOMPARE(state->grades(), DemoSchool::grades());
        // The clock is frozen, so the load is stamped with m_now itself.
        QCOMPARE(state->lastUpdated(), std::optional<QDateTime>(m_now));
        QVERIFY(!state->issue() && !state->banner());
        // onRefreshed is called once, and that single call carries no news.
        QCOMPARE(told.size(), 1);
        QVERIFY(told[0].isEmpty());
        QVERIFY(state->changes().isEmpty());
        // The sample school never caches and never tracks changes.
        QVERIFY(!fileExists(SchoolCache::fileName));
        QVERIFY(!fileExists(ChangeTracker::fileName));
        // The first load counts every assignment as seen.
        QVERIFY(state->seenSeeded());
        for (const Homework &h : state->homework())
            QVERIFY(!state->isNewHomework(h.id));
        // The rules answer over what was loaded; a passed deadline is always late here.
        QVERIFY(state->missedDeadlineIsLate());
        QVERIFY(!state->todaysEvents().isEmpty());
        QVERIFY(state->gradeInsights());
        // Texts name the sample school while it is active.
        QCOMPARE(state->issueFor(SchoolException(SchoolErrorKind::forbidden)).text,
                 std::optional<QString>(QStringLiteral("Demo does not allow this action for your account.")));

        // A restart in the sample school reads no snapshot and refreshes at once.
        auto again = makeState();
        // The restart's load finds no snapshot, because the sample school wrote none, so the lists
        // stay empty until bootstrap fills them.
        awaitSync(again->load());
        QVERIFY(!again->needsSignIn());
        QVERIFY(again->events().isEmpty());
        awaitSync(again->bootstrap());
        QCOMPARE(again->homework(), DemoSchool::homework());
    }

    // Ages in seconds by which m_now moves past the load. At 299 s the data is fresh and nothing
    // is fetched; at 300 s it is stale. A stamp an hour ahead of the clock (age -3600) is
    // refreshed as well.
    void refreshIfStale_data()
    {
        QTest::addColumn<int>("age");
        QTest::addColumn<bool>("refreshed");
        QTest::newRow("299 s") << 299 << false;
        QTest::newRow("300 s") << 300 << true;
        QTest::newRow("stamped in the future") << -3600 << true;
    }
    void refreshIfStale()
    {
        QFETCH(int, age);
        QFETCH(bool, refreshed);
        auto state = makeState();
        awaitSync(state->startDemo());
        const QDateTime loaded = m_now;
        m_now = m_now.addSecs(age);
        awaitSync(state->refreshIfStale());
        // lastUpdated moves to the new m_now only when refreshIfStale actually ran a refresh;
        // otherwise it keeps the load's stamp.
        QCOMPARE(*state->lastUpdated(), refreshed ? m_now : loaded);
        // bootstrap refreshes however fresh the data is.
        m_now = m_now.addSecs(1);
        awaitSync(state->bootstrap());
        QCOMPARE(*state->lastUpdated(), m_now);
    }

    void ensureWeek()
    {
        auto state = makeState();
        awaitSync(state->startDemo());
        const QList<CalendarEvent> outlook = state->events();
        // Monday 10 March plus 35 days is Monday 14 April, past the four outlook weeks that end on
        // 7 April. Asking for Wednesday 16 April loads that whole week.
        const QDateTime farWeek = addDays(weekStart(m_now), 35);
        QVERIFY(!state->hasLoadedWeek(farWeek));
        QSignalSpy spy(state.get(), &AppState::changed);
        awaitSync(state->ensureWeek(addDays(farWeek, 2)));
        QVERIFY(state->hasLoadedWeek(farWeek));
        QVERIFY(!state->loadingWeek());
        // A single week load emits changed twice, and loadingWeek is false once it has finished.
        QCOMPARE(spy.size(), 2);
        QCOMPARE(state->events(), outlook);
        const QList<CalendarEvent> far = DemoSchool::events(farWeek, addDays(farWeek, 7));
        QVERIFY(!far.isEmpty());
        // A browsed week is added to weekEvents after the outlook events, while events keeps the
        // outlook only.
        QCOMPARE(state->weekEvents().mid(outlook.size()), far);
        // Tuesday 15 April has four sample lessons.
        QCOMPARE(state->scheduleOn(addDays(farWeek, 1)).size(), 4);
        // A loaded week is not fetched again unless forced.
        spy.clear();
        awaitSync(state->ensureWeek(farWeek));
        QCOMPARE(spy.size(), 0);
        // A forced outlook week is replaced in both lists; events stay sorted.
        awaitSync(state->ensureWeek(addDays(weekStart(m_now), 21), true));
        QCOMPARE(state->events(), outlook);
        QCOMPARE(state->weekEvents().size(), outlook.size() + far.size());
        // Week loads in the sample school leave no snapshot on disk either.
        QVERIFY(!fileExists(SchoolCache::fileName));
    }

    void exitDemoShowsSignIn()
    {
        auto state = makeState();
        awaitSync(state->startDemo());
        // The generation must grow on exit, so calls begun in the sample school can be recognised
        // as stale.
        const int generation = state->generation();
        awaitSync(state->exitDemo());
        QVERIFY(!state->isDemo());
        QVERIFY(state->needsSignIn());
        QVERIFY(state->generation() > generation);
        // Leaving the sample school empties every list, the user and the update stamp.
        QVERIFY(!state->user() && state->events().isEmpty() && state->weekEvents().isEmpty() && state->homework().isEmpty()
                && state->grades().isEmpty() && state->loadedWeeks().isEmpty() && !state->lastUpdated());
        // Leaving the sample school also stores it as off in the preferences.
        QCOMPARE(prefs().value(QStringLiteral("demo_mode_enabled")).toBool(), false);
        // Texts now name the school system again.
        QCOMPARE(state->issueFor(SchoolException(SchoolErrorKind::unauthorized)).text,
                 std::optional<QString>(QStringLiteral("Your ESKRA session expired. Please sign in again.")));
    }

    // Kinds go through the table as int. An empty message column means the error carries no
    // message of its own. A server error with a message shows that message as is, even in Polish.
    // Without one, server, network and invalidRange fall back to the unexpected-answer text.
    void issueTexts_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        const auto k = [](SchoolErrorKind kind) { return int(kind); };
        QTest::newRow("en notAuthenticated") << "en" << k(SchoolErrorKind::notAuthenticated) << "" << "You're not signed in.";
        QTest::newRow("pl notAuthenticated") << "pl" << k(SchoolErrorKind::notAuthenticated) << "" << "Najpierw się zaloguj.";
        QTest::newRow("en unauthorized") << "en" << k(SchoolErrorKind::unauthorized) << "" << "Your Demo session expired. Please sign in again.";
        QTest::newRow("pl unauthorized") << "pl" << k(SchoolErrorKind::unauthorized) << "" << "Sesja Demo wygasła. Zaloguj się ponownie.";
        QTest::newRow("en badResponse") << "en" << k(SchoolErrorKind::badResponse) << "" << "Demo returned something unexpected.";
        QTest::newRow("pl invalidRange") << "pl" << k(SchoolErrorKind::invalidRange) << "" << "Demo zwrócił nieoczekiwaną odpowiedź.";
        QTest::newRow("en forbidden") << "en" << k(SchoolErrorKind::forbidden) << "" << "Demo does not allow this action for your account.";
        QTest::newRow("pl forbidden") << "pl" << k(SchoolErrorKind::forbidden) << "" << "Demo nie zezwala na tę operację dla Twojego konta.";
        QTest::newRow("en offline") << "en" << k(SchoolErrorKind::offline) << ""
                                    << "You're offline. Tollo can't reach Demo until you're back on Wi\u2011Fi or mobile data. Anything already saved stays available.";
        QTest::newRow("pl offline") << "pl" << k(SchoolErrorKind::offline) << ""
                                    << "Jesteś offline. Tollo nie połączy się z Demo, dopóki nie wrócisz do Wi\u2011Fi lub danych komórkowych. To, co już zapisane, pozostaje dostępne.";
        QTest::newRow("en portalUnavailable") << "en" << k(SchoolErrorKind::portalUnavailable) << ""
                                              << "Demo isn't answering properly right now. This usually means the school system is down; try again later.";
        QTest::newRow("pl portalUnavailable") << "pl" << k(SchoolErrorKind::portalUnavailable) << ""
                                              << "Demo w tej chwili nie odpowiada prawidłowo. Zwykle oznacza to awarię systemu szkolnego; spróbuj później.";
        QTest::newRow("server with its message") << "pl" << k(SchoolErrorKind::server) << "The request timed out." << "The request timed out.";
        QTest::newRow("server without one") << "en" << k(SchoolErrorKind::server) << "" << "Demo returned something unexpected.";
        QTest::newRow("network without one") << "pl" << k(SchoolErrorKind::network) << "" << "Demo zwrócił nieoczekiwaną odpowiedź.";
    }
    void issueTexts()
    {
        QFETCH(QString, lang);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, text);
        auto state = makeState();
        awaitSync(state->startDemo());
        // Set after startDemo, since each text is looked up in the language current when issueFor
        // runs.
        m_lang = lang;
        // An empty message from the table becomes no message at all, not an empty one.
        const SchoolException error(SchoolErrorKind(kind), message.isEmpty() ? std::nullopt : std::optional<QString>(message));
        const LoadIssue issue = state->issueFor(error);
        QCOMPARE(int(issue.kind), kind);
        QCOMPARE(issue.text, std::optional<QString>(text));
        // errorText gives the same text from the exception pointer as issueFor does from the
        // exception.
        QCOMPARE(state->errorText(std::make_exception_ptr(error)), std::optional<QString>(text));
    }

    // Any exception that is not a SchoolException counts as a network issue, and its what() text
    // becomes the shown text.
    void otherFailuresBecomeNetworkIssues()
    {
        auto state = makeState();
        awaitSync(state->startDemo());
        const LoadIssue issue = state->issueFor(std::make_exception_ptr(std::runtime_error("cannot replace the file")));
        QCOMPARE(issue, (LoadIssue{SchoolErrorKind::network, QStringLiteral("cannot replace the file")}));
    }

    // report shows a banner, makes it the current issue and leaves the lists as they were.
    // Dismissing the banner keeps the issue, and only a successful refresh clears the issue.
    void reportShowsBannerAndKeepsData()
    {
        auto state = makeState();
        awaitSync(state->startDemo());
        const auto homework = state->homework();
        QSignalSpy spy(state.get(), &AppState::changed);
        state->report(std::make_exception_ptr(SchoolException(SchoolErrorKind::offline)));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(state->banner()->kind, SchoolErrorKind::offline);
        QCOMPARE(state->issue(), state->banner());
        QCOMPARE(state->homework(), homework);
        state->dismissBanner();
        QVERIFY(!state->banner());
        QVERIFY(state->issue());
        // A new refresh clears the banner at its start; success clears the issue.
        awaitSync(state->refresh());
        QVERIFY(!state->issue());
    }

    // An expired or missing session in the window signs out. In the background it changes nothing.
    // Neither case shows a banner.
    void expiredSessionInTheWindowAndInTheBackground_data()
    {
        QTest::addColumn<bool>("background");
        QTest::addColumn<int>("kind");
        QTest::newRow("window, unauthorized") << false << int(SchoolErrorKind::unauthorized);
        QTest::newRow("window, not signed in") << false << int(SchoolErrorKind::notAuthenticated);
        QTest::newRow("background, unauthorized") << true << int(SchoolErrorKind::unauthorized);
    }
    void expiredSessionInTheWindowAndInTheBackground()
    {
        QFETCH(bool, background);
        QFETCH(int, kind);
        // The flag goes to the AppState constructor through makeState.
        auto state = makeState(background);
        awaitSync(state->startDemo());
        const int generation = state->generation();
        state->report(std::make_exception_ptr(SchoolException(SchoolErrorKind(kind))));
        QVERIFY(!state->banner());
        if (background) {
            QVERIFY(!state->needsSignIn());
            QVERIFY(!state->homework().isEmpty());
            // Same generation in the background: nothing loaded so far is treated as stale.
            QCOMPARE(state->generation(), generation);
        } else {
            QVERIFY(state->needsSignIn());
            QVERIFY(state->homework().isEmpty() && state->events().isEmpty() && !state->user());
            // A window sign-out raises the generation and empties the account's data.
            QVERIFY(state->generation() > generation);
        }
    }

    // 59 s still reads as just now and 60 s as one minute. 90 minutes round down to one hour, and
    // in Polish 25 hours reads as yesterday.
    void lastUpdatedText_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("age");
        QTest::addColumn<QString>("text");
        QTest::newRow("59 s") << "en" << 59 << "Updated just now";
        QTest::newRow("60 s") << "en" << 60 << "Updated 1 minute ago";
        QTest::newRow("90 min") << "en" << 90 * 60 << "Updated 1 hour ago";
        QTest::newRow("pl 59 s") << "pl" << 59 << "Zaktualizowano przed chwilą";
        QTest::newRow("pl 25 h") << "pl" << 25 * 3600 << "Zaktualizowano wczoraj";
        QTest::newRow("pl 5 min") << "pl" << 300 << "Zaktualizowano 5 minut temu";
    }
    void lastUpdatedText()
    {
        QFETCH(QString, lang);
        QFETCH(int, age);
        QFETCH(QString, text);
        auto state = makeState();
        // Before anything is loaded there is no stamp, so there is no text.
        QVERIFY(!state->lastUpdatedText(m_now));
        awaitSync(state->startDemo());
        m_lang = lang;
        QCOMPARE(state->lastUpdatedText(m_now.addSecs(age)), std::optional<QString>(text));
    }

    void changeWordsFollowTheLanguage()
    {
        auto state = makeState();
        m_lang = QStringLiteral("pl");
        // _changeWords reads the language at the call, so words fetched before a switch keep the
        // old language.
        const ChangeWords words = state->_changeWords();
        QCOMPARE(words.grade, QStringLiteral("Ocena"));
        QCOMPARE(words.testColon(QStringLiteral("Ułamki")), QStringLiteral("Sprawdzian: Ułamki"));
        // longDay of today's own date begins with the Polish word for today.
        QVERIFY(words.longDay(m_now).startsWith(QStringLiteral("Dzisiaj · ")));
        m_lang = QStringLiteral("en");
        QCOMPARE(state->_changeWords().grade, QStringLiteral("Grade"));
    }

    void marksAreKeptAndReadBack()
    {
        auto state = makeState();
        awaitSync(state->startDemo());
        // Counts calls to onOpenWorkChanged. Marking done, unmarking and the overdue switch change
        // the open work, and starring does not.
        int openWorkChanged = 0;
        state->onOpenWorkChanged = [&] { ++openWorkChanged; };
        const QString a = state->homework()[0].id;
        const QString b = state->homework()[1].id;
        QSignalSpy spy(state.get(), &AppState::changed);

        const IdSet before = state->starred();
        state->toggleStar(a);
        QVERIFY(state->isStarred(a));
        // starred() hands out a copy, so a set taken earlier does not change when the marks do.
        QVERIFY(!before.contains(a)); // a set handed out earlier never changes
        QCOMPARE(openWorkChanged, 0);
        state->markHomeworkDone(a);
        state->markHomeworkDone(b);
        state->unmarkHomework(a);
        // Two done marks and one unmark give three calls; the star gave none.
        QCOMPARE(openWorkChanged, 3);
        state->setShowOverdue(false);
        QCOMPARE(openWorkChanged, 4);
        state->setTarget(8, QStringLiteral("Mathematics"));
        state->setTarget(6, QStringLiteral("Physics"));
        // No value removes the Physics target set just before.
        state->setTarget(std::nullopt, QStringLiteral("Physics"));
        // Eight changed signals in all: one star, two done marks, one unmark, the overdue switch
        // and three target calls.
        QCOMPARE(spy.size(), 8);
        QCOMPARE(state->target(QStringLiteral("Mathematics")), std::optional<int>(8));
        QCOMPARE(state->target(QStringLiteral("Physics")), std::nullopt);

        // A stored entry that does not read as a target is dropped at load.
        QStringList stored = prefs().value(QStringLiteral("target_grades")).toStringList();
        // Two more entries in the same form, name then the QChar(1) separator then a value. One
        // value is not a number and the other is 0; the reloaded targets keep only Mathematics, so
        // both are dropped.
        stored << QStringLiteral("Art") + QChar(1) + QStringLiteral("x") << QStringLiteral("History") + QChar(1) + QStringLiteral("0");
        prefs().setValue(QStringLiteral("target_grades"), stored);

        auto again = makeState();
        // A restart reads the marks back from the preferences only; the sample school is not
        // started again.
        awaitSync(again->load());
        QVERIFY(again->isStarred(a));
        // b stays dismissed because it was marked done; a is not dismissed, since its mark was
        // taken back.
        QVERIFY(again->isDismissed(b) && !again->isDismissed(a));
        QVERIFY(!again->showOverdue());
        QCOMPARE(again->targets(), (QMap<QString, int>{{QStringLiteral("Mathematics"), 8}}));
        // The seen set carries over as well, still counted as seeded.
        QCOMPARE(again->seen(), state->seen());
        QVERIFY(again->seenSeeded());
    }

    // Opening an assignment before any load marks the seen set as stored, so the rest count as new.
    void seenBeforeTheFirstLoad()
    {
        auto state = makeState();
        awaitSync(state->load());
        const QString first = DemoSchool::homework()[0].id;
        QSignalSpy spy(state.get(), &AppState::changed);
        // The second markSeen of the same id emits nothing, since the set does not change.
        state->markSeen(first);
        state->markSeen(first);
        QCOMPARE(spy.size(), 1);
        QVERIFY(state->seenSeeded());
        // The sample school loads only after the seen set was marked as stored, so only the
        // assignment opened earlier counts as seen.
        awaitSync(state->startDemo());
        QVERIFY(!state->isNewHomework(first));
        QVERIFY(state->isNewHomework(DemoSchool::homework()[1].id));
    }

    void logoutForgetsTheAccountButNotTheEmail()
    {
        auto state = makeState();
        awaitSync(state->startDemo());
        state->toggleStar(state->homework()[0].id);
        state->markHomeworkDone(state->homework()[1].id);
        state->setShowOverdue(false);
        state->setTarget(7, QStringLiteral("Art"));
        // The sign-in email lives in the same preferences as the marks and must outlive the
        // sign-out.
        prefs().setValue(QStringLiteral("login_email"), QStringLiteral("student@example.edu"));
        QSignalSpy spy(state.get(), &AppState::changed);
        awaitSync(state->logout());
        // A single changed signal covers the whole sign-out.
        QCOMPARE(spy.size(), 1);
        QVERIFY(state->needsSignIn());
        QVERIFY(state->homework().isEmpty() && !state->user() && state->events().isEmpty());
        QVERIFY(state->starred().isEmpty() && state->dismissed().isEmpty() && state->targets().isEmpty() && state->seen().isEmpty());
        // The overdue switch goes back to shown, which is its value when nothing is stored.
        QVERIFY(state->showOverdue());
        QVERIFY(!state->seenSeeded());
        // Each mark's key is removed outright, not just emptied.
        for (const char *key : {"dismissed_homework", "starred_homework", "target_grades", "show_overdue_homework", "seen_homework"})
            QVERIFY2(!prefs().contains(QString::fromLatin1(key)), key);
        QCOMPARE(prefs().value(QStringLiteral("login_email")).toString(), QStringLiteral("student@example.edu"));
        // The sign-out also removes the token from the secret store.
        QVERIFY(!state->auth().token());
    }

    void detailOfAnAssignment()
    {
        auto state = makeState();
        awaitSync(state->startDemo());
        // The sample school answers a detail request for its own first assignment.
        const HomeworkDetail detail = awaitSync(state->readHomeworkDetail(state->homework()[0].id));
        QVERIFY(detail.description);
    }
};

// Runs the test under a core application without a GUI.
QTEST_GUILESS_MAIN(TestAppState)
#include "tst_app_state.moc"
