#pragma once

#include "app_state.h"
#include "eskra.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSslCertificate>
#include <QUrl>
#include <QVariant>

#include <chrono>
#include <memory>
#include <optional>

class EmbeddedWeb;
class QWebEngineCertificateError;
class QWebEngineProfile;
class RenewalRun;

// Where the embedded web views of the school go and whose certificate they
// take. By default the build's school with the system's authorities; tests
// point it at a local stand-in whose own certificate alone is accepted.
class SchoolWeb : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUrl webUrl READ webUrl CONSTANT)
    // A QQuickWebEngineProfile; reading it loads the web engine.
    Q_PROPERTY(QObject *profile READ quickProfile CONSTANT)
public:
    using QObject::QObject;

    static void configure(const QUrl &origin, const QList<QSslCertificate> &trustedCertificates = {});
    static QUrl origin();
    // The web engine, loaded on first use and told where the school is;
    // null when it cannot be loaded.
    static EmbeddedWeb *engine();
    // The one web profile of the app, kept on disk so the school's session
    // outlives a restart: the sign-in view, the school pages and the hidden
    // renewal share its cookies and local storage. Views in QML take it as
    // `profile: SchoolWeb.profile`.
    static QWebEngineProfile *profile();
    static QObject *quickProfile();
    // Accepts a certificate the system does not trust only when it is one the
    // configuration names for a page of the school; rejects everything else.
    static void judgeCertificate(QWebEngineCertificateError &error);

    // The folders the profile keeps on disk: its storage (cookies, local
    // storage, IndexedDB, service workers) and its cache.
    static QString storagePath();
    static QString cachePath();
    // How long clearing waits for its blank page and for its script.
    static void setClearingLimits(std::chrono::milliseconds page, std::chrono::milliseconds script);

    QUrl webUrl() const { return Eskra::webUrl(origin()); }
    Q_INVOKABLE bool isSchoolUrl(const QUrl &url) const { return Eskra::isSchoolUrl(url, origin()); }
    // For the views in QML, which hand the error over as it came.
    Q_INVOKABLE void judge(const QVariant &error);
};

// Whether the school profile may still hold something of an account that
// signed out: from the start of a clearing until one was confirmed, across
// restarts. Pages of the school wait while it is true.
class SchoolWebData : public QObject
{
    Q_OBJECT
public:
    static SchoolWebData &instance();
    bool pending() const;
    bool clearing() const { return m_clearing; }

Q_SIGNALS:
    void changed();
    void clearingEnded(bool cleared);

private:
    friend QCoro::Task<bool> clearSchoolWebsiteData();
    friend class SchoolWeb;
    void setPending(bool pending);
    bool m_clearing = false;
};

// Deletes every cookie of the embedded web views, their cache and everything
// the school's pages stored (local storage, IndexedDB, cache storage, service
// workers). True once that is certain; a call while one runs joins it.
// Before the profile is first used in this process its folders are simply
// deleted on disk; afterwards a blank page of the school's origin empties
// the storage from inside. Never fails.
QCoro::Task<bool> clearSchoolWebsiteData();

// Renews the sign-in in a hidden page of the school's front page, whose
// session cookie lets the school mint a fresh token. Calls during one renewal
// share its result; it never fails, it ends with none.
class SessionRenewer : public QObject
{
    Q_OBJECT
public:
    explicit SessionRenewer(QSet<QString> refused = {}, std::chrono::milliseconds limit = std::chrono::seconds(18),
                            QObject *parent = nullptr);
    ~SessionRenewer() override;

    QCoro::Task<std::optional<QString>> renew(std::optional<QString> refusedToken = std::nullopt);
    bool isRenewing() const;
    // Ends the renewal in progress with none (its hidden page goes at once),
    // so the next renew starts afresh: used when the account signs out.
    void abandon();

Q_SIGNALS:
    // The end of a renewal, with its token or none.
    void renewed(std::optional<QString> token);

private:
    QCoro::Task<> finish(RenewalRun *run, std::optional<QString> token);

    QSet<QString> m_refused;
    std::chrono::milliseconds m_limit;
    QPointer<RenewalRun> m_run;
};
