#include "background.h"

#include "app_state.h"
#include "integrations.h"
#include "notifier.h"
#include "school_time.h"
#include "settings_store.h"

#ifndef Q_OS_WIN
#include "window_presence.h"
#endif

#include <QCoroTimer>
#include <QNetworkInformation>
#include <QPointer>
#include <QSettings>

#ifndef Q_OS_WIN
#include <QDBusConnection>
#endif

namespace {

bool windowRunsOnThisDesktop()
{
#ifdef Q_OS_WIN
    return false; // the window's presence is known on the session bus only
#else
    return WindowPresence::windowRuns();
#endif
}

} // namespace

QCoro::Task<void> runBackgroundRefresh(BackgroundRun run)
{
    try {
        Storage &storage = run.storageOpen ? Storage::instance() : Storage::open(run.storage);
        SettingsStore settings(storage);
        const QString language = settings.resolvedLanguage();
        AuthStore auth(storage);
        AppState state(auth, [language]() -> const L & { return lookupL(language); }, std::make_unique<EskraClient>(run.school),
                       true);
        co_await state.load();
        if (state.isDemo() || !auth.token())
            co_return;
        Notifier &notifier = run.notifier ? *run.notifier : Notifier::instance();
        // The student signed out and the window closed before it finished:
        // the account's notes leave the screen, and nothing more is asked.
        if (Notifier::signOutPending()) {
            co_await notifier.cancelAll();
            co_return;
        }
        state.setPolish(language == QLatin1String("pl"));
        IntegrationsStore integrations(state, notifier);
        // With every switch off the school system is not asked at all.
        if (!integrations.changeAlerts() && !integrations.reminders() && !integrations.dailyDigest() && !integrations.countdown())
            co_return;
        const std::function<bool()> windowRuns = run.windowRuns ? run.windowRuns : windowRunsOnThisDesktop;
        // Two processes showing one plan would show every note twice.
        notifier.setDeliveryHeldWhile(windowRuns);
        // The window refreshes and delivers itself: a second refresh would only load the school twice.
        if (windowRuns())
            co_return;
        co_await notifier.init();
        state.onRefreshed = [&integrations, windowRuns](QList<ChangeItem> changes) {
            // The window may have opened meanwhile: then it plans, and only the alerts of this load are left.
            return windowRuns() ? integrations.showChanges(std::move(changes)) : integrations.refreshed(std::move(changes));
        };
        // A failure becomes the state's issue; the cache and change file stay as they were.
        co_await state.refresh();
    } catch (...) {
    }
}

QCoro::Task<void> lingerUntil(Notifier &notifier, QDateTime end, std::function<void(QString)> open, std::chrono::milliseconds poll)
{
    const QPointer<Notifier> self(&notifier);
    while (self && SchoolTime::now() < end) {
        // The account is signing out: nothing of it is shown any more.
        if (Notifier::signOutPending())
            co_return;
        if (const auto route = notifier.takeRoute()) {
            if (open)
                open(*route);
            co_return;
        }
        const auto next = notifier.nextDue();
        const bool comingSoon = next && *next < end;
        if (notifier.backend().shownCount() == 0 && !notifier.handing() && !comingSoon)
            co_return;
        co_await QCoro::sleepFor(poll);
    }
}

QCoro::Task<std::optional<QString>> runBackgroundAndLinger(BackgroundRun run, std::chrono::milliseconds limit,
                                                           std::chrono::milliseconds poll)
{
    const QDateTime end = SchoolTime::now().addMSecs(limit.count());
    Notifier *notifier = run.notifier ? run.notifier : &Notifier::instance();
    const std::function<bool()> windowRuns = run.windowRuns ? run.windowRuns : windowRunsOnThisDesktop;
#ifndef Q_OS_WIN
    // The keeper of this session delivers and refreshes: a scheduled run has nothing to add.
    if (WindowPresence::owned(ReminderKeeper::busName()))
        co_return std::nullopt;
#endif
    co_await runBackgroundRefresh(std::move(run));
    // With the window open it delivers; a run that stays would only wait.
    if (windowRuns())
        co_return std::nullopt;
    std::optional<QString> clicked;
    co_await lingerUntil(*notifier, end, [&clicked](QString route) { clicked = route; }, poll);
    co_return clicked;
}

QString ReminderKeeper::busName()
{
    return QLatin1String(BuildConfig::appId) + QStringLiteral(".Reminders");
}

ReminderKeeper::ReminderKeeper(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    m_tick.setInterval(m_options.tick);
    connect(&m_tick, &QTimer::timeout, this, &ReminderKeeper::tick);
}

ReminderKeeper::~ReminderKeeper()
{
#ifndef Q_OS_WIN
    if (m_claimed) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(QStringLiteral("/"));
        bus.unregisterService(busName());
    }
#endif
}

bool ReminderKeeper::claim()
{
#ifdef Q_OS_WIN
    m_claimed = true;
#else
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Taken by another keeper of this session: that one delivers.
    if (!bus.isConnected() || !bus.registerService(busName()))
        return false;
    m_claimed = true;
    bus.registerObject(QStringLiteral("/"), this, QDBusConnection::ExportScriptableSlots);
    // A resume: the timers of the school day are read again from the wall clock.
    QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                         QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                                         SLOT(onSleep(bool)));
#endif
    return true;
}

void ReminderKeeper::start()
{
    if (!m_options.run.storageOpen) {
        Storage::open(m_options.run.storage);
        m_options.run.storageOpen = true;
    }
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
                [this](QNetworkInformation::Reachability reachability) {
                    if (reachability == QNetworkInformation::Reachability::Online && !m_ending)
                        refresh();
                });
    }
    Notifier &notifier = m_options.run.notifier ? *m_options.run.notifier : Notifier::instance();
    // While the window runs it delivers; the keeper takes over when it closes.
    notifier.setDeliveryHeldWhile(m_options.run.windowRuns ? m_options.run.windowRuns : windowRunsOnThisDesktop);
    m_lastTick = SchoolTime::now();
    m_tick.start();
    tick();
    if (!m_ending && !m_refreshing)
        refresh();
}

void ReminderKeeper::Quit()
{
    end();
}

void ReminderKeeper::end()
{
    if (m_ending)
        return;
    m_ending = true;
    m_tick.stop();
    Q_EMIT finished();
}

bool ReminderKeeper::wanted()
{
    if (!Storage::isOpen())
        return false;
#ifndef Q_OS_WIN
    // The session ended under it.
    if (m_claimed && !QDBusConnection::sessionBus().isConnected())
        return false;
#endif
    QSettings &prefs = Storage::instance().preferences();
    prefs.sync();
    return prefs.value(QLatin1String(PrefKeys::remindWhileClosed), false).toBool();
}

void ReminderKeeper::tick()
{
    if (m_ending)
        return;
    if (Notifier::signOutPending()) {
        withdrawAndEnd();
        return;
    }
    if (!wanted()) {
        end();
        return;
    }
    const QDateTime now = SchoolTime::now();
    // The tick comes every few seconds of process time; a wall clock that
    // moved much further slept (suspend) or was set anew.
    const qint64 jumpMs = m_lastTick.msecsTo(now) - m_options.tick.count();
    const bool jumped = jumpMs > 90000 || jumpMs < -90000;
    m_lastTick = now;
    // Every :00 and :30 of the school's wall clock (its offsets are whole hours).
    const auto halfHour = [](const QDateTime &t) { return t.toSecsSinceEpoch() / 1800; };
    if (jumped || !m_lastRefresh.isValid() || halfHour(now) != halfHour(m_lastRefresh))
        refresh();
}

void ReminderKeeper::onSleep(bool sleeping)
{
    if (!sleeping && !m_ending) {
        m_lastTick = SchoolTime::now();
        refresh();
    }
}

QCoro::Task<void> ReminderKeeper::refresh()
{
    if (m_refreshing) {
        m_refreshAgain = true;
        co_return;
    }
    const QPointer<ReminderKeeper> self(this);
    m_refreshing = true;
    do {
        m_refreshAgain = false;
        m_lastRefresh = SchoolTime::now();
        co_await runBackgroundRefresh(m_options.run);
    } while (self && m_refreshAgain && !m_ending);
    if (!self)
        co_return;
    m_refreshing = false;
    Q_EMIT refreshed();
}

QCoro::Task<void> ReminderKeeper::withdrawAndEnd()
{
    const QPointer<ReminderKeeper> self(this);
    m_tick.stop();
    Notifier &notifier = m_options.run.notifier ? *m_options.run.notifier : Notifier::instance();
    co_await notifier.cancelAll();
    if (self)
        end();
}
