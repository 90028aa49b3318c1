/*
 * Checks the reminder planner, which turns lessons, homework, exams, changes and a daily digest
 * into planned notes, each with an id, a firing time, a channel, text and the moment it is about.
 * Every test starts with the school clock fixed at Wednesday noon by init and restored by cleanup,
 * and most pass that same moment to the planner as "now". The helpers build a 45-minute lesson in
 * room 12 or a homework item on "History Y10" with a chosen deadline, status and type. The texts
 * come from one shared English NotificationText. The data rows pin the edges of each time window,
 * the caps on how many notes are kept, and the wording.
 */
#include "notification_text.h"
#include "reminder_plan.h"

#include "school_time.h"

#include <QTest>

using namespace SchoolTime;

namespace {

// Wednesday 16 December 2026 in Warsaw (UTC+1).
QDateTime wed(int hour, int minute = 0, int dayOffset = 0)
{
    // dayOffset is applied through addDays after the wall time is built, so a day ahead keeps the
    // same wall-clock hour.
    return addDays(fromWall(2026, 12, 16, hour, minute), dayOffset);
}

CalendarEvent lesson(const QString &id, const QDateTime &start, const QString &subject = QStringLiteral("Maths"),
                     EventKind kind = EventKind::lesson)
{
    CalendarEvent e;
    e.id = id;
    e.kind = kind;
    e.start = start;
    // Each lesson lasts 45 minutes; only its start matters to the reminder times checked below.
    e.end = start.addSecs(45 * 60);
    e.subject = subject;
    e.room = QStringLiteral("12");
    return e;
}

Homework work(const QString &id, std::optional<QDateTime> deadline, const QString &status = QStringLiteral("Nowe"),
              const QString &type = QStringLiteral("H"))
{
    Homework h;
    h.id = id;
    h.title = QStringLiteral("Essay ") + id;
    h.course = QStringLiteral("History Y10");
    h.deadline = deadline;
    h.statusRaw = status;
    h.typeCode = type;
    return h;
}

QStringList ids(const QList<PlannedNote> &notes)
{
    QStringList out;
    for (const PlannedNote &n : notes)
        out.append(n.id);
    return out;
}

const NotificationText &english()
{
    // Built once on first use and shared by every test, so each one reads the same English
    // strings.
    static const NotificationText text(lookupL(QStringLiteral("en")));
    return text;
}

} // namespace

class TestReminderPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pins SchoolTime's clock for anything in the planner or the texts that reads it rather than
    // the passed "now".
    void init() { SchoolTime::setClock([] { return wed(12); }); }
    // An empty function gives the clock back, so a fixed time cannot leak into later tests.
    void cleanup() { SchoolTime::setClock({}); }

    void lessonWindow_data()
    {
        QTest::addColumn<qint64>("startsIn"); // seconds after now
        QTest::addColumn<EventKind>("kind");
        QTest::addColumn<bool>("planned");

        // The note fires 5 minutes before the start: 3 minutes ahead puts it at 2 minutes ago, so
        // it is dropped.
        QTest::newRow("in 3 min: its time has passed") << qint64(3 * 60) << EventKind::lesson << false;
        // A firing time equal to now is dropped too, so the note must fall strictly after now.
        QTest::newRow("in 5 min: fires exactly now") << qint64(5 * 60) << EventKind::lesson << false;
        QTest::newRow("in 6 min") << qint64(6 * 60) << EventKind::lesson << true;
        // The 48-hour horizon is inclusive: 172800 s ahead is planned and one second more is not.
        QTest::newRow("exactly 48 h ahead") << qint64(48 * 3600) << EventKind::lesson << true;
        QTest::newRow("48 h and a second") << qint64(48 * 3600 + 1) << EventKind::lesson << false;
        QTest::newRow("49 h ahead") << qint64(49 * 3600) << EventKind::lesson << false;
        QTest::newRow("already started") << qint64(-60) << EventKind::lesson << false;
        // Only plain lessons get reminders; cancelled lessons and meetings are skipped whatever
        // their time.
        QTest::newRow("cancelled lesson") << qint64(3600) << EventKind::lessonCancelled << false;
        QTest::newRow("meeting") << qint64(3600) << EventKind::meeting << false;
    }
    void lessonWindow()
    {
        QFETCH(qint64, startsIn);
        QFETCH(EventKind, kind);
        QFETCH(bool, planned);
        const QDateTime now = wed(12);
        const auto notes = ReminderPlanner::lessons({lesson(QStringLiteral("e1"), now.addSecs(startsIn), QStringLiteral("Maths"), kind)},
                                                    english(), now);
        QCOMPARE(notes.size(), planned ? 1 : 0);
        if (planned) {
            QCOMPARE(notes[0].id, QStringLiteral("lesson-e1"));
            // For the 6-minute row the note fires at now + 360 − 300 = 60 s from now.
            QCOMPARE(notes[0].at, now.addSecs(startsIn - 300));
            QCOMPARE(notes[0].channel, NoteChannel::reminders);
            QCOMPARE(notes[0].content.title, QStringLiteral("Up next: Maths"));
            QCOMPARE(notes[0].content.body, QStringLiteral("Starts in 5 min · Room 12"));
            QCOMPARE(notes[0].about, now.addSecs(startsIn));
            QCOMPARE(notes[0].route(), QStringLiteral("today"));
        }
    }

    void lessonsKeepTheSixteenEarliest()
    {
        const QDateTime now = wed(12);
        QList<CalendarEvent> events;
        // The events are listed latest first, so matching the expected order shows the planner
        // sorts by start before cutting to 16; e17 to e20 fall away.
        for (int i = 20; i >= 1; --i) // listed latest first
            events.append(lesson(QStringLiteral("e%1").arg(i), now.addSecs(i * 3600)));
        QStringList expected;
        for (int i = 1; i <= 16; ++i)
            expected.append(QStringLiteral("lesson-e%1").arg(i));
        QCOMPARE(ids(ReminderPlanner::lessons(events, english(), now)), expected);
    }

    void deadlineReminderTime_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("deadline");
        QTest::addColumn<QDateTime>("expected");

        const QDateTime tomorrow8 = wed(8, 0, 1);
        // The rules, in order: 18:00 on the school clock the evening before the deadline's day if
        // that is still ahead, else two hours before the deadline if that is ahead, else one
        // minute from now.
        QTest::newRow("planned at 15:00: the evening before") << wed(15) << tomorrow8 << wed(18);
        QTest::newRow("planned at 19:00: two hours before") << wed(19) << tomorrow8 << wed(6, 0, 1);
        // At 07:00 on the deadline's day both the evening and the 06:00 slots have passed, so the
        // note comes at 07:01.
        QTest::newRow("planned at 07:00 that day: a minute from now") << wed(7, 0, 1) << tomorrow8 << wed(7, 1, 1);
        // 18:00 itself no longer counts as ahead, so the two-hours-before slot is chosen.
        QTest::newRow("planned exactly at 18:00") << wed(18) << tomorrow8 << wed(6, 0, 1);
        // A deadline on Wednesday next week at 10:00 is reminded at 18:00 on the Tuesday before,
        // not earlier.
        QTest::newRow("a week ahead") << wed(15) << wed(10, 0, 7) << wed(18, 0, 6);
        // The summer clock change: 18:00 on the school clock is 16:00 UTC.
        QTest::newRow("over the summer-time change")
            << fromWall(2027, 3, 27, 9) << fromWall(2027, 3, 29, 8) << QDateTime(QDate(2027, 3, 28), QTime(16, 0), Qt::UTC);
        // The deadline is 22:30 UTC on 28 March, which is 00:30 on the 29th on the school clock
        // after the change to UTC+2. The evening before is therefore the 28th, and its 18:00 is
        // 16:00 UTC. So the day is reckoned on the school clock, not in UTC.
        QTest::newRow("00:30 on the first summer Monday")
            << fromWall(2027, 3, 26, 12) << QDateTime(QDate(2027, 3, 28), QTime(22, 30), Qt::UTC)
            << QDateTime(QDate(2027, 3, 28), QTime(16, 0), Qt::UTC);
        // After the return to UTC+1 on 31 October, 18:00 that evening is 17:00 UTC.
        QTest::newRow("over the winter-time change")
            << fromWall(2027, 10, 30, 9) << fromWall(2027, 11, 1, 8) << QDateTime(QDate(2027, 10, 31), QTime(17, 0), Qt::UTC);
    }
    void deadlineReminderTime()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, deadline);
        QFETCH(QDateTime, expected);
        QCOMPARE(ReminderPlanner::deadlineReminderTime(deadline, now), expected);
    }

    void deadlinesChooseOpenWorkWithAComingDeadline()
    {
        const QDateTime now = wed(12);
        // This work's own deadline, Wednesday 09:00, has passed, so only its elastic deadline on
        // Friday 10:00 keeps it in the plan.
        Homework elastic = work(QStringLiteral("late"), wed(9), QStringLiteral("Po terminie"));
        elastic.elasticDeadline = wed(10, 0, 2);
        // Type "T" marks a test; the title below turns "Due soon" into "Test soon".
        Homework test = work(QStringLiteral("t"), wed(11, 0, 1), QStringLiteral("Nowe"), QStringLiteral("T"));
        // "done" is handed in, "none" has no deadline and "past" was due at 11:00, an hour before
        // now; each of them is left out.
        const QList<Homework> list{
            work(QStringLiteral("later"), wed(9, 0, 3)),
            work(QStringLiteral("done"), wed(9, 0, 1), QStringLiteral("Oddane")),
            work(QStringLiteral("none"), std::nullopt),
            work(QStringLiteral("past"), wed(11)),
            elastic,
            test,
        };
        const auto notes = ReminderPlanner::deadlines(list, english(), now);
        // The order follows the deadline used: Thursday 11:00, Friday 10:00, Saturday 09:00.
        QCOMPARE(ids(notes), (QStringList{QStringLiteral("hw-t"), QStringLiteral("hw-late"), QStringLiteral("hw-later")}));
        // Reminded against the elastic deadline, not the missed one.
        QCOMPARE(notes[1].at, wed(18, 0, 1));
        QCOMPARE(notes[1].about, wed(10, 0, 2));
        QCOMPARE(notes[1].content.title, QStringLiteral("Due soon · History"));
        // The note shows on Thursday evening, so the Friday deadline reads as "Tomorrow" even
        // though it is two days after now.
        QCOMPARE(notes[1].content.body, QStringLiteral("Essay late, due Tomorrow 10:00"));
        QCOMPARE(notes[0].content.title, QStringLiteral("Test soon · History"));
        QCOMPARE(notes[0].content.body, QStringLiteral("Essay t, due Tomorrow 11:00"));
        QCOMPARE(notes[0].route(), QStringLiteral("homework"));
    }

    // The text says "Today" or "Tomorrow" as the student reads it when it shows.
    void deadlineWordedForWhenItShows_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("body");
        QTest::newRow("shows the evening before") << wed(15) << "Essay w, due Tomorrow 08:00";
        // From 19:00 the reminder moves to 06:00 Thursday, the deadline's own day, so the same
        // deadline reads "Today".
        QTest::newRow("shows that morning") << wed(19) << "Essay w, due Today 08:00";
    }
    void deadlineWordedForWhenItShows()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, body);
        // The clock is moved to this row's now as well, because the words "Today" and "Tomorrow"
        // may be worked out from the clock.
        SchoolTime::setClock([now] { return now; });
        const auto notes = ReminderPlanner::deadlines({work(QStringLiteral("w"), wed(8, 0, 1))}, english(), now);
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes[0].content.body, body);
    }

    void deadlinesKeepTheTwentyFourEarliest()
    {
        const QDateTime now = wed(12);
        QList<Homework> list;
        // Thirty deadlines an hour apart, listed latest first; only the 24 earliest are kept, in
        // ascending order.
        for (int i = 30; i >= 1; --i)
            list.append(work(QStringLiteral("w%1").arg(i), now.addSecs(i * 3600)));
        const auto notes = ReminderPlanner::deadlines(list, english(), now);
        QCOMPARE(notes.size(), 24);
        QCOMPARE(notes.first().id, QStringLiteral("hw-w1"));
        QCOMPARE(notes.last().id, QStringLiteral("hw-w24"));
    }

    void examsAnHourBefore()
    {
        const QDateTime now = wed(12);
        QList<ExamItem> items;
        // Within the hour: the exam is kept in the six, but its note is not made.
        items.append({QStringLiteral("x-soon"), QStringLiteral("Physics"), now.addSecs(30 * 60), std::nullopt, std::nullopt, true});
        // Already started, so it is not counted among the upcoming exams at all.
        items.append({QStringLiteral("x-gone"), QStringLiteral("Biology"), now.addSecs(-60), std::nullopt, std::nullopt, true});
        // Seven exams one to seven days ahead at noon. With x-soon they fill the six earliest
        // places, and x-soon makes no note, so five notes remain.
        for (int i = 7; i >= 1; --i)
            items.append({QStringLiteral("h-%1").arg(i), QStringLiteral("Maths"), addDays(now, i), std::nullopt, std::nullopt, false});
        const auto notes = ReminderPlanner::exams(items, english(), now);
        QCOMPARE(ids(notes), (QStringList{QStringLiteral("exam-h-1"), QStringLiteral("exam-h-2"), QStringLiteral("exam-h-3"),
                                          QStringLiteral("exam-h-4"), QStringLiteral("exam-h-5")}));
        // The note fires one hour before the exam: Thursday 11:00 for a Thursday noon exam.
        QCOMPARE(notes[0].at, addDays(now, 1).addSecs(-3600));
        QCOMPARE(notes[0].about, addDays(now, 1));
        QCOMPARE(notes[0].content.title, QStringLiteral("Test in 1 hour · Maths"));
        QCOMPARE(notes[0].content.body, QStringLiteral("Starts at 12:00"));
    }

    void digestDays_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("expected");

        // Lessons on Wednesday, Thursday and Saturday; none on Friday.
        QTest::newRow("06:00: today's morning note too")
            << wed(6) << QStringList{"digest-m-0", "digest-e-0", "digest-m-1", "digest-e-2", "digest-m-3"};
        // By 07:30 today's morning note has passed and is not planned.
        QTest::newRow("07:30: no morning note today")
            << wed(7, 30) << QStringList{"digest-e-0", "digest-m-1", "digest-e-2", "digest-m-3"};
        QTest::newRow("21:00: tomorrow onwards")
            << wed(21) << QStringList{"digest-m-1", "digest-e-2", "digest-m-3"};
    }
    void digestDays()
    {
        QFETCH(QDateTime, now);
        QFETCH(QStringList, expected);
        const QList<CalendarEvent> events{
            lesson(QStringLiteral("w2"), wed(9)),
            lesson(QStringLiteral("w1"), wed(8), QStringLiteral("Physics")),
            lesson(QStringLiteral("t1"), wed(8, 0, 1)),
            lesson(QStringLiteral("s1"), wed(10, 0, 3), QStringLiteral("Sport")),
            lesson(QStringLiteral("cancelled"), wed(8, 0, 2), QStringLiteral("Art"), EventKind::lessonCancelled),
        };
        // The second argument is the homework list, empty here, so only the lessons decide which
        // days get notes.
        const auto notes = ReminderPlanner::digest(events, {}, english(), now);
        QCOMPARE(ids(notes), expected);
        for (const PlannedNote &n : notes) {
            QCOMPARE(n.channel, NoteChannel::digest);
            // hm formats the time as hours and minutes on the school clock.
            QCOMPARE(hm(n.at), n.id.startsWith(QLatin1String("digest-m-")) ? QStringLiteral("07:00") : QStringLiteral("20:00"));
        }
    }

    // 07:00 and 20:00 on the school's clock, whatever the offset that day.
    void digestOverClockChanges_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QList<QDateTime>>("expected");
        // Expected times are written in UTC so the checks show the offset on each side of the
        // change.
        const auto utc = [](int y, int mo, int d, int h) { return QDateTime(QDate(y, mo, d), QTime(h, 0), Qt::UTC); };
        // 07:00 and 20:00 local are 06:00 and 19:00 UTC before the change and 05:00 and 18:00
        // after it. The eight times pair a morning and an evening note for the first four days.
        QTest::newRow("summer time begins on Sunday 28 March")
            << fromWall(2027, 3, 27, 6)
            << QList<QDateTime>{utc(2027, 3, 27, 6), utc(2027, 3, 27, 19), utc(2027, 3, 28, 5), utc(2027, 3, 28, 18),
                                utc(2027, 3, 29, 5), utc(2027, 3, 29, 18), utc(2027, 3, 30, 5), utc(2027, 3, 30, 18)};
        // The reverse: one hour earlier in UTC before 31 October, then 06:00 and 19:00 UTC after
        // it.
        QTest::newRow("winter time begins on Sunday 31 October")
            << fromWall(2027, 10, 30, 6)
            << QList<QDateTime>{utc(2027, 10, 30, 5), utc(2027, 10, 30, 18), utc(2027, 10, 31, 6), utc(2027, 10, 31, 19),
                                utc(2027, 11, 1, 6), utc(2027, 11, 1, 19), utc(2027, 11, 2, 6), utc(2027, 11, 2, 19)};
    }
    void digestOverClockChanges()
    {
        QFETCH(QDateTime, now);
        QFETCH(QList<QDateTime>, expected);
        QList<CalendarEvent> events;
        for (int day = 0; day <= 4; ++day)
            events.append(lesson(QStringLiteral("d%1").arg(day), SchoolTime::atTime(addDays(now, day), 8, 0)));
        QList<QDateTime> times;
        for (const PlannedNote &n : ReminderPlanner::digest(events, {}, english(), now)) {
            times.append(n.at);
            // A digest note is about the moment it fires, not about a lesson.
            QCOMPARE(n.about, n.at);
        }
        QCOMPARE(times, expected);
    }

    void morningDigestCountsTheDaysWork()
    {
        const QDateTime now = wed(6);
        const QList<CalendarEvent> events{lesson(QStringLiteral("b"), wed(9)), lesson(QStringLiteral("a"), wed(8), QStringLiteral("Physics"))};
        // Due today are "due" at 23:59 and "test" at 10:00. The handed-in item and tomorrow's item
        // are not counted, so the body says "2 things due".
        const QList<Homework> homework{
            work(QStringLiteral("due"), wed(23, 59)),
            work(QStringLiteral("test"), wed(10), QStringLiteral("Nowe"), QStringLiteral("T")),
            work(QStringLiteral("handed-in"), wed(12), QStringLiteral("Oddane")),
            work(QStringLiteral("tomorrow"), wed(8, 0, 1)),
        };
        const auto notes = ReminderPlanner::digest(events, homework, english(), now);
        QCOMPARE(notes.first().id, QStringLiteral("digest-m-0"));
        QCOMPARE(notes.first().at, wed(7));
        QCOMPARE(notes.first().content.title, QStringLiteral("Good morning"));
        // "a" is listed second but starts first, at 08:00, so Physics is named as the first
        // lesson.
        QCOMPARE(notes.first().content.body, QStringLiteral("2 lessons today · first: Physics at 08:00 · 2 things due"));
        QCOMPARE(notes.first().route(), QStringLiteral("today"));
    }

    void changesRankedAndSpaced()
    {
        const QDateTime now = wed(12);
        const auto item = [&](const QString &id, ChangeKind kind) {
            // Every change is stamped with now. The order then comes only from its kind and its
            // place in the list.
            return ChangeItem{id, kind, QStringLiteral("T ") + id, QStringLiteral("D"), now};
        };
        const QList<ChangeItem> items{
            item(QStringLiteral("h-1"), ChangeKind::homework),     item(QStringLiteral("g-1"), ChangeKind::grade),
            item(QStringLiteral("h-2"), ChangeKind::homework),     item(QStringLiteral("c-1"), ChangeKind::cancellation),
            item(QStringLiteral("g-2"), ChangeKind::grade),        item(QStringLiteral("g-3"), ChangeKind::grade),
        };
        const auto notes = ReminderPlanner::changes(items, english(), now);
        // Grades first, then cancellations, then homework, each kind in list order. Only five are
        // kept, so h-2 falls away.
        QCOMPARE(ids(notes), (QStringList{QStringLiteral("change-g-1"), QStringLiteral("change-g-2"), QStringLiteral("change-g-3"),
                                          QStringLiteral("change-c-1"), QStringLiteral("change-h-1")}));
        QList<qint64> offsets;
        for (const PlannedNote &n : notes)
            offsets.append(now.secsTo(n.at));
        // Notes are spread two seconds apart starting one second after now, so they do not all
        // fire together.
        QCOMPARE(offsets, (QList<qint64>{1, 3, 5, 7, 9}));
        QCOMPARE(notes[3].content.title, QStringLiteral("Lesson cancelled · T c-1"));
        QCOMPARE(notes[3].content.body, QStringLiteral("D"));
        QCOMPARE(notes[3].channel, NoteChannel::updates);
        QCOMPARE(notes[3].route(), QStringLiteral("schedule"));
    }

    void intId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("expected");
        // Worked out independently over UTF-16 code units.
        QTest::newRow("empty") << QString() << 18652613;
        QTest::newRow("hw-42, high bit cleared") << QStringLiteral("hw-42") << 658511057;
        QTest::newRow("lesson-abc") << QStringLiteral("lesson-abc") << 1971668172;
        QTest::newRow("digest-m-0") << QStringLiteral("digest-m-0") << 1493650410;
        QTest::newRow("Polish letter") << QStringLiteral("change-g-\u017C") << 929829916;
        // The emoji is two UTF-16 code units, a surrogate pair, so both units go into the hash.
        QTest::newRow("surrogate pair") << QStringLiteral("hw-\U0001F600") << 84416538;
    }
    void intId()
    {
        QFETCH(QString, id);
        QFETCH(int, expected);
        QCOMPARE(notificationIntId(id), expected);
    }
};

// Runs the tests without creating a GUI application, since the planner needs no window.
QTEST_GUILESS_MAIN(TestReminderPlan)
#include "tst_reminder_plan.moc"
