#pragma once

// The web engine is big (its libraries alone add about 80 ms and 20 MB to a
// start) and most starts never show a page, so it lives in a plugin that is
// loaded the first time a page, the profile or the school's web data is
// needed. This is the whole of what the app asks of it; the plugin links the
// engine and nothing of the app, and the app links nothing of the engine.

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtPlugin>

#include <functional>
#include <memory>

class QWebEngineCertificateError;
class QWebEngineProfile;

// A page without a view on the app's web profile. Destroying it is safe at
// any time, also from inside its own callbacks.
class HeadlessPage
{
public:
    enum class Load { started, succeeded, failed };

    virtual ~HeadlessPage() = default;

    // Every start and end of a load of the page itself; a cancelled load (a
    // redirect, a new load) is not `failed`.
    std::function<void(Load)> onLoad;

    virtual void load(const QUrl &url) = 0;
    // Shows `html` as a document of `baseUrl`'s origin; nothing is fetched.
    virtual void setHtml(const QString &html, const QUrl &baseUrl) = 0;
    // `done` gets the script's result, or an invalid value when the page goes first.
    virtual void runScript(const QString &script, quint32 worldId, std::function<void(const QVariant &)> done) = 0;
};

class EmbeddedWeb
{
public:
    virtual ~EmbeddedWeb() = default;

    // Which addresses are the school's, and the certificates besides the
    // system's authorities to accept for them (a local stand-in's).
    virtual void configure(std::function<bool(const QUrl &)> isSchoolUrl, QList<QSslCertificate> trusted) = 0;
    // The one web profile of the app, kept on disk: the sign-in view, the
    // school pages and the hidden renewal share its cookies and storage.
    virtual QWebEngineProfile *profile() = 0;
    // The same profile as views in QML take it (a QQuickWebEngineProfile).
    virtual QObject *quickProfile() = 0;
    // Accepts a certificate the system does not trust only for a page of the
    // school and only when it is one of the trusted ones; rejects the rest.
    virtual void judgeCertificate(QWebEngineCertificateError &error) = 0;
    // As above, for an error handed over from QML.
    virtual void judgeCertificate(const QVariant &error) = 0;
    virtual std::unique_ptr<HeadlessPage> createPage() = 0;
    virtual void clearCookiesAndCache() = 0;

    // The engine, loaded and configured on the first call; null when its
    // plugin cannot be loaded (then no page can be shown).
    static EmbeddedWeb *instance();
    // What the engine needs of the application object; call it before the
    // QGuiApplication exists.
    static void prepareApplication();
    // Starts making the OpenGL context the engine shares with the windows;
    // call it as soon as the QGuiApplication exists, before any window.
    static void prepareSharedContext();
    // Call before the first window: waits for that context (made meanwhile
    // on its own thread). Where none could be made (no OpenGL on this
    // display), Qt Quick draws in software instead, and no page is offered.
    static void settleGraphics();
};

#define EmbeddedWeb_iid "app.tollo.EmbeddedWeb/1.0"
Q_DECLARE_INTERFACE(EmbeddedWeb, EmbeddedWeb_iid)
