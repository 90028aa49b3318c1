/*
 * Answers timetable questions over a list of calendar events, plus open homework for the exam
 * queries, each call depending only on its arguments and the caller's `now`. The same-day queries
 * go through todaysEvents, which keeps events whose start falls on the same school day as `now`
 * and orders them by start. nextEvent, lessonAfter and lastEndedLessonEnd scan that ordered list,
 * while nextLessonAnyDay and hasEventsOn scan the raw list. upcomingExams and nextExam merge
 * calendar exams with test homework: the first lists them all with duplicates dropped, the second
 * picks only the earliest within three weeks.
 */
#include "timetable.h"

#include "ecma_regex.h"
#include "school_time.h"

#include <QRegularExpression>

#include <algorithm>

namespace Timetable {

QList<CalendarEvent> sortedByStart(QList<CalendarEvent> events)
{
    // A stable sort keeps events with equal starts in their input order, which the first-match
    // scans below rely on.
    std::stable_sort(events.begin(), events.end(), [](const CalendarEvent &a, const CalendarEvent &b) { return a.start < b.start; });
    return events;
}

QList<CalendarEvent> todaysEvents(const QList<CalendarEvent> &events, const QDateTime &now)
{
    QList<CalendarEvent> out;
    for (const CalendarEvent &e : events) {
        if (SchoolTime::sameDay(e.start, now))
            out.append(e);
    }
    return sortedByStart(std::move(out));
}

std::optional<CalendarEvent> nextEvent(const QList<CalendarEvent> &events, const QDateTime &now)
{
    for (const CalendarEvent &e : todaysEvents(events, now)) {
        // A lesson that has started but not ended still qualifies, so a running lesson wins over a
        // later one; any kind except a cancelled lesson counts, exams included.
        if (e.end > now && e.kind != EventKind::lessonCancelled)
            return e;
    }
    return std::nullopt;
}

std::optional<CalendarEvent> nextLessonAnyDay(const QList<CalendarEvent> &events, const QDateTime &now)
{
    const CalendarEvent *best = nullptr;
    for (const CalendarEvent &e : events) {
        // Only lessons starting strictly after `now` count, so one already running is skipped; the
        // strict `<` keeps the first of equal starts. The pointer stays valid because `events` is
        // not modified here.
        if (e.kind == EventKind::lesson && e.start > now && (!best || e.start < best->start))
            best = &e;
    }
    return best ? std::optional<CalendarEvent>(*best) : std::nullopt;
}

std::optional<CalendarEvent> lessonAfter(const QList<CalendarEvent> &events, const CalendarEvent &event, const QDateTime &now)
{
    for (const CalendarEvent &e : todaysEvents(events, now)) {
        // The `>=` accepts back-to-back entries: after 8:00–8:45, one starting at 8:45 is
        // returned. The id check keeps the given event from being its own answer.
        if (e.start >= event.end && e.kind != EventKind::lessonCancelled && e.id != event.id)
            return e;
    }
    return std::nullopt;
}

std::optional<QDateTime> lastEndedLessonEnd(const QList<CalendarEvent> &events, const QDateTime &now)
{
    std::optional<QDateTime> last;
    for (const CalendarEvent &e : todaysEvents(events, now)) {
        // Example at 10:00 with lessons ending 8:45, 9:45 and 10:30: 8:45 and 9:45 have ended, and
        // the larger, 9:45, is kept.
        if (e.kind == EventKind::lesson && e.end <= now && (!last || e.end > *last))
            last = e.end;
    }
    return last;
}

QList<CalendarEvent> scheduleOn(const QList<CalendarEvent> &weekEvents, const QDateTime &day)
{
    return todaysEvents(weekEvents, day);
}

bool hasEventsOn(const QList<CalendarEvent> &weekEvents, const QDateTime &day)
{
    return std::any_of(weekEvents.begin(), weekEvents.end(), [&](const CalendarEvent &e) {
        // Cancelled lessons are ignored, so a day holding only cancelled lessons gives false.
        return e.kind != EventKind::lessonCancelled && SchoolTime::sameDay(e.start, day);
    });
}

QString cleanExamSubject(const QString &subject)
{
    // Both patterns are case-insensitive and anchored with \A and \z to the whole string's start
    // and end. Being static, they compile once.
    static const QRegularExpression leading(QStringLiteral("\\A" ECMA_S "*exam[:" ECMA_SPACE_CLASS "-]*"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression trailing(QStringLiteral(ECMA_S "*exam" ECMA_S "*\\z"), QRegularExpression::CaseInsensitiveOption);
    QString s = subject;
    s.remove(leading);
    s.remove(trailing);
    return s.trimmed();
}

QList<ExamItem> upcomingExams(const QList<CalendarEvent> &events, const QList<Homework> &openHomework, const QDateTime &now)
{
    QList<ExamItem> items;
    for (const CalendarEvent &e : events) {
        if (e.kind == EventKind::exam && e.start > now)
            items.append(ExamItem{QStringLiteral("x-") + e.id, cleanExamSubject(e.subject), e.start, e.room, e.topic, true});
    }
    for (const Homework &h : openHomework) {
        const auto due = h.effectiveDeadline();
        // Homework without an effective deadline is skipped.
        if (h.isTest() && due && *due > now)
            items.append(ExamItem{QStringLiteral("h-") + h.id, shortCourseName(h.course), *due, std::nullopt, h.title, false});
    }
    // After this stable sort the loop below keeps the earliest entry for each lowercased subject
    // and date. At equal times the calendar entry wins because calendar items were appended first.
    // Example: "Exam: Chemistry" at 9:00 and a test for course "chemistry" at 12:00 on the same
    // date give one item, the 9:00 one.
    std::stable_sort(items.begin(), items.end(), [](const ExamItem &a, const ExamItem &b) { return a.at < b.at; });
    QSet<QString> keys;
    QList<ExamItem> out;
    for (const ExamItem &item : items) {
        const QString key = item.subject.toLower() + QLatin1Char('-') + SchoolTime::formatDate(item.at);
        if (keys.contains(key))
            continue;
        keys.insert(key);
        out.append(item);
    }
    return out;
}

std::optional<NextExam> nextExam(const QList<CalendarEvent> &events, const QList<Homework> &openHomework, const QDateTime &now)
{
    // Both window ends are inclusive: an exam at exactly `now` or exactly 21 days later is
    // accepted.
    const QDateTime limit = SchoolTime::addDays(now, 21);
    std::optional<NextExam> best;
    const auto offer = [&](const QString &subject, const QDateTime &at) {
        if (at < now || at > limit || subject.isEmpty())
            return;
        // The strict `<` keeps the first one offered on a tie, and calendar events are offered
        // before homework.
        if (!best || at < best->at)
            best = NextExam{at, subject};
    };
    for (const CalendarEvent &e : events) {
        if (e.kind == EventKind::exam)
            offer(e.subject, e.start);
    }
    for (const Homework &h : openHomework) {
        const auto due = h.effectiveDeadline();
        if (h.isTest() && due)
            offer(shortCourseName(h.course), *due);
    }
    return best;
}

QSet<QDateTime> outlookWeeks(const QDateTime &weekStart)
{
    QSet<QDateTime> weeks;
    // Gives four starts, 0, 7, 14 and 21 days after `weekStart`.
    for (int i = 0; i < 4; ++i)
        weeks.insert(SchoolTime::addDays(weekStart, 7 * i));
    return weeks;
}

} // namespace Timetable
