#pragma once

#include "reminder_plan.h"

#include "l10n/fmt.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The title and body of every notification, in the language of the given
// strings object, and the screen each one opens.
class NotificationText
{
public:
    explicit NotificationText(const L &strings);

    const L &strings() const { return m_fmt.strings(); }

    NoteContent lessonReminder(const std::optional<QString> &room, const QString &subject) const;
    // The same note shown late: its start as a time, no countdown.
    NoteContent lessonReminderLate(const std::optional<QString> &room, const QString &subject, const QDateTime &start) const;
    // "Today" and "Tomorrow" as read when the note shows (`shownAt`, by default now).
    NoteContent deadline(const QString &course, const QDateTime &deadline, bool isTest, const QString &title,
                         const std::optional<QDateTime> &shownAt = std::nullopt) const;
    // Words that hold whenever the note shows: the due time as a date.
    NoteContent deadlineLate(const QString &course, const QDateTime &deadline, bool isTest, const QString &title) const;
    NoteContent examReminder(const ExamItem &item) const;
    NoteContent examReminderLate(const ExamItem &item) const;
    NoteContent change(const ChangeItem &item) const;
    // None on a day without lessons.
    std::optional<NoteContent> morningDigest(const QList<Homework> &due, const QList<CalendarEvent> &lessons) const;
    std::optional<NoteContent> eveningDigest(const QList<CalendarEvent> &lessons) const;

    // "today", "schedule", "homework" or "grades"; none for an id of no family.
    static std::optional<QString> route(const QString &id);
    static bool isPE(const QString &subject);

private:
    Fmt m_fmt;
};
