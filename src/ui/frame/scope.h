#pragma once

#include "ai_service.h"
#include "ai_store.h"
#include "app_state.h"
#include "chat_store.h"
#include "integrations.h"
#include "notifier.h"
#include "settings_store.h"
#include "sign_out.h"

#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QQuickImageProvider>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

// The student's picture, cut to a circle, for image://tollo/avatar/<n>.
class AvatarImageProvider : public QQuickImageProvider
{
public:
    AvatarImageProvider();
    void setPicture(const QByteArray &bytes);
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    QMutex m_mutex;
    QByteArray m_bytes;
};

// What every screen reaches: the long-lived stores, and the state's actions
// for the views. One changed() follows a change of any store, so views that
// read through the scope redraw.
class AppScope : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(AppState *state READ state NOTIFY changed)
    Q_PROPERTY(SettingsStore *settings READ settings NOTIFY changed)
    Q_PROPERTY(AiStore *ai READ ai NOTIFY changed)
    Q_PROPERTY(ChatStore *chats READ chats NOTIFY changed)
    Q_PROPERTY(IntegrationsStore *integrations READ integrations NOTIFY changed)
    // The route of a clicked notification, until the shell takes it; "" when none.
    Q_PROPERTY(QString pendingRoute READ pendingRoute NOTIFY pendingRouteChanged)
    // The app's sign-out: one at a time, showing while it runs.
    Q_PROPERTY(SignOut *signOut READ signOut NOTIFY changed)
    // "en" or "pl": the language the views speak.
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY changed)
    Q_PROPERTY(QString userFullName READ userFullName NOTIFY changed)
    Q_PROPERTY(QString userEmail READ userEmail NOTIFY changed)
    Q_PROPERTY(QString userInitials READ userInitials NOTIFY changed)
    // Empty when the profile has no picture.
    Q_PROPERTY(QString userAvatarUrl READ userAvatarUrl NOTIFY changed)

public:
    explicit AppScope(QObject *parent = nullptr);

    // The engine's AppScope singleton.
    static AppScope *of(QQmlEngine *engine);

    void setStores(AppState *state, SettingsStore *settings);
    void setTutorStores(AiStore *ai, ChatStore *chats);
    void setSignOut(SignOut *signOut);
    void setIntegrations(IntegrationsStore *integrations);
    void setNotifier(Notifier *notifier);
    // Where the views' tutor sessions reach the providers; the build's by default.
    void setAiConnection(const AiConnection &connection) { m_aiConnection = connection; }
    const AiConnection &aiConnection() const { return m_aiConnection; }

    AppState *state() const { return m_state; }
    SettingsStore *settings() const { return m_settings; }
    AiStore *ai() const { return m_ai; }
    ChatStore *chats() const { return m_chats; }
    SignOut *signOut() const { return m_signOut; }
    IntegrationsStore *integrations() const { return m_integrations; }
    QString pendingRoute() const { return m_notifier ? m_notifier->routeText() : QString(); }
    // The pending route, cleared: each route is acted on once.
    Q_INVOKABLE QString takeRoute();
    QString language() const { return m_language; }
    void setLanguage(const QString &language);

    bool hasUser() const;
    QString userFullName() const;
    QString userEmail() const;
    QString userInitials() const;
    QString userAvatarUrl() const;

    // The state's actions; each runs on by itself and reports through the state.
    Q_INVOKABLE void bootstrap();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void refreshIfStale();
    Q_INVOKABLE void startDemo();
    Q_INVOKABLE void exitDemo();
    Q_INVOKABLE void logout();
    Q_INVOKABLE void dismissBanner();
    Q_INVOKABLE void dismissChanges();
    Q_INVOKABLE QString lastUpdatedText(const QDateTime &now) const;

Q_SIGNALS:
    void changed();
    void languageChanged();
    void pendingRouteChanged();

private:
    void storeChanged();

    QPointer<AppState> m_state;
    QPointer<SettingsStore> m_settings;
    QPointer<AiStore> m_ai;
    QPointer<ChatStore> m_chats;
    QPointer<SignOut> m_signOut;
    QPointer<IntegrationsStore> m_integrations;
    QPointer<Notifier> m_notifier;
    QString m_language;
    AiConnection m_aiConnection;
    QByteArray m_avatar;
    int m_avatarRevision = 0;
    AvatarImageProvider *m_avatarImages = nullptr;
};
