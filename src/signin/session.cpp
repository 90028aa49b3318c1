#include "session.h"

#include "embedded_web.h"
#include "json.h"
#include "login_scripts.h"
#include "storage.h"

#include <QCoroSignal>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QCoroTimer>
#include <QTimer>

#include <coroutine>
#include <memory>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace {

struct SchoolWebConfig {
    std::optional<QUrl> origin;
    QList<QSslCertificate> trusted;
    // The engine has been told the configuration above.
    bool told = false;
};

SchoolWebConfig &config()
{
    static SchoolWebConfig c;
    return c;
}

struct ClearingConfig {
    std::chrono::milliseconds pageLimit = 10s;
    std::chrono::milliseconds scriptLimit = 5s;
    // The engine was loaded in this process: the profile's folders may be in use.
    bool engineUsed = false;
};

ClearingConfig &clearing()
{
    static ClearingConfig c;
    return c;
}

// Carries a script's answer from the engine's callback to an awaiting coroutine.
class ScriptRelay : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void done(const QVariant &result);
};

// Carries the end of a page's load to an awaiting coroutine.
class LoadRelay : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void finished(bool ok);
};

// Objects a coroutine waits on are resumed from inside their own event
// handling, so they go with the event loop, never in the middle of it.
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

// The script's result, or none when it failed or the page went away first.
QCoro::Task<std::optional<QVariant>> evaluate(HeadlessPage *page, QString script, std::chrono::milliseconds limit = 5s)
{
    if (!page)
        co_return std::nullopt;
    // Owned here, so the awaited object outlives the wait whatever happens to the page.
    const std::unique_ptr<ScriptRelay, DeleteLater> relay(new ScriptRelay);
    QPointer<ScriptRelay> target(relay.get());
    page->runScript(script, LoginScripts::worldId, [target](const QVariant &result) {
        if (target)
            Q_EMIT target->done(result);
    });
    co_return co_await qCoro(relay.get(), &ScriptRelay::done, limit);
}

// The preference that marks the school profile as still holding something
// of a signed-out account.
constexpr auto wipePendingKey = "school_web_wipe_pending";

QSettings *preferences()
{
    return Storage::isOpen() ? &Storage::instance().preferences() : nullptr;
}

// Deletes the profile's folders; only sound while no part of the engine has them open.
bool deleteProfileFolders()
{
    bool ok = true;
    for (const QString &path : {SchoolWeb::storagePath(), SchoolWeb::cachePath()}) {
        QDir dir(path);
        if (dir.exists() && !dir.removeRecursively())
            ok = false;
    }
    return ok;
}

QString rememberedEmail()
{
    if (!Storage::isOpen())
        return {};
    return Storage::instance().preferences().value(QLatin1String(PrefKeys::loginEmail)).toString();
}

} // namespace

void SchoolWeb::configure(const QUrl &origin, const QList<QSslCertificate> &trustedCertificates)
{
    const bool loaded = config().told;
    config() = {origin, trustedCertificates};
    // An engine already loaded hears it at once; otherwise it hears it when loaded.
    if (loaded)
        engine();
}

QUrl SchoolWeb::origin()
{
    return config().origin.value_or(Eskra::origin());
}

EmbeddedWeb *SchoolWeb::engine()
{
    if (!clearing().engineUsed) {
        // What a sign-out could not clear in its own run goes before anything can read it.
        if (SchoolWebData::instance().pending() && deleteProfileFolders())
            SchoolWebData::instance().setPending(false);
        clearing().engineUsed = true;
    }
    EmbeddedWeb *web = EmbeddedWeb::instance();
    if (web && !config().told) {
        const QUrl school = origin();
        web->configure([school](const QUrl &url) { return Eskra::isSchoolUrl(url, school); }, config().trusted);
        config().told = true;
    }
    return web;
}

QObject *SchoolWeb::quickProfile()
{
    EmbeddedWeb *web = engine();
    return web ? web->quickProfile() : nullptr;
}

QWebEngineProfile *SchoolWeb::profile()
{
    EmbeddedWeb *web = engine();
    return web ? web->profile() : nullptr;
}

// The engine's own places for a profile of this storage name.
QString SchoolWeb::storagePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1String("/QtWebEngine/School");
}

QString SchoolWeb::cachePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QLatin1String("/QtWebEngine/School");
}

void SchoolWeb::setClearingLimits(std::chrono::milliseconds page, std::chrono::milliseconds script)
{
    clearing().pageLimit = page;
    clearing().scriptLimit = script;
}

void SchoolWeb::judgeCertificate(QWebEngineCertificateError &error)
{
    if (EmbeddedWeb *web = engine())
        web->judgeCertificate(error);
}

void SchoolWeb::judge(const QVariant &error)
{
    if (EmbeddedWeb *web = engine())
        web->judgeCertificate(error);
}

SchoolWebData &SchoolWebData::instance()
{
    static SchoolWebData data;
    return data;
}

bool SchoolWebData::pending() const
{
    QSettings *prefs = preferences();
    return m_clearing || (prefs && prefs->value(QLatin1String(wipePendingKey), false).toBool());
}

void SchoolWebData::setPending(bool pending)
{
    if (QSettings *prefs = preferences()) {
        if (pending)
            prefs->setValue(QLatin1String(wipePendingKey), true);
        else
            prefs->remove(QLatin1String(wipePendingKey));
        // Written at once: the marker must outlive a window closed right now.
        prefs->sync();
    }
    Q_EMIT changed();
}

namespace {

// A blank document of the school's origin (nothing is fetched), in which
// scripts reach the page's storage; null when it did not load in time.
QCoro::Task<std::unique_ptr<HeadlessPage>> blankSchoolPage(EmbeddedWeb *web)
{
    std::unique_ptr<HeadlessPage> page = web->createPage();
    const std::unique_ptr<LoadRelay, DeleteLater> relay(new LoadRelay);
    page->onLoad = [target = QPointer<LoadRelay>(relay.get())](HeadlessPage::Load load) {
        if (target && load != HeadlessPage::Load::started)
            Q_EMIT target->finished(load == HeadlessPage::Load::succeeded);
    };
    page->setHtml(QStringLiteral("<!doctype html><html><body></body></html>"), Eskra::webUrl(SchoolWeb::origin()));
    const auto loaded = co_await qCoro(relay.get(), &LoadRelay::finished, clearing().pageLimit);
    if (!loaded || !*loaded)
        page.reset();
    co_return page;
}

// The page's storage emptied from inside; true once the page said so.
QCoro::Task<bool> clearFromInside(EmbeddedWeb *web)
{
    const std::unique_ptr<HeadlessPage> page = co_await blankSchoolPage(web);
    if (!page)
        co_return false;
    const auto started = co_await evaluate(page.get(), LoginScripts::clearStorageJs(SchoolWeb::origin()), clearing().scriptLimit);
    if (!started || started->toString() != QLatin1String("clearing"))
        co_return false;
    const auto limit = std::chrono::steady_clock::now() + clearing().scriptLimit;
    while (std::chrono::steady_clock::now() < limit) {
        const auto state = co_await evaluate(page.get(), LoginScripts::clearStateJs(), clearing().scriptLimit);
        const QString answer = state ? state->toString() : QString();
        if (answer == QLatin1String("cleared"))
            co_return true;
        if (answer != QLatin1String("clearing"))
            co_return false;
        co_await QCoro::sleepFor(100ms);
    }
    co_return false;
}

// Removes a refused token from the page's storage, so the sign-in page does
// not take it again.
QCoro::Task<bool> forgetFromInside(EmbeddedWeb *web, QStringList tokens)
{
    const std::unique_ptr<HeadlessPage> page = co_await blankSchoolPage(web);
    if (!page)
        co_return false;
    const auto answer = co_await evaluate(page.get(), LoginScripts::forgetTokensJs(tokens, SchoolWeb::origin()), clearing().scriptLimit);
    co_return answer && (answer->toString() == QLatin1String("forgotten") || answer->toString() == QLatin1String("kept"));
}

} // namespace

QCoro::Task<bool> clearSchoolWebsiteData()
{
    SchoolWebData &data = SchoolWebData::instance();
    if (data.m_clearing)
        co_return co_await qCoro(&data, &SchoolWebData::clearingEnded);
    data.m_clearing = true;
    // Marked before anything is touched, so a run that ends half-way is finished later.
    data.setPending(true);
    bool cleared = false;
    EmbeddedWeb *web = clearing().engineUsed ? SchoolWeb::engine() : nullptr;
    if (!web) {
        // No page of the profile has run in this process: its folders are free to go.
        cleared = deleteProfileFolders();
    } else {
        // The engine keeps what it stored open (and in memory) while it runs,
        // so deleting files now would not reach it.
        web->clearCookiesAndCache();
        cleared = co_await clearFromInside(web);
    }
    data.m_clearing = false;
    // Still pending unless certain; the next start deletes the folders.
    data.setPending(!cleared);
    Q_EMIT data.clearingEnded(cleared);
    co_return cleared;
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

    void abandon()
    {
        m_abandoned = !m_done;
        complete(std::nullopt);
    }
    bool abandoned() const { return m_abandoned; }

    void start()
    {
        EmbeddedWeb *web = SchoolWeb::engine();
        if (!web) {
            // Without the web engine there is nothing to renew with.
            QTimer::singleShot(0, this, [this] { complete(std::nullopt); });
            return;
        }
        m_page = web->createPage();
        m_page->onLoad = [this](HeadlessPage::Load load) {
            if (load == HeadlessPage::Load::failed) {
                complete(std::nullopt);
            } else if (load == HeadlessPage::Load::succeeded) {
                if (!m_poll.isActive())
                    m_poll.start();
                autoSignIn();
            }
        };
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
        // The page goes with this run, which its owner deletes with the event loop.
        if (m_page)
            m_page->onLoad = nullptr;
        Q_EMIT finished(token);
    }

    QCoro::Task<> poll()
    {
        if (m_done || m_polling)
            co_return;
        QPointer<RenewalRun> self(this);
        m_polling = true;
        const auto result = co_await evaluate(m_page.get(), LoginScripts::tokenJs(SchoolWeb::origin()));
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
            const auto result = co_await evaluate(m_page.get(), LoginScripts::fillJs(m_email, SchoolWeb::origin()));
            if (!self || m_done || m_filled)
                co_return;
            const QString answer = result ? result->toString() : QString();
            if (answer == QLatin1String("filled")) {
                m_filled = true;
                co_await QCoro::sleepFor(800ms);
                if (self && !m_done)
                    co_await evaluate(m_page.get(), LoginScripts::submitJs(SchoolWeb::origin()));
                co_return;
            }
            if (answer == QLatin1String("code-step") || answer == QLatin1String("already"))
                co_return;
            co_await QCoro::sleepFor(700ms);
        }
    }

    QString m_email;
    const QSet<QString> *m_refused;
    std::unique_ptr<HeadlessPage> m_page;
    QTimer m_poll;
    QTimer m_limit;
    bool m_done = false;
    bool m_abandoned = false;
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

void SessionRenewer::abandon()
{
    if (m_run)
        m_run->abandon();
}

QCoro::Task<std::optional<QString>> SessionRenewer::renew(std::optional<QString> refusedToken)
{
    if (refusedToken)
        m_refused.insert(refusedToken->trimmed());
    if (!m_run) {
        auto *run = new RenewalRun(rememberedEmail(), &m_refused, m_limit, this);
        m_run = run;
        connect(run, &RenewalRun::finished, this, [this, run](std::optional<QString> token) { finish(run, token); });
        run->start();
    }
    // The renewer outlives every renewal, so every waiter hears the result.
    co_return co_await qCoro(this, &SessionRenewer::renewed);
}

QCoro::Task<> SessionRenewer::finish(RenewalRun *run, std::optional<QString> token)
{
    // A failed renewal leaves the refused token in the school page's storage,
    // where the sign-in page would take it again and sign out again, over and
    // over. Callers that come meanwhile join this run and hear its none.
    if (!token && !run->abandoned() && !m_refused.isEmpty()) {
        if (EmbeddedWeb *web = SchoolWeb::engine()) {
            QPointer<SessionRenewer> self(this);
            co_await forgetFromInside(web, m_refused.values());
            if (!self)
                co_return;
        }
    }
    // The renewer is free again (and the refused tokens forgotten) before any
    // waiter sees the result.
    m_run = nullptr;
    m_refused.clear();
    run->deleteLater();
    Q_EMIT renewed(token);
}

#include "session.moc"
