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
#include <QPointer>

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
        state.setPolish(language == QLatin1String("pl"));
        Notifier &notifier = run.notifier ? *run.notifier : Notifier::instance();
        IntegrationsStore integrations(state, notifier);
        // With every switch off the school system is not asked at all.
        if (!integrations.changeAlerts() && !integrations.reminders() && !integrations.dailyDigest() && !integrations.countdown())
            co_return;
        const std::function<bool()> windowRuns = run.windowRuns ? run.windowRuns : windowRunsOnThisDesktop;
        // Two processes showing one plan would show every note twice.
        notifier.setDeliveryHeldWhile(windowRuns);
        co_await notifier.init();
        state.onRefreshed = [&integrations, windowRuns](QList<ChangeItem> changes) {
            // Change alerts come from whichever process found the change first.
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
    co_await runBackgroundRefresh(std::move(run));
    std::optional<QString> clicked;
    co_await lingerUntil(*notifier, end, [&clicked](QString route) { clicked = route; }, poll);
    co_return clicked;
}
