#include "background.h"

#include "app_state.h"
#include "integrations.h"
#include "notifier.h"
#include "school_time.h"
#include "settings_store.h"

#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QPointer>

QCoro::Task<void> runBackgroundRefresh(BackgroundRun run)
{
    try {
        Storage &storage = Storage::open(run.storage);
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
        co_await notifier.init();
        state.onRefreshed = [&integrations](QList<ChangeItem> changes) { return integrations.refreshed(std::move(changes)); };
        // A failure becomes the state's issue; the cache and change file stay as they were.
        co_await state.refresh();
    } catch (...) {
    }
}

QCoro::Task<void> lingerWhileShown(Notifier &notifier, std::chrono::milliseconds limit, std::function<void(QString)> open,
                                   std::chrono::milliseconds poll)
{
    const QPointer<Notifier> self(&notifier);
    const QDeadlineTimer deadline(limit);
    while (self && !deadline.hasExpired()) {
        if (const auto route = notifier.takeRoute()) {
            if (open)
                open(*route);
            co_return;
        }
        const auto next = notifier.nextDue();
        const bool comingSoon = next && SchoolTime::now().msecsTo(*next) < deadline.remainingTime();
        if (notifier.backend().shownCount() == 0 && !comingSoon)
            co_return;
        co_await QCoro::sleepFor(poll);
    }
}
