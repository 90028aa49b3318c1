/*
 * Tests for SchoolTime, the clock behind all school dates: it reads instants on the Warsaw wall
 * clock with its summer-time changes whatever the machine's TZ, parses strict wall-clock text into
 * UTC, steps by calendar days keeping wall time, and finds week starts, day differences and
 * formatted readings. The source of now() can be replaced with setClock, and the relative-day
 * helpers read it. cleanup resets that clock after every slot, so a fake time set in one test
 * never leaks into the next.
 */
#include "school_time.h"

#include <QTest>

using namespace SchoolTime;

Q_DECLARE_METATYPE(std::optional<QDateTime>)

class TestSchoolTime : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest calls cleanup after each test function, including one that failed midway; an empty
    // function restores the real clock.
    void cleanup() { setClock({}); }

    // The offset changes at 01:00 UTC on the last Sunday of March and October; the minute before
    // still carries the old offset, which pins the exact switching instant.
    void offsetAroundClockChanges_data()
    {
        QTest::addColumn<QDateTime>("t");
        QTest::addColumn<int>("offset");
        QTest::newRow("spring, last winter minute") << utc(2025, 3, 30, 0, 59) << 1;
        QTest::newRow("spring, first summer minute") << utc(2025, 3, 30, 1, 0) << 2;
        QTest::newRow("autumn, last summer minute") << utc(2025, 10, 26, 0, 59) << 2;
        QTest::newRow("autumn, first winter minute") << utc(2025, 10, 26, 1, 0) << 1;
        QTest::newRow("midsummer") << utc(2025, 7, 1, 12, 0) << 2;
        QTest::newRow("new year") << utc(2026, 1, 1, 0, 0) << 1;
        // 2026: last Sunday of March is the 29th, of October the 25th.
        QTest::newRow("2026 spring") << utc(2026, 3, 29, 1, 0) << 2;
        QTest::newRow("2026 day before spring") << utc(2026, 3, 28, 12, 0) << 1;
        QTest::newRow("2026 autumn") << utc(2026, 10, 25, 1, 0) << 1;
    }
    void offsetAroundClockChanges()
    {
        QFETCH(QDateTime, t);
        QFETCH(int, offset);
        QCOMPARE(offsetHours(t), offset);
    }

    // Only exact "yyyy-MM-dd HH:mm" text with ASCII digits and real calendar values parses, with
    // no padding, seconds or T separator. The text is read as school wall time and returned in
    // UTC: 08:30 becomes 07:30 UTC in winter and 06:30 UTC in summer.
    void parseDateTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QDateTime>>("expected");
        QTest::newRow("winter") << "2025-01-15 08:30" << std::optional(utc(2025, 1, 15, 7, 30));
        QTest::newRow("summer") << "2025-06-02 08:30" << std::optional(utc(2025, 6, 2, 6, 30));
        // 02:30 occurs twice that night; taking the +2 reading gives 00:30 UTC.
        QTest::newRow("autumn overlap takes summer") << "2025-10-26 02:30" << std::optional(utc(2025, 10, 26, 0, 30));
        // 02:30 does not exist that night; it is read as 03:30 summer time, which is 01:30 UTC.
        QTest::newRow("spring gap reads an hour later") << "2025-03-30 02:30" << std::optional(utc(2025, 3, 30, 1, 30));
        QTest::newRow("leap day") << "2024-02-29 10:00" << std::optional(utc(2024, 2, 29, 9, 0));
        QTest::newRow("month 13") << "2025-13-01 10:00" << std::optional<QDateTime>();
        QTest::newRow("no leap day") << "2025-02-29 10:00" << std::optional<QDateTime>();
        QTest::newRow("April 31") << "2025-04-31 10:00" << std::optional<QDateTime>();
        QTest::newRow("T separator") << "2025-01-01T10:00" << std::optional<QDateTime>();
        QTest::newRow("seconds") << "2025-01-01 10:00:00" << std::optional<QDateTime>();
        QTest::newRow("hour 24") << "2025-01-01 24:00" << std::optional<QDateTime>();
        QTest::newRow("minute 60") << "2025-01-01 10:60" << std::optional<QDateTime>();
        QTest::newRow("day 0") << "2025-01-00 10:00" << std::optional<QDateTime>();
        QTest::newRow("trailing newline") << "2025-01-01 10:00\n" << std::optional<QDateTime>();
        QTest::newRow("leading space") << " 2025-01-01 10:00" << std::optional<QDateTime>();
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("٢٠٢٥-01-01 10:00") << std::optional<QDateTime>();
        QTest::newRow("empty") << "" << std::optional<QDateTime>();
    }
    void parseDateTime()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QDateTime>, expected);
        QCOMPARE(SchoolTime::parseDateTime(text), expected);
    }

    // addDays steps calendar days on the wall clock, so elapsed time varies: 25 hours over the
    // autumn change, and two days back across spring is 47 hours.
    void addDaysKeepsWallTime_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<int>("days");
        QTest::addColumn<QDateTime>("expected");
        QTest::addColumn<int>("hoursApart");
        // Saturday 08:30 before the spring change -> Sunday 08:30, 23 hours later.
        QTest::newRow("spring forward") << fromWall(2025, 3, 29, 8, 30) << 1 << fromWall(2025, 3, 30, 8, 30) << 23;
        QTest::newRow("autumn back") << fromWall(2025, 10, 25, 8, 30) << 1 << fromWall(2025, 10, 26, 8, 30) << 25;
        QTest::newRow("backwards over spring") << fromWall(2025, 3, 31, 8, 30) << -2 << fromWall(2025, 3, 29, 8, 30) << -47;
        QTest::newRow("month rollover") << fromWall(2025, 1, 31, 23, 0) << 1 << fromWall(2025, 2, 1, 23, 0) << 24;
        QTest::newRow("year rollover") << fromWall(2025, 12, 31, 12, 0) << 1 << fromWall(2026, 1, 1, 12, 0) << 24;
    }
    void addDaysKeepsWallTime()
    {
        QFETCH(QDateTime, from);
        QFETCH(int, days);
        QFETCH(QDateTime, expected);
        QFETCH(int, hoursApart);
        const QDateTime got = addDays(from, days);
        QCOMPARE(got, expected);
        // The elapsed seconds confirm the step followed the wall clock across a change instead of
        // adding a fixed 86,400 seconds per day.
        QCOMPARE(from.secsTo(got), qint64(hoursApart) * 3600);
        // hm reads school wall time, so the step must leave it unchanged.
        QCOMPARE(hm(got), hm(from));
    }

    // weekStart returns Monday 00:00 on the school clock of the week holding the instant; an
    // instant at Monday midnight is its own week start.
    void weekStart_data()
    {
        QTest::addColumn<QDateTime>("t");
        QTest::addColumn<QDateTime>("monday");
        QTest::newRow("sunday evening") << fromWall(2025, 3, 16, 21, 0) << fromWall(2025, 3, 10);
        QTest::newRow("monday midnight is itself") << fromWall(2025, 3, 10) << fromWall(2025, 3, 10);
        // Sunday 2025-03-30 is the spring change; its week began in winter time.
        QTest::newRow("week of spring change") << fromWall(2025, 3, 30, 12, 0) << fromWall(2025, 3, 24);
        QTest::newRow("week after autumn change") << fromWall(2025, 10, 29, 12, 0) << fromWall(2025, 10, 27);
        // 23:30 UTC on a Sunday is already Monday in Warsaw.
        QTest::newRow("utc sunday is school monday") << utc(2025, 1, 12, 23, 30) << fromWall(2025, 1, 13);
    }
    void weekStart()
    {
        QFETCH(QDateTime, t);
        QFETCH(QDateTime, monday);
        QCOMPARE(SchoolTime::weekStart(t), monday);
        // Every expected result is also checked to be a Monday (weekday 1) at wall midnight,
        // guarding the table itself.
        QCOMPARE(weekday(monday), 1);
        QCOMPARE(hm(monday), QStringLiteral("00:00"));
    }

    // daysBetween counts school-calendar date changes, not 24-hour spans: two minutes across
    // midnight is one day, reversed order is negative, and the 23- or 25-hour days around clock
    // changes each still count as one.
    void daysBetween_data()
    {
        QTest::addColumn<QDateTime>("a");
        QTest::addColumn<QDateTime>("b");
        QTest::addColumn<int>("days");
        QTest::newRow("midnight apart") << fromWall(2025, 5, 5, 23, 59) << fromWall(2025, 5, 6, 0, 1) << 1;
        QTest::newRow("same instant") << fromWall(2025, 5, 5, 12, 0) << fromWall(2025, 5, 5, 12, 0) << 0;
        QTest::newRow("backwards") << fromWall(2025, 5, 6, 0, 1) << fromWall(2025, 5, 5, 23, 59) << -1;
        QTest::newRow("over spring change") << fromWall(2025, 3, 29, 0, 0) << fromWall(2025, 3, 31, 0, 0) << 2;
        QTest::newRow("over autumn change") << fromWall(2025, 10, 25, 23, 30) << fromWall(2025, 10, 27, 0, 30) << 2;
    }
    void daysBetween()
    {
        QFETCH(QDateTime, a);
        QFETCH(QDateTime, b);
        QFETCH(int, days);
        QCOMPARE(SchoolTime::daysBetween(a, b), days);
    }

    void formattingIgnoresMachineZone()
    {
        // The tests run with TZ far from Warsaw; the school clock must not notice.
        QVERIFY(qgetenv("TZ") != "Europe/Warsaw");
        // 07:30 UTC in winter reads as 08:30; 23:30 UTC is already the next school date, and a
        // year below 1000 is zero-padded to four digits.
        const QDateTime t = utc(2025, 1, 15, 7, 30);
        QCOMPARE(hm(t), QStringLiteral("08:30"));
        QCOMPARE(formatDate(utc(2025, 3, 6, 23, 30)), QStringLiteral("2025-03-07"));
        QCOMPARE(formatDateTime(utc(2025, 7, 1, 22, 5)), QStringLiteral("2025-07-02 00:05"));
        QCOMPARE(formatDate(fromWall(987, 1, 2)), QStringLiteral("0987-01-02"));
        QCOMPARE(hour(utc(2025, 7, 1, 22, 5)), 0);
        // 22:05 UTC in July is 00:05 on the next school date, so that day's school midnight is
        // 22:00 UTC; startOfDay and atTime return UTC instants.
        QCOMPARE(startOfDay(utc(2025, 7, 1, 22, 5)), utc(2025, 7, 1, 22, 0));
        // 18:59 winter wall time is 17:59 UTC.
        QCOMPARE(atTime(utc(2025, 1, 15, 7, 30), 18, 59), utc(2025, 1, 15, 17, 59));
    }

    // The clock texts and day comparisons are worked out on plain seconds;
    // they must read exactly as the wall-clock date and time do, across clock
    // changes, a new year, an old date and a missing instant.
    void readingsMatchTheWallClock_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::newRow("spring change") << utc(2025, 3, 29, 20, 0);
        QTest::newRow("autumn change") << utc(2025, 10, 25, 20, 0);
        QTest::newRow("new year") << utc(2025, 12, 31, 20, 0);
        QTest::newRow("before 1970") << utc(1969, 12, 31, 20, 0);
    }
    void readingsMatchTheWallClock()
    {
        QFETCH(QDateTime, from);
        // Every 7 minutes over a day and a half, each against the one before and a day later.
        QDateTime previous = from;
        for (int i = 0; i < 300; ++i) {
            // The extra 13 seconds keep samples off whole minutes, so hm must truncate seconds to
            // match the "HH:mm" text rather than round them.
            const QDateTime t = from.addSecs(qint64(i) * 7 * 60 + 13);
            // wall(t) is the reference; its Qt date and time fields are compared with the
            // second-based readings.
            const QDateTime w = wall(t);
            QCOMPARE(hm(t), w.toString(QStringLiteral("HH:mm")));
            QCOMPARE(hour(t), w.time().hour());
            QCOMPARE(sameDay(t, previous), w.date() == wall(previous).date());
            // Comparing with the instant 86,400 seconds later tests the day boundary where a clock
            // change makes the day 23 or 25 hours long.
            QCOMPARE(sameDay(t, t.addSecs(86400)), w.date() == wall(t.addSecs(86400)).date());
            previous = t;
        }
        // An invalid QDateTime reads as -1 for hour and minute; two invalid instants count as the
        // same day, but an invalid and a valid one do not.
        QCOMPARE(hm(QDateTime()), QStringLiteral("-1:-1"));
        QCOMPARE(hour(QDateTime()), -1);
        QVERIFY(sameDay(QDateTime(), QDateTime()));
        QVERIFY(!sameDay(QDateTime(), from));
    }

    void replaceableClock()
    {
        // With the clock fixed late on Saturday, Saturday morning is today, Sunday is tomorrow and
        // Friday 23:59 is yesterday.
        setClock([] { return utc(2025, 3, 29, 22, 30); }); // 23:30 Saturday school time
        QCOMPARE(now(), utc(2025, 3, 29, 22, 30));
        QVERIFY(isToday(fromWall(2025, 3, 29, 8, 0)));
        QVERIFY(isTomorrow(fromWall(2025, 3, 30, 8, 0)));
        QVERIFY(isYesterday(fromWall(2025, 3, 28, 23, 59)));
        QVERIFY(!isToday(utc(2025, 3, 29, 23, 30))); // already Sunday in school
        // Restoring the real clock; the five-second tolerance allows for a slow run between the
        // two readings.
        setClock({});
        QVERIFY(qAbs(now().secsTo(QDateTime::currentDateTimeUtc())) < 5);
    }
};

// Runs without a GUI application object; the moc include is needed because the Q_OBJECT class
// lives in this .cpp.
QTEST_GUILESS_MAIN(TestSchoolTime)
#include "tst_school_time.moc"
