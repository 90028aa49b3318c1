#include "session.h"

#include "json.h"
#include "login_scripts.h"
#include "storage.h"

#include <QCoroSignal>
#include <QQuickWebEngineProfile>
#include <QCoroTimer>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEngineCookieStore>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <coroutine>
#include <memory>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace {

struct SchoolWebConfig {
    std::optional<QUrl> origin;
    QList<QSslCertificate> trusted;
};

SchoolWebConfig &config()
{
    static SchoolWebConfig c;
    return c;
}

// Carries a script's answer from the engine's callback to an awaiting coroutine.
class ScriptRelay : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void done(const QVariant &result);
};

// Objects a coroutine waits on are resumed from inside their own event
// handling, so they go with the event loop, never in the middle of it.
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

// The script's result, or none when it failed or the page went away first.
QCoro::Task<std::optional<QVariant>> evaluate(QPointer<QWebEnginePage> page, QString script,
                                              std::chrono::milliseconds limit = 5s)
{
    if (!page)
        co_return std::nullopt;
    // Owned here, so the awaited object outlives the wait whatever happens to the page.
    const std::unique_ptr<ScriptRelay, DeleteLater> relay(new ScriptRelay);
    QPointer<ScriptRelay> target(relay.get());
    page->runJavaScript(script, LoginScripts::worldId, [target](const QVariant &result) {
        if (target)
            Q_EMIT target->done(result);
    });
    co_return co_await qCoro(relay.get(), &ScriptRelay::done, limit);
}

QString rememberedEmail()
{
    if (!Storage::isOpen())
        return {};
    return Storage::instance().preferences().value(QLatin1String(PrefKeys::loginEmail)).toString();
}

bool isMainFrameFailure(const QWebEngineLoadingInfo &info)
{
    // A cancelled navigation (a redirect, a new load) is not a failure.
    constexpr int aborted = -3;
    return info.status() == QWebEngineLoadingInfo::LoadFailedStatus && info.errorCode() != aborted;
}

} // namespace

void SchoolWeb::configure(const QUrl &origin, const QList<QSslCertificate> &trustedCertificates)
{
    config().origin = origin;
    config().trusted = trustedCertificates;
}

QUrl SchoolWeb::origin()
{
    return config().origin.value_or(Eskra::origin());
}

QQuickWebEngineProfile *SchoolWeb::quickProfile()
{
    // The engine's default profile is the one object that both its QML views
    // and its view-less pages can use; it is made persistent before any page
    // of it exists.
    static QQuickWebEngineProfile *const profile = [] {
        QQuickWebEngineProfile *p = QQuickWebEngineProfile::defaultProfile();
        p->setStorageName(QStringLiteral("School"));
        p->setOffTheRecord(false);
        return p;
    }();
    return profile;
}

QWebEngineProfile *SchoolWeb::profile()
{
    quickProfile();
    return QWebEngineProfile::defaultProfile();
}

void SchoolWeb::judgeCertificate(QWebEngineCertificateError &error)
{
    const auto chain = error.certificateChain();
    const bool trusted = error.isOverridable() && !chain.isEmpty() && config().trusted.contains(chain.first())
        && Eskra::isSchoolUrl(error.url(), origin());
    if (trusted)
        error.acceptCertificate();
    else
        error.rejectCertificate();
}

void SchoolWeb::judge(QWebEngineCertificateError error)
{
    judgeCertificate(error);
}

QCoro::Task<void> clearSchoolWebsiteData()
{
    QWebEngineProfile *profile = SchoolWeb::profile();
    profile->cookieStore()->deleteAllCookies();
    profile->clearHttpCache();
    // The engine has no call that drops local storage; a blank document of
    // the school's origin (nothing is fetched) empties it from inside.
    QPointer<QWebEnginePage> page = new QWebEnginePage(profile);
    const std::unique_ptr<QWebEnginePage, DeleteLater> owner(page.data());
    page->setHtml(QStringLiteral("<!doctype html><html><body></body></html>"), Eskra::webUrl(SchoolWeb::origin()));
    const auto loaded = co_await qCoro(page.data(), &QWebEnginePage::loadFinished, 10s);
    if (loaded && *loaded)
        co_await evaluate(page, LoginScripts::clearStorageJs(SchoolWeb::origin()));
}

// One renewal: a hidden page of the school's front page, polled for a fresh
// token, with the remembered e-mail filled in when the page asks for it.
class RenewalRun : public QObject
{
    Q_OBJECT
public:
    RenewalRun(QString email, const QSet<QString> *refused, std::chrono::milliseconds limit, QObject *parent)
        : QObject(parent)
        , m_email(std::move(email))
        , m_refused(refused)
    {
        m_poll.setInterval(600ms);
        connect(&m_poll, &QTimer::timeout, this, &RenewalRun::poll);
        m_limit.setSingleShot(true);
        m_limit.setInterval(limit);
        connect(&m_limit, &QTimer::timeout, this, [this] { complete(std::nullopt); });
    }

    void start()
    {
        m_page = new QWebEnginePage(SchoolWeb::profile(), this);
        connect(m_page, &QWebEnginePage::certificateError, this, [](QWebEngineCertificateError error) {
            SchoolWeb::judgeCertificate(error);
        });
        connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
            if (isMainFrameFailure(info)) {
                complete(std::nullopt);
            } else if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
                if (!m_poll.isActive())
                    m_poll.start();
                autoSignIn();
            }
        });
        m_limit.start();
        m_page->load(Eskra::webUrl(SchoolWeb::origin()));
    }

Q_SIGNALS:
    void finished(std::optional<QString> token);

private:
    // The first answer wins; the page goes with it.
    void complete(std::optional<QString> token)
    {
        if (m_done)
            return;
        m_done = true;
        m_poll.stop();
        m_limit.stop();
        if (m_page) {
            m_page->disconnect(this);
            m_page->deleteLater();
        }
        Q_EMIT finished(token);
    }

    QCoro::Task<> poll()
    {
        if (m_done || m_polling)
            co_return;
        QPointer<RenewalRun> self(this);
        m_polling = true;
        const auto result = co_await evaluate(m_page, LoginScripts::tokenJs(SchoolWeb::origin()));
        if (!self)
            co_return;
        m_polling = false;
        if (!result || m_done)
            co_return;
        const auto json = JsonUtil::parse(result->toString().toUtf8());
        if (!json || !json->is_string())
            co_return;
        const QString token = JsonUtil::qstr(json->get<std::string>()).trimmed();
        if (token.size() > 15 && !m_refused->contains(token))
            complete(token);
    }

    QCoro::Task<> autoSignIn()
    {
        QPointer<RenewalRun> self(this);
        while (self && !m_done && !m_email.isEmpty() && !m_filled && m_attempts < 20) {
            ++m_attempts;
            const auto result = co_await evaluate(m_page, LoginScripts::fillJs(m_email, SchoolWeb::origin()));
            if (!self || m_done || m_filled)
                co_return;
            const QString answer = result ? result->toString() : QString();
            if (answer == QLatin1String("filled")) {
                m_filled = true;
                co_await QCoro::sleepFor(800ms);
                if (self && !m_done)
                    co_await evaluate(m_page, LoginScripts::submitJs(SchoolWeb::origin()));
                co_return;
            }
            if (answer == QLatin1String("code-step") || answer == QLatin1String("already"))
                co_return;
            co_await QCoro::sleepFor(700ms);
        }
    }

    QString m_email;
    const QSet<QString> *m_refused;
    QPointer<QWebEnginePage> m_page;
    QTimer m_poll;
    QTimer m_limit;
    bool m_done = false;
    bool m_polling = false;
    bool m_filled = false;
    int m_attempts = 0;
};

SessionRenewer::SessionRenewer(QSet<QString> refused, std::chrono::milliseconds limit, QObject *parent)
    : QObject(parent)
    , m_refused(std::move(refused))
    , m_limit(limit)
{
}

SessionRenewer::~SessionRenewer() = default;

bool SessionRenewer::isRenewing() const
{
    return !m_run.isNull();
}

QCoro::Task<std::optional<QString>> SessionRenewer::renew(std::optional<QString> refusedToken)
{
    if (refusedToken)
        m_refused.insert(refusedToken->trimmed());
    if (!m_run) {
        auto *run = new RenewalRun(rememberedEmail(), &m_refused, m_limit, this);
        m_run = run;
        connect(run, &RenewalRun::finished, this, [this, run](std::optional<QString> token) {
            // The renewer is free again (and the refused tokens forgotten)
            // before any waiter sees the result.
            m_run = nullptr;
            m_refused.clear();
            run->deleteLater();
            Q_EMIT renewed(token);
        });
        run->start();
    }
    // The renewer outlives every renewal, so every waiter hears the result.
    co_return co_await qCoro(this, &SessionRenewer::renewed);
}

void SignOut::setAppState(AppState *state)
{
    if (m_appState == state)
        return;
    m_appState = state;
    Q_EMIT appStateChanged();
}

void SignOut::signOutEverywhere(bool eraseChats)
{
    run(eraseChats);
}

QCoro::Task<void> SignOut::run(bool eraseChats)
{
    Q_UNUSED(eraseChats); // the stored conversations are not kept by this build yet
    QPointer<SignOut> self(this);
    m_running = true;
    Q_EMIT runningChanged();
    co_await clearSchoolWebsiteData();
    if (!self)
        co_return;
    if (const QPointer<AppState> state = m_appState)
        co_await state->logout();
    if (!self)
        co_return;
    m_running = false;
    Q_EMIT runningChanged();
    Q_EMIT finished();
}

#include "session.moc"
