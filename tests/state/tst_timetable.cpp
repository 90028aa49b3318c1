/*
 * Tests the Timetable query helpers over hand-built events and homework, with times built in
 * school time through fromWall. A fixed Tuesday drives the same-day, next-event, next-lesson and
 * last-ended queries. Its events are lessons, a cancelled lesson, a meeting, lessons on the next
 * day and one on the day before. Separate lists cover day marking, the day boundary, exam subject
 * cleaning, merging calendar exams with test homework, choosing the next exam, and the weeks
 * offered for the outlook.
 */
#include "timetable.h"

#include "school_time.h"

#include <QTest>

using namespace SchoolTime;

namespace {

// Builds an event of the given kind lasting the given minutes from start; the subject defaults to
// Mathematics.
CalendarEvent ev(const QString &id, EventKind kind, const QDateTime &start, int minutes, const QString &subject = QStringLiteral("Mathematics"))
{
    CalendarEvent e;
    e.id = id;
    e.kind = kind;
    e.start = start;
    e.end = start.addSecs(minutes * 60);
    e.subject = subject;
    return e;
}

// Reduces results to their ids in result order, so expected lists stay short.
QStringList ids(const QList<CalendarEvent> &list)
{
    QStringList out;
    for (const CalendarEvent &e : list)
        out.append(e.id);
    return out;
}

// An empty string means no result; the data rows use it as the expected value for that case.
QString idOf(const std::optional<CalendarEvent> &e)
{
    return e ? e->id : QString();
}

// Builds an open homework item titled "Test " plus its id, typed T unless another type code is
// given.
Homework test(const QString &id, const QString &course, std::optional<QDateTime> due, const QString &type = QStringLiteral("T"))
{
    Homework h;
    h.id = id;
    h.title = QStringLiteral("Test ") + id;
    h.course = course;
    h.deadline = due;
    h.typeCode = type;
    return h;
}

// Tuesday 4 March 2025 in Warsaw.
QDateTime at(int hour, int minute, int day = 4)
{
    // day defaults to 4, so at(8, 0, 5) is Wednesday morning and at(14, 0, 3) is Monday afternoon.
    return fromWall(2025, 3, day, hour, minute);
}

// Listed out of order on purpose: the queries sort.
QList<CalendarEvent> tuesday()
{
    // next0 and next1 start at the same time on Wednesday, and the tests expect next1, the one
    // listed first.
    return {
        ev(QStringLiteral("l2"), EventKind::lesson, at(10, 5), 45),
        ev(QStringLiteral("l1"), EventKind::lesson, at(9, 0), 60),
        ev(QStringLiteral("c"), EventKind::lessonCancelled, at(10, 50), 45),
        ev(QStringLiteral("m"), EventKind::meeting, at(11, 0), 30),
        ev(QStringLiteral("l3"), EventKind::lesson, at(11, 40), 45),
        ev(QStringLiteral("next1"), EventKind::lesson, at(8, 0, 5), 45),
        ev(QStringLiteral("next0"), EventKind::lesson, at(8, 0, 5), 45),
        ev(QStringLiteral("yesterday"), EventKind::lesson, at(14, 0, 3), 45),
    };
}

} // namespace

class TestTimetable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void todaysEventsSortedWithCancelled()
    {
        // Both queries list the cancelled lesson, sort by start and drop other days' events; the
        // time of day passed in makes no difference.
        QCOMPARE(ids(Timetable::todaysEvents(tuesday(), at(7, 0))), QStringList({"l1", "l2", "c", "m", "l3"}));
        QCOMPARE(ids(Timetable::scheduleOn(tuesday(), at(23, 59))), QStringList({"l1", "l2", "c", "m", "l3"}));
    }

    void queriesThroughTheDay_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("nextLesson");
        QTest::addColumn<QDateTime>("lastEnded");
        QTest::newRow("before school") << at(7, 0) << "l1" << "l1" << QDateTime();
        // At 9:30 l1 is still running and counts as the next event, but nextLessonAnyDay skips it
        // and returns l2.
        QTest::newRow("running lesson counts as next") << at(9, 30) << "l1" << "l2" << QDateTime();
        // l1 ended at 10:00 (9:00 plus 60 minutes); l2 started at 10:05, so at 10:15 it is running
        // and is next.
        QTest::newRow("10:15 between") << at(10, 15) << "l2" << "l3" << at(10, 0);
        // At 10:52 the cancelled lesson c is running but skipped, so the meeting at 11:00 is next,
        // and lastEnded is 10:50, the end of l2.
        QTest::newRow("cancelled lesson skipped") << at(10, 52) << "m" << "l3" << at(10, 50);
        // l3 ends at 12:25 (11:40 plus 45), so nothing is left today and nextEvent is empty, while
        // nextLessonAnyDay moves on to Wednesday.
        QTest::newRow("after the last lesson") << at(13, 0) << "" << "next1" << at(12, 25);
        // An event ending exactly now counts as ended and no longer as next.
        QTest::newRow("exactly at the end") << at(12, 25) << "" << "next1" << at(12, 25);
    }
    void queriesThroughTheDay()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, next);
        QFETCH(QString, nextLesson);
        QFETCH(QDateTime, lastEnded);
        QCOMPARE(idOf(Timetable::nextEvent(tuesday(), now)), next);
        QCOMPARE(idOf(Timetable::nextLessonAnyDay(tuesday(), now)), nextLesson);
        const auto ended = Timetable::lastEndedLessonEnd(tuesday(), now);
        QCOMPARE(ended.value_or(QDateTime()), lastEnded);
    }

    void lessonAfter_data()
    {
        QTest::addColumn<QString>("of");
        QTest::addColumn<QString>("expected");
        // The exam x, from 10:00 to 10:05, starts exactly when l1 ends and is returned, so
        // lessonAfter is not limited to lessons.
        QTest::newRow("starts exactly at the end") << "l1" << "x";
        // l2 ends at 10:50; the cancelled c starting then is skipped and the meeting follows.
        QTest::newRow("meeting after cancelled") << "l2" << "m";
        // Wednesday's lessons are not returned after l3, the last event of the day.
        QTest::newRow("last of the day") << "l3" << "";
    }
    void lessonAfter()
    {
        QFETCH(QString, of);
        QFETCH(QString, expected);
        QList<CalendarEvent> events = tuesday();
        events.append(ev(QStringLiteral("x"), EventKind::exam, at(10, 0), 5));
        const auto it = std::find_if(events.begin(), events.end(), [&](const CalendarEvent &e) { return e.id == of; });
        QCOMPARE(idOf(Timetable::lessonAfter(events, *it, at(8, 0))), expected);
    }

    void cancelledDayIsNotMarked()
    {
        const QList<CalendarEvent> events = {ev(QStringLiteral("c"), EventKind::lessonCancelled, at(9, 0, 6), 45),
                                             ev(QStringLiteral("a"), EventKind::availability, at(9, 0, 7), 45)};
        // A day whose only event is cancelled is not marked, though scheduleOn still lists it. An
        // availability event does mark its day, and any time of day selects the same day.
        QVERIFY(!Timetable::hasEventsOn(events, at(12, 0, 6)));
        QVERIFY(Timetable::hasEventsOn(events, at(0, 0, 7)));
        QVERIFY(!Timetable::hasEventsOn(events, at(0, 0, 8)));
        QCOMPARE(ids(Timetable::scheduleOn(events, at(0, 0, 6))), QStringList({"c"}));
    }

    // A day in school time, from a computer far away: 23:30 Warsaw is still that day.
    void dayBoundaryInSchoolTime()
    {
        // late starts at 23:30 and early at 00:10 the next day, so each belongs only to its own
        // school-time day.
        const QList<CalendarEvent> events = {ev(QStringLiteral("late"), EventKind::meeting, at(23, 30), 20),
                                             ev(QStringLiteral("early"), EventKind::meeting, at(0, 10, 5), 20)};
        QCOMPARE(ids(Timetable::scheduleOn(events, at(12, 0))), QStringList({"late"}));
        QCOMPARE(ids(Timetable::scheduleOn(events, at(12, 0, 5))), QStringList({"early"}));
    }

    void cleanExamSubject_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("clean");
        // Strips exam in any letter case when it is a leading word followed by a dash or colon, or
        // a trailing word. Surrounding spaces are trimmed, including no-break spaces and line
        // feeds.
        QTest::newRow("upper-case prefix and dash") << "EXAM - Chemistry" << "Chemistry";
        QTest::newRow("colon") << "Exam: Physics" << "Physics";
        QTest::newRow("suffix") << "Biology exam" << "Biology";
        QTest::newRow("both") << "exam: History Exam" << "History";
        QTest::newRow("no-break spaces") << QStringLiteral("Exam\u00A0-\u00A0Art\u00A0") << "Art";
        QTest::newRow("trailing line feed") << "Art exam\n" << "Art";
        QTest::newRow("word inside") << "Examples of Art" << "ples of Art";
        QTest::newRow("plain") << "Mathematics" << "Mathematics";
    }
    void cleanExamSubject()
    {
        QFETCH(QString, raw);
        QFETCH(QString, clean);
        QCOMPARE(Timetable::cleanExamSubject(raw), clean);
    }

    void upcomingExamsMergeAndDeduplicate()
    {
        // now is 25 February at 12:00, so exam 2 on 24 February is past, while exam 3 on 30 March
        // is kept with no upper limit.
        const QDateTime now = fromWall(2025, 2, 25, 12);
        const QList<CalendarEvent> events = {
            ev(QStringLiteral("1"), EventKind::exam, fromWall(2025, 3, 2, 9), 60, QStringLiteral("EXAM - Chemistry")),
            ev(QStringLiteral("2"), EventKind::exam, fromWall(2025, 2, 24, 9), 60, QStringLiteral("Physics")),
            ev(QStringLiteral("3"), EventKind::exam, fromWall(2025, 3, 30, 9), 60, QStringLiteral("Biology exam")),
            ev(QStringLiteral("4"), EventKind::lesson, fromWall(2025, 3, 1, 9), 60, QStringLiteral("Exam: Art")),
        };
        // Expected: e, typed Sprawdzian, is kept and sorted first; d, typed Praca domowa, and c,
        // with no deadline, are left out. a falls on the same day as calendar exam 1 with a course
        // containing Chemistry and is merged into the earlier x-1, while b, due the next day,
        // stays. The lesson titled Exam: Art is not an exam event and is ignored.
        const QList<Homework> open = {
            test(QStringLiteral("a"), QStringLiteral("iGCSE Chemistry Y10-11"), fromWall(2025, 3, 2, 23, 59)),
            test(QStringLiteral("b"), QStringLiteral("Chemistry"), fromWall(2025, 3, 3, 8)),
            test(QStringLiteral("c"), QStringLiteral("History"), std::nullopt),
            test(QStringLiteral("d"), QStringLiteral("Art"), fromWall(2025, 2, 26, 8), QStringLiteral("Praca domowa")),
            test(QStringLiteral("e"), QStringLiteral("Polish"), fromWall(2025, 2, 27, 8), QStringLiteral("Sprawdzian")),
        };
        const auto exams = Timetable::upcomingExams(events, open, now);
        QStringList got;
        for (const ExamItem &x : exams)
            got.append(x.id + QLatin1Char('=') + x.subject);
        // Ids carry h- for homework and x- for calendar entries; calendar subjects come cleaned
        // and homework subjects come from the course.
        QCOMPARE(got, QStringList({"h-e=Polish", "x-1=Chemistry", "h-b=Chemistry", "x-3=Biology"}));
        QVERIFY(exams[1].fromCalendar);
        QVERIFY(!exams[0].fromCalendar);
        // A homework entry takes its title as the detail and has no room.
        QCOMPARE(exams[0].detail, std::optional<QString>(QStringLiteral("Test e")));
        QCOMPARE(exams[0].room, std::nullopt);
    }

    // A test due earlier than the timetable entry on the same day is the one kept.
    void duplicateKeepsTheEarlier()
    {
        const QDateTime now = fromWall(2025, 2, 25, 12);
        const QList<CalendarEvent> events = {ev(QStringLiteral("1"), EventKind::exam, fromWall(2025, 3, 2, 13), 60, QStringLiteral("chemistry exam"))};
        const QList<Homework> open = {test(QStringLiteral("a"), QStringLiteral("Chemistry"), fromWall(2025, 3, 2, 8))};
        // The subjects match even though the cleaned calendar subject is lower-case chemistry and
        // the course is Chemistry.
        const auto exams = Timetable::upcomingExams(events, open, now);
        QCOMPARE(exams.size(), 1);
        QCOMPARE(exams[0].id, QStringLiteral("h-a"));
    }

    void nextExam_data()
    {
        QTest::addColumn<int>("minutesAhead");
        QTest::addColumn<bool>("found");
        // nextExam includes an exam starting exactly now or exactly 21 days ahead, but not one a
        // minute past or 22 days ahead. upcomingExams excludes the one starting now and has no
        // 21-day limit.
        QTest::newRow("exactly now") << 0 << true;
        QTest::newRow("a minute ago") << -1 << false;
        QTest::newRow("exactly 21 days") << 21 * 24 * 60 << true;
        QTest::newRow("22 days") << 22 * 24 * 60 << false;
    }
    void nextExam()
    {
        QFETCH(int, minutesAhead);
        QFETCH(bool, found);
        const QDateTime now = fromWall(2025, 3, 4, 10);
        const QList<CalendarEvent> events = {ev(QStringLiteral("1"), EventKind::exam, now.addSecs(minutesAhead * 60), 60, QStringLiteral("EXAM - Physics"))};
        const auto next = Timetable::nextExam(events, {}, now);
        QCOMPARE(next.has_value(), found);
        if (found)
            QCOMPARE(next->subject, QStringLiteral("EXAM - Physics"));
        QCOMPARE(Timetable::upcomingExams(events, {}, now).size(), minutesAhead > 0 ? 1 : 0);
    }

    void nextExamPicksEarliestAndKeepsFirstOffered()
    {
        const QDateTime now = fromWall(2025, 3, 4, 10);
        const QDateTime t = fromWall(2025, 3, 6, 9);
        // Event 2 on 5 March is earliest but has an empty subject and is not picked. At t the
        // calendar exam 3 and test a tie and the calendar entry is kept, while a test one minute
        // earlier wins with the subject Maths taken from its course.
        const QList<CalendarEvent> events = {ev(QStringLiteral("1"), EventKind::exam, t.addSecs(3600), 60, QStringLiteral("Later")),
                                             ev(QStringLiteral("2"), EventKind::exam, fromWall(2025, 3, 5, 9), 60, QString()),
                                             ev(QStringLiteral("3"), EventKind::exam, t, 60, QStringLiteral("Calendar"))};
        const QList<Homework> open = {test(QStringLiteral("a"), QStringLiteral("iGCSE Maths (B)"), t)};
        QCOMPARE(Timetable::nextExam(events, open, now), std::optional<NextExam>(NextExam{t, QStringLiteral("Calendar")}));
        const QList<Homework> earlier = {test(QStringLiteral("a"), QStringLiteral("iGCSE Maths (B)"), t.addSecs(-60))};
        QCOMPARE(Timetable::nextExam(events, earlier, now)->subject, QStringLiteral("Maths"));
        // Empty inputs give no next exam and an empty list.
        QVERIFY(!Timetable::nextExam({}, {}, now));
        QVERIFY(Timetable::upcomingExams({}, {}, now).isEmpty());
    }

    void outlookWeeksAcrossTheClockChange()
    {
        // 17 March 2025 is a Monday, so the four weeks start on 17, 24 and 31 March and 7 April.
        // The span crosses the clock change, and each start must still equal its own weekStart.
        const QDateTime monday = fromWall(2025, 3, 17);
        const QSet<QDateTime> weeks = Timetable::outlookWeeks(monday);
        QCOMPARE(weeks, QSet<QDateTime>({monday, fromWall(2025, 3, 24), fromWall(2025, 3, 31), fromWall(2025, 4, 7)}));
        for (const QDateTime &w : weeks)
            QCOMPARE(weekStart(w), w);
    }
};

QTEST_GUILESS_MAIN(TestTimetable)
#include "tst_timetable.moc"
