/*
 * Unit-tests StyledTodayModel apart from any view, over a snapshot saved to the school cache in a
 * temporary directory and loaded into an AppState with a demo provider. The school clock returns
 * m_now, so at() sets the moment each model sees. Each test builds a fresh model after at(), or
 * calls rebuild() after moving the clock. The tests cover the greeting by hour and language, the
 * hero row and its countdown, today's lessons and deadlines, the overdue line, and the Timeline
 * day strip, whose week load runs asynchronously through the state.
 */
#include "await_sync.h"
#include "styled_today_model.h"

#include "demo.h"
#include "school_time.h"
#include "storage.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// What the Plain, Magazine, Timeline and Focus looks of Today are handed, over
// a snapshot read the way the app reads it at startup: Wednesday 12 March 2025
// with three lessons (Art 08:00, Mathematics 10:00, History 10:55), Biology on
// Thursday at 08:00.
class TestStyledTodayModel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Keeps the token that lets the state load without asking for sign-in; cleared from the
    // keyring at the end.
    std::unique_ptr<AuthStore> m_auth;
    std::unique_ptr<AppState> m_state;
    // The moment the school clock reports; set only through at().
    QDateTime m_now;

    // Builds an event on a March 2025 day: start is the wall time in the school's zone and end is
    // start plus minutes × 60 s, so History at 10:55 for 45 minutes ends at 11:40. A null room
    // leaves room unset.
    static CalendarEvent lesson(const char *id, const char *subject, int day, int h, int m, int minutes, const char *room,
                                EventKind kind = EventKind::lesson)
    {
        CalendarEvent e;
        e.id = QString::fromLatin1(id);
        e.kind = kind;
        e.subject = QString::fromLatin1(subject);
        e.start = SchoolTime::fromWall(2025, 3, day, h, m);
        e.end = e.start.addSecs(minutes * 60);
        if (room)
            e.room = QString::fromLatin1(room);
        return e;
    }

    // Builds assigned homework of type code "H" with the given deadline; tests change status and
    // submission after it is built.
    static Homework work(const char *id, const char *title, const char *course, const QDateTime &deadline)
    {
        Homework h;
        h.id = QString::fromLatin1(id);
        h.title = QString::fromLatin1(title);
        h.course = QString::fromLatin1(course);
        h.deadline = deadline;
        h.statusRaw = QStringLiteral("assigned");
        h.typeCode = QStringLiteral("H");
        return h;
    }

    // Sets the clock to a wall time on the school's calendar, 2025-03-<day>.
    void at(int day, int h, int m, int s = 0) { m_now = SchoolTime::fromWall(2025, 3, day, h, m, s); }

    // A new model per call, so no selection or state carries from one test to the next.
    std::unique_ptr<StyledTodayModel> model(const char *style)
    {
        auto m = std::make_unique<StyledTodayModel>();
        m->setStyle(QString::fromLatin1(style));
        m->setState(m_state.get());
        return m;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The token goes to a keyring on a session bus that only the test script provides.
        QVERIFY2(qgetenv("TOLLO_KEYRING") == "1", "run through scripts/test: it starts a private session bus with a keyring");
        // The lambda reads m_now on each call, so later at() calls move the clock without setting
        // it again.
        SchoolTime::setClock([this] { return m_now; });
        // The snapshot is saved as taken at Wednesday 09:00.
        at(12, 9, 0);
        StorageOptions options;
        options.settingsFile = m_dir.filePath(QStringLiteral("prefs.ini"));
        options.directory = m_dir.filePath(QStringLiteral("data"));
        // The pid in the service name keeps concurrent runs from sharing a keyring entry.
        options.secretService = QStringLiteral("TolloStyledTodayModel-%1").arg(QCoreApplication::applicationPid());
        Storage &storage = Storage::open(options);
        m_auth = std::make_unique<AuthStore>(storage);
        awaitSync(m_auth->save(QStringLiteral("token-for-the-styled-today-test")));

        // Today: Art with a room, Mathematics in 204, History cancelled with no room; Thursday:
        // Biology with no room.
        const QList<CalendarEvent> events{
            lesson("e1", "Art", 12, 8, 0, 45, "Studio"),
            lesson("e2", "Mathematics", 12, 10, 0, 45, "204"),
            lesson("e3", "History", 12, 10, 55, 45, nullptr, EventKind::lessonCancelled),
            lesson("e4", "Biology", 13, 8, 0, 45, nullptr),
        };
        // Handed-in work tells that a missed deadline means late work here.
        Homework poster = work("h5", "Poster", "Art", SchoolTime::fromWall(2025, 3, 10, 12, 0));
        // Handed in at 11:00 before its noon deadline, so it counts neither as overdue nor as due.
        poster.statusRaw = QStringLiteral("submitted");
        poster.firstSubmit = SchoolTime::fromWall(2025, 3, 10, 11, 0);
        // At Wednesday 09:00 the Essay (Tuesday 23:59) is overdue and the Worksheet (Wednesday
        // 18:00) is still due.
        const QList<Homework> homework{
            poster,
            work("h1", "Worksheet", "Mathematics", SchoolTime::fromWall(2025, 3, 12, 18, 0)),
            work("h4", "Essay", "History", SchoolTime::fromWall(2025, 3, 11, 23, 59)),
        };
        SchoolCache::save(events, DemoSchool::grades(), homework, m_now, DemoSchool::user());
        // The state's strings come from the English table; the Polish texts are checked through
        // greetingAt alone.
        m_state = std::make_unique<AppState>(*m_auth, []() -> const L & { return lookupL(QStringLiteral("en")); },
                                             std::make_unique<DemoProvider>());
        awaitSync(m_state->load());
        // Loading must end signed in, or no model below would have data.
        QVERIFY(!m_state->needsSignIn());
    }

    void cleanupTestCase()
    {
        if (m_auth)
            awaitSync(m_auth->clear());
        m_state.reset();
        // An empty function gives SchoolTime back its default clock.
        SchoolTime::setClock({});
    }

    // By the hour on the school clock, with the first name when there is one.
    void greeting_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("polish");
        // Boundaries: 05:00 starts morning, 12:00 afternoon, 18:00 evening, and 04:30 still counts
        // as evening; Polish uses one greeting for morning and afternoon.
        QTest::newRow("04:30") << 4 << 30 << "Alex" << "Good evening, Alex" << QString::fromUtf8("Dobry wieczór, Alex");
        QTest::newRow("05:00") << 5 << 0 << "Alex" << "Good morning, Alex" << QString::fromUtf8("Dzień dobry, Alex");
        QTest::newRow("11:59") << 11 << 59 << "Alex" << "Good morning, Alex" << QString::fromUtf8("Dzień dobry, Alex");
        QTest::newRow("12:00") << 12 << 0 << "Alex" << "Good afternoon, Alex" << QString::fromUtf8("Dzień dobry, Alex");
        // The name is trimmed, and a name of only spaces counts as no name, which drops the comma
        // and name.
        QTest::newRow("17:59") << 17 << 59 << " Alex " << "Good afternoon, Alex" << QString::fromUtf8("Dzień dobry, Alex");
        QTest::newRow("18:00") << 18 << 0 << "Alex" << "Good evening, Alex" << QString::fromUtf8("Dobry wieczór, Alex");
        QTest::newRow("no name") << 9 << 0 << "" << "Good morning" << QString::fromUtf8("Dzień dobry");
        QTest::newRow("only spaces") << 23 << 0 << "   " << "Good evening" << QString::fromUtf8("Dobry wieczór");
    }

    void greeting()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QString, name);
        QFETCH(QString, english);
        QFETCH(QString, polish);
        // The school's hour, whatever the machine's zone (the tests run far from Warsaw).
        const QDateTime when = SchoolTime::fromWall(2025, 3, 12, hour, minute);
        QCOMPARE(StyledTodayModel::greetingAt(when, name, lookupL(QStringLiteral("en"))), english);
        QCOMPARE(StyledTodayModel::greetingAt(when, name, lookupL(QStringLiteral("pl"))), polish);
    }

    // The lesson now or next; in the Focus style its minutes, big, under an hour and a half away.
    void hero_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("second");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("ongoing");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("big");
        QTest::addColumn<QString>("countdown");
        // At 08:20 Art (08:00–08:45) has 25 minutes left.
        QTest::newRow("in Art") << 8 << 20 << 0 << "Art" << true << 25 << true << "Ends in 25 min";
        // At 08:20:30, 24 min 30 s remain: the minutes field rounds up to 25 while the countdown
        // shows the seconds.
        QTest::newRow("seconds round up") << 8 << 20 << 30 << "Art" << true << 25 << true << "Ends in 24 min 30 s";
        // The big count needs fewer than 90 minutes: 91 and 90 before 08:00 stay small, and 89
        // turns big.
        QTest::newRow("91 minutes before") << 6 << 29 << 0 << "Art" << false << 91 << false << "Starts at 08:00 · in 1 h 31 min";
        QTest::newRow("90 minutes before") << 6 << 30 << 0 << "Art" << false << 90 << false << "Starts at 08:00 · in 1 h 30 min";
        QTest::newRow("89 minutes before") << 6 << 31 << 0 << "Art" << false << 89 << true << "Starts at 08:00 · in 1 h 29 min";
        // At 09:00 Art is over, so the hero is Mathematics at 10:00, 60 minutes away, with a
        // countdown of "in 1 h" and no minutes.
        QTest::newRow("break before maths") << 9 << 0 << 0 << "Mathematics" << false << 60 << true << "Starts at 10:00 · in 1 h";
    }

    void hero()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, second);
        QFETCH(QString, subject);
        QFETCH(bool, ongoing);
        QFETCH(int, minutes);
        QFETCH(bool, big);
        QFETCH(QString, countdown);
        at(12, hour, minute, second);
        auto focus = model("focus");
        const StyledHeroRow row = focus->hero();
        QVERIFY(row.valid);
        QCOMPARE(row.subject, subject);
        QCOMPARE(row.ongoing, ongoing);
        QCOMPARE(row.minutes, minutes);
        QCOMPARE(row.bigCountdown, big);
        // The spoken minutes are always the plain minute count, whatever the countdown text shows.
        QCOMPARE(row.minutesSpoken, QStringLiteral("%1 minutes").arg(minutes));
        QCOMPARE(row.countdown, countdown);
        // A lesson on the current day carries no separate date.
        QVERIFY(row.laterDate.isEmpty());
        // The other styles never show the big count.
        QVERIFY(!model("native")->hero().bigCountdown);
        QVERIFY(!model("editorial")->hero().bigCountdown);
    }

    // After the last lesson of the day, the next one on a later day, with its date.
    void heroAfterTheLastLesson()
    {
        // At 15:00 all of Wednesday's lessons are over, so the hero looks ahead to Thursday.
        at(12, 15, 0);
        auto plain = model("native");
        const StyledHeroRow row = plain->hero();
        QVERIFY(row.valid);
        QCOMPARE(row.subject, QStringLiteral("Biology"));
        QCOMPARE(row.laterDate, QStringLiteral("Thursday 13 March"));
        // Biology has no room, so no room label.
        QVERIFY(row.roomLabel.isEmpty());
        // Word joiners (U+2060) on each side of the en dash keep the time range from breaking
        // across lines.
        QCOMPARE(row.timeRange, QStringLiteral("08:00\u2060\u2013\u206008:45"));
        // Today's lessons still list the day, the cancelled one marked.
        QCOMPARE(plain->lessons()->rowCount(), 3);
        const StyledLessonRow history = plain->lessons()->rows().at(2);
        QVERIFY(history.cancelled);
        QCOMPARE(history.spokenName, QStringLiteral("10:55, History, Cancelled"));
        // A no-break space joins "Room" to the number.
        QCOMPARE(plain->lessons()->rows().at(1).roomLabel, QStringLiteral("Room\u00A0204"));
    }

    // Overdue work shows its button only beside work that is still due.
    void overdueOnlyBesideDueWork()
    {
        at(12, 9, 0);
        auto plain = model("native");
        // At 09:00 only the Essay is overdue, and the Worksheet is the one deadline still due.
        QCOMPARE(plain->overdueText(), QStringLiteral("1 assignment overdue"));
        QCOMPARE(plain->deadlines()->rowCount(), 1);
        QCOMPARE(plain->deadlines()->rows().first().homeworkId, QStringLiteral("h1"));
        QVERIFY(!plain->deadlinesNeedRefresh());
        at(12, 19, 0);
        // The model reads the clock only when it builds its rows, so after moving the time it must
        // rebuild.
        plain->rebuild();
        // At 19:00 the Worksheet is past too and nothing is still due, so the overdue line
        // disappears.
        QVERIFY(plain->overdueText().isEmpty());
    }

    // The Timeline style: this week from Monday, today chosen; another day shows
    // its own lessons, loading its week first when it has not been loaded.
    void timelineDays()
    {
        at(12, 9, 0);
        auto timeline = model("timeline");
        // Seven days from Monday 10 March; index 2 is Wednesday, the current day.
        QCOMPARE(timeline->days()->rowCount(), 7);
        QCOMPARE(timeline->days()->rows().first().longDate, QStringLiteral("Monday 10 March"));
        QCOMPARE(timeline->days()->rows().at(2).weekday, QStringLiteral("Wed"));
        QCOMPARE(timeline->days()->rows().at(2).dayNumber, QStringLiteral("12"));
        QCOMPARE(timeline->selectedDayIndex(), 2);
        QVERIFY(timeline->selectedIsToday());
        QCOMPARE(timeline->timeline()->rowCount(), 3);
        QCOMPARE(timeline->lessons()->rowCount(), 3);

        // Read from the snapshot, this week has not been loaded: choosing Friday loads it.
        QVERIFY(!m_state->hasLoadedWeek(m_now));
        QList<StyledTodayModel::TimelineNote> notes;
        // The loading note may last only between two changes, so every note is recorded as it is
        // emitted.
        connect(timeline.get(), &StyledTodayModel::changed, this, [&] { notes << timeline->timelineNote(); });
        // Index 4 is Friday 14 March.
        timeline->selectDay(4);
        // The load is asynchronous; QTRY waits until the state stops loading.
        QTRY_VERIFY(!m_state->loadingWeek());
        QVERIFY(notes.contains(StyledTodayModel::TimelineNote::TimelineLoading));
        QVERIFY(m_state->hasLoadedWeek(m_now));
        QCOMPARE(timeline->selectedDayIndex(), 4);
        QVERIFY(!timeline->selectedIsToday());
        QCOMPARE(timeline->longDate(), QStringLiteral("Friday 14 March"));
        const QList<CalendarEvent> friday = m_state->scheduleOn(SchoolTime::fromWall(2025, 3, 14));
        QVERIFY(!friday.isEmpty());
        // The timeline shows the loaded week's Friday rows in the state's order.
        QCOMPARE(timeline->timeline()->rowCount(), friday.size());
        QCOMPARE(timeline->timeline()->rows().first().eventId, friday.first().id);

        // A loaded week's weekend: nothing scheduled, and it says so.
        notes.clear();
        // Sunday in a week already loaded: no new load, so no loading note.
        timeline->selectDay(6);
        QVERIFY(!notes.contains(StyledTodayModel::TimelineNote::TimelineLoading));
        QCOMPARE(timeline->timeline()->rowCount(), 0);
        QCOMPARE(timeline->timelineNote(), StyledTodayModel::TimelineNote::TimelineEmpty);

        // Back to today: today's lessons (as the week's load brought them).
        timeline->showToday();
        QCOMPARE(timeline->selectedDayIndex(), 2);
        QVERIFY(timeline->selectedIsToday());
        QCOMPARE(timeline->timeline()->rowCount(), m_state->todaysEvents().size());
    }
};

// Builds a main without a GUI application; the model needs no window.
QTEST_GUILESS_MAIN(TestStyledTodayModel)
#include "tst_styled_today_model.moc"
