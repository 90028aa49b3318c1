/*
 * Turns school data and a given moment into lists of PlannedNote, one function per family, with no
 * scheduling or state of its own. Most functions keep only items still ahead, sort them by time,
 * cap the list at the family's maximum and derive each note's time, id (family prefix plus the
 * item's id) and words, with late words where a note can show late. noteChannelName and
 * notificationIntId turn a note's channel and text id into the name and number the notifier hands
 * on.
 */
#include "reminder_plan.h"

#include "notification_text.h"
#include "school_time.h"

#include <algorithm>

QString noteChannelName(NoteChannel channel)
{
    switch (channel) {
    case NoteChannel::reminders:
        return QStringLiteral("reminders");
    case NoteChannel::digest:
        return QStringLiteral("digest");
    case NoteChannel::updates:
        return QStringLiteral("updates");
    }
    // Reached only for a value outside the enum's three members, which gets an empty name.
    return {};
}

std::optional<QString> PlannedNote::route() const
{
    return NotificationText::route(id);
}

int notificationIntId(const QString &id)
{
    // FNV-1a as the header states: each UTF-16 unit is xored in, then the hash is multiplied,
    // wrapping in 32 bits. The mask drops the top bit so the int is never negative, and the same
    // id gives the same number in every process.
    quint32 hash = 2166136261u;
    for (const QChar unit : id) {
        hash ^= unit.unicode();
        hash *= 16777619u;
    }
    return int(hash & 0x7FFFFFFFu);
}

namespace ReminderPlanner {

namespace {

// The lessons whose start falls on the same school day as `day`, by start time. The digests use
// this for a day's list.
QList<CalendarEvent> lessonsOn(const QList<CalendarEvent> &events, const QDateTime &day)
{
    QList<CalendarEvent> out;
    for (const CalendarEvent &e : events) {
        if (e.kind == EventKind::lesson && SchoolTime::sameDay(e.start, day))
            out.append(e);
    }
    return Timetable::sortedByStart(out);
}

} // namespace

QList<PlannedNote> lessons(const QList<CalendarEvent> &events, const NotificationText &text, const QDateTime &now)
{
    // Example: at Mon 08:00 this takes the lessons starting after 08:00 and up to Wed 08:00
    // inclusive, sorted, and keeps the first maxLessons.
    const QDateTime horizon = now.addSecs(48 * 3600);
    QList<CalendarEvent> coming;
    for (const CalendarEvent &e : events) {
        if (e.kind == EventKind::lesson && e.start > now && e.start <= horizon)
            coming.append(e);
    }
    coming = Timetable::sortedByStart(coming).mid(0, maxLessons);
    QList<PlannedNote> notes;
    for (const CalendarEvent &e : std::as_const(coming)) {
        const QDateTime at = e.start.addSecs(-5 * 60);
        // A lesson starting within five minutes gets no note. For example, a lesson at 08:03 seen
        // at 08:00 would need a reminder at 07:58, which has passed.
        if (at <= now)
            continue;
        notes.append({QLatin1String(NotePrefix::lesson) + e.id, at, text.lessonReminder(e.room, e.subject), NoteChannel::reminders, e.start,
                      text.lessonReminderLate(e.room, e.subject, e.start)});
    }
    return notes;
}

QDateTime deadlineReminderTime(const QDateTime &deadline, const QDateTime &now)
{
    // Example with a deadline of Tue 08:00: at Mon 10:00 the reminder is Mon 18:00, and at Mon
    // 19:00 it falls to Tue 06:00. At Tue 07:00 both have passed, so it shows a minute from now.
    QDateTime candidate = SchoolTime::atTime(SchoolTime::addDays(deadline, -1), 18, 0);
    if (candidate <= now)
        candidate = deadline.addSecs(-2 * 3600);
    return candidate > now ? candidate : now.addSecs(60);
}

QList<PlannedNote> deadlines(const QList<Homework> &openHomework, const NotificationText &text, const QDateTime &now)
{
    QList<std::pair<QDateTime, Homework>> due;
    for (const Homework &h : openHomework) {
        const HomeworkState state = h.stateAt(now);
        // Only upcoming or overdue work counts, and only with an effective deadline still ahead.
        // Other states and work without a deadline get no note.
        if (state != HomeworkState::upcoming && state != HomeworkState::overdue)
            continue;
        const std::optional<QDateTime> d = h.effectiveDeadline();
        if (d && *d > now)
            due.append({*d, h});
    }
    // Stable, so work with equal deadlines keeps its input order, and the cap below keeps the
    // earliest maxDeadlines.
    std::stable_sort(due.begin(), due.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<PlannedNote> notes;
    for (const auto &[d, h] : due.mid(0, maxDeadlines)) {
        // Worded for the moment it shows: a reminder at 06:00 says "Today", not the evening's "Tomorrow".
        const QDateTime at = deadlineReminderTime(d, now);
        notes.append({QLatin1String(NotePrefix::homework) + h.id, at, text.deadline(shortCourseName(h.course), d, h.isTest(), h.title, at),
                      NoteChannel::reminders, d, text.deadlineLate(shortCourseName(h.course), d, h.isTest(), h.title)});
    }
    return notes;
}

QList<PlannedNote> exams(const QList<ExamItem> &upcomingExams, const NotificationText &text, const QDateTime &now)
{
    QList<ExamItem> coming;
    for (const ExamItem &x : upcomingExams) {
        if (x.at > now)
            coming.append(x);
    }
    std::stable_sort(coming.begin(), coming.end(), [](const ExamItem &a, const ExamItem &b) { return a.at < b.at; });
    QList<PlannedNote> notes;
    for (const ExamItem &x : coming.mid(0, maxExams)) {
        // An exam less than an hour off gets no note. For example, an exam at 10:30 seen at 10:00
        // would need a reminder at 09:30, which has passed.
        const QDateTime at = x.at.addSecs(-3600);
        if (at <= now)
            continue;
        notes.append({QLatin1String(NotePrefix::exam) + x.id, at, text.examReminder(x), NoteChannel::reminders, x.at, text.examReminderLate(x)});
    }
    return notes;
}

QList<PlannedNote> digest(const QList<CalendarEvent> &events, const QList<Homework> &homework, const NotificationText &text,
                          const QDateTime &now)
{
    QList<PlannedNote> notes;
    // Day offset i from today's school day. The ids digest-m-i and digest-e-i name the offset, not
    // the date, so each new plan reuses them for the shifted days.
    for (int i = 0; i < digestDays; ++i) {
        const QDateTime day = SchoolTime::addDays(now, i);
        const QDateTime morning = SchoolTime::atTime(day, 7, 0);
        // Today's 07:00 is skipped once it has passed. Homework state is judged at now, and a day
        // with nothing to say (morningDigest gives none) gets no note.
        if (morning > now) {
            QList<Homework> due;
            for (const Homework &h : homework) {
                const HomeworkState state = h.stateAt(now);
                const std::optional<QDateTime> d = h.effectiveDeadline();
                if ((state == HomeworkState::upcoming || state == HomeworkState::overdue) && d && SchoolTime::sameDay(*d, day))
                    due.append(h);
            }
            if (const auto content = text.morningDigest(due, lessonsOn(events, day)))
                notes.append({QStringLiteral("digest-m-%1").arg(i), morning, *content, NoteChannel::digest, morning});
        }
        const QDateTime evening = SchoolTime::atTime(day, 20, 0);
        if (evening > now) {
            // The evening note previews the next day's lessons, so evening i looks at day i+1. On
            // the last day that is one day beyond the mornings' range.
            if (const auto content = text.eveningDigest(lessonsOn(events, SchoolTime::addDays(day, 1))))
                notes.append({QStringLiteral("digest-e-%1").arg(i), evening, *content, NoteChannel::digest, evening});
        }
    }
    return notes;
}

QList<PlannedNote> changes(const QList<ChangeItem> &items, const NotificationText &text, const QDateTime &now)
{
    // Kinds outside the three ranked ones sort last, with rank 3.
    const auto rank = [](ChangeKind kind) {
        switch (kind) {
        case ChangeKind::grade:
            return 0;
        case ChangeKind::cancellation:
            return 1;
        case ChangeKind::homework:
            return 2;
        }
        return 3;
    };
    QList<ChangeItem> sorted = items;
    // Stable, so items of the same rank keep the order they arrived in.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const ChangeItem &a, const ChangeItem &b) { return rank(a.kind) < rank(b.kind); });
    QList<PlannedNote> notes;
    for (int k = 0; k < std::min<qsizetype>(sorted.size(), maxChanges); ++k) {
        const ChangeItem &item = sorted.at(k);
        // The alerts come at seconds 1, 3, 5, 7 and 9 after now for k = 0 to 4, one after another
        // in rank order. No `about` or late words are set, so each note's occasion is its own
        // time.
        notes.append({QLatin1String(NotePrefix::change) + item.id, now.addSecs(2 * k + 1), text.change(item), NoteChannel::updates});
    }
    return notes;
}

} // namespace ReminderPlanner
