/*
 * Converts between UTC instants and the school's wall clock, which is UTC+1 plus one hour from
 * 01:00 UTC on the last Sunday of March to 01:00 UTC on the last Sunday of October. All calendar
 * arithmetic works on plain second counts, so the machine's time zone never enters. A wall
 * QDateTime is a shifted instant whose UTC fields show school time, and fromWall undoes that
 * shift. now() can be swapped through setClock, and the today, tomorrow and yesterday checks all
 * read it.
 */
#include "school_time.h"

#include <QTimeZone>

namespace SchoolTime {
namespace {

// A function-local static, so it exists before any caller first uses it; an empty std::function
// stands for the system clock.
Clock &clockRef()
{
    static Clock clock;
    return clock;
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
qint64 daysFromCivil(qint64 y, int m, int d)
{
    // Years are counted from March so the leap day falls last; for 1970-01-01 this gives y 1969,
    // era 4, yoe 369, doy 306 and doe 135080, and 4·146097 + 135080 − 719468 = 0.
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

qint64 floorDiv(qint64 a, qint64 b)
{
    // Rounds toward minus infinity: floorDiv(-1, 12) is -1, where plain division gives 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

qint64 utcSeconds(int year, int month, int day, int hour, int minute, int second)
{
    // Month rollover first (month 13 is January of the next year), then days.
    const qint64 m0 = qint64(month) - 1;
    // Month 0 of 2024 gives m0 = -1, so the year becomes 2023 and the month 12. Day 0 then counts
    // back to the last day of the previous month.
    const qint64 y = year + floorDiv(m0, 12);
    const int m = int(m0 - floorDiv(m0, 12) * 12) + 1;
    const qint64 days = daysFromCivil(y, m, 1) + day - 1;
    return days * 86400 + qint64(hour) * 3600 + qint64(minute) * 60 + second;
}

QDateTime fromSeconds(qint64 secs)
{
    return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC);
}

QDateTime lastSunday(int year, int month)
{
    // Day 0 of the next month is this month's last day at 00:00 UTC. Qt numbers Sunday 7, so w % 7
    // steps back 0 to 6 days to a Sunday, and the added 3600 seconds move it to the 01:00 UTC
    // changeover.
    const QDateTime lastDay = fromSeconds(utcSeconds(year, month + 1, 0, 0, 0, 0));
    const int w = lastDay.date().dayOfWeek();
    return fromSeconds(lastDay.toSecsSinceEpoch() - qint64(w % 7) * 86400 + 3600);
}

QDateTime wallDate(const QDateTime &t, int hour, int minute, int second)
{
    const QDate d = wall(t).date();
    return fromWall(d.year(), d.month(), d.day(), hour, minute, second);
}

} // namespace

void setClock(Clock clock)
{
    clockRef() = std::move(clock);
}

QDateTime now()
{
    const Clock &clock = clockRef();
    // An injected clock may answer in any zone; toUTC keeps every instant in UTC.
    return (clock ? clock() : QDateTime::currentDateTimeUtc()).toUTC();
}

QDateTime utc(int year, int month, int day, int hour, int minute, int second)
{
    return fromSeconds(utcSeconds(year, month, day, hour, minute, second));
}

namespace {

int offsetAt(qint64 s)
{
    // Every date shown asks this, so each year's bounds and two changes are
    // found once per thread and the rest is plain arithmetic on seconds.
    struct Year {
        // With from 1 and until 0 the cached range is empty, so the first call on each thread
        // always computes a year.
        qint64 from = 1;
        qint64 until = 0;
        qint64 summerFrom = 0;
        qint64 summerUntil = 0;
    };
    thread_local Year known;
    if (s < known.from || s >= known.until) {
        const int y = fromSeconds(floorDiv(s, 86400) * 86400).date().year();
        known = {utcSeconds(y, 1, 1, 0, 0, 0), utcSeconds(y + 1, 1, 1, 0, 0, 0), lastSunday(y, 3).toSecsSinceEpoch(),
                 lastSunday(y, 10).toSecsSinceEpoch()};
    }
    return (s >= known.summerFrom && s < known.summerUntil) ? 2 : 1;
}

// The seconds whose UTC reading is the school clock's reading of t.
qint64 wallSeconds(const QDateTime &t)
{
    const qint64 s = t.toSecsSinceEpoch();
    return s + qint64(offsetAt(s)) * 3600;
}

qint64 wallDay(const QDateTime &t)
{
    return floorDiv(wallSeconds(t), 86400);
}

int wallSecondOfDay(const QDateTime &t)
{
    const qint64 w = wallSeconds(t);
    return int(w - floorDiv(w, 86400) * 86400);
}

} // namespace

int offsetHours(const QDateTime &t)
{
    return offsetAt(t.toSecsSinceEpoch());
}

QDateTime wall(const QDateTime &t)
{
    if (!t.isValid())
        return {};
    return fromSeconds(wallSeconds(t));
}

QDateTime fromWall(int year, int month, int day, int hour, int minute, int second)
{
    const QDateTime w = utc(year, month, day, hour, minute, second);
    // Summer is tried first, so a wall time that occurs twice in the autumn overlap resolves to
    // its earlier instant; for example, 02:30 on the October change day gives 00:30 UTC.
    for (int candidate : {2, 1}) {
        const QDateTime c = w.addSecs(-qint64(candidate) * 3600);
        if (offsetHours(c) == candidate)
            return c;
    }
    // Inside the spring-forward gap: read one hour later.
    return w.addSecs(-3600);
}

QDateTime atTime(const QDateTime &t, int hour, int minute)
{
    return wallDate(t, hour, minute, 0);
}

QDateTime startOfDay(const QDateTime &t)
{
    return wallDate(t, 0, 0, 0);
}

QDateTime weekStart(const QDateTime &t)
{
    const QDate d = wall(t).date();
    // The day can drop to zero or below, and utc() rolls it back; for example, a Wednesday the 2nd
    // gives day 0, the last day of the previous month.
    return fromWall(d.year(), d.month(), d.day() - d.dayOfWeek() + 1);
}

QDateTime addDays(const QDateTime &t, int n)
{
    const QDateTime w = wall(t);
    const QDate d = w.date();
    const QTime time = w.time();
    // This keeps the wall time of day rather than adding 24-hour steps, so a span across a clock
    // change still lands on the same hour.
    return fromWall(d.year(), d.month(), d.day() + n, time.hour(), time.minute(), time.second());
}

bool sameDay(const QDateTime &a, const QDateTime &b)
{
    // Two invalid times count as the same day; an invalid time never matches a valid one.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return wallDay(a) == wallDay(b);
}

bool isToday(const QDateTime &t)
{
    return sameDay(t, now());
}

bool isTomorrow(const QDateTime &t)
{
    return sameDay(t, addDays(now(), 1));
}

bool isYesterday(const QDateTime &t)
{
    return sameDay(t, addDays(now(), -1));
}

int daysBetween(const QDateTime &a, const QDateTime &b)
{
    const QDate da = wall(a).date();
    const QDate db = wall(b).date();
    return int(daysFromCivil(db.year(), db.month(), db.day()) - daysFromCivil(da.year(), da.month(), da.day()));
}

int hour(const QDateTime &t)
{
    return t.isValid() ? wallSecondOfDay(t) / 3600 : -1;
}

int weekday(const QDateTime &t)
{
    return wall(t).date().dayOfWeek();
}

QString formatDate(const QDateTime &t)
{
    const QDate d = wall(t).date();
    return QStringLiteral("%1-%2-%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString formatDateTime(const QDateTime &t)
{
    return formatDate(t) + QLatin1Char(' ') + hm(t);
}

QString hm(const QDateTime &t)
{
    if (t.isValid()) {
        // Builds the five characters straight from the second of the day; hours run 0..23, so two
        // digits always suffice.
        const int sod = wallSecondOfDay(t);
        const int h = sod / 3600;
        const int m = sod / 60 % 60;
        const QChar text[] = {QChar(u'0' + h / 10), QChar(u'0' + h % 10), QChar(u':'), QChar(u'0' + m / 10), QChar(u'0' + m % 10)};
        return QString(text, 5);
    }
    const QTime time = wall(t).time();
    return QStringLiteral("%1:%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

std::optional<QDateTime> parseDateTime(const QString &text)
{
    // Exactly "dddd-dd-dd dd:dd" with ASCII digits; nothing before or after.
    static constexpr char shape[] = "0000-00-00 00:00";
    if (text.size() != 16)
        return std::nullopt;
    for (int i = 0; i < 16; ++i) {
        const char16_t c = text.at(i).unicode();
        if (shape[i] == '0' ? (c < u'0' || c > u'9') : c != char16_t(shape[i]))
            return std::nullopt;
    }
    const auto num = [&](int from, int len) { return QStringView(text).mid(from, len).toInt(); };
    const int year = num(0, 4), month = num(5, 2), day = num(8, 2), h = num(11, 2), m = num(14, 2);
    if (month < 1 || month > 12 || day < 1 || day > 31 || h > 23 || m > 59)
        return std::nullopt;
    // Subtracts this month's first day from next month's: February 2024 has 29 days, so
    // "2024-02-30 10:00" is rejected. December wraps to January of the next year.
    const qint64 monthLength = daysFromCivil(month == 12 ? year + 1 : year, month % 12 + 1, 1) - daysFromCivil(year, month, 1);
    if (day > monthLength)
        return std::nullopt;
    return fromWall(year, month, day, h, m);
}

} // namespace SchoolTime
