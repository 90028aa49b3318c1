#include "sign_out.h"

#include "storage.h"

#include <QSettings>

#include <optional>

SignOut::SignOut(AppState &state, QObject *parent)
    : QObject(parent)
    , m_state(state)
{
}

bool SignOut::pending()
{
    return Storage::isOpen() && Storage::instance().preferences().value(QLatin1String(pendingKey), false).toBool();
}

bool SignOut::pendingErasesChats()
{
    return Storage::isOpen() && Storage::instance().preferences().value(QLatin1String(pendingEraseKey), false).toBool();
}

void SignOut::start(bool eraseChats)
{
    run(eraseChats);
}

void SignOut::setRunning(bool running)
{
    m_running = running;
    Q_EMIT runningChanged();
}

QCoro::Task<void> SignOut::run(bool eraseChats)
{
    if (m_running)
        co_return;
    const QPointer<SignOut> self(this);
    setRunning(true);
    if (Storage::isOpen()) {
        QSettings &prefs = Storage::instance().preferences();
        prefs.setValue(QLatin1String(pendingKey), true);
        prefs.setValue(QLatin1String(pendingEraseKey), eraseChats);
        // On disk before anything is touched: the window may close at any step.
        prefs.sync();
    }
    // Its hidden page must not keep the account's session alive, and its
    // answer must not reach the next account.
    if (stopRenewal)
        stopRenewal();
    // Not awaited: the files go while the rest of the sign-out runs.
    if (eraseChats && clearChats)
        clearChats();
    // The keys go while the school's web data is cleared: that clearing has
    // to begin at once, before any page of the school can load again.
    std::optional<QCoro::Task<void>> forgetting;
    if (forgetAiKeys)
        forgetting.emplace(forgetAiKeys());
    if (clearWebsiteData) {
        try {
            co_await clearWebsiteData();
        } catch (...) {
        }
    }
    if (forgetting) {
        try {
            co_await std::move(*forgetting);
        } catch (...) {
        }
    }
    if (!self)
        co_return;
    if (clearIntegrations) {
        try {
            co_await clearIntegrations();
        } catch (...) {
        }
    }
    if (!self)
        co_return;
    try {
        co_await m_state.logout();
    } catch (...) {
    }
    if (!self)
        co_return;
    if (Storage::isOpen()) {
        Storage::instance().preferences().remove(QLatin1String(pendingKey));
        Storage::instance().preferences().remove(QLatin1String(pendingEraseKey));
    }
    setRunning(false);
    Q_EMIT finished();
}
