/*
 * Drives the embedded school sign-in page by asking the view to run scripts (evaluateRequested)
 * and matching each answer to its waiting coroutine by id. While a page is loaded, it polls it
 * every 800 ms through check, and LoginTransition decides whether to wait, show the browser, start
 * finishing, or hand a token to AppState::didAuthenticate. A remembered e-mail is filled in and
 * submitted automatically. While SchoolWebData reports a pending clearing, the page is held at
 * about:blank. Every load bumps m_pageGeneration so that answers from a replaced page are dropped.
 * Nothing runs until setViewReady(true).
 */
#include "login_screen.h"

#include "login_scripts.h"
#include "session.h"
#include "storage.h"

#include <QClipboard>
#include <QCoroSignal>
#include <QCoroTimer>
#include <QDateTime>
#include <QGuiApplication>
#include <QRegularExpression>

using namespace std::chrono_literals;

// One script run in the view, awaited by a coroutine that owns it.
class ScriptCall : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    // Emitted by scriptFinished with the view's answer; evaluate wakes on it or gives up after 5
    // s.
    void done(const QVariant &result);
};

namespace {

// The call resumes its coroutine from inside its own event handling, so it
// goes with the event loop, never in the middle of it.
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

} // namespace

LoginScreenController::LoginScreenController(QObject *parent)
    : QObject(parent)
{
    // check skips a tick while its previous probe is still waiting (m_checking), so slow answers
    // never pile up.
    m_pollTimer.setInterval(800ms);
    connect(&m_pollTimer, &QTimer::timeout, this, &LoginScreenController::check);
    m_finishTimer.setSingleShot(true);
    m_finishTimer.setInterval(12s);
    // requireBrowser resets m_finishingSince without stopping this timer, so this test keeps a
    // leftover timeout from ending a finishing that was already called off.
    connect(&m_finishTimer, &QTimer::timeout, this, [this] {
        if (m_finishingSince)
            returnToBrowserWith(QLatin1String(timedOut));
    });
    m_copiedTimer.setSingleShot(true);
    m_copiedTimer.setInterval(1500ms);
    // Clears the "copied" flag 1.5 s after copyEmail.
    connect(&m_copiedTimer, &QTimer::timeout, this, [this] {
        m_copied = false;
        Q_EMIT changed();
    });
    // With storage closed the e-mail stays empty, and autoSignIn then never fills anything.
    if (Storage::isOpen())
        m_email = Storage::instance().preferences().value(QLatin1String(PrefKeys::loginEmail)).toString();
    // No page of the school is shown while the profile may hold what a
    // signed-out account left: a sign-out still clearing, or a clearing that
    // could not be confirmed, which is tried again here first.
    SchoolWebData &data = SchoolWebData::instance();
    m_held = data.pending();
    connect(&data, &SchoolWebData::changed, this, &LoginScreenController::webDataChanged);
    // A failed clearing while held shows the loadFailed notice. A successful one arrives through
    // changed, then webDataChanged, then reload.
    connect(&data, &SchoolWebData::clearingEnded, this, [this](bool cleared) {
        if (!cleared && m_held)
            returnToBrowserWith(QLatin1String(loadFailed));
    });
    // If a clearing is already running, its end reaches this screen through the same signals.
    if (m_held && !data.clearing())
        clearWebData();
}

LoginScreenController::~LoginScreenController() = default;

void LoginScreenController::setAppState(AppState *state)
{
    if (m_appState == state)
        return;
    m_appState = state;
    Q_EMIT appStateChanged();
}

QUrl LoginScreenController::webUrl() const
{
    return m_held ? QUrl(QStringLiteral("about:blank")) : Eskra::webUrl(SchoolWeb::origin());
}

void LoginScreenController::webDataChanged()
{
    // Acts only on a flip of pending. Holding invalidates in-flight probes and loads the blank
    // page. Releasing starts a fresh visit.
    const bool held = SchoolWebData::instance().pending();
    if (held == m_held)
        return;
    m_held = held;
    if (m_held) {
        pageChanged();
        Q_EMIT changed();
        if (m_viewReady)
            Q_EMIT loadRequested(webUrl());
    } else {
        // A fresh visit of the sign-in page.
        reload();
    }
}

QCoro::Task<> LoginScreenController::clearWebData()
{
    // Its end reaches the screen through clearingEnded and changed.
    co_await clearSchoolWebsiteData();
}

void LoginScreenController::setFinishLimit(int ms)
{
    if (ms == m_finishTimer.interval())
        return;
    m_finishTimer.setInterval(ms);
    Q_EMIT changed();
}

void LoginScreenController::setViewReady(bool ready)
{
    if (ready == m_viewReady)
        return;
    m_viewReady = ready;
    Q_EMIT changed();
}

QCoro::Task<std::optional<QVariant>> LoginScreenController::evaluate(QString script)
{
    // Without a ready view there is no script run; callers see the same none as a failure or
    // timeout.
    if (!m_viewReady)
        co_return std::nullopt;
    // Owned by this coroutine, so the wait ends (at the latest by its time
    // limit) even when the screen goes away meanwhile.
    const std::unique_ptr<ScriptCall, DeleteLater> call(new ScriptCall);
    // Ids start at 1 and only grow, so a late answer can never match a newer call.
    const int id = ++m_nextScript;
    m_scripts.insert(id, call.get());
    QPointer<LoginScreenController> self(this);
    Q_EMIT evaluateRequested(id, script, LoginScripts::worldId);
    // Yields none after 5 s. The entry is then removed, so an answer arriving later finds no id
    // and is dropped.
    const auto result = co_await qCoro(call.get(), &ScriptCall::done, 5s);
    // The controller may have been destroyed while waiting; its hash must not be touched then.
    if (self)
        m_scripts.remove(id);
    co_return result;
}

void LoginScreenController::scriptFinished(int id, const QVariant &result)
{
    // take removes the entry, so a second answer for the same id is ignored.
    if (const QPointer<ScriptCall> call = m_scripts.take(id))
        Q_EMIT call->done(result);
}

void LoginScreenController::pageChanged()
{
    // Waiting coroutines compare generations and drop stale results. m_checking is reset so the
    // new page can be probed while an old probe still waits.
    ++m_pageGeneration;
    m_checking = false;
    m_pollTimer.stop();
}

void LoginScreenController::loadStarted()
{
    pageChanged();
    // A new load during finishing means the page moved on, so the needsInput notice comes back.
    requireBrowser();
    Q_EMIT changed();
}

void LoginScreenController::loadStopped()
{
    // The held blank page is never polled or filled.
    if (m_held)
        return;
    m_pollTimer.start();
    m_fillAttempts = 0;
    Q_EMIT changed();
    autoSignIn();
}

void LoginScreenController::loadFailedWith(int errorCode)
{
    // A cancelled navigation (a redirect, a new load) is not a failure.
    constexpr int aborted = -3;
    if (errorCode == aborted)
        return;
    returnToBrowserWith(QLatin1String(loadFailed));
}

QCoro::Task<> LoginScreenController::check()
{
    if (m_transition.done() || m_checking || !m_viewReady || m_held)
        co_return;
    m_checking = true;
    const int generation = m_pageGeneration;
    QPointer<LoginScreenController> self(this);
    const auto result = co_await evaluate(LoginScripts::probeJs(SchoolWeb::origin()));
    // If the page changed during the probe, m_checking now belongs to the new page and is left
    // alone.
    if (!self || generation != m_pageGeneration)
        co_return;
    m_checking = false;
    if (!result)
        co_return;
    const auto observation = LoginObservation::fromProbe(result->toString());
    if (!observation)
        co_return;
    const LoginDecision decision = m_transition.observe(*observation, SchoolWeb::origin());
    switch (decision.kind) {
    // A token is taken once (the transition is then done), so polling stops for good. Finishing is
    // shown only when the page asked for no input; otherwise the browser stays visible while
    // AppState handles the token.
    case LoginDecisionKind::token:
        m_pollTimer.stop();
        if (decision.finish)
            beginFinishing();
        else
            requireBrowser();
        co_await handOver(*decision.token);
        break;
    case LoginDecisionKind::finishing:
        beginFinishing();
        break;
    case LoginDecisionKind::browserRequired:
        requireBrowser();
        break;
    case LoginDecisionKind::none:
        break;
    }
}

QCoro::Task<> LoginScreenController::handOver(QString token)
{
    if (const QPointer<AppState> state = m_appState)
        co_await state->didAuthenticate(token);
}

QCoro::Task<> LoginScreenController::autoSignIn()
{
    QPointer<LoginScreenController> self(this);
    // At most 20 fill attempts, 700 ms apart plus script time. Example: a page answering
    // "notfound" every time is tried 20 times, then left to the user.
    while (self && !m_email.isEmpty() && !m_filled && m_fillAttempts < 20 && m_viewReady && !m_held) {
        ++m_fillAttempts;
        const int generation = m_pageGeneration;
        Q_EMIT changed();
        const auto result = co_await evaluate(LoginScripts::fillJs(m_email, SchoolWeb::origin()));
        if (!result || !self || generation != m_pageGeneration || m_filled)
            co_return;
        const QString answer = result->toString();
        // Filling happens once. The submit follows 800 ms later, and only if the page is still the
        // same.
        if (answer == QLatin1String("filled")) {
            m_filled = true;
            Q_EMIT changed();
            co_await QCoro::sleepFor(800ms);
            if (self && generation == m_pageGeneration)
                co_await evaluate(LoginScripts::submitJs(SchoolWeb::origin()));
            co_return;
        }
        // A code step or an address typed by the user ends the loop without retrying.
        if (answer == QLatin1String("code-step") || answer == QLatin1String("already"))
            co_return;
        co_await QCoro::sleepFor(700ms);
        if (!self || generation != m_pageGeneration)
            co_return;
    }
}

void LoginScreenController::beginFinishing()
{
    // Each poll reporting finishing calls this, so the guard keeps the finish limit counted from
    // the first report. It also stays quiet after a return to the browser until reload.
    if (m_returnedToBrowser || m_finishingSince)
        return;
    m_notice.clear();
    m_finishingSince = QDateTime::currentDateTimeUtc();
    m_finishTimer.start();
    Q_EMIT changed();
}

void LoginScreenController::requireBrowser()
{
    // Only a finishing in progress is called off.
    if (!m_finishingSince)
        return;
    m_finishingSince.reset();
    m_notice = QLatin1String(needsInput);
    Q_EMIT changed();
}

void LoginScreenController::returnToBrowserWith(const QString &notice)
{
    // m_returnedToBrowser blocks beginFinishing until reload clears it.
    m_finishTimer.stop();
    m_finishingSince.reset();
    m_notice = notice;
    m_returnedToBrowser = true;
    Q_EMIT changed();
}

void LoginScreenController::returnToBrowser()
{
    returnToBrowserWith(QString());
}

void LoginScreenController::reload()
{
    pageChanged();
    // A fresh transition lets this visit take a token again.
    m_transition = LoginTransition();
    m_fillAttempts = 0;
    m_filled = false;
    m_finishTimer.stop();
    m_finishingSince.reset();
    m_notice.clear();
    m_returnedToBrowser = false;
    Q_EMIT changed();
    // The page comes back only once nothing of a signed-out account is left in it.
    if (m_held) {
        if (!SchoolWebData::instance().clearing())
            clearWebData();
        return;
    }
    Q_EMIT loadRequested(webUrl());
}

void LoginScreenController::clearSession()
{
    returnToBrowserWith(QString());
    // The page is held while clearing and comes back afresh once it is empty.
    clearWebData();
}

bool LoginScreenController::canSaveEmail(const QString &text)
{
    // Something before the "@" and a domain with a dot after it: "ala@" is not an address yet.
    static const QRegularExpression address(QStringLiteral("\\A[^@\\s]+@[^@\\s.]+(\\.[^@\\s.]+)+\\z"));
    return address.match(text.trimmed()).hasMatch();
}

void LoginScreenController::rememberEmail(const QString &email)
{
    // An empty value removes the stored key rather than saving "".
    m_email = email.trimmed();
    if (Storage::isOpen()) {
        QSettings &prefs = Storage::instance().preferences();
        if (m_email.isEmpty())
            prefs.remove(QLatin1String(PrefKeys::loginEmail));
        else
            prefs.setValue(QLatin1String(PrefKeys::loginEmail), m_email);
    }
    Q_EMIT changed();
}

void LoginScreenController::copyEmail()
{
    // With no e-mail there is nothing to copy, and "copied" is not shown.
    if (m_email.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(m_email);
    m_copied = true;
    m_copiedTimer.start();
    Q_EMIT changed();
}

void LoginScreenController::tryDemo()
{
    if (m_appState)
        m_appState->startDemo();
}

#include "login_screen.moc"
