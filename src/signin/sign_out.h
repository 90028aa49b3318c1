#pragma once

#include "app_state.h"
#include "storage.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>

// Signing out everywhere: the renewal in progress, the school's web session
// and storage, the stores that hold something of the account, and finally
// the state, which shows the sign-in screen. Owned by the app, so it finishes
// whatever happens to the screens meanwhile; a sign-out cut short (the window
// closed) is finished at the next start. Each step swallows its own failures.
class SignOut : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
public:
    // The preference that marks a sign-out as started and not finished.
    static constexpr auto pendingKey = PrefKeys::signOutPending;
    // Set beside it when that sign-out also erases the tutor conversations.
    static constexpr auto pendingEraseKey = "sign_out_erases_chats";

    explicit SignOut(AppState &state, QObject *parent = nullptr);

    // Ends a renewal that is still running for the account.
    std::function<void()> stopRenewal;
    // Deletes every stored tutor conversation (only when chosen).
    std::function<void()> clearChats;
    // The API keys of every AI provider.
    std::function<QCoro::Task<void>()> forgetAiKeys;
    // Empties the school's web profile; true when certain.
    std::function<QCoro::Task<bool>()> clearWebsiteData;
    // Notification settings off, every planned and shown note gone.
    std::function<QCoro::Task<void>()> clearIntegrations;

    bool running() const { return m_running; }
    // Whether a sign-out was started and never finished.
    static bool pending();
    // Whether that unfinished sign-out was erasing the tutor conversations.
    static bool pendingErasesChats();

    // Starts signing out unless a sign-out is already running.
    Q_INVOKABLE void start(bool eraseChats = false);
    // The whole sign-out; returns at once while one is already running.
    QCoro::Task<void> run(bool eraseChats = false);

Q_SIGNALS:
    void runningChanged();
    void finished();

private:
    void setRunning(bool running);

    AppState &m_state;
    bool m_running = false;
};
