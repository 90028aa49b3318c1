#pragma once

#include "ai_store.h"
#include "app_instance.h"
#include "app_state.h"
#include "chat_store.h"
#include "eskra_client.h"
#include "integrations.h"
#include "language_switcher.h"
#include "session.h"
#include "settings_store.h"
#include "sign_out.h"
#include "storage.h"
#include "window_placement.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlApplicationEngine>

class QQuickWindow;

// The composition root: every long-lived store, created once in a fixed order
// and living as long as this object, and the window that shows them.
class TolloApp : public QObject
{
    Q_OBJECT

public:
    // Names and style of the application; before the first window. The
    // icon follows once the window is made.
    static void setupApplication();
    // The names alone, which place the student's folders; before the
    // instance claim, which locks a file in one of them.
    static void nameApplication();

    // `school`: where the school system and its web pages are; by default the
    // build's school with the system's certificate authorities.
    explicit TolloApp(Storage &storage, const EskraConnection &school = {}, QObject *parent = nullptr);
    ~TolloApp() override;

    // The awaited loads of the stores, then the window. False when the window
    // could not be built.
    QCoro::Task<bool> start();

    SettingsStore &settings() { return m_settings; }
    AuthStore &auth() { return m_auth; }
    AppState &state() { return m_state; }
    SessionRenewer &renewer() { return m_renewer; }
    AiStore &ai() { return m_ai; }
    ChatStore &chats() { return m_chats; }
    SignOut &signOut() { return m_signOut; }
    IntegrationsStore &integrations() { return m_integrations; }
    QQmlApplicationEngine &engine() { return m_engine; }
    QQuickWindow *window() const;

    // A later start, a launcher or a clicked note asked for the app: the
    // window comes forward, on the asked tab if one was named.
    void activate(const Activation &activation);

private:
    void followSettings();
    void raise();
    // raise() with the desktop's token for the request, where it gave one.
    void bringForward(const QString &token);

    Storage &m_storage;
    SettingsStore m_settings;
    AuthStore m_auth;
    AppState m_state;
    SessionRenewer m_renewer;
    AiStore m_ai;
    ChatStore m_chats;
    SignOut m_signOut;
    IntegrationsStore m_integrations;
    // After the stores, so that the views go before what they show.
    QQmlApplicationEngine m_engine;
    LanguageSwitcher m_language;
    WindowPlacement m_placement;
    // The language the planned notes were last worded in.
    QString m_notesLanguage;
    // The token of a start that asked for a tab, until the tab's raise.
    QString m_activationToken;
};
