/*
 * Table-driven tests of the Fmt text builders in English and Polish, with times built from school
 * wall-clock fields through w(). Rows that depend on the present pin it with SchoolTime::setClock,
 * and cleanup resets the clock after each test so no row's "now" leaks into another. The instant
 * rows go through one name dispatcher so that one table covers many functions, each checked in
 * both languages. The other tables cover elapsed time, durations, decimals, room names, no-break
 * spacing, the countdown text and styled where-and-when spans.
 */
#include "l10n/fmt.h"
#include "l10n/strings.h"
#include "models.h"
#include "school_time.h"

#include <QTest>

// Every text is read on the school clock; the tests run with the machine far
// from Warsaw (TZ=America/Los_Angeles), around both of Warsaw's clock changes
// (2026-03-29 01:00 UTC and 2026-10-25 01:00 UTC).
namespace {

// Builds an instant from school wall-clock fields, independent of the machine's own time zone.
QDateTime w(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return SchoolTime::fromWall(year, month, day, hour, minute, second);
}

// Fmt holds the L it is given, and language() checks that it is this same object.
const L &en()
{
    return lookupL(QStringLiteral("en"));
}

const L &pl()
{
    return lookupL(QStringLiteral("pl"));
}

// Stands for a dueRelative result with no value, so the table can hold that case as a string.
const QString none = QStringLiteral("(none)");

// Dispatches on a function name. An unknown name returns a text that can never equal an expected
// value, so a misspelt row fails instead of passing silently.
QString instantText(const Fmt &fmt, const QString &function, const QDateTime &t)
{
    if (function == QLatin1String("dateTime"))
        return fmt.dateTime(t);
    if (function == QLatin1String("dayNumber"))
        return fmt.dayNumber(t);
    if (function == QLatin1String("weekdayShort"))
        return fmt.weekdayShort(t);
    if (function == QLatin1String("monthYear"))
        return fmt.monthYear(t);
    if (function == QLatin1String("longDate"))
        return fmt.longDate(t);
    if (function == QLatin1String("longDay"))
        return fmt.longDay(t);
    if (function == QLatin1String("deadline"))
        return fmt.deadline(t);
    if (function == QLatin1String("dayTimeShort"))
        return fmt.dayTimeShort(t);
    if (function == QLatin1String("daysAway"))
        return fmt.daysAway(t);
    if (function == QLatin1String("dueRelative"))
        return fmt.dueRelative(t).value_or(none);
    return QStringLiteral("unknown function ") + function;
}

} // namespace

class TestFmt : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { SchoolTime::setClock({}); }

    void instantTexts_data();
    void instantTexts();
    void noDeadline();
    void ago_data();
    void ago();
    void duration_data();
    void duration();
    void decimal_data();
    void decimal();
    void rooms_data();
    void rooms();
    void spacing_data();
    void spacing();
    void nowCardCountdown_data();
    void nowCardCountdown();
    void whereAndWhen_data();
    void whereAndWhen();
    void language();
};

void TestFmt::instantTexts_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("t");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("polish");

    // The expected texts are UTF-8, because the Polish ones hold non-ASCII letters.
    const auto row = [](const char *name, const char *function, const QDateTime &now, const QDateTime &t, const char *en, const char *pl) {
        QTest::newRow(name) << QString::fromLatin1(function) << now << t << QString::fromUtf8(en) << QString::fromUtf8(pl);
    };
    const QDateTime noon = w(2026, 12, 16, 12, 0); // a Wednesday

    row("dateTime winter", "dateTime", noon, w(2026, 12, 16, 14, 30), "Wed 16 Dec, 14:30", "śr. 16 gru, 14:30");
    // 00:59 UTC is 01:59 CET, and one minute later (01:00 UTC) is 03:00 CEST, because the wall
    // clock skips 02:xx.
    row("dateTime last minute before spring forward", "dateTime", noon, SchoolTime::utc(2026, 3, 29, 0, 59), "Sun 29 Mar, 01:59", "niedz. 29 mar, 01:59");
    row("dateTime first minute of summer time", "dateTime", noon, SchoolTime::utc(2026, 3, 29, 1, 0), "Sun 29 Mar, 03:00", "niedz. 29 mar, 03:00");
    // 00:30 UTC is 02:30 CEST and 01:30 UTC is 02:30 CET, so two different instants show the same
    // wall time.
    row("dateTime first 02:30 of fall back", "dateTime", noon, SchoolTime::utc(2026, 10, 25, 0, 30), "Sun 25 Oct, 02:30", "niedz. 25 paź, 02:30");
    row("dateTime second 02:30 of fall back", "dateTime", noon, SchoolTime::utc(2026, 10, 25, 1, 30), "Sun 25 Oct, 02:30", "niedz. 25 paź, 02:30");
    // 23:30 UTC on 31 Dec is already 00:30 on 1 Jan in Warsaw, while the machine is still in 31
    // Dec.
    row("dateTime new year in Warsaw, old year here", "dateTime", noon, SchoolTime::utc(2026, 12, 31, 23, 30), "Fri 1 Jan, 00:30", "pt. 1 sty, 00:30");

    // 23:30 UTC on 28 Mar is 00:30 CET on the 29th, so the day number is 29.
    row("dayNumber after midnight in Warsaw", "dayNumber", noon, SchoolTime::utc(2026, 3, 28, 23, 30), "29", "29");
    row("dayNumber new year", "dayNumber", noon, SchoolTime::utc(2026, 12, 31, 23, 30), "1", "1");
    row("weekdayShort new year", "weekdayShort", noon, SchoolTime::utc(2026, 12, 31, 23, 30), "Fri", "pt.");
    // 22:30 UTC on 24 Oct is 00:30 CEST on Sunday the 25th.
    row("weekdayShort summer midnight", "weekdayShort", noon, SchoolTime::utc(2026, 10, 24, 22, 30), "Sun", "niedz.");
    row("monthYear new year", "monthYear", noon, SchoolTime::utc(2026, 12, 31, 23, 30), "January 2027", "styczeń 2027");
    // 00:10 on 1 Mar school time is still February in UTC and on this machine, yet the month must
    // be March.
    row("monthYear first hour of March", "monthYear", noon, w(2026, 3, 1, 0, 10), "March 2026", "marzec 2026");

    row("longDate", "longDate", noon, w(2026, 12, 16, 10, 0), "Wednesday 16 December", "środa, 16 grudnia");
    row("longDate summer midnight", "longDate", noon, SchoolTime::utc(2026, 10, 24, 22, 30), "Sunday 25 October", "niedziela, 25 października");

    // Only today and tomorrow get a word prefix; yesterday and later days show just the date.
    row("longDay today", "longDay", noon, w(2026, 12, 16, 23, 59), "Today · Wednesday, 16 Dec", "Dzisiaj · środa, 16 gru");
    row("longDay tomorrow", "longDay", noon, w(2026, 12, 17, 0, 0), "Tomorrow · Thursday, 17 Dec", "Jutro · czwartek, 17 gru");
    row("longDay later", "longDay", noon, w(2026, 12, 18, 8, 0), "Friday, 18 Dec", "piątek, 18 gru");
    row("longDay yesterday", "longDay", noon, w(2026, 12, 15, 8, 0), "Tuesday, 15 Dec", "wtorek, 15 gru");
    // 29 Mar has only 23 hours, so the tomorrow check must go by calendar day, not by a fixed 24
    // h.
    row("longDay tomorrow is the short spring day", "longDay", w(2026, 3, 28, 23, 30), w(2026, 3, 29, 23, 30),
        "Tomorrow · Sunday, 29 Mar", "Jutro · niedziela, 29 mar");

    // Any time on today's date reads "Today", including times already past; the relative words
    // cover yesterday to tomorrow, and other days show a weekday and date.
    row("deadline earlier today", "deadline", noon, w(2026, 12, 16, 8, 0), "Today 08:00", "Dzisiaj 08:00");
    row("deadline tomorrow", "deadline", noon, w(2026, 12, 17, 23, 59), "Tomorrow 23:59", "Jutro 23:59");
    row("deadline yesterday 23:59", "deadline", noon, w(2026, 12, 15, 23, 59), "Yesterday 23:59", "Wczoraj 23:59");
    row("deadline two days ago", "deadline", noon, w(2026, 12, 14, 9, 5), "Mon 14 Dec, 09:05", "pon. 14 gru, 09:05");
    // The target is before the spring change and "now" is after it, yet the calendar day is what
    // counts.
    row("deadline yesterday across spring forward", "deadline", w(2026, 3, 29, 10, 0), w(2026, 3, 28, 23, 59), "Yesterday 23:59", "Wczoraj 23:59");
    row("deadline tomorrow across fall back", "deadline", w(2026, 10, 24, 20, 0), w(2026, 10, 25, 8, 0), "Tomorrow 08:00", "Jutro 08:00");
    // 26 Oct is two calendar days after 24 Oct, so it falls outside the relative words despite the
    // extra hour of the 25th.
    row("deadline two days across fall back", "deadline", w(2026, 10, 24, 20, 0), w(2026, 10, 26, 0, 0), "Mon 26 Oct, 00:00", "pon. 26 paź, 00:00");
    // 08:00 in Warsaw is still the previous day on this machine.
    row("deadline today in Warsaw, tomorrow here", "deadline", w(2026, 12, 16, 8, 0), w(2026, 12, 16, 23, 0), "Today 23:00", "Dzisiaj 23:00");

    row("dayTimeShort today", "dayTimeShort", noon, w(2026, 12, 16, 14, 5), "Today · 14:05", "Dzisiaj · 14:05");
    row("dayTimeShort tomorrow", "dayTimeShort", noon, w(2026, 12, 17, 8, 0), "Tomorrow · 08:00", "Jutro · 08:00");
    // Beyond tomorrow, or before today, dayTimeShort shows a short weekday and date instead of a
    // word.
    row("dayTimeShort later", "dayTimeShort", noon, w(2026, 12, 21, 8, 0), "Mon 21 Dec · 08:00", "pon. 21 gru · 08:00");
    row("dayTimeShort yesterday", "dayTimeShort", noon, w(2026, 12, 15, 8, 0), "Tue 15 Dec · 08:00", "wt. 15 gru · 08:00");

    // With "now" at 23:00, 17 Dec 00:05 is only an hour away but still "Tomorrow": daysAway counts
    // calendar days.
    const QDateTime late = w(2026, 12, 16, 23, 0);
    row("daysAway today", "daysAway", late, w(2026, 12, 16, 1, 0), "Today", "Dzisiaj");
    // A past date shows "Today" rather than a negative count.
    row("daysAway past", "daysAway", late, w(2026, 12, 10, 1, 0), "Today", "Dzisiaj");
    row("daysAway tomorrow", "daysAway", late, w(2026, 12, 17, 0, 5), "Tomorrow", "Jutro");
    row("daysAway 2", "daysAway", late, w(2026, 12, 18, 0, 5), "in 2 days", "za 2 dni");
    row("daysAway 5", "daysAway", late, w(2026, 12, 21, 12, 0), "in 5 days", "za 5 dni");
    row("daysAway 22", "daysAway", late, w(2027, 1, 7, 8, 0), "in 22 days", "za 22 dni");
    // 28 Mar 23:30 CET to 30 Mar 00:30 CEST is exactly 24 real hours, but it spans two calendar
    // days.
    row("daysAway across spring forward", "daysAway", w(2026, 3, 28, 23, 30), w(2026, 3, 30, 0, 30), "in 2 days", "za 2 dni");
    // 24 Oct 23:30 CEST to 26 Oct 00:10 CET is 25 h 40 min, and still two calendar days.
    row("daysAway across fall back", "daysAway", w(2026, 10, 24, 23, 30), w(2026, 10, 26, 0, 10), "in 2 days", "za 2 dni");

    const auto due = [&](const char *name, qint64 msecs, const char *en, const char *pl) {
        row(name, "dueRelative", noon, noon.addMSecs(msecs), en, pl);
    };
    // Results exist from 1 s up to exactly 48 h, and there are none below a second, at zero, in
    // the past or beyond 48 h. Amounts round up to whole minutes: 61 s gives 2 min, and 3570 s
    // reaches 60 min and so shows 1 h.
    due("dueRelative 30 s", 30000, "in 1 min", "za 1 min");
    due("dueRelative 1 s", 1000, "in 1 min", "za 1 min");
    due("dueRelative 61 s", 61000, "in 2 min", "za 2 min");
    due("dueRelative 59 min", 3540000, "in 59 min", "za 59 min");
    due("dueRelative 3570 s", 3570000, "in 1 h", "za 1 h");
    due("dueRelative 7199 s", 7199000, "in 2 h", "za 2 h");
    due("dueRelative 48 h", 172800000, "in 48 h", "za 48 h");
    due("dueRelative 48 h 1 s", 172801000, "(none)", "(none)");
    due("dueRelative under a second", 999, "(none)", "(none)");
    due("dueRelative now", 0, "(none)", "(none)");
    due("dueRelative past", -30000, "(none)", "(none)");
    // Real time, not wall time: 01:30 CET to 03:30 CEST is one hour.
    row("dueRelative across spring forward", "dueRelative", w(2026, 3, 29, 1, 30), w(2026, 3, 29, 3, 30), "in 1 h", "za 1 h");
}

void TestFmt::instantTexts()
{
    QFETCH(QString, function);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, t);
    QFETCH(QString, english);
    QFETCH(QString, polish);

    // The lambda captures the row's "now" by value, so every relative word is computed against
    // that fixed instant.
    SchoolTime::setClock([now] { return now; });
    QCOMPARE(instantText(Fmt(en()), function, t), english);
    QCOMPARE(instantText(Fmt(pl()), function, t), polish);
}

void TestFmt::noDeadline()
{
    QCOMPARE(Fmt(en()).deadline(std::nullopt), QStringLiteral("No deadline"));
    QCOMPARE(Fmt(pl()).deadline(std::nullopt), QStringLiteral("Bez terminu"));
}

void TestFmt::ago_data()
{
    QTest::addColumn<QDateTime>("then");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("polish");

    const QDateTime now = w(2026, 12, 16, 12, 0);
    const auto row = [&](const char *name, qint64 seconds, const char *en, const char *pl) {
        QTest::newRow(name) << now.addSecs(-seconds) << now << QString::fromUtf8(en) << QString::fromUtf8(pl);
    };
    // Zero and future gaps both clamp to 1 minute.
    row("just now", 0, "1 minute ago", "1 minutę temu");
    row("future", -600, "1 minute ago", "1 minutę temu");
    row("59 s", 59, "1 minute ago", "1 minutę temu");
    // The Polish noun changes with the number: 2 and 22 take "minuty" while 5 takes "minut", so
    // the rows cover each plural form.
    row("2 min", 120, "2 minutes ago", "2 minuty temu");
    row("5 min", 300, "5 minutes ago", "5 minut temu");
    row("22 min", 22 * 60 + 59, "22 minutes ago", "22 minuty temu");
    row("59 min 59 s", 3599, "59 minutes ago", "59 minut temu");
    // Hours are truncated, so 90 min gives 1 hour and 86399 s gives 23 hours.
    row("1 h", 3600, "1 hour ago", "1 godzinę temu");
    row("90 min", 5400, "1 hour ago", "1 godzinę temu");
    row("5 h", 5 * 3600, "5 hours ago", "5 godzin temu");
    row("22 h", 22 * 3600, "22 hours ago", "22 godziny temu");
    row("86399 s", 86399, "23 hours ago", "23 godziny temu");
    // From exactly 86400 s the text is "yesterday" until two days; 50 h truncates to 2 days.
    row("86400 s", 86400, "yesterday", "wczoraj");
    row("25 h", 25 * 3600, "yesterday", "wczoraj");
    row("50 h", 50 * 3600, "2 days ago", "2 dni temu");
    row("12 days", 12 * 86400, "12 days ago", "12 dni temu");
    // Real hours: 01:00 CEST to 04:00 CET is four hours.
    QTest::newRow("across fall back") << w(2026, 10, 25, 1, 0) << w(2026, 10, 25, 4, 0) << QStringLiteral("4 hours ago")
                                      << QStringLiteral("4 godziny temu");
}

void TestFmt::ago()
{
    QFETCH(QDateTime, then);
    QFETCH(QDateTime, now);
    QFETCH(QString, english);
    QFETCH(QString, polish);

    QCOMPARE(Fmt(en()).ago(then, now), english);
    QCOMPARE(Fmt(pl()).ago(then, now), polish);
}

void TestFmt::duration_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<bool>("withSeconds");
    QTest::addColumn<QString>("expected");

    // The output is the same in both languages. Zero parts are dropped (3601 gives "1 h 1 s"), a
    // zero total shows its smallest unit, and without seconds the remainder is truncated (59 gives
    // "0 min"). Hours are not folded into days, so 90061 gives 25 h.
    QTest::newRow("3725 with seconds") << qint64(3725) << true << "1 h 2 min 5 s";
    QTest::newRow("3725 without") << qint64(3725) << false << "1 h 2 min";
    QTest::newRow("0 with seconds") << qint64(0) << true << "0 s";
    QTest::newRow("0 without") << qint64(0) << false << "0 min";
    QTest::newRow("3600 without") << qint64(3600) << false << "1 h";
    QTest::newRow("3600 with seconds") << qint64(3600) << true << "1 h";
    QTest::newRow("59 with seconds") << qint64(59) << true << "59 s";
    QTest::newRow("59 without") << qint64(59) << false << "0 min";
    QTest::newRow("60 with seconds") << qint64(60) << true << "1 min";
    QTest::newRow("3601 with seconds") << qint64(3601) << true << "1 h 1 s";
    QTest::newRow("7260 without") << qint64(7260) << false << "2 h 1 min";
    QTest::newRow("25 h 1 min 1 s") << qint64(90061) << true << "25 h 1 min 1 s";
}

void TestFmt::duration()
{
    QFETCH(qint64, seconds);
    QFETCH(bool, withSeconds);
    QFETCH(QString, expected);

    QCOMPARE(Fmt(en()).duration(seconds, withSeconds), expected);
    QCOMPARE(Fmt(pl()).duration(seconds, withSeconds), expected);
}

void TestFmt::decimal_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("polish");

    // One decimal, with a comma in Polish and no thousands grouping. 6.25 is exact in binary, so
    // it is a true tie and it rounds up.
    QTest::newRow("6.5") << 6.5 << "6.5" << "6,5";
    QTest::newRow("whole") << 6.0 << "6.0" << "6,0";
    QTest::newRow("rounded down") << 7.04 << "7.0" << "7,0";
    QTest::newRow("rounded up") << 7.36 << "7.4" << "7,4";
    QTest::newRow("half rounds up") << 6.25 << "6.3" << "6,3";
    QTest::newRow("rounds to the next whole") << 9.96 << "10.0" << "10,0";
    QTest::newRow("no grouping") << 1234.56 << "1234.6" << "1234,6";
    QTest::newRow("zero") << 0.0 << "0.0" << "0,0";
}

void TestFmt::decimal()
{
    QFETCH(double, x);
    QFETCH(QString, english);
    QFETCH(QString, polish);

    QCOMPARE(Fmt(en()).decimal(x), english);
    QCOMPARE(Fmt(pl()).decimal(x), polish);
}

void TestFmt::rooms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("room");

    // Underscores and runs of whitespace, including no-break spaces and tabs, collapse to one
    // space, and the result is trimmed. "__" therefore becomes empty.
    QTest::newRow("underscore and double space") << "A_1  02" << "A 1 02";
    QTest::newRow("outer spaces") << "  12 " << "12";
    QTest::newRow("no-break space and tab") << QStringLiteral("B\u00A0\t3") << "B 3";
    QTest::newRow("only underscores") << "__" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("plain") << "Gym" << "Gym";
}

void TestFmt::rooms()
{
    QFETCH(QString, text);
    QFETCH(QString, room);

    QCOMPARE(Fmt::room(text), room);
    // The label is the prefix plus the cleaned room, and the prefix stays even when the room is
    // empty.
    QCOMPARE(Fmt(en()).roomLabel(text), QStringLiteral("Room ") + room);
    QCOMPARE(Fmt(pl()).roomLabel(text), QStringLiteral("Sala ") + room);
}

void TestFmt::spacing_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // unbroken turns every plain space into a no-break space and leaves tabs as they are.
    QTest::newRow("unbroken relative") << "unbroken" << "in 3 h" << QStringLiteral("in\u00A03\u00A0h");
    QTest::newRow("unbroken keeps other characters") << "unbroken" << "a\tb  c" << QStringLiteral("a\tb\u00A0\u00A0c");
    QTest::newRow("unbroken without spaces") << "unbroken" << "word" << "word";
    // keepingTail replaces only the last two plain spaces, so the final three words stay on one
    // line; existing no-break spaces are not counted.
    QTest::newRow("keepingTail sentence") << "keepingTail" << "You need a 7 next" << QStringLiteral("You need a\u00A07\u00A0next");
    QTest::newRow("keepingTail one space") << "keepingTail" << "two words" << QStringLiteral("two\u00A0words");
    QTest::newRow("keepingTail no space") << "keepingTail" << "word" << "word";
    QTest::newRow("keepingTail skips no-break spaces") << "keepingTail" << QStringLiteral("a b c\u00A0d") << QStringLiteral("a\u00A0b\u00A0c\u00A0d");
}

void TestFmt::spacing()
{
    QFETCH(QString, function);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(function == QLatin1String("unbroken") ? Fmt::unbroken(text) : Fmt::keepingTail(text), expected);
}

void TestFmt::nowCardCountdown_data()
{
    QTest::addColumn<CountdownPhase>("phase");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("target");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("polish");

    const auto row = [](const char *name, CountdownPhase phase, const QDateTime &now, const QDateTime &target, const char *en, const char *pl) {
        QTest::newRow(name) << phase << now << target << QString::fromUtf8(en) << QString::fromUtf8(pl);
    };
    const QDateTime nine = w(2026, 12, 16, 9, 0);
    // Under an hour the text is "in" plus the time left. A target already past clamps to 0 s.
    row("ends in 45 min", CountdownPhase::ends, nine, w(2026, 12, 16, 9, 45), "Ends in 45 min", "Kończy się za 45 min");
    row("ends in 5 s", CountdownPhase::ends, nine, nine.addSecs(5), "Ends in 5 s", "Kończy się za 5 s");
    row("ends, already past", CountdownPhase::ends, nine, nine.addSecs(-30), "Ends in 0 s", "Kończy się za 0 s");
    row("back in 59 min 59 s", CountdownPhase::back, nine, nine.addSecs(3599), "Back in 59 min 59 s", "Powrót za 59 min 59 s");
    // From an hour left, the text gives the clock time and then the remaining time, without
    // seconds.
    row("back at exactly an hour", CountdownPhase::back, w(2026, 12, 16, 12, 0), w(2026, 12, 16, 13, 0),
        "Back at 13:00 · in 1 h", "Powrót o 13:00 · za 1 h");
    row("ends at, hours away", CountdownPhase::ends, nine, w(2026, 12, 16, 11, 10), "Ends at 11:10 · in 2 h 10 min", "Kończy się o 11:10 · za 2 h 10 min");
    row("starts 2 h before 08:00", CountdownPhase::starts, w(2026, 12, 16, 6, 0), w(2026, 12, 16, 8, 0),
        "Starts at 08:00 · in 2 h", "Zaczyna się o 08:00 · za 2 h");
    row("starts in 45 min", CountdownPhase::starts, w(2026, 12, 16, 7, 15), w(2026, 12, 16, 8, 0), "Starts in 45 min", "Zaczyna się za 45 min");
    // 08:59:40 to 10:30 is 1 h 30 min 20 s, and the 20 s are dropped in this longer form.
    row("starts, seconds dropped past the hour", CountdownPhase::starts, w(2026, 12, 16, 8, 59, 40), w(2026, 12, 16, 10, 30),
        "Starts at 10:30 · in 1 h 30 min", "Zaczyna się o 10:30 · za 1 h 30 min");
    // The night of the spring change is an hour short.
    row("starts across spring forward", CountdownPhase::starts, w(2026, 3, 29, 0, 30), w(2026, 3, 29, 8, 0),
        "Starts at 08:00 · in 6 h 30 min", "Zaczyna się o 08:00 · za 6 h 30 min");
    // 00:30 to 08:00 on 25 Oct spans the repeated hour, so it is 8 h 30 min of real time.
    row("starts across fall back", CountdownPhase::starts, w(2026, 10, 25, 0, 30), w(2026, 10, 25, 8, 0),
        "Starts at 08:00 · in 8 h 30 min", "Zaczyna się o 08:00 · za 8 h 30 min");
}

void TestFmt::nowCardCountdown()
{
    QFETCH(CountdownPhase, phase);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, target);
    QFETCH(QString, english);
    QFETCH(QString, polish);

    // The target comes before "now" in this call, unlike Fmt::ago.
    QCOMPARE(::nowCardCountdown(Fmt(en()), phase, target, now), english);
    QCOMPARE(::nowCardCountdown(Fmt(pl()), phase, target, now), polish);
}

void TestFmt::whereAndWhen_data()
{
    QTest::addColumn<std::optional<QString>>("room");
    QTest::addColumn<bool>("strongRoom");
    QTest::addColumn<bool>("polish");
    QTest::addColumn<QList<StyledSpan>>("expected");

    using Tone = StyledSpan::Tone;
    using Weight = StyledSpan::Weight;
    // Word joiners around the en dash keep the time range from breaking across lines.
    const QString range = QStringLiteral("08:00\u2060\u2013\u206008:45");
    const QString tail = QStringLiteral(" \u00B7 ") + range;
    // The room span is medium weight normally and semiBold when strongRoom is set. With no room,
    // or an empty one, only the time range remains, without the separator.
    QTest::newRow("room") << std::optional<QString>(QStringLiteral("A_12")) << false << false
                          << QList<StyledSpan>{{QStringLiteral("Room A 12"), Tone::primary, Weight::medium}, {tail, Tone::secondary, Weight::normal}};
    QTest::newRow("strong room, Polish") << std::optional<QString>(QStringLiteral("A_12")) << true << true
                                         << QList<StyledSpan>{{QStringLiteral("Sala A 12"), Tone::primary, Weight::semiBold}, {tail, Tone::secondary, Weight::normal}};
    QTest::newRow("no room") << std::optional<QString>() << true << false << QList<StyledSpan>{{range, Tone::secondary, Weight::normal}};
    QTest::newRow("empty room") << std::optional<QString>(QString()) << false << true << QList<StyledSpan>{{range, Tone::secondary, Weight::normal}};
}

void TestFmt::whereAndWhen()
{
    QFETCH(std::optional<QString>, room);
    QFETCH(bool, strongRoom);
    QFETCH(bool, polish);
    QFETCH(QList<StyledSpan>, expected);

    CalendarEvent event;
    event.id = QStringLiteral("1");
    event.subject = QStringLiteral("Biology");
    event.start = w(2026, 6, 1, 8, 0);
    event.end = w(2026, 6, 1, 8, 45);
    event.room = room;
    const QList<StyledSpan> spans = ::whereAndWhen(Fmt(polish ? pl() : en()), event, strongRoom);
    // The sizes are checked first so the indexing stays in range. Comparing the text on its own
    // makes a failure print the differing text before the whole spans are compared.
    QCOMPARE(spans.size(), expected.size());
    for (qsizetype i = 0; i < spans.size(); ++i) {
        QCOMPARE(spans[i].text, expected[i].text);
        QVERIFY(spans[i] == expected[i]);
    }
}

void TestFmt::language()
{
    QCOMPARE(Fmt(en()).localeName(), QStringLiteral("en"));
    QVERIFY(!Fmt(en()).polish());
    QCOMPARE(Fmt(pl()).localeName(), QStringLiteral("pl"));
    QVERIFY(Fmt(pl()).polish());
    // Fmt keeps a reference to the L it was given, not a copy.
    QCOMPARE(&Fmt(pl()).strings(), &pl());
}

QTEST_GUILESS_MAIN(TestFmt)
#include "tst_fmt.moc"
