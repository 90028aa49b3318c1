#pragma once

#include "models.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

struct ExamItem {
    QString id;
    QString subject;
    QDateTime at;
    std::optional<QString> room;
    std::optional<QString> detail;
    bool fromCalendar = false;

    bool operator==(const ExamItem &) const = default;
};

struct NextExam {
    QDateTime at;
    QString subject;

    bool operator==(const NextExam &) const = default;
};

// Questions about the timetable. `events` are the outlook weeks, `weekEvents`
// every week loaded so far; `now` is read once by the caller.
namespace Timetable {

QList<CalendarEvent> sortedByStart(QList<CalendarEvent> events);

QList<CalendarEvent> todaysEvents(const QList<CalendarEvent> &events, const QDateTime &now);
// The first of today's entries that has not ended and is not a cancelled lesson.
std::optional<CalendarEvent> nextEvent(const QList<CalendarEvent> &events, const QDateTime &now);
std::optional<CalendarEvent> nextLessonAnyDay(const QList<CalendarEvent> &events, const QDateTime &now);
std::optional<CalendarEvent> lessonAfter(const QList<CalendarEvent> &events, const CalendarEvent &event, const QDateTime &now);
std::optional<QDateTime> lastEndedLessonEnd(const QList<CalendarEvent> &events, const QDateTime &now);
QList<CalendarEvent> scheduleOn(const QList<CalendarEvent> &weekEvents, const QDateTime &day);
bool hasEventsOn(const QList<CalendarEvent> &weekEvents, const QDateTime &day);

// "EXAM - Chemistry" and "Chemistry exam" both give "Chemistry".
QString cleanExamSubject(const QString &subject);

// Timetable exams and coming test assignments, sorted, one per subject and day.
QList<ExamItem> upcomingExams(const QList<CalendarEvent> &events, const QList<Homework> &openHomework, const QDateTime &now);
// The earliest exam within 21 days, starting now or later; the subject is not cleaned.
std::optional<NextExam> nextExam(const QList<CalendarEvent> &events, const QList<Homework> &openHomework, const QDateTime &now);

// This week start and the three after it, each at 00:00 school time.
QSet<QDateTime> outlookWeeks(const QDateTime &weekStart);

} // namespace Timetable
