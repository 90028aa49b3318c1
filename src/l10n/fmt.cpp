/*
 * Turns instants, durations, rooms and numbers into short display text. Each date first goes
 * through SchoolTime to the school wall clock and is then formatted with a QLocale built fresh on
 * every call from the strings object's language name. Words such as "Today" or "in %1 min" come
 * from that same L object, so one Fmt always speaks a single language. The free functions at the
 * end build on duration, hm and roomLabel to make the now-card countdown and the styled
 * room-and-time line.
 */
#include "fmt.h"

#include "ecma_regex.h"
#include "models.h"
#include "school_time.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>

namespace {

// The separator between a day word and a date, and between a room and a time range, with a space
// on each side.
const QString dot = QStringLiteral(" \u00B7 ");
constexpr QChar noBreakSpace(0x00A0);

// C++ division truncates toward zero, so one is subtracted when there is a remainder and the signs
// differ: floorDiv(-61, 60) gives -1 - 1 = -2, not -1.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The result takes the sign of b, so floorMod(-61, 60) = -61 - (-2 × 60) = 59, never negative for
// a positive b.
qint64 floorMod(qint64 a, qint64 b)
{
    return a - floorDiv(a, b) * b;
}

} // namespace

Fmt::Fmt(const L &strings)
    : m_strings(&strings)
{
}

QLocale Fmt::locale() const
{
    QLocale locale(localeName());
    // Without group separators, a large number appears as plain digits with no thousands mark.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// Qt's date format letters over the school wall-clock date: "ddd" is the
// short weekday, "MMM" the short month in its date form ("gru" in "16 gru").
QString Fmt::datePattern(const QDateTime &t, const QString &pattern) const
{
    return locale().toString(SchoolTime::wall(t).date(), pattern);
}

QString Fmt::dateTime(const QDateTime &t) const
{
    return datePattern(t, QStringLiteral("ddd d MMM")) + QStringLiteral(", ") + SchoolTime::hm(t);
}

QString Fmt::dayNumber(const QDateTime &t) const
{
    return datePattern(t, QStringLiteral("d"));
}

QString Fmt::weekdayShort(const QDateTime &t) const
{
    return datePattern(t, QStringLiteral("ddd"));
}

QString Fmt::monthYear(const QDateTime &t) const
{
    // The month on its own takes the nominative form ("grudzień 2026", not "grudnia").
    const QDate d = SchoolTime::wall(t).date();
    // The year is padded to four digits, so year 987 shows as "0987".
    return locale().standaloneMonthName(d.month(), QLocale::LongFormat) + QLatin1Char(' ')
        + QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString Fmt::longDate(const QDateTime &t) const
{
    // Polish puts a comma after the weekday and English does not.
    return datePattern(t, polish() ? QStringLiteral("dddd, d MMMM") : QStringLiteral("dddd d MMMM"));
}

QString Fmt::longDay(const QDateTime &t) const
{
    const QString date = datePattern(t, QStringLiteral("dddd, d MMM"));
    if (SchoolTime::isToday(t))
        return m_strings->translate("Fmt", "Today") + dot + date;
    if (SchoolTime::isTomorrow(t))
        return m_strings->translate("Fmt", "Tomorrow") + dot + date;
    return date;
}

QString Fmt::deadline(const std::optional<QDateTime> &t) const
{
    return deadline(t, SchoolTime::now());
}

QString Fmt::deadline(const std::optional<QDateTime> &t, const QDateTime &reference) const
{
    if (!t)
        return m_strings->translate("Fmt", "No deadline");
    const QString hm = SchoolTime::hm(*t);
    // Checks run in order against the reference day: same day, the day after, the day before.
    // Anything else falls back to the full date and time.
    if (SchoolTime::sameDay(*t, reference))
        return m_strings->translate("Fmt", "Today %1").arg(hm);
    if (SchoolTime::sameDay(*t, SchoolTime::addDays(reference, 1)))
        return m_strings->translate("Fmt", "Tomorrow %1").arg(hm);
    if (SchoolTime::sameDay(*t, SchoolTime::addDays(reference, -1)))
        return m_strings->translate("Fmt", "Yesterday %1").arg(hm);
    return dateTime(*t);
}

QString Fmt::dayTimeShort(const QDateTime &t) const
{
    QString day;
    if (SchoolTime::isToday(t))
        day = m_strings->translate("Fmt", "Today");
    else if (SchoolTime::isTomorrow(t))
        day = m_strings->translate("Fmt", "Tomorrow");
    else
        day = datePattern(t, QStringLiteral("ddd d MMM"));
    return day + dot + SchoolTime::hm(t);
}

QString Fmt::daysAway(const QDateTime &t) const
{
    // Any count below 1 reads as "Today", and that includes a negative count.
    const int n = SchoolTime::daysBetween(SchoolTime::now(), t);
    if (n < 1)
        return m_strings->translate("Fmt", "Today");
    if (n == 1)
        return m_strings->translate("Fmt", "Tomorrow");
    return m_strings->inDays(n);
}

std::optional<QString> Fmt::dueRelative(const QDateTime &t) const
{
    return dueRelative(t, SchoolTime::now());
}

std::optional<QString> Fmt::dueRelative(const QDateTime &t, const QDateTime &reference) const
{
    // Seconds are truncated, and anything outside 1 s to 48 h (172800 s) gets no text. Minutes
    // round up: 61 s gives "in 2 min", and 3541 s gives m = 60, which reads "in 1 h". Hours
    // truncate: 7140 s gives m = 119, which reads "in 1 h".
    const qint64 s = reference.msecsTo(t) / 1000;
    if (s < 1 || s > 172800)
        return std::nullopt;
    const qint64 m = (s + 59) / 60;
    if (m > 59)
        return m_strings->translate("Fmt", "in %1 h").arg(m / 60);
    return m_strings->translate("Fmt", "in %1 min").arg(m);
}

QString Fmt::ago(const QDateTime &then, const QDateTime &now) const
{
    const qint64 s = then.msecsTo(now) / 1000;
    // Under an hour, minutes are floored and clamped to 1–59, so 20 s, or a `then` after `now`
    // (negative s), still reads as one minute. Between an hour and a day, hours truncate: 7199 s
    // reads as 1 hour.
    if (s < 3600)
        return m_strings->minutesAgo(int(std::clamp<qint64>(floorDiv(s, 60), 1, 59)));
    if (s > 86399)
        return m_strings->daysAgo(int(std::min<qint64>(s / 86400, INT_MAX)));
    return m_strings->hoursAgo(int(s / 3600));
}

QString Fmt::duration(qint64 seconds, bool withSeconds) const
{
    // Floor arithmetic splits the total. For 3725 s this gives h=1, m=2, r=5, which is "1 h 2 min
    // 5 s" with seconds and "1 h 2 min" without. Zero gives "0 min" without seconds and "0 s" with
    // them, so the text is never empty.
    const qint64 h = floorDiv(seconds, 3600);
    const qint64 m = floorMod(seconds, 3600) / 60;
    const qint64 r = floorMod(seconds, 60);
    QStringList parts;
    if (h > 0)
        parts << QStringLiteral("%1 h").arg(h);
    if (m > 0 || (h == 0 && !withSeconds))
        parts << QStringLiteral("%1 min").arg(m);
    if (withSeconds && (r > 0 || parts.isEmpty()))
        parts << QStringLiteral("%1 s").arg(r);
    return parts.join(QLatin1Char(' '));
}

QString Fmt::decimal(double x) const
{
    return locale().toString(x, 'f', 1);
}

QString Fmt::roomLabel(const QString &text) const
{
    return m_strings->translate("Fmt", "Room %1").arg(room(text));
}

QString Fmt::room(const QString &text)
{
    // Underscores become spaces, then runs matched by the ECMA_S pattern collapse to one space and
    // the ends are dropped, so "A__12 " becomes "A 12".
    static const QRegularExpression spaces(QStringLiteral(ECMA_S "+"));
    QString spaced = text;
    spaced.replace(QLatin1Char('_'), QLatin1Char(' '));
    return spaced.split(spaces, Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

QString Fmt::unbroken(const QString &text)
{
    QString result = text;
    return result.replace(QLatin1Char(' '), noBreakSpace);
}

QString Fmt::keepingTail(const QString &text)
{
    QString result = text;
    // At most two spaces change, counted from the end. Text with a single space changes only that
    // one, and text with none is returned unchanged.
    for (int i = 0; i < 2; ++i) {
        const qsizetype at = result.lastIndexOf(QLatin1Char(' '));
        if (at < 0)
            break;
        result[at] = noBreakSpace;
    }
    return result;
}

QString nowCardCountdown(const Fmt &fmt, CountdownPhase phase, const QDateTime &target, const QDateTime &now)
{
    // A target already passed counts as 0 s, and the upper bound is 2^32 s. Under an hour the text
    // shows seconds ("Ends in 12 min 5 s"). Otherwise it gives the wall-clock time plus a duration
    // without seconds.
    const qint64 s = std::clamp<qint64>(now.msecsTo(target) / 1000, 0, 4294967296LL);
    const L &l = fmt.strings();
    if (s < 3600) {
        const QString d = fmt.duration(s, true);
        switch (phase) {
        case CountdownPhase::ends: return l.translate("Fmt", "Ends in %1").arg(d);
        case CountdownPhase::back: return l.translate("Fmt", "Back in %1").arg(d);
        case CountdownPhase::starts: return l.translate("Fmt", "Starts in %1").arg(d);
        }
    }
    const QString d = fmt.duration(s, false);
    const QString t = SchoolTime::hm(target);
    switch (phase) {
    case CountdownPhase::ends: return l.translate("Fmt", "Ends at %1 · in %2").arg(t, d);
    case CountdownPhase::back: return l.translate("Fmt", "Back at %1 · in %2").arg(t, d);
    case CountdownPhase::starts: return l.translate("Fmt", "Starts at %1 · in %2").arg(t, d);
    }
    // Reached only when phase holds a value outside the three enumerators.
    return {};
}

QList<StyledSpan> whereAndWhen(const Fmt &fmt, const CalendarEvent &event, bool strongRoom)
{
    using Tone = StyledSpan::Tone;
    using Weight = StyledSpan::Weight;
    // An absent room and an empty room are treated alike: a single secondary span with only the
    // time range.
    if (!event.room || event.room->isEmpty())
        return {{event.timeRange(), Tone::secondary, Weight::normal}};
    return {
        {fmt.roomLabel(*event.room), Tone::primary, strongRoom ? Weight::semiBold : Weight::medium},
        {dot + event.timeRange(), Tone::secondary, Weight::normal},
    };
}
