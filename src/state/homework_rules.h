#pragma once

#include "id_set.h"

#include "models.h"

#include "l10n/fmt.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct HomeworkSections {
    QList<Homework> starred;
    QList<Homework> overdue;
    QList<Homework> upcoming;
    QList<Homework> pastDeadline;
};

enum class HomeworkBucketKind { thisWeek, nextWeek, later, noDeadline };

struct HomeworkBucket {
    HomeworkBucketKind kind = HomeworkBucketKind::thisWeek;
    QString title;
    QList<Homework> items;
};

// What the homework rules read: the assignments, the student's own marks and
// the moment they are asked at. Every answer is computed afresh; the state of
// each assignment is taken at `now`.
struct HomeworkView {
    const QList<Homework> &homework;
    const IdSet &dismissed;
    const IdSet &starred;
    bool showOverdue = true;
    // False in the sample school, where a passed deadline always means late work.
    bool hasEskraPortal = true;
    QDateTime now;

    HomeworkState stateOf(const Homework &h) const { return h.stateAt(now); }
    bool requiresSubmission(const Homework &h) const;
    bool isOpen(const Homework &h) const;

    // Whether a passed deadline means the work is missing (known hand-ins exist).
    bool missedDeadlineIsLate() const;
    bool isFinishedAwaitingHandIn(const Homework &h) const;
    // The same where `late` is missedDeadlineIsLate(), worked out once for a list.
    bool isFinishedAwaitingHandIn(const Homework &h, bool late) const;
    bool isOnlyPastDeadline(const Homework &h) const;

    QList<Homework> openHomework() const;
    QList<Homework> dueHomework() const;
    QList<Homework> missed() const;
    QList<Homework> overdueHomework() const;
    QList<Homework> finishedAwaitingHandIn() const;
    QList<Homework> previousHomework() const;
    QList<Homework> todayDeadlines() const;
    QList<Homework> todayDeadlineRows() const;
    HomeworkSections sections(const QString &query) const;

    // The one-line texts of an assignment.
    QString deadlineText(const Homework &h, const Fmt &fmt) const;
    // The deadline line of list rows.
    QString deadlineLine(const Homework &h, const Fmt &fmt) const;
    // The deadline line of the detail page.
    QString dueLine(const Homework &h, const Fmt &fmt) const;
    // What the school system records about the hand-in.
    QString schoolStatus(const Homework &h, const Fmt &fmt) const;
};

namespace HomeworkRules {

// Earlier effective deadline first; assignments without one last.
bool byDeadline(const Homework &a, const Homework &b);
// Later effective deadline first; assignments without one still last.
bool byDeadlineNewestFirst(const Homework &a, const Homework &b);

// Case-insensitive match on title or course; an empty query keeps everything.
QList<Homework> search(const QList<Homework> &list, const QString &query);

QString bucketTitle(HomeworkBucketKind kind, const L &l);
// Buckets by school week of the effective deadline, only the non-empty ones,
// always in the order this week, next week, later, no deadline.
QList<HomeworkBucket> upcomingBuckets(const QList<Homework> &list, const QDateTime &now, const L &l);

// "Test", "Homework", "Task", or the school's own type text.
QString typeLabel(const Homework &h, const L &l);

// The texts of HomeworkView read for work in state `s` at `reference`, where
// `late` says whether a missed deadline means late work. A list works out
// the state and `late` once and writes its rows' texts only when shown.
QString deadlineText(const Homework &h, HomeworkState s, bool late, const Fmt &fmt, const QDateTime &reference);
QString deadlineLine(const Homework &h, HomeworkState s, bool late, const Fmt &fmt, const QDateTime &reference);

} // namespace HomeworkRules
