/*
 * Tests what TodayModel hands the Today screen, using a snapshot saved and loaded the way the app
 * does at startup. initTestCase installs a clock that returns m_now, opens a private storage with
 * a saved token, saves six events and five homework items through SchoolCache, and loads one
 * AppState that every test shares. Each test moves m_now, builds a TodayModel on that state and
 * reads its rows. Only followsTheClockWhileActive keeps one model and lets it catch up with the
 * clock by itself. cleanupTestCase removes the clock again, since the installed clock captures
 * this object.
 */
#include "await_sync.h"
#include "today_model.h"

#include "demo.h"
#include "school_time.h"
#include "storage.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// What the Today screen is handed, over a snapshot read the way the app reads
// it at startup: Wednesday 12 March 2025 with three lessons, Thursday with one.
class TestTodayModel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Held by pointer so they can be built in initTestCase after Storage is opened, and so that
    // the state can be dropped in cleanupTestCase.
    std::unique_ptr<AuthStore> m_auth;
    std::unique_ptr<AppState> m_state;
    // The time the injected SchoolTime clock returns; each test sets it before reading a model.
    QDateTime m_now;

    // Builds an event on day `day` of March 2025 at wall time h:m; a null room leaves the room
    // unset, as for the Thursday Biology lesson.
    static CalendarEvent lesson(const char *id, const char *subject, int day, int h, int m, int minutes, const char *room,
                                EventKind kind = EventKind::lesson)
    {
        CalendarEvent e;
        e.id = QString::fromLatin1(id);
        e.kind = kind;
        e.subject = QString::fromLatin1(subject);
        e.start = SchoolTime::fromWall(2025, 3, day, h, m);
        // Minutes become seconds, so a 10:00 lesson of 45 minutes ends at 10:45.
        e.end = e.start.addSecs(minutes * 60);
        if (room)
            e.room = QString::fromLatin1(room);
        e.teacher = QStringLiteral("Ms Kowalska");
        return e;
    }

    // Builds assigned homework with type "H"; tests change the status and first submission where a
    // case needs it.
    static Homework work(const char *id, const char *title, const char *course, const QDateTime &deadline, const char *type = "H")
    {
        Homework h;
        h.id = QString::fromLatin1(id);
        h.title = QString::fromLatin1(title);
        h.course = QString::fromLatin1(course);
        h.deadline = deadline;
        h.statusRaw = QStringLiteral("assigned");
        h.typeCode = QString::fromLatin1(type);
        return h;
    }

    // Only moves the clock. A model that is already built sees the change after rebuild() or,
    // while active, after it follows the clock by itself.
    void at(int day, int h, int m)
    {
        m_now = SchoolTime::fromWall(2025, 3, day, h, m);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The token is saved through a secret service, so the test stops at once unless the script
        // that provides the keyring started it.
        QVERIFY2(qgetenv("TOLLO_KEYRING") == "1", "run through scripts/test: it starts a private session bus with a keyring");
        // The lambda captures this and is removed in cleanupTestCase before this object goes away.
        SchoolTime::setClock([this] { return m_now; });
        at(12, 9, 0);
        StorageOptions options;
        options.settingsFile = m_dir.filePath(QStringLiteral("prefs.ini"));
        options.directory = m_dir.filePath(QStringLiteral("data"));
        // The process id keeps the stored token apart from that of any other run at the same time.
        options.secretService = QStringLiteral("TolloTodayModel-%1").arg(QCoreApplication::applicationPid());
        Storage &storage = Storage::open(options);
        m_auth = std::make_unique<AuthStore>(storage);
        // Awaited so the token is stored before AppState is built and loaded below.
        awaitSync(m_auth->save(QStringLiteral("token-for-the-today-model-test")));

        // Wednesday 12: Art 8:00–8:45, Mathematics 10:00–10:45, History 10:55–11:40. Thursday 13:
        // Biology at 8:00 with no room. Monday 17: Physics. Thursday 20: an exam at 9:00, eight
        // days after Wednesday.
        const QList<CalendarEvent> events{
            lesson("e1", "Art", 12, 8, 0, 45, "Studio"),
            lesson("e2", "Mathematics", 12, 10, 0, 45, "204"),
            lesson("e3", "History", 12, 10, 55, 45, "301"),
            lesson("e4", "Biology", 13, 8, 0, 45, nullptr),
            lesson("e5", "EXAM - Chemistry", 20, 9, 0, 60, "Lab 3", EventKind::exam),
            lesson("e6", "Physics", 17, 8, 0, 45, "Lab 2"),
        };
        // Handed-in work tells that a missed deadline means late work here.
        Homework poster = work("h5", "Poster", "Art", SchoolTime::fromWall(2025, 3, 10, 12, 0));
        // Handed in at 11:00, an hour before its 12:00 deadline.
        poster.statusRaw = QStringLiteral("submitted");
        poster.firstSubmit = SchoolTime::fromWall(2025, 3, 10, 11, 0);
        // h1–h3 are due Wednesday evening. h4 was due Tuesday 23:59, before the 9:00 snapshot, so
        // it is the one overdue item.
        const QList<Homework> homework{
            poster,
            work("h1", "Worksheet", "Mathematics Y10 (group B)", SchoolTime::fromWall(2025, 3, 12, 18, 0)),
            work("h2", "Proofs", "Mathematics", SchoolTime::fromWall(2025, 3, 12, 20, 0)),
            work("h3", "Graphs", "Mathematics", SchoolTime::fromWall(2025, 3, 12, 21, 0)),
            work("h4", "Essay", "History", SchoolTime::fromWall(2025, 3, 11, 23, 59)),
        };
        // Saved with the snapshot time m_now, Wednesday 9:00.
        SchoolCache::save(events, DemoSchool::grades(), homework, m_now, DemoSchool::user());
        m_state = std::make_unique<AppState>(*m_auth, []() -> const L & { return lookupL(QStringLiteral("en")); },
                                             std::make_unique<DemoProvider>());
        awaitSync(m_state->load());
        QVERIFY(!m_state->needsSignIn());
        // All six events survive the save and load, the exam and the next week's lessons included.
        QCOMPARE(m_state->events().size(), 6);
    }

    void cleanupTestCase()
    {
        if (m_auth)
            awaitSync(m_auth->clear());
        m_state.reset();
        // An empty function takes the test clock out again.
        SchoolTime::setClock({});
    }

    void nowNextCard_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<bool>("isNow");
        QTest::addColumn<bool>("isBreak");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("countdown");
        QTest::addColumn<bool>("hasProgress");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("after");

        // At 10:20 Mathematics (10:00–10:45) has run 20 of 45 minutes with 25 left. Two of the
        // three Mathematics assignments due today are named and the third is counted. History
        // follows at 10:55.
        QTest::newRow("during a lesson") << 10 << 20 << true << false << "Mathematics" << "Ends in 25 min" << true << 20 << 45
                                         << "Worksheet, Proofs +1" << "History · Room 301 · 10:55";
        // At 10:50 the 10-minute break between 10:45 and 10:55 is 5 minutes in, so History is back
        // in 5.
        QTest::newRow("in the break") << 10 << 50 << false << true << "History" << "Back in 5 min" << true << 5 << 10 << ""
                                      << "";
        // At 7:30 nothing has started, so there is no progress; Art begins at 8:00, in 30 minutes.
        QTest::newRow("before the first") << 7 << 30 << false << false << "Art" << "Starts in 30 min" << false << 0 << 0 << ""
                                          << "";
        // At 11:39 History (10:55–11:40) has run 44 of 45 minutes.
        QTest::newRow("last minute") << 11 << 39 << true << false << "History" << "Ends in 1 min" << true << 44 << 45 << ""
                                     << "";
    }

    void nowNextCard()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        at(12, hour, minute);
        TodayModel model;
        model.setState(m_state.get());
        const NowNextRow card = model.nowNext();
        QFETCH(bool, isNow);
        QFETCH(bool, isBreak);
        QFETCH(QString, subject);
        QFETCH(QString, countdown);
        QFETCH(bool, hasProgress);
        QFETCH(int, elapsed);
        QFETCH(int, minutes);
        QFETCH(QString, due);
        QFETCH(QString, after);
        QVERIFY(card.valid);
        QCOMPARE(card.isNow, isNow);
        QCOMPARE(card.isBreak, isBreak);
        QCOMPARE(card.subject, subject);
        QCOMPARE(card.countdown, countdown);
        QCOMPARE(card.hasProgress, hasProgress);
        if (hasProgress) {
            QCOMPARE(card.elapsed, elapsed);
            QCOMPARE(card.minutes, minutes);
        }
        QCOMPARE(card.dueText, due);
        // The model keeps "Room" and its number together with a no-break space; the data rows use
        // a plain space.
        QCOMPARE(card.afterText, after.replace(QStringLiteral("Room 301"), QStringLiteral("Room\u00A0301")));
        // Today's lessons are not over, so nothing waits above the deadlines.
        QVERIFY(!model.nextLessonAbove().valid);
    }

    void secondsTickDuringTheLastMinutes()
    {
        at(12, 10, 20);
        TodayModel model;
        model.setState(m_state.get());
        // At 10:20:01, 24 min 59 s remain, shown with seconds. Elapsed 1201 of 2700 seconds is
        // 44.5%, reported as 44.
        QCOMPARE(model.nowNextAt(m_now.addSecs(1)).countdown, QStringLiteral("Ends in 24 min 59 s"));
        QCOMPARE(model.nowNextAt(m_now.addSecs(1)).percent, 44);
    }

    void afterTheLastLessonTomorrowWaitsAbove()
    {
        // At 12:00 Wednesday's last lesson ended at 11:40, so the now/next card is gone. The day's
        // three lessons are still listed, and Thursday's 8:00 Biology waits above.
        at(12, 12, 0);
        TodayModel model;
        model.setState(m_state.get());
        QVERIFY(!model.nowNext().valid);
        QCOMPARE(model.nextLessonAbove().subject, QStringLiteral("Biology"));
        QCOMPARE(model.nextLessonAbove().when, QStringLiteral("Tomorrow\u00A0·\u00A008:00"));
        QVERIFY(!model.nextLessonBelow().valid);
        QCOMPARE(model.lessons()->count(), 3);
    }

    void dayWithoutLessons()
    {
        // 15 March has no lessons, so the next one, Physics on Monday in Lab 2, goes below.
        at(15, 10, 0); // Saturday
        TodayModel model;
        model.setState(m_state.get());
        QCOMPARE(model.lessons()->count(), 0);
        QCOMPARE(model.lessonsNote(), TodayModel::LessonsNote::NoLessons);
        QVERIFY(!model.nextLessonAbove().valid);
        QCOMPARE(model.nextLessonBelow().subject, QStringLiteral("Physics"));
        // The room never breaks from its word, nor the time from its day.
        QVERIFY2(model.nextLessonBelow().when.endsWith(QStringLiteral(" · Room\u00A0Lab\u00A02")), qPrintable(model.nextLessonBelow().when));
    }

    void overdueButtonOnlyBesideDueWork()
    {
        // At Wednesday 9:00 the essay is overdue and work is still due later that day, so the
        // button shows.
        at(12, 9, 0);
        TodayModel model;
        model.setState(m_state.get());
        QCOMPARE(model.overdueText(), QStringLiteral("1 assignment overdue"));
        // The evening after: only the overdue essay and the day's work past due remain, nothing is due.
        at(13, 9, 0);
        model.rebuild();
        QVERIFY(model.overdueText().isEmpty());
        QVERIFY(model.deadlines()->count() > 0);
    }

    void examWithinThreeWeeks_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("shown");
        // Day 12 gives Wednesday 12, eight days before the exam on the 20th. Day −2 moves back 14
        // days to 26 February, 22 days before it and beyond three weeks.
        QTest::newRow("8 days before") << 12 << true;
        QTest::newRow("22 days before") << -2 << false;
    }

    void examWithinThreeWeeks()
    {
        QFETCH(int, day);
        QFETCH(bool, shown);
        m_now = SchoolTime::addDays(SchoolTime::fromWall(2025, 3, 12, 9, 0), day - 12);
        TodayModel model;
        model.setState(m_state.get());
        QCOMPARE(model.exam().valid, shown);
        if (shown) {
            QCOMPARE(model.exam().line, QStringLiteral("Next exam · Chemistry"));
            QCOMPARE(model.exam().away, QStringLiteral("in 8 days"));
        }
    }

    // The rules of a deadline row: which lines show and what a screen reader hears.
    void deadlineRows_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("portal");
        QTest::addColumn<int>("deadlineDay");
        QTest::addColumn<bool>("late");
        QTest::addColumn<bool>("showCourse");
        QTest::addColumn<QString>("openLine");
        QTest::addColumn<QString>("spoken");

        // Due at 18:00 the same day; from 9:00 that is 9 h away.
        QTest::newRow("open today") << "assigned" << true << 12 << false << false
                                    << "Mathematics · Today 18:00\u00A0· in\u00A09\u00A0h" << "Mathematics · Today 18:00\u00A0· in\u00A09\u00A0h";
        // Due the day before and not handed in. The hand-in r0 in the view shows that a missed
        // deadline means late work, so the row is late.
        QTest::newRow("missed where that is late") << "assigned" << true << 11 << true << true << "Overdue · Yesterday 18:00"
                                                   << "Mathematics, Overdue · Yesterday 18:00";
        // A submitted row has no open line, so its openLine is not checked below.
        QTest::newRow("submitted") << "submitted" << true << 11 << false << true << ""
                                   << "Mathematics, Submitted, Submitted Yesterday 17:00";
    }

    void deadlineRows()
    {
        QFETCH(QString, status);
        QFETCH(bool, portal);
        QFETCH(int, deadlineDay);
        at(12, 9, 0);
        Homework h = work("r1", "Worksheet: questions 1–5", "Mathematics", SchoolTime::fromWall(2025, 3, deadlineDay, 18, 0));
        h.statusRaw = status;
        if (status == QLatin1String("submitted"))
            h.firstSubmit = SchoolTime::fromWall(2025, 3, 11, 17, 0);
        // Known hand-ins tell that a missed deadline means late work.
        Homework handedIn = work("r0", "Poster", "Art", SchoolTime::fromWall(2025, 3, 10, 12, 0));
        handedIn.statusRaw = QStringLiteral("submitted");
        handedIn.firstSubmit = SchoolTime::fromWall(2025, 3, 10, 11, 0);
        const QList<Homework> list{h, handedIn};
        const IdSet none;
        // The view holds both h and the hand-in r0, so the rule about late work can see r0.
        const HomeworkView view{list, none, none, true, portal, m_now};
        const DeadlineRow row = DeadlineRow::of(h, view, m_state->fmt(), false);
        QTEST(row.late, "late");
        QTEST(row.showCourse, "showCourse");
        if (status != QLatin1String("submitted"))
            QTEST(row.openLine, "openLine");
        QTEST(row.spokenStatus, "spoken");
    }

    // The card of the lesson now or next follows the clock, even after it was
    // gone for the rest of the day; the rest follows at once when the day or
    // the lesson changes, and when the screen is shown again.
    void followsTheClockWhileActive()
    {
        // One minute before History ends at 11:40.
        at(12, 11, 39);
        TodayModel model;
        model.setState(m_state.get());
        // While active the model follows the clock by itself; from here the test only moves m_now
        // and waits.
        model.setActive(true);
        QCOMPARE(model.nowNext().subject, QStringLiteral("History"));

        // The last lesson ends: the card goes and tomorrow's first lesson waits above, within a second.
        at(12, 11, 41);
        // 11:41 is past the last lesson; the card is expected to go within the 2.5 s timeout
        // without rebuild().
        QTRY_VERIFY_WITH_TIMEOUT(!model.nowNext().valid, 2500);
        QCOMPARE(model.nextLessonAbove().subject, QStringLiteral("Biology"));

        // Past midnight: a new day with its own lessons and date.
        const QString wednesday = model.longDate();
        at(13, 0, 0);
        // At 0:00:30, 8:00 is 7 h 59 min 30 s away, shown as "7 h 59 min".
        m_now = m_now.addSecs(30);
        QTRY_VERIFY_WITH_TIMEOUT(model.longDate() != wednesday, 2500);
        QCOMPARE(model.lessons()->count(), 1);
        QCOMPARE(model.nowNext().subject, QStringLiteral("Biology"));
        QCOMPARE(model.nowNext().countdown, QStringLiteral("Starts at 08:00 · in 7 h 59 min"));

        // Hidden it stands still; shown again it catches up before anything is drawn.
        model.setActive(false);
        // 8:10 falls inside Biology (8:00–8:45), but an inactive model stays on the old time even
        // after 1.2 s.
        at(13, 8, 10);
        QTest::qWait(1200);
        QVERIFY(!model.nowNext().isNow);
        model.setActive(true);
        // setActive(true) brings the model up to date before returning, so builtAt() matches m_now
        // at once.
        QVERIFY(model.nowNext().isNow);
        QCOMPARE(model.builtAt(), m_now);
    }
};

// Starts a QCoreApplication with no window, which is enough because only the model is tested here.
QTEST_GUILESS_MAIN(TestTodayModel)
#include "tst_today_model.moc"
