#pragma once

#include "app_state.h"
#include "login_transition.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <optional>

class ScriptCall;

// The sign-in screen's state and timers. The screen's web view runs the
// scripts this asks for (evaluateRequested) and reports its loads back; the
// only outward calls are the state's didAuthenticate and startDemo.
class LoginScreenController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AppState *appState READ appState WRITE setAppState NOTIFY appStateChanged)
    // The school's sign-in page; a blank page while the school profile may
    // still hold something of a signed-out account.
    Q_PROPERTY(QUrl webUrl READ webUrl NOTIFY changed)
    Q_PROPERTY(bool held READ held NOTIFY changed)
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    Q_PROPERTY(bool finishing READ finishing NOTIFY changed)
    Q_PROPERTY(bool returnedToBrowser READ returnedToBrowser NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    Q_PROPERTY(bool copied READ copied NOTIFY changed)
    Q_PROPERTY(bool filled READ filled NOTIFY changed)
    Q_PROPERTY(int fillAttempts READ fillAttempts NOTIFY changed)
    Q_PROPERTY(int pageGeneration READ pageGeneration NOTIFY changed)
    Q_PROPERTY(int finishLimit READ finishLimit WRITE setFinishLimit NOTIFY changed)
    Q_PROPERTY(bool viewReady READ viewReady WRITE setViewReady NOTIFY changed)

public:
    // The notices above the page, by name: "timedOut", "loadFailed", "needsInput"; "" for none.
    static constexpr auto timedOut = "timedOut";
    static constexpr auto loadFailed = "loadFailed";
    static constexpr auto needsInput = "needsInput";

    explicit LoginScreenController(QObject *parent = nullptr);
    ~LoginScreenController() override;

    AppState *appState() const { return m_appState; }
    void setAppState(AppState *state);
    QUrl webUrl() const;
    bool held() const { return m_held; }
    QString notice() const { return m_notice; }
    bool finishing() const { return m_finishingSince.has_value(); }
    bool returnedToBrowser() const { return m_returnedToBrowser; }
    QString email() const { return m_email; }
    bool copied() const { return m_copied; }
    bool filled() const { return m_filled; }
    int fillAttempts() const { return m_fillAttempts; }
    int pageGeneration() const { return m_pageGeneration; }
    int finishLimit() const { return m_finishTimer.interval(); }
    void setFinishLimit(int ms);
    bool viewReady() const { return m_viewReady; }
    void setViewReady(bool ready);

    // From the web view.
    Q_INVOKABLE void loadStarted();
    Q_INVOKABLE void loadStopped();
    Q_INVOKABLE void loadFailedWith(int errorCode);
    Q_INVOKABLE void scriptFinished(int id, const QVariant &result);

    // From the screen.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void clearSession();
    Q_INVOKABLE void returnToBrowser();
    // The remembered-e-mail dialog closed with a value ("" forgets it).
    Q_INVOKABLE void rememberEmail(const QString &email);
    Q_INVOKABLE static bool canSaveEmail(const QString &text);
    Q_INVOKABLE void copyEmail();
    Q_INVOKABLE void tryDemo();

Q_SIGNALS:
    void changed();
    void appStateChanged();
    // The view runs `script` in the isolated script world and answers with scriptFinished(id, result).
    void evaluateRequested(int id, const QString &script, quint32 worldId);
    void loadRequested(const QUrl &url);

private:
    QCoro::Task<std::optional<QVariant>> evaluate(QString script);
    QCoro::Task<> check();
    QCoro::Task<> autoSignIn();
    QCoro::Task<> handOver(QString token);
    void beginFinishing();
    void requireBrowser();
    void returnToBrowserWith(const QString &notice);
    void pageChanged();
    void webDataChanged();
    QCoro::Task<> clearWebData();

    QPointer<AppState> m_appState;
    QTimer m_pollTimer;
    QTimer m_finishTimer;
    QTimer m_copiedTimer;
    LoginTransition m_transition;
    int m_pageGeneration = 0;
    bool m_checking = false;
    int m_fillAttempts = 0;
    bool m_filled = false;
    QString m_email;
    bool m_copied = false;
    std::optional<QDateTime> m_finishingSince;
    QString m_notice;
    bool m_returnedToBrowser = false;
    bool m_viewReady = false;
    bool m_held = false;
    int m_nextScript = 0;
    QHash<int, QPointer<ScriptCall>> m_scripts;
};
