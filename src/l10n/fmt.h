#pragma once

#include "strings.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct CalendarEvent;

// The short texts the screens and notifications show for instants,
// durations, rooms and numbers. Every date is read on the school clock.
// A small value made on demand; the strings object must outlive it.
class Fmt
{
public:
    explicit Fmt(const L &strings);

    const L &strings() const { return *m_strings; }
    QString localeName() const { return m_strings->localeName(); }
    bool polish() const { return localeName().startsWith(QLatin1String("pl")); }

    QString dateTime(const QDateTime &t) const;     // "Wed 16 Dec, 14:30"
    QString dayNumber(const QDateTime &t) const;    // "16"
    QString weekdayShort(const QDateTime &t) const; // "Wed"
    QString monthYear(const QDateTime &t) const;    // "December 2026"
    QString longDate(const QDateTime &t) const;     // "Wednesday 16 December"
    QString longDay(const QDateTime &t) const;      // "Today · Wednesday, 16 Dec"
    QString deadline(const std::optional<QDateTime> &t) const;
    // The same, as read at `reference` rather than now (a note shown later).
    QString deadline(const std::optional<QDateTime> &t, const QDateTime &reference) const;
    QString dayTimeShort(const QDateTime &t) const; // "Tomorrow · 08:00"
    QString daysAway(const QDateTime &t) const;
    // "in 5 min" / "in 3 h" for the next 48 hours, otherwise none.
    std::optional<QString> dueRelative(const QDateTime &t) const;
    std::optional<QString> dueRelative(const QDateTime &t, const QDateTime &reference) const;
    QString ago(const QDateTime &then, const QDateTime &now) const;
    QString duration(qint64 seconds, bool withSeconds) const;
    QString decimal(double x) const;
    QString roomLabel(const QString &text) const;

    static QString room(const QString &text);
    // Every space made a no-break space.
    static QString unbroken(const QString &text);
    // The last two spaces made no-break spaces, so the final words stay together.
    static QString keepingTail(const QString &text);

private:
    QLocale locale() const;
    QString datePattern(const QDateTime &t, const QString &pattern) const;

    const L *m_strings;
};

enum class CountdownPhase { ends, back, starts };

QString nowCardCountdown(const Fmt &fmt, CountdownPhase phase, const QDateTime &target, const QDateTime &now);

// One piece of a line drawn in several styles; the view picks the colours.
struct StyledSpan {
    enum class Tone { primary, secondary };
    enum class Weight { normal, medium, semiBold };
    QString text;
    Tone tone = Tone::secondary;
    Weight weight = Weight::normal;

    bool operator==(const StyledSpan &) const = default;
};

// "Room A 12" (primary, medium or semi-bold) then " · 08:00–08:45"
// (secondary); only the time range when the event has no room.
QList<StyledSpan> whereAndWhen(const Fmt &fmt, const CalendarEvent &event, bool strongRoom = false);
