#include "embedded_web.h"

#include <QObject>
#include <QPointer>
#include <QQuickWebEngineProfile>
#include <QWebEngineCertificateError>
#include <QWebEngineCookieStore>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace {

class Page final : public QObject, public HeadlessPage
{
public:
    Page(QWebEngineProfile *profile, EmbeddedWeb *web)
        : m_page(new QWebEnginePage(profile))
    {
        connect(m_page, &QWebEnginePage::certificateError, this, [web](QWebEngineCertificateError error) {
            web->judgeCertificate(error);
        });
        connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
            // A cancelled navigation (a redirect, a new load) is no failure.
            constexpr int aborted = -3;
            switch (info.status()) {
            case QWebEngineLoadingInfo::LoadStartedStatus:
                report(Load::started);
                break;
            case QWebEngineLoadingInfo::LoadSucceededStatus:
                report(Load::succeeded);
                break;
            case QWebEngineLoadingInfo::LoadFailedStatus:
                if (info.errorCode() != aborted)
                    report(Load::failed);
                break;
            case QWebEngineLoadingInfo::LoadStoppedStatus:
                break;
            }
        });
    }

    // The engine's page may be inside its own signal or callback right now,
    // so it goes with the event loop.
    ~Page() override
    {
        if (m_page) {
            m_page->disconnect(this);
            m_page->deleteLater();
        }
    }

    void load(const QUrl &url) override { m_page->load(url); }
    void setHtml(const QString &html, const QUrl &baseUrl) override { m_page->setHtml(html, baseUrl); }
    void runScript(const QString &script, quint32 worldId, std::function<void(const QVariant &)> done) override
    {
        m_page->runJavaScript(script, worldId, std::move(done));
    }

private:
    // A copy, so the listener may drop itself or the page while it runs.
    void report(Load load)
    {
        const auto listener = onLoad;
        if (listener)
            listener(load);
    }

    QPointer<QWebEnginePage> m_page;
};

} // namespace

class EmbeddedWebPlugin final : public QObject, public EmbeddedWeb
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID EmbeddedWeb_iid)
    Q_INTERFACES(EmbeddedWeb)

public:
    void configure(std::function<bool(const QUrl &)> isSchoolUrl, QList<QSslCertificate> trusted) override
    {
        m_isSchoolUrl = std::move(isSchoolUrl);
        m_trusted = std::move(trusted);
    }

    QQuickWebEngineProfile *quickProfile() override
    {
        // The engine's default profile is the one object that both its QML
        // views and its view-less pages can use; it is made persistent before
        // any page of it exists.
        static QQuickWebEngineProfile *const profile = [] {
            QQuickWebEngineProfile *p = QQuickWebEngineProfile::defaultProfile();
            p->setStorageName(QStringLiteral("School"));
            p->setOffTheRecord(false);
            return p;
        }();
        return profile;
    }

    QWebEngineProfile *profile() override
    {
        quickProfile();
        return QWebEngineProfile::defaultProfile();
    }

    void judgeCertificate(QWebEngineCertificateError &error) override
    {
        const auto chain = error.certificateChain();
        const bool trusted = error.isOverridable() && !chain.isEmpty() && m_trusted.contains(chain.first())
            && m_isSchoolUrl && m_isSchoolUrl(error.url());
        if (trusted)
            error.acceptCertificate();
        else
            error.rejectCertificate();
    }

    void judgeCertificate(const QVariant &error) override
    {
        if (error.metaType() != QMetaType::fromType<QWebEngineCertificateError>())
            return;
        // A copy shares the engine's pending decision.
        QWebEngineCertificateError copy = *static_cast<const QWebEngineCertificateError *>(error.constData());
        judgeCertificate(copy);
    }

    std::unique_ptr<HeadlessPage> createPage() override { return std::make_unique<Page>(profile(), this); }

    void clearCookiesAndCache() override
    {
        profile()->cookieStore()->deleteAllCookies();
        profile()->clearHttpCache();
    }

private:
    std::function<bool(const QUrl &)> m_isSchoolUrl;
    QList<QSslCertificate> m_trusted;
};

#include "embedded_web_plugin.moc"
