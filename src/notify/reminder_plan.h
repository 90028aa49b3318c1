#pragma once

#include "change_tracker.h"
#include "models.h"
#include "timetable.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class NotificationText;

enum class NoteChannel { reminders, digest, updates };
QString noteChannelName(NoteChannel channel);

struct NoteContent {
    QString title;
    QString body;

    bool operator==(const NoteContent &) const = default;
};

// One notification to appear at `at`. The id is stable across loads, so a
// replanned note replaces the earlier one instead of adding a second.
struct PlannedNote {
    QString id;
    QDateTime at;
    NoteContent content;
    NoteChannel channel = NoteChannel::reminders;
    // What the note is about: the deadline, the lesson's or exam's start, the
    // digest's own time. A note once shown for it is never shown again, even
    // when a later plan moves `at` (a deadline reminder planned for "now").
    QDateTime about;
    // The words for a note shown later than a minute after `at`, when the
    // usual ones ("Starts in 5 min") would no longer be true.
    std::optional<NoteContent> late;

    // `about`, or `at` where nothing else was given.
    QDateTime occasion() const { return about.isValid() ? about : at; }
    // The screen a tap opens.
    std::optional<QString> route() const;

    bool operator==(const PlannedNote &) const = default;
};

// The families the notifier keeps in its registry. Change alerts are shown at
// once and never registered.
namespace NotePrefix {
inline constexpr auto lesson = "lesson-";
inline constexpr auto homework = "hw-";
inline constexpr auto exam = "exam-";
inline constexpr auto digest = "digest-";
inline constexpr auto change = "change-";
} // namespace NotePrefix

// The platform's number for a text id: 32-bit FNV-1a over the UTF-16 code
// units, low 31 bits, so it is never negative and never changes.
int notificationIntId(const QString &id);

// Pure planning: the school data and `now` in, the notes to plan out.
// Schedules nothing itself.
namespace ReminderPlanner {

inline constexpr int maxLessons = 16;
inline constexpr int maxDeadlines = 24;
inline constexpr int maxExams = 6;
inline constexpr int digestDays = 4;
inline constexpr int maxChanges = 5;

// Five minutes before each lesson of the next 48 hours.
QList<PlannedNote> lessons(const QList<CalendarEvent> &events, const NotificationText &text, const QDateTime &now);
// The evening before the deadline, or two hours before it when that evening has passed.
QList<PlannedNote> deadlines(const QList<Homework> &openHomework, const NotificationText &text, const QDateTime &now);
QDateTime deadlineReminderTime(const QDateTime &deadline, const QDateTime &now);
// An hour before each coming exam.
QList<PlannedNote> exams(const QList<ExamItem> &upcomingExams, const NotificationText &text, const QDateTime &now);
// 07:00 and 20:00 of today and the next three days.
QList<PlannedNote> digest(const QList<CalendarEvent> &events, const QList<Homework> &homework, const NotificationText &text,
                          const QDateTime &now);
// Grades first, then cancellations, then homework, a couple of seconds apart.
QList<PlannedNote> changes(const QList<ChangeItem> &items, const NotificationText &text, const QDateTime &now);

} // namespace ReminderPlanner
