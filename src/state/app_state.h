#pragma once

#include "change_tracker.h"
#include "grade_goal.h"
#include "homework_rules.h"
#include "id_set.h"
#include "timetable.h"

#include "demo.h"
#include "school_error.h"
#include "school_provider.h"
#include "school_time.h"
#include "storage.h"

#include "l10n/fmt.h"
#include "l10n/strings.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

// A failure of a load, with its text already in the current language.
struct LoadIssue {
    SchoolErrorKind kind = SchoolErrorKind::network;
    std::optional<QString> text;

    bool operator==(const LoadIssue &) const = default;
};

// The one observable store of the school data the screens show. It loads the
// snapshot, refreshes from the school system or the sample school, turns
// failures into load issues and renews an expired sign-in once, silently.
// Every change is followed by one changed().
class AppState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(bool loadingWeek READ loadingWeek NOTIFY changed)
    Q_PROPERTY(bool needsSignIn READ needsSignIn NOTIFY changed)
    Q_PROPERTY(bool isDemo READ isDemo NOTIFY changed)

public:
    // The strings of the current language, asked anew each time a text is needed.
    using Strings = std::function<const L &()>;
    // Refused token -> a new token, or none when the sign-in cannot be renewed.
    using RenewSession = std::function<QCoro::Task<std::optional<QString>>(std::optional<QString>)>;
    using OnRefreshed = std::function<QCoro::Task<void>(QList<ChangeItem>)>;
    using OnOpenWorkChanged = std::function<void()>;

    // Without `eskra` the state talks to the school system of this build.
    AppState(AuthStore &auth, Strings strings, std::unique_ptr<SchoolProvider> eskra = nullptr, bool background = false,
             QObject *parent = nullptr);
    ~AppState() override;

    RenewSession renewSession;
    OnRefreshed onRefreshed;
    OnOpenWorkChanged onOpenWorkChanged;

    // Loading and refreshing.
    QCoro::Task<void> load();
    QCoro::Task<void> bootstrap();
    QCoro::Task<void> refresh();
    QCoro::Task<void> refreshIfStale();
    QCoro::Task<void> ensureWeek(QDateTime day, bool force = false);
    bool hasLoadedWeek(const QDateTime &day) const;
    QCoro::Task<void> loadGrades();
    QCoro::Task<void> reloadHomework();
    // Failures reach the caller.
    QCoro::Task<HomeworkDetail> readHomeworkDetail(QString id);

    // Failures.
    void report(std::exception_ptr error);
    LoadIssue issueFor(std::exception_ptr error) const;
    LoadIssue issueFor(const SchoolException &error) const;
    std::optional<QString> errorText(std::exception_ptr error) const;

    // Accounts and modes.
    QCoro::Task<void> startDemo();
    QCoro::Task<void> exitDemo();
    QCoro::Task<void> didAuthenticate(QString token);
    QCoro::Task<void> logout();

    std::optional<QString> lastUpdatedText(const QDateTime &now) const;
    void dismissBanner();
    QCoro::Task<void> dismissChanges();

    // Runs a provider call with the token; a refused token is renewed once and the call retried once.
    template<typename T>
    QCoro::Task<T> authed(std::function<QCoro::Task<T>(QString)> call);
    // One list fetched again on its own, into `list`; the snapshot follows
    // outside the sample school, a failure is reported.
    template<typename T>
    QCoro::Task<void> _reloadList(QList<T> AppState::*list, std::function<QCoro::Task<QList<T>>(QString)> fetch);

    // Fields.
    AuthStore &auth() const { return m_auth; }
    const L &strings() const { return m_strings(); }
    Fmt fmt() const { return Fmt(m_strings()); }
    bool background() const { return m_background; }
    bool isDemo() const;
    SchoolProvider &provider() const;
    // The school system's client asks for Polish texts.
    void setPolish(bool polish);

    const std::optional<SchoolUser> &user() const { return m_user; }
    const QList<CalendarEvent> &events() const { return m_events; }
    const QList<CalendarEvent> &weekEvents() const { return m_weekEvents; }
    const QSet<QDateTime> &loadedWeeks() const { return m_loadedWeeks; }
    const QList<Homework> &homework() const { return m_homework; }
    const QList<Grade> &grades() const { return m_grades; }
    const QList<ChangeItem> &changes() const { return m_changes; }
    bool refreshing() const { return m_refreshing; }
    bool loadingWeek() const { return m_loadingWeek; }
    bool needsSignIn() const { return m_needsSignIn; }
    const std::optional<QDateTime> &lastUpdated() const { return m_lastUpdated; }
    const std::optional<LoadIssue> &issue() const { return m_issue; }
    const std::optional<LoadIssue> &banner() const { return m_banner; }
    int generation() const { return m_generation; }
    const IdSet &dismissed() const { return m_dismissed; }
    const IdSet &starred() const { return m_starred; }
    const QMap<QString, int> &targets() const { return m_targets; }
    bool showOverdue() const { return m_showOverdue; }
    const IdSet &seen() const { return m_seen; }
    bool seenSeeded() const { return m_seenSeeded; }

    // Homework: the rules over the current list and marks, now.
    HomeworkView homeworkView() const;
    bool hasEskraPortal() const { return !isDemo(); }
    QList<Homework> openHomework() const { return homeworkView().openHomework(); }
    // The open work whatever the lists are filtered to show: what the calendar holds.
    QList<Homework> calendarWork() const;
    // Why the subscribed calendar file could not be written the last time; none when it was.
    const std::optional<QString> &calendarFeedFailure() const { return m_calendarFeedFailure; }
    // Writes it now (it was just switched on); the reason when it could not be.
    std::optional<QString> updateCalendarFeed();
    QList<Homework> dueHomework() const { return homeworkView().dueHomework(); }
    QList<Homework> overdueHomework() const { return homeworkView().overdueHomework(); }
    QList<Homework> finishedAwaitingHandIn() const { return homeworkView().finishedAwaitingHandIn(); }
    QList<Homework> previousHomework() const { return homeworkView().previousHomework(); }
    QList<Homework> todayDeadlines() const { return homeworkView().todayDeadlines(); }
    QList<Homework> todayDeadlineRows() const { return homeworkView().todayDeadlineRows(); }
    bool missedDeadlineIsLate() const { return homeworkView().missedDeadlineIsLate(); }
    bool isFinishedAwaitingHandIn(const Homework &h) const { return homeworkView().isFinishedAwaitingHandIn(h); }
    bool isOnlyPastDeadline(const Homework &h) const { return homeworkView().isOnlyPastDeadline(h); }
    HomeworkSections sections(const QString &query) const { return homeworkView().sections(query); }
    QList<HomeworkBucket> upcomingBuckets(const QList<Homework> &list) const;
    QString deadlineText(const Homework &h) const { return homeworkView().deadlineText(h, fmt()); }
    QString deadlineLine(const Homework &h) const { return homeworkView().deadlineLine(h, fmt()); }
    QString dueLine(const Homework &h) const { return homeworkView().dueLine(h, fmt()); }
    QString schoolStatus(const Homework &h) const { return homeworkView().schoolStatus(h, fmt()); }
    QString typeLabel(const Homework &h) const { return HomeworkRules::typeLabel(h, strings()); }
    bool isNewHomework(const QString &id) const { return m_seenSeeded && !m_seen.contains(id); }
    bool isStarred(const QString &id) const { return m_starred.contains(id); }
    bool isDismissed(const QString &id) const { return m_dismissed.contains(id); }
    void markSeen(const QString &id);
    void toggleStar(const QString &id);
    void markHomeworkDone(const QString &id);
    void unmarkHomework(const QString &id);
    void setShowOverdue(bool value);
    void seedSeenIfNeeded();

    // Timetable.
    QList<CalendarEvent> todaysEvents() const { return Timetable::todaysEvents(m_events, SchoolTime::now()); }
    std::optional<CalendarEvent> nextEvent() const { return Timetable::nextEvent(m_events, SchoolTime::now()); }
    std::optional<CalendarEvent> nextLessonAnyDay() const { return Timetable::nextLessonAnyDay(m_events, SchoolTime::now()); }
    std::optional<CalendarEvent> lessonAfter(const CalendarEvent &e) const { return Timetable::lessonAfter(m_events, e, SchoolTime::now()); }
    std::optional<QDateTime> lastEndedLessonEnd() const { return Timetable::lastEndedLessonEnd(m_events, SchoolTime::now()); }
    QList<CalendarEvent> scheduleOn(const QDateTime &day) const { return Timetable::scheduleOn(m_weekEvents, day); }
    bool hasEventsOn(const QDateTime &day) const { return Timetable::hasEventsOn(m_weekEvents, day); }
    QList<ExamItem> upcomingExams() const;
    std::optional<NextExam> nextExam() const;

    // Grades.
    QList<CourseGrades> gradesByCourse() const { return GradeRules::gradesByCourse(m_grades); }
    QMap<QString, int> gradeTrends() const { return GradeRules::gradeTrends(m_homework); }
    std::optional<GradeInsights> gradeInsights() const { return GradeRules::gradeInsights(m_grades, m_homework); }
    std::optional<int> target(const QString &course) const;
    void setTarget(std::optional<int> value, const QString &course);

    ChangeWords _changeWords() const;

Q_SIGNALS:
    void changed();

private:
    // A load whose generation changed while it waited; never shown.
    class Superseded : public std::exception
    {
    public:
        const char *what() const noexcept override { return "superseded"; }
    };
    struct Renewal;

    static void ensureCurrent(const QPointer<AppState> &self, int generation);
    // The token to retry a refused call with, or none; renews at most once at
    // a time. `call` numbers the refused call in the order calls started.
    QCoro::Task<std::optional<QString>> _retryToken(QString used, int call);
    QCoro::Task<void> _loadCore();
    void _handleSessionExpired();
    void _invalidate();
    void _clearSnapshot();
    // Throws StorageException when the snapshot cannot be written.
    void _saveSnapshot(const QList<CalendarEvent> &events, const QList<Grade> &grades, const QList<Homework> &homework) const;
    // The subscribed calendar file follows what the timetable and the open work say.
    void _updateCalendarFeed();
    void _setDemoMode(bool on);

    AuthStore &m_auth;
    Strings m_strings;
    std::unique_ptr<SchoolProvider> m_eskra;
    std::unique_ptr<SchoolProvider> m_demo;
    bool m_background = false;

    std::optional<SchoolUser> m_user;
    QList<CalendarEvent> m_events;
    QList<CalendarEvent> m_weekEvents;
    QSet<QDateTime> m_loadedWeeks;
    QList<Homework> m_homework;
    QList<Grade> m_grades;
    QList<ChangeItem> m_changes;
    bool m_refreshing = false;
    bool m_loadingWeek = false;
    bool m_needsSignIn = false;
    std::optional<QDateTime> m_lastUpdated;
    std::optional<LoadIssue> m_issue;
    std::optional<LoadIssue> m_banner;
    int m_generation = 0;
    IdSet m_dismissed;
    IdSet m_starred;
    QMap<QString, int> m_targets;
    bool m_showOverdue = true;
    std::optional<QString> m_calendarFeedFailure;
    IdSet m_seen;
    bool m_seenSeeded = false;

    std::shared_ptr<Renewal> m_renewal;
    // Calls started so far; numbers each call through authed.
    int m_calls = 0;
    // A renewal of `token` came back empty when `calls` calls had started:
    // those calls give up at once on a refusal of that token, so one load
    // renews at most once. Calls started later (the next load) try again.
    struct Unrenewable {
        QString token;
        int calls = 0;
    };
    std::optional<Unrenewable> m_unrenewable;
};

template<typename T>
QCoro::Task<T> AppState::authed(std::function<QCoro::Task<T>(QString)> call)
{
    const QPointer<AppState> self(this);
    const int g = m_generation;
    const int callNumber = ++m_calls;
    const std::optional<QString> token = isDemo() ? std::optional<QString>(QStringLiteral("demo-session")) : m_auth.token();
    if (!token)
        throw SchoolException(SchoolErrorKind::notAuthenticated);
    try {
        T result = co_await call(*token);
        ensureCurrent(self, g);
        co_return result;
    } catch (const SchoolException &e) {
        ensureCurrent(self, g);
        if (e.kind() != SchoolErrorKind::unauthorized || isDemo())
            throw;
    }
    const std::optional<QString> retry = co_await _retryToken(*token, callNumber);
    ensureCurrent(self, g);
    if (!retry)
        throw SchoolException(SchoolErrorKind::unauthorized);
    // One retry; a second refusal is final.
    T result = co_await call(*retry);
    ensureCurrent(self, g);
    co_return result;
}
