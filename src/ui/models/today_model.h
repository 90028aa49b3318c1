#pragma once

#include "deadline_list_model.h"
#include "event_list_model.h"
#include "news_list_model.h"
#include "screen_model.h"

#include "app_state.h"

#include <QDateTime>
#include <QtQml/qqmlregistration.h>

// The parts of the now/next card, worked out for one instant (testable without a view).
struct NowNextState {
    CalendarEvent event;
    bool isNow = false;
    bool isBreak = false;
    CountdownPhase phase = CountdownPhase::starts;
    QDateTime target;
    std::optional<QDateTime> progressFrom, progressTo;
    double fraction = 0;
    int minutes = 0;
    int elapsed = 0;
    QList<Homework> due;
    std::optional<CalendarEvent> after;
};

std::optional<NowNextState> nowNextState(const AppState &state, const QDateTime &now);

// The now/next card as drawn: ready texts for one instant.
struct NowNextRow {
    Q_GADGET
    QML_VALUE_TYPE(nowNextRow)
    Q_PROPERTY(bool valid MEMBER valid)
    Q_PROPERTY(QString eventId MEMBER eventId)
    Q_PROPERTY(bool isNow MEMBER isNow)
    Q_PROPERTY(bool isBreak MEMBER isBreak)
    Q_PROPERTY(QString subject MEMBER subject)
    Q_PROPERTY(QString kindName MEMBER kindName)
    Q_PROPERTY(QString countdown MEMBER countdown)
    Q_PROPERTY(QList<SpanRow> where MEMBER where)
    Q_PROPERTY(QString wherePlain MEMBER wherePlain)
    Q_PROPERTY(QString teacher MEMBER teacher)
    Q_PROPERTY(bool hasProgress MEMBER hasProgress)
    Q_PROPERTY(double fraction MEMBER fraction)
    Q_PROPERTY(int percent MEMBER percent)
    Q_PROPERTY(int elapsed MEMBER elapsed)
    Q_PROPERTY(int minutes MEMBER minutes)
    Q_PROPERTY(QString dueText MEMBER dueText)
    Q_PROPERTY(QString afterText MEMBER afterText)

public:
    bool valid = false;
    QString eventId;
    bool isNow = false;
    bool isBreak = false;
    QString subject;
    QString kindName;
    QString countdown;
    QList<SpanRow> where;
    QString wherePlain;
    QString teacher;
    bool hasProgress = false;
    double fraction = 0;
    int percent = 0;
    int elapsed = 0;
    int minutes = 0;
    QString dueText;
    QString afterText;

    bool operator==(const NowNextRow &) const = default;
};

// The next-lesson card: a lesson on a later day, or later today.
struct LessonCardRow {
    Q_GADGET
    QML_VALUE_TYPE(lessonCardRow)
    Q_PROPERTY(bool valid MEMBER valid)
    Q_PROPERTY(QString eventId MEMBER eventId)
    Q_PROPERTY(QString subject MEMBER subject)
    Q_PROPERTY(QString kindName MEMBER kindName)
    // "Thu 08:00 · Room Lab 2": the day, the time and the room, never broken inside.
    Q_PROPERTY(QString when MEMBER when)
    Q_PROPERTY(QString away MEMBER away)

public:
    bool valid = false;
    QString eventId;
    QString subject;
    QString kindName;
    QString when;
    QString away;

    bool operator==(const LessonCardRow &) const = default;
};

// The exam card.
struct ExamRow {
    Q_GADGET
    QML_VALUE_TYPE(examRow)
    Q_PROPERTY(bool valid MEMBER valid)
    // "Next exam · Physics", or "Next exam" when the subject says nothing more.
    Q_PROPERTY(QString line MEMBER line)
    Q_PROPERTY(QString day MEMBER day)
    Q_PROPERTY(QString away MEMBER away)

public:
    bool valid = false;
    QString line;
    QString day;
    QString away;

    bool operator==(const ExamRow &) const = default;
};

// What the Today screen draws, from the state's questions at a fresh clock
// reading. Rebuilt on every change of the state and of the language; while
// `active` (the screen is shown) the now/next card follows the clock every
// second and the rest is rebuilt every minute, at once when the day changes
// or the lesson now or next changes, and at once when the screen is shown again.
class TodayModel : public ClockedScreenModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString longDate READ longDate NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(QString updatedText READ updatedText NOTIFY changed)

    Q_PROPERTY(NowNextRow nowNext READ nowNext NOTIFY nowNextChanged)
    Q_PROPERTY(LessonCardRow nextLessonAbove READ nextLessonAbove NOTIFY changed)
    Q_PROPERTY(LessonCardRow nextLessonBelow READ nextLessonBelow NOTIFY changed)

    Q_PROPERTY(NewsListModel *news READ news CONSTANT)
    Q_PROPERTY(int moreNews READ moreNews NOTIFY changed)

    Q_PROPERTY(QString overdueText READ overdueText NOTIFY changed)
    Q_PROPERTY(DeadlineListModel *deadlines READ deadlines CONSTANT)
    Q_PROPERTY(DeadlinesNote deadlinesNote READ deadlinesNote NOTIFY changed)

    Q_PROPERTY(EventListModel *lessons READ lessons CONSTANT)
    Q_PROPERTY(LessonsNote lessonsNote READ lessonsNote NOTIFY changed)

    Q_PROPERTY(ExamRow exam READ exam NOTIFY changed)

public:
    // The line under the date.
    enum class Status { None, Refreshing, Failed, Stale };
    Q_ENUM(Status)
    // Why there are no deadline rows.
    enum class DeadlinesNote { Checking, RefreshForDeadlines, NothingDue };
    Q_ENUM(DeadlinesNote)
    // Why today has no lessons listed.
    enum class LessonsNote { Loading, RefreshForLessons, NoLessons };
    Q_ENUM(LessonsNote)

    explicit TodayModel(QObject *parent = nullptr);

    // Rebuilds everything at the clock's reading now.
    Q_INVOKABLE void rebuild() override;
    // One second of the clock: the now/next card follows it; everything else
    // is rebuilt when a minute has passed, the day changed or the lesson now
    // or next changed.
    Q_INVOKABLE void tick() override;
    // The moment of the last rebuild.
    QDateTime builtAt() const { return m_builtAt; }

    QString longDate() const { return m_longDate; }
    bool refreshing() const { return m_refreshing; }
    Status status() const { return m_status; }
    QString updatedText() const { return m_updatedText; }
    NowNextRow nowNext() const { return m_nowNext; }
    LessonCardRow nextLessonAbove() const { return m_nextLessonAbove; }
    LessonCardRow nextLessonBelow() const { return m_nextLessonBelow; }
    NewsListModel *news() { return &m_news; }
    int moreNews() const { return m_moreNews; }
    QString overdueText() const { return m_overdueText; }
    DeadlineListModel *deadlines() { return &m_deadlines; }
    DeadlinesNote deadlinesNote() const { return m_deadlinesNote; }
    EventListModel *lessons() { return &m_lessons; }
    LessonsNote lessonsNote() const { return m_lessonsNote; }
    ExamRow exam() const { return m_exam; }

    // The now/next card at `now`; invalid when nothing of today is left.
    NowNextRow nowNextAt(const QDateTime &now) const;

Q_SIGNALS:
    void changed();
    void nowNextChanged();

private:
    LessonCardRow lessonCard(const CalendarEvent &event, const Fmt &fmt) const;
    void setNowNext(const NowNextRow &row);

    QDateTime m_builtAt;

    QString m_longDate;
    bool m_refreshing = false;
    Status m_status = Status::None;
    QString m_updatedText;
    NowNextRow m_nowNext;
    LessonCardRow m_nextLessonAbove;
    LessonCardRow m_nextLessonBelow;
    NewsListModel m_news;
    int m_moreNews = 0;
    QString m_overdueText;
    DeadlineListModel m_deadlines;
    DeadlinesNote m_deadlinesNote = DeadlinesNote::RefreshForDeadlines;
    EventListModel m_lessons;
    LessonsNote m_lessonsNote = LessonsNote::RefreshForLessons;
    ExamRow m_exam;
};
