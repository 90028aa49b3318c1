/*
 * Tests the demo school's data through DemoSchool's events, homework and grades functions and
 * through DemoProvider's async fetches, which awaitSync runs to their end in a nested event loop.
 * The calendar checks cover whole weeks, cutting by range and weeks around the clock changes, with
 * times built by the SchoolTime helpers fromWall, addDays, atTime and utc. The homework checks pin
 * the clock with setClock. cleanup then hands setClock an empty function after every test
 * function, so a clock one test sets ends with it.
 */
#include "demo.h"
#include "school_time.h"

#include "await_sync.h"
#include <QTest>

using namespace SchoolTime;

class TestDemo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { setClock({}); }

    void fullWeek_data()
    {
        QTest::addColumn<QDateTime>("monday");
        // The rows are a winter week, the weeks of the March and October clock changes and a
        // summer week, so wall times are checked under both offsets and across each switch.
        QTest::newRow("winter") << fromWall(2025, 1, 13);
        QTest::newRow("week of spring change") << fromWall(2025, 3, 24);
        QTest::newRow("week of autumn change") << fromWall(2025, 10, 20);
        QTest::newRow("summer") << fromWall(2025, 6, 30);
    }
    void fullWeek()
    {
        QFETCH(QDateTime, monday);
        // Seen from that Monday, the unit test is on its Thursday.
        const auto events = DemoSchool::events(monday, addDays(monday, 7), monday);
        // A Monday-to-Friday week holds twenty entries, exactly one of them cancelled and one an
        // exam.
        QCOMPARE(events.size(), 20);
        QCOMPARE(std::count_if(events.begin(), events.end(), [](const CalendarEvent &e) { return e.kind == EventKind::lessonCancelled; }), 1);
        QCOMPARE(std::count_if(events.begin(), events.end(), [](const CalendarEvent &e) { return e.kind == EventKind::exam; }), 1);
        // The id is "demo-", then the Monday's date without dashes, then the entry's index: 13
        // January 2025 gives demo-20250113-0.
        QCOMPARE(events.first().id, QStringLiteral("demo-%1-0").arg(formatDate(monday).remove(QLatin1Char('-'))));
        QCOMPARE(hm(events.first().start), QStringLiteral("08:30"));
        // The times are joined by an en dash between two word joiners (U+2060), which keep the
        // range from breaking across lines.
        QCOMPARE(events.first().timeRange(), QStringLiteral("08:30\u2060\u2013\u206009:25"));
        // Entries come sorted by start, with equal starts allowed.
        for (qsizetype i = 1; i < events.size(); ++i)
            QVERIFY(events[i - 1].start <= events[i].start);
        // Weekday numbers run from Monday, so five is Friday, three is Wednesday and four is
        // Thursday.
        for (const auto &e : events)
            QVERIFY(weekday(e.start) <= 5);
        const auto cancelled = *std::find_if(events.begin(), events.end(), [](const CalendarEvent &e) { return e.kind == EventKind::lessonCancelled; });
        QCOMPARE(weekday(cancelled.start), 3);
        QCOMPARE(hm(cancelled.start), QStringLiteral("13:15"));
        QCOMPARE(cancelled.status, std::optional(QStringLiteral("Cancelled")));
        const auto exam = *std::find_if(events.begin(), events.end(), [](const CalendarEvent &e) { return e.kind == EventKind::exam; });
        QCOMPARE(weekday(exam.start), 4);
        QCOMPARE(exam.topic, std::optional(QStringLiteral("Unit test: waves and optics")));
    }

    void rangesCutEntries()
    {
        const QDateTime monday = fromWall(2025, 1, 13);
        // Saturday and Sunday (days five to seven after the Monday) hold nothing.
        QVERIFY(DemoSchool::events(addDays(monday, 5), addDays(monday, 7)).isEmpty()); // weekend
        QVERIFY(DemoSchool::events(monday, monday).isEmpty());
        // A reversed range gives an empty list here, while the provider's fetchCalendar throws for
        // one.
        QVERIFY(DemoSchool::events(addDays(monday, 1), monday).isEmpty());
        const auto fromTen = DemoSchool::events(atTime(monday, 10, 0), addDays(monday, 1));
        // No entry starts at exactly 10:00, so from 10:00 onward the Monday keeps only two
        // entries, the first being Physics at 11:00.
        QCOMPARE(fromTen.size(), 2);
        QCOMPARE(fromTen.first().subject, QStringLiteral("Physics"));
        QCOMPARE(hm(fromTen.first().start), QStringLiteral("11:00"));
        // from <= start < to
        const auto exact = DemoSchool::events(atTime(monday, 8, 30), atTime(monday, 9, 35));
        // The 08:30 lesson is kept because its start equals `from`, and no other entry starts
        // before 09:35.
        QCOMPARE(exact.size(), 1);
        // Four outlook weeks.
        QCOMPARE(DemoSchool::events(monday, addDays(monday, 28)).size(), 80);
    }

    void idsAreStableAcrossClockChange()
    {
        // Two windows that both cover the Monday after the spring change agree on its ids and wall times.
        const QDateTime monday = fromWall(2025, 3, 31);
        // This window starts on the Thursday before the change and runs across it to the Tuesday,
        // while the other covers only the week after.
        const auto a = DemoSchool::events(fromWall(2025, 3, 27), addDays(monday, 1));
        const auto b = DemoSchool::events(monday, addDays(monday, 7));
        const auto mondayOf = [&](const QList<CalendarEvent> &list) {
            QList<CalendarEvent> out;
            for (const auto &e : list)
                if (sameDay(e.start, monday))
                    out << e;
            return out;
        };
        QCOMPARE(mondayOf(a), mondayOf(b));
        QCOMPARE(mondayOf(a).first().id, QStringLiteral("demo-20250331-0"));
        // 08:30 school time is 06:30 UTC under summer time, which is two hours ahead, while the
        // Friday below is one hour ahead and gives 07:30.
        QCOMPARE(mondayOf(a).first().start, utc(2025, 3, 31, 6, 30));
        // The Friday before the change is still 08:30 school time, in winter time.
        const auto friday = DemoSchool::events(fromWall(2025, 3, 28), fromWall(2025, 3, 29));
        QCOMPARE(friday.first().start, utc(2025, 3, 28, 7, 30));
    }

    void homeworkAroundToday()
    {
        const QDateTime now = fromWall(2025, 3, 29, 12, 0); // the day before the spring change
        setClock([now] { return now; });
        const auto list = DemoSchool::homework(now);
        QStringList ids;
        for (const auto &h : list)
            ids << h.id;
        // Seven items come back in id order, d1 to d7, and each index below refers to that order.
        QCOMPARE(ids, (QStringList{"d1", "d2", "d3", "d4", "d5", "d6", "d7"}));
        QCOMPARE(list[0].state(), HomeworkState::overdue);
        QCOMPARE(list[1].state(), HomeworkState::upcoming);
        QVERIFY(isToday(*list[1].deadline));
        QCOMPARE(hm(*list[1].deadline), QStringLiteral("18:59"));
        QCOMPARE(formatDateTime(*list[2].deadline), QStringLiteral("2025-03-31 23:59")); // across the change
        QCOMPARE(list[5].state(), HomeworkState::submitted);
        QVERIFY(list[5].isGraded());
        QCOMPARE(list[6].typeWord(), HomeworkTypeWord::test);
        // Day +3 is a Tuesday: the test is on the Thursday after, at its Physics lesson.
        QCOMPARE(formatDateTime(*list[6].deadline), QStringLiteral("2025-04-03 08:30"));
    }

    // A marked assignment is in the grade book with the same course, title,
    // mark and comment, so a starter that offers to go over it names a real grade.
    void markedWorkIsInTheGradeBook()
    {
        const QList<Grade> book = DemoSchool::grades();
        int marked = 0;
        // A different "now" is used here on purpose: the marked items must match the grade book
        // whatever the date.
        for (const Homework &h : DemoSchool::homework(fromWall(2025, 3, 10, 12, 0))) {
            if (!h.isGraded())
                continue;
            ++marked;
            // Homework and grade are paired by course and by title, which the grade calls its
            // assessment.
            const auto entry = std::find_if(book.begin(), book.end(), [&](const Grade &g) {
                return g.course == h.course && g.assessment == h.title;
            });
            QVERIFY2(entry != book.end(), qPrintable(h.title));
            QCOMPARE(entry->value, *h.grade);
            QCOMPARE(entry->comment, h.comment);
        }
        QVERIFY(marked > 0);
    }

    // Whatever the day, the unit test is a Physics lesson the timetable shows
    // as its one exam, three to nine days ahead; the other Thursdays are plain lessons.
    void testIsOnTheTimetable_data()
    {
        QTest::addColumn<QDateTime>("now");
        // Seven rows at 11:20, from Monday 14 to Sunday 20 December 2026, each named by its date.
        for (int d = 0; d < 7; ++d)
            QTest::addRow("%s", qPrintable(formatDate(fromWall(2026, 12, 14 + d)))) << fromWall(2026, 12, 14 + d, 11, 20);
        // A Thursday before the lesson's start, when that day's lesson is still ahead.
        QTest::newRow("Thursday at 07:00") << fromWall(2026, 12, 17, 7, 0);
        QTest::newRow("across the spring change") << fromWall(2026, 3, 26, 12, 0);
    }
    void testIsOnTheTimetable()
    {
        QFETCH(QDateTime, now);
        // The last homework item is the unit test.
        const Homework test = DemoSchool::homework(now).last();
        QCOMPARE(test.id, QStringLiteral("d7"));
        const QDateTime from = weekStart(now);
        const auto events = DemoSchool::events(from, addDays(from, 28), now);
        QList<CalendarEvent> exams;
        for (const CalendarEvent &e : events)
            if (e.kind == EventKind::exam)
                exams << e;
        QCOMPARE(exams.size(), 1);
        QCOMPARE(exams.first().start, *test.deadline);
        QCOMPARE(exams.first().subject, test.course);
        QCOMPARE(exams.first().topic, std::optional(test.title));
        QCOMPARE(weekday(*test.deadline), 4);
        // Days are counted between wall-clock dates, so a clock change in between does not shift
        // the count.
        const qint64 days = SchoolTime::wall(now).date().daysTo(SchoolTime::wall(*test.deadline).date());
        QVERIFY2(days >= 3 && days <= 9, qPrintable(QString::number(days)));
        // The count does not check the kind, so the exam's Thursday is counted too when its lesson
        // matches, making four across the four weeks.
        const auto thursdays = std::count_if(events.begin(), events.end(), [](const CalendarEvent &e) {
            return weekday(e.start) == 4 && hm(e.start) == QLatin1String("08:30") && e.subject == QLatin1String("Physics");
        });
        QCOMPARE(thursdays, 4);
    }

    void provider()
    {
        DemoProvider p;
        QCOMPARE(p.systemName(), QStringLiteral("Demo"));
        QCOMPARE(awaitSync(p.fetchUser(QStringLiteral("demo-session"))).fullName(), QStringLiteral("Alex Demo"));
        QCOMPARE(awaitSync(p.fetchGrades(QString())).size(), 7);
        const QDateTime t = utc(2025, 1, 10);
        // For the provider, an end before the start throws SchoolException, while equal bounds
        // just give nothing.
        QVERIFY_THROWS_EXCEPTION(SchoolException, awaitSync(p.fetchCalendar(QString(), t, t.addSecs(-1))));
        QVERIFY(awaitSync(p.fetchCalendar(QString(), t, t)).isEmpty());

        const HomeworkDetail d6 = awaitSync(p.fetchHomeworkDetail(QString(), QStringLiteral("d6")));
        QCOMPARE(d6.authorId, std::optional(QStringLiteral("Demo teacher")));
        QCOMPARE(d6.description, std::optional(QStringLiteral("Sample task for Biology. The demo carries no attachments.")));
        QVERIFY(d6.feedback && d6.feedback->contains(QLatin1String("diagram 3")));
        const HomeworkDetail missing = awaitSync(p.fetchHomeworkDetail(QString(), QStringLiteral("nope")));
        // An unknown id still yields a detail rather than an error, with every field empty except
        // the teacher name.
        QCOMPARE(missing, (HomeworkDetail{std::nullopt, QStringLiteral("Demo teacher"), std::nullopt, std::nullopt, std::nullopt}));
    }
};

QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
