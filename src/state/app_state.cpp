/*
 * Holds the student's school data and decides what the screens are told about loading it. load
 * reads stored choices and the cached snapshot; refresh, ensureWeek and the list reloads fetch
 * through authed calls and turn failures into an issue and a banner; sign-in, demo and logout
 * reset the state. A generation counter, raised by _invalidate, marks every running task: a task
 * that finds it changed, or its object gone, stops without touching state, so answers meant for an
 * old account never land. _retryToken lets only one renewal run at a time and shares its token
 * with every call waiting on it. Each change ends with the changed signal.
 */
#include "app_state.h"

#include "calendar_export.h"
#include "calendar_feed.h"
#include "eskra_client.h"

#include <QCoroSignal>
#include <QSettings>

#include <algorithm>
#include <future>
#include <utility>

namespace {

QSettings &prefs()
{
    return Storage::instance().preferences();
}

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// In `list`, the entries of [from, to) are replaced by `fresh`.
void replaceRange(QList<CalendarEvent> &list, const QDateTime &from, const QDateTime &to, const QList<CalendarEvent> &fresh)
{
    // The range is half-open by start time. Example: with from at Monday 00:00 and to at the next
    // Monday 00:00, an event starting at from is replaced, but one starting the next Monday at
    // 08:00 stays.
    list.removeIf([&](const CalendarEvent &e) { return from <= e.start && e.start < to; });
    list.append(fresh);
}

// A bare emitter, so that waiters of a Renewal can await its end through qCoro. It is declared
// here, which is why the moc output is included at the end of the file.
class RenewalSignal : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void finished();
};

} // namespace

// One renewal that every refused call arriving meanwhile waits for.
struct AppState::Renewal {
    RenewalSignal signal;
    // Set before the signal goes out, so a call that joins afterwards reads the token at once
    // instead of waiting for a signal that already fired.
    bool finished = false;
    // The renewed token, or none when the renewal ended without one or threw.
    std::optional<QString> token;
};

// With no provider given, the school system's client is used. The demo provider is always built,
// and provider() picks between the two on each call.
AppState::AppState(AuthStore &auth, Strings strings, std::unique_ptr<SchoolProvider> eskra, bool background, QObject *parent)
    : QObject(parent)
    , m_auth(auth)
    , m_strings(std::move(strings))
    , m_eskra(eskra ? std::move(eskra) : std::make_unique<EskraClient>())
    , m_demo(std::make_unique<DemoProvider>())
    , m_background(background)
{
}

AppState::~AppState() = default;

// Throws Superseded when the object is gone or a sign-in, sign-out or demo switch has raised the
// generation since it was read; report treats that as nothing to tell.
void AppState::ensureCurrent(const QPointer<AppState> &self, int generation)
{
    if (!self || self->m_generation != generation)
        throw Superseded();
}

bool AppState::isDemo() const
{
    return prefs().value(key(PrefKeys::demoModeEnabled), false).toBool();
}

// The choice is made on every call from the stored preference, so switching demo mode affects the
// next fetch without rebuilding anything.
SchoolProvider &AppState::provider() const
{
    return isDemo() ? *m_demo : *m_eskra;
}

void AppState::setPolish(bool polish)
{
    // Only the school system's client has texts of its own to ask for.
    if (auto *client = dynamic_cast<EskraClient *>(m_eskra.get()))
        client->setPolish(polish);
}

// Fills the state from disk at start. The token in the secret store decides whether a sign-in is
// needed, and the cached snapshot is taken only for a signed-in start outside demo mode.
QCoro::Task<void> AppState::load()
{
    const QPointer<AppState> self(this);
    // The snapshot is read and decoded on a thread of its own while the
    // secret store answers; it is used only if a token comes back.
    std::future<std::optional<CachePayload>> cached;
    if (!isDemo())
        cached = std::async(std::launch::async, &SchoolCache::load);
    co_await m_auth.load();
    // The object may have been destroyed during the await, so nothing below may run in that case.
    if (!self)
        co_return;
    Storage &storage = Storage::instance();
    m_dismissed = IdSet(storage.idSet(key(PrefKeys::dismissedHomework)));
    m_starred = IdSet(storage.idSet(key(PrefKeys::starredHomework)));
    m_showOverdue = prefs().value(key(PrefKeys::showOverdueHomework), true).toBool();
    m_targets = GradeRules::parseTargets(prefs().value(key(PrefKeys::targetGrades)).toStringList());
    m_seen = IdSet(storage.idSet(key(PrefKeys::seenHomework)));
    // Tells a seen set that was never stored apart from one stored empty; seedSeenIfNeeded relies
    // on this to seed only once per account.
    m_seenSeeded = prefs().contains(key(PrefKeys::seenHomework));
    const bool demo = isDemo();
    const bool signedIn = m_auth.token().has_value();
    m_needsSignIn = !demo && !signedIn;
    if (!demo && signedIn) {
        // Falls back to reading on this thread when no thread was started above.
        if (auto snapshot = cached.valid() ? cached.get() : SchoolCache::load()) {
            m_events = snapshot->events;
            // Both lists start from the same snapshot; m_weekEvents later also takes weeks browsed
            // outside the outlook.
            m_weekEvents = snapshot->events;
            m_homework = snapshot->homework;
            m_grades = snapshot->grades;
            m_user = snapshot->user;
            m_lastUpdated = snapshot->savedAt;
        }
        m_changes = ChangeTracker::pending();
        _updateCalendarFeed();
    }
    emit changed();
}

// Chooses the first screen: the sign-in screen when there is no token outside demo mode, otherwise
// the main screens followed by a refresh.
QCoro::Task<void> AppState::bootstrap()
{
    if (!isDemo() && !m_auth.token()) {
        m_needsSignIn = true;
        emit changed();
        co_return;
    }
    m_needsSignIn = false;
    emit changed();
    co_await refresh();
}

QCoro::Task<void> AppState::refresh()
{
    // Sign-in is asked for again instead of fetching without a token.
    if (!isDemo() && !m_auth.token()) {
        m_needsSignIn = true;
        emit changed();
        co_return;
    }
    // A second refresh while one runs returns at once, without waiting for the first one to end.
    if (m_refreshing)
        co_return;
    const QPointer<AppState> self(this);
    // Read before the download, so that a sign-out during it can be told apart from this refresh's
    // own end.
    const int g = m_generation;
    m_refreshing = true;
    // The old banner is hidden while the refresh runs; report sets a new one if this attempt
    // fails.
    m_banner.reset();
    emit changed();
    std::exception_ptr failure;
    try {
        co_await _loadCore();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_generation != g)
        co_return; // whoever changed the generation has reset the flags
    if (failure)
        report(failure);
    m_refreshing = false;
    emit changed();
}

QCoro::Task<void> AppState::refreshIfStale()
{
    if ((!isDemo() && !m_auth.token()) || m_refreshing)
        co_return;
    // Data stamped in the future (the clock was set back) counts as stale, or it would never refresh.
    const qint64 age = m_lastUpdated ? m_lastUpdated->secsTo(SchoolTime::now()) : -1;
    // Example: data saved 120 s ago is fresh and skipped. Data saved 300 s ago or more, no data
    // saved yet, or an age of -40 s (a future stamp) all lead to a refresh.
    if (m_lastUpdated && age >= 0 && age < 300)
        co_return;
    co_await refresh();
}

// Downloads the user, homework, grades and a four-week calendar outlook starting this week, and
// replaces them together or not at all.
QCoro::Task<void> AppState::_loadCore()
{
    const QPointer<AppState> self(this);
    const int g = m_generation;
    const QDateTime from = SchoolTime::weekStart(SchoolTime::now());
    const QDateTime to = SchoolTime::addDays(from, 28);

    // All four start before any is awaited.
    auto userTask = authed<SchoolUser>([this](QString t) { return provider().fetchUser(t); });
    auto eventsTask = authed<QList<CalendarEvent>>([this, from, to](QString t) { return provider().fetchCalendar(t, from, to); });
    auto homeworkTask = authed<QList<Homework>>([this](QString t) { return provider().fetchHomework(t); });
    auto gradesTask = authed<QList<Grade>>([this](QString t) { return provider().fetchGrades(t); });

    std::exception_ptr failure;
    std::optional<SchoolUser> user;
    std::optional<QList<CalendarEvent>> events;
    std::optional<QList<Homework>> homework;
    std::optional<QList<Grade>> grades;
    // Every task is awaited even after one has failed, so none is left running unobserved; the
    // first failure is the one rethrown.
    try {
        user = co_await userTask;
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        events = co_await eventsTask;
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    try {
        homework = co_await homeworkTask;
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    try {
        grades = co_await gradesTask;
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    // Checked before saving, so the answers of an old account never reach the cache.
    ensureCurrent(self, g);

    // Saved before it is shown: a download that cannot be kept fails as a
    // whole, so the screens always show what the disk holds.
    const QDateTime loadedAt = SchoolTime::now();
    if (!isDemo())
        SchoolCache::save(*events, *grades, *homework, loadedAt, user);

    m_user = std::move(user);
    m_events = std::move(*events);
    m_weekEvents = m_events;
    m_homework = std::move(*homework);
    m_grades = std::move(*grades);
    // The outlook weeks count as loaded, so ensureWeek does not fetch them again unless forced.
    m_loadedWeeks = Timetable::outlookWeeks(from);
    m_lastUpdated = loadedAt;
    m_issue.reset();
    // On an account's first download with homework, every item counts as seen, so nothing shows as
    // new.
    seedSeenIfNeeded();

    QList<ChangeItem> news;
    if (!isDemo()) {
        // Changes are detected only for the real school; the list is handed to onRefreshed, and
        // stays empty in demo mode.
        news = ChangeTracker::detect(m_events, m_grades, m_homework, _changeWords());
        ensureCurrent(self, g);
        m_changes = ChangeTracker::pending();
        _updateCalendarFeed();
    }
    emit changed();

    // In the background run the refresh lasts until onRefreshed's task ends; in the window that
    // task is left to run by itself.
    if (onRefreshed) {
        auto told = onRefreshed(news);
        // The window does not wait for the notifications to be planned.
        if (m_background)
            co_await told;
    }
}

// Decides what the screens see of a failure. Superseded is dropped. A refused or missing sign-in
// sends the window to the sign-in screen, while the background run only stops. Anything else
// becomes both the issue and the banner.
void AppState::report(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Superseded &) {
        return;
    } catch (const SchoolException &e) {
        if (e.kind() == SchoolErrorKind::unauthorized || e.kind() == SchoolErrorKind::notAuthenticated) {
            if (!m_background)
                _handleSessionExpired();
            return;
        }
    } catch (...) {
    }
    m_issue = issueFor(error);
    m_banner = m_issue;
    emit changed();
}

// Maps any failure to a kind and a text; failures it does not recognise count as network errors.
LoadIssue AppState::issueFor(std::exception_ptr error) const
{
    try {
        std::rethrow_exception(error);
    } catch (const Superseded &) {
        return LoadIssue{SchoolErrorKind::network, std::nullopt}; // nothing to tell: the student moved on
    } catch (const SchoolException &e) {
        return issueFor(e);
    } catch (const StorageException &) {
        return LoadIssue{SchoolErrorKind::network,
                         strings().translate("AppState", "Tollo couldn't save the downloaded information on this computer, so "
                                                         "nothing was updated. Check that the disk has free space, then try again.")};
    } catch (const std::exception &e) {
        // An exception with an empty what() falls through to the general text.
        if (*e.what())
            return LoadIssue{SchoolErrorKind::network, QString::fromUtf8(e.what())};
    } catch (...) {
    }
    return LoadIssue{SchoolErrorKind::network, strings().translate("AppState", "Something went wrong. Please try again.")};
}

LoadIssue AppState::issueFor(const SchoolException &error) const
{
    const L &l = strings();
    // The active provider's name goes into the texts, so the wording follows demo mode as well.
    const QString system = provider().systemName();
    const auto unexpected = [&] { return l.translate("AppState", "%1 returned something unexpected.").arg(system); };
    QString text;
    switch (error.kind()) {
    case SchoolErrorKind::notAuthenticated:
        text = l.translate("AppState", "You're not signed in.");
        break;
    case SchoolErrorKind::unauthorized:
        text = l.translate("AppState", "Your %1 session expired. Please sign in again.").arg(system);
        break;
    case SchoolErrorKind::badResponse:
    case SchoolErrorKind::invalidRange:
        text = unexpected();
        break;
    case SchoolErrorKind::forbidden:
        text = l.translate("AppState", "%1 does not allow this action for your account.").arg(system);
        break;
    case SchoolErrorKind::offline:
        text = l.translate("AppState", "You're offline. Tollo can't reach %1 until you're back on Wi‑Fi or mobile data. "
                                       "Anything already saved stays available.")
                   .arg(system);
        break;
    case SchoolErrorKind::portalUnavailable:
        text = l.translate("AppState", "%1 isn't answering properly right now. This usually means the school system is down; "
                                       "try again later.")
                   .arg(system);
        break;
    case SchoolErrorKind::server:
    case SchoolErrorKind::network:
        // A server or network error shows its own message when it has a non-empty one, and the
        // generic text otherwise.
        text = error.message() && !error.message()->isEmpty() ? *error.message() : unexpected();
        break;
    }
    return LoadIssue{error.kind(), text};
}

std::optional<QString> AppState::errorText(std::exception_ptr error) const
{
    return issueFor(error).text;
}

// Drops the session after the school refused the token. The generation rises first, so no task
// still running writes into the cleared state. Unlike logout, the student's stars, targets and
// other choices are kept.
void AppState::_handleSessionExpired()
{
    _invalidate();
    m_auth.clear(); // runs on by itself; the token is gone at once
    m_needsSignIn = true;
    _clearSnapshot();
    emit changed();
}

// Cuts off every task of the current account: raising the generation makes their ensureCurrent
// checks throw. The busy flags are cleared here because those tasks return early without clearing
// them.
void AppState::_invalidate()
{
    ++m_generation;
    // A token that the old account could not renew says nothing about the next account.
    m_unrenewable.reset();
    // A renewal still running belongs to the old account: its waiters hear
    // its end, but calls of the next account never join it.
    m_renewal.reset();
    m_refreshing = false;
    m_loadingWeek = false;
}

// Forgets everything that was downloaded, in memory and on disk, including the calendar export
// record and the feed files. The student's stored choices are left to the caller.
void AppState::_clearSnapshot()
{
    m_user.reset();
    m_events.clear();
    m_weekEvents.clear();
    m_homework.clear();
    m_grades.clear();
    m_changes.clear();
    m_loadedWeeks.clear();
    m_lastUpdated.reset();
    m_issue.reset();
    m_banner.reset();
    m_calendarFeedFailure.reset();
    SchoolCache::clear();
    ChangeTracker::reset();
    CalendarExport::clearRecord();
    CalendarFeed::removeFiles();
}

// Demo data is never saved. The stamp is the last download's time, or now when there has been
// none.
void AppState::_saveSnapshot(const QList<CalendarEvent> &events, const QList<Grade> &grades, const QList<Homework> &homework) const
{
    if (!isDemo())
        SchoolCache::save(events, grades, homework, m_lastUpdated.value_or(SchoolTime::now()), m_user);
}

// Finds a token to retry a refused call with; used is the refused token. A call numbered no higher
// than the count stored at a failed renewal of the same token gives up at once. Example: if
// renewing token A failed when the count was 5, call 4 refused with A gets none, while call 7
// starts a new renewal.
QCoro::Task<std::optional<QString>> AppState::_retryToken(QString used, int call)
{
    // Another call renewed the token meanwhile: use that one.
    if (m_auth.token() && *m_auth.token() != used)
        co_return m_auth.token();

    if (m_unrenewable && m_unrenewable->token == used && call <= m_unrenewable->calls)
        co_return std::nullopt;

    // Joins the renewal already running, whatever token it was started for.
    if (m_renewal) {
        const std::shared_ptr<Renewal> joined = m_renewal;
        if (!joined->finished)
            co_await qCoro(&joined->signal, &RenewalSignal::finished);
        // A copy: the task library moves from a non-const lvalue handed to
        // co_return, which would leave the next waiter an empty token.
        co_return std::optional<QString>(joined->token);
    }

    const QPointer<AppState> self(this);
    const int g = m_generation;
    // Shared so that the waiters and finish keep it alive even after _invalidate drops m_renewal.
    const auto renewal = std::make_shared<Renewal>();
    m_renewal = renewal;
    // Waiting calls learn the outcome whichever way this ends.
    const auto finish = [self, renewal, used, g](std::optional<QString> token) {
        renewal->token = std::move(token);
        renewal->finished = true;
        // Only the current renewal clears itself and records a failure; one orphaned by
        // _invalidate leaves the next account's state alone.
        if (self && self->m_renewal == renewal) {
            self->m_renewal.reset();
            // A failure that ends after a sign-in or sign-out is not recorded, so it cannot block
            // the next account's token.
            if (!renewal->token && self->m_generation == g)
                self->m_unrenewable = Unrenewable{used, self->m_calls};
        }
        emit renewal->signal.finished();
    };
    std::optional<QString> fresh;
    try {
        // Without renewSession, fresh stays none and the renewal ends without a token.
        if (renewSession)
            fresh = co_await renewSession(used);
        ensureCurrent(self, g);
        // A renewal that hands back the refused token, ignoring surrounding spaces, counts as
        // none, so the call is not retried with it.
        if (fresh && fresh->trimmed() == used)
            fresh.reset();
        if (fresh) {
            // Saved before the waiters are woken, so the store and the token they receive agree.
            co_await m_auth.save(*fresh);
            ensureCurrent(self, g);
        }
    } catch (...) {
        // On any throw, Superseded included, the waiters still wake with none before the exception
        // goes on.
        finish(std::nullopt);
        throw;
    }
    finish(fresh);
    co_return fresh;
}

// Fetches one week's calendar for browsing; unless forced, a week that is already loaded is
// skipped.
QCoro::Task<void> AppState::ensureWeek(QDateTime day, bool force)
{
    if (!isDemo() && !m_auth.token()) {
        m_needsSignIn = true;
        emit changed();
        co_return;
    }
    // Any day maps to its week start, so asking for Wednesday and then Friday of the same week
    // fetches only once.
    const QDateTime w = SchoolTime::weekStart(day);
    if (!force && m_loadedWeeks.contains(w))
        co_return;
    const QPointer<AppState> self(this);
    const int g = m_generation;
    m_loadingWeek = true;
    emit changed();
    const QDateTime end = SchoolTime::addDays(w, 7);
    std::exception_ptr failure;
    try {
        // Each call is made in a statement of its own: g++ 12 destroys a
        // temporary inside a co_await expression twice.
        QCoro::Task<QList<CalendarEvent>> call =
            authed<QList<CalendarEvent>>([this, w, end](QString t) { return provider().fetchCalendar(t, w, end); });
        const QList<CalendarEvent> fresh = co_await std::move(call);
        ensureCurrent(self, g);
        // Only a week inside the outlook changes m_events, the saved snapshot and the feed; other
        // weeks are kept in m_weekEvents alone, in memory only.
        if (Timetable::outlookWeeks(SchoolTime::weekStart(SchoolTime::now())).contains(w)) {
            QList<CalendarEvent> events = m_events;
            replaceRange(events, w, end, fresh);
            // Sorted and saved before it is shown, so a save that throws leaves m_events as it
            // was.
            events = Timetable::sortedByStart(events);
            _saveSnapshot(events, m_grades, m_homework);
            m_events = std::move(events);
            _updateCalendarFeed();
        }
        // The week's old entries go first, so events that were moved or cancelled disappear.
        replaceRange(m_weekEvents, w, end, fresh);
        m_loadedWeeks.insert(w);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_generation != g)
        co_return;
    if (failure)
        report(failure);
    m_loadingWeek = false;
    emit changed();
}

bool AppState::hasLoadedWeek(const QDateTime &day) const
{
    return m_loadedWeeks.contains(SchoolTime::weekStart(day));
}

// Refetches one list through a pointer to member, swaps the new list in and saves the snapshot. If
// the save throws, the previous list is put back.
template<typename T>
QCoro::Task<void> AppState::_reloadList(QList<T> AppState::*list, std::function<QCoro::Task<QList<T>>(QString)> fetch)
{
    const QPointer<AppState> self(this);
    const int g = m_generation;
    try {
        QCoro::Task<QList<T>> call = authed<QList<T>>(std::move(fetch));
        QList<T> fresh = co_await std::move(call);
        ensureCurrent(self, g);
        QList<T> previous = std::exchange(this->*list, std::move(fresh));
        try {
            _saveSnapshot(m_events, m_grades, m_homework);
        } catch (...) {
            this->*list = std::move(previous); // the screens keep showing what the disk holds
            throw;
        }
        _updateCalendarFeed();
        emit changed();
    } catch (...) {
        // A failure of a superseded task stays silent, because the state it belonged to is gone.
        if (self && m_generation == g)
            report(std::current_exception());
    }
}

QCoro::Task<void> AppState::loadGrades()
{
    return _reloadList<Grade>(&AppState::m_grades, [this](QString t) { return provider().fetchGrades(t); });
}

QCoro::Task<void> AppState::reloadHomework()
{
    return _reloadList<Homework>(&AppState::m_homework, [this](QString t) { return provider().fetchHomework(t); });
}

QCoro::Task<HomeworkDetail> AppState::readHomeworkDetail(QString id)
{
    // The call is made in a statement of its own: g++ 12 destroys a temporary
    // inside a co_await expression twice, and this one holds a copy of the id.
    QCoro::Task<HomeworkDetail> call = authed<HomeworkDetail>([this, id](QString t) { return provider().fetchHomeworkDetail(t, id); });
    co_return co_await std::move(call);
}

void AppState::_setDemoMode(bool on)
{
    prefs().setValue(key(PrefKeys::demoModeEnabled), on);
}

// The real account's downloads are cleared before the provider switches, so no school data shows
// beside the sample data. The stored token is not touched.
QCoro::Task<void> AppState::startDemo()
{
    _invalidate();
    _clearSnapshot();
    _setDemoMode(true);
    m_needsSignIn = false;
    emit changed();
    co_await refresh();
}

QCoro::Task<void> AppState::exitDemo()
{
    // Left as an account is signed out of: what the sample school's student
    // marked and aimed for is not the next account's.
    _setDemoMode(false);
    co_await logout();
}

// The token is saved first. If the store holds none afterwards, or the object is gone, nothing
// changes; otherwise everything of the previous account is cleared before the first refresh.
QCoro::Task<void> AppState::didAuthenticate(QString token)
{
    const QPointer<AppState> self(this);
    co_await m_auth.save(token);
    if (!self || !m_auth.token())
        co_return;
    _invalidate();
    _clearSnapshot();
    m_needsSignIn = false;
    emit changed();
    co_await refresh();
}

// The generation rises before the await, so no task can finish into the state while the token is
// cleared. Afterwards both the downloaded data and the student's own choices are removed.
QCoro::Task<void> AppState::logout()
{
    const QPointer<AppState> self(this);
    _invalidate();
    co_await m_auth.clear();
    if (!self)
        co_return;
    m_needsSignIn = true;
    _clearSnapshot();
    m_dismissed = IdSet();
    m_starred = IdSet();
    m_targets.clear();
    m_showOverdue = true;
    // These are the student's choices, removed from the preferences as well as from memory.
    for (const char *name : {PrefKeys::dismissedHomework, PrefKeys::starredHomework, PrefKeys::targetGrades,
                             PrefKeys::showOverdueHomework, PrefKeys::seenHomework})
        prefs().remove(key(name));
    m_seen = IdSet();
    m_seenSeeded = false;
    emit changed();
}

// Example: a stamp 45 s before now gives "Updated just now", as does a stamp in the future; a
// stamp 3 minutes old gives "Updated" with fmt's relative time.
std::optional<QString> AppState::lastUpdatedText(const QDateTime &now) const
{
    if (!m_lastUpdated)
        return std::nullopt;
    const L &l = strings();
    if (m_lastUpdated->secsTo(now) < 60)
        return l.translate("AppState", "Updated just now");
    return l.translate("AppState", "Updated %1").arg(fmt().ago(*m_lastUpdated, now));
}

void AppState::dismissBanner()
{
    m_banner.reset();
    emit changed();
}

QCoro::Task<void> AppState::dismissChanges()
{
    // Acknowledged in the tracker first, so the same changes are not pending again at the next
    // start.
    ChangeTracker::acknowledge();
    m_changes.clear();
    emit changed();
    co_return;
}

ChangeWords AppState::_changeWords() const
{
    const L *l = &strings();
    // The lambdas capture the address of strings(), not a copy of the texts.
    return ChangeWords{l->translate("AppState", "Grade"), [l](const QString &title) { return l->testColon(title); },
                       [l](const QDateTime &t) { return Fmt(*l).longDay(t); }};
}

HomeworkView AppState::homeworkView() const
{
    return HomeworkView{m_homework, m_dismissed, m_starred, m_showOverdue, hasEskraPortal(), SchoolTime::now()};
}

void AppState::_updateCalendarFeed()
{
    // The feed's result is kept in m_calendarFeedFailure and returned by updateCalendarFeed; demo
    // data never reaches the feed.
    if (!isDemo())
        m_calendarFeedFailure = CalendarFeed::update(*this);
}

std::optional<QString> AppState::updateCalendarFeed()
{
    _updateCalendarFeed();
    emit changed();
    return m_calendarFeedFailure;
}

QList<Homework> AppState::calendarWork() const
{
    HomeworkView v = homeworkView();
    // The feed lists overdue open work too, whatever the screen's own setting.
    v.showOverdue = true;
    return v.openHomework();
}

QList<HomeworkBucket> AppState::upcomingBuckets(const QList<Homework> &list) const
{
    return HomeworkRules::upcomingBuckets(list, SchoolTime::now(), strings());
}

void AppState::markSeen(const QString &id)
{
    // Marking the same id again writes nothing and emits nothing.
    if (m_seen.contains(id))
        return;
    m_seen = m_seen.with(id);
    m_seenSeeded = true;
    Storage::instance().setIdSet(key(PrefKeys::seenHomework), m_seen.toList());
    emit changed();
}

void AppState::seedSeenIfNeeded()
{
    // Seeding happens once per account, on the first homework list that is not empty; an empty
    // list leaves it for a later download.
    if (m_seenSeeded || m_homework.isEmpty())
        return;
    IdSet seen = m_seen;
    for (const Homework &h : m_homework)
        seen = seen.with(h.id);
    m_seen = seen;
    m_seenSeeded = true;
    Storage::instance().setIdSet(key(PrefKeys::seenHomework), m_seen.toList());
}

void AppState::toggleStar(const QString &id)
{
    // Each toggle writes the whole set back to storage.
    m_starred = m_starred.contains(id) ? m_starred.without(id) : m_starred.with(id);
    Storage::instance().setIdSet(key(PrefKeys::starredHomework), m_starred.toList());
    emit changed();
}

void AppState::markHomeworkDone(const QString &id)
{
    m_dismissed = m_dismissed.with(id);
    Storage::instance().setIdSet(key(PrefKeys::dismissedHomework), m_dismissed.toList());
    // Done work leaves the open work, so the feed is updated and onOpenWorkChanged is told.
    _updateCalendarFeed();
    emit changed();
    if (onOpenWorkChanged)
        onOpenWorkChanged();
}

void AppState::unmarkHomework(const QString &id)
{
    m_dismissed = m_dismissed.without(id);
    Storage::instance().setIdSet(key(PrefKeys::dismissedHomework), m_dismissed.toList());
    _updateCalendarFeed();
    emit changed();
    if (onOpenWorkChanged)
        onOpenWorkChanged();
}

void AppState::setShowOverdue(bool value)
{
    m_showOverdue = value;
    prefs().setValue(key(PrefKeys::showOverdueHomework), value);
    emit changed();
    if (onOpenWorkChanged)
        onOpenWorkChanged();
}

QList<ExamItem> AppState::upcomingExams() const
{
    const HomeworkView v = homeworkView();
    return Timetable::upcomingExams(m_events, v.openHomework(), v.now);
}

std::optional<NextExam> AppState::nextExam() const
{
    const HomeworkView v = homeworkView();
    return Timetable::nextExam(m_events, v.openHomework(), v.now);
}

std::optional<int> AppState::target(const QString &course) const
{
    const auto it = m_targets.constFind(course);
    return it == m_targets.cend() ? std::nullopt : std::optional<int>(*it);
}

void AppState::setTarget(std::optional<int> value, const QString &course)
{
    QMap<QString, int> targets = m_targets;
    // A value of none removes the course's target; the whole map is then written back as entries.
    if (value)
        targets.insert(course, *value);
    else
        targets.remove(course);
    m_targets = targets;
    prefs().setValue(key(PrefKeys::targetGrades), GradeRules::targetEntries(m_targets));
    emit changed();
}

#include "app_state.moc"
