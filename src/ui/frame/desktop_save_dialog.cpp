/*
 * Asks the desktop portal's file chooser, over the session D-Bus, where to save, and reports the
 * outcome through signals. open() subscribes to the Response signal of the request path it expects
 * before making the asynchronous SaveFile call. If the call's reply names a different path, it
 * re-subscribes there. response() then unsubscribes and maps the result code and URIs to accepted,
 * rejected or failed. m_request holds the subscribed path between these steps and is cleared once
 * an answer arrives. On Windows open() returns false at once, and the static helpers convert
 * between native paths and file URLs for the toolkit's own dialogs.
 */
#include "desktop_save_dialog.h"

#include "export_target.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#ifndef Q_OS_WIN
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#endif

namespace {
#ifndef Q_OS_WIN
constexpr auto portalService = "org.freedesktop.portal.Desktop";
constexpr auto portalPath = "/org/freedesktop/portal/desktop";
constexpr auto requestInterface = "org.freedesktop.portal.Request";

bool portalAvailable(const QDBusConnection &bus)
{
    // Without a connected bus or its interface there is no portal, and the caller falls back to
    // its own dialog.
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString name = QLatin1String(portalService);
    if (bus.interface()->isServiceRegistered(name))
        return true;
    // A portal that is not running but can be activated counts, because the bus starts it on the
    // first call.
    const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(name);
}
#endif
} // namespace

bool DesktopSaveDialog::open(const QString &title, const QString &suggestedPath)
{
#ifdef Q_OS_WIN
    Q_UNUSED(title);
    Q_UNUSED(suggestedPath);
    return false;
#else
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!portalAvailable(bus))
        return false;
    // A second open() drops the earlier subscription, so an answer to the older request never
    // reaches response().
    if (!m_request.isEmpty())
        bus.disconnect(QLatin1String(portalService), m_request, QLatin1String(requestInterface), QStringLiteral("Response"), this,
                       SLOT(response(uint, QVariantMap)));
    // A fresh random token on each call gives each request its own object path.
    const QString token = QStringLiteral("tollo_") + QUuid::createUuid().toString(QUuid::Id128);
    // The portal names the request after the caller and the token; listening
    // before the call leaves no gap for a quick answer.
    QString sender = bus.baseService().mid(1);
    // The unique bus name without its leading colon and with dots replaced: ":1.42" becomes
    // "1_42", giving .../request/1_42/<token>.
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    m_request = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    bus.connect(QLatin1String(portalService), m_request, QLatin1String(requestInterface), QStringLiteral("Response"), this,
                SLOT(response(uint, QVariantMap)));

    const QFileInfo suggestion(suggestedPath);
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("modal"), true);
    options.insert(QStringLiteral("current_name"), suggestion.fileName());
    // A path is a NUL-terminated byte string to the portal.
    options.insert(QStringLiteral("current_folder"), QFile::encodeName(suggestion.absolutePath()) + QByteArray(1, '\0'));
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(portalService), QLatin1String(portalPath),
                                                      QStringLiteral("org.freedesktop.portal.FileChooser"), QStringLiteral("SaveFile"));
    // An empty parent-window handle, then the title and the options, as SaveFile takes them.
    call << QString() << title << options;
    // The watcher is parented to this and deletes itself once the call finishes.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        // A failed call emits failed(); its subscription stays until the next open() replaces it.
        if (reply.isError()) {
            Q_EMIT failed();
            return;
        }
        // An older portal may name the request otherwise.
        const QString path = reply.value().path();
        if (path != m_request) {
            QDBusConnection bus = QDBusConnection::sessionBus();
            bus.disconnect(QLatin1String(portalService), m_request, QLatin1String(requestInterface), QStringLiteral("Response"), this,
                           SLOT(response(uint, QVariantMap)));
            m_request = path;
            bus.connect(QLatin1String(portalService), m_request, QLatin1String(requestInterface), QStringLiteral("Response"), this,
                        SLOT(response(uint, QVariantMap)));
        }
    });
    return true;
#endif
}

void DesktopSaveDialog::response(uint code, const QVariantMap &results)
{
#ifndef Q_OS_WIN
    // Each answer ends its request, so the subscription is dropped before the result is handled.
    QDBusConnection::sessionBus().disconnect(QLatin1String(portalService), m_request, QLatin1String(requestInterface),
                                             QStringLiteral("Response"), this, SLOT(response(uint, QVariantMap)));
#endif
    m_request.clear();
    // In the portal protocol, code 1 means the user cancelled; any other non-zero code is a
    // failure.
    if (code == 1) {
        Q_EMIT rejected();
        return;
    }
    const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
    // Only the first URI is used. A missing or non-file URI gives an empty path, which is reported
    // as failed().
    const QString path = uris.isEmpty() ? QString() : QUrl(uris.first()).toLocalFile();
    if (code != 0 || path.isEmpty()) {
        Q_EMIT failed();
        return;
    }
    Q_EMIT accepted(path);
}

QString DesktopSaveDialog::resolve(const QString &given, const QString &suggestedPath)
{
    // Separators are normalized first so that fileName() also splits a backslash path.
    return ExportTarget::resolve(given, QFileInfo(QDir::fromNativeSeparators(suggestedPath)).fileName());
}

bool DesktopSaveDialog::exists(const QString &path)
{
    // An empty path is false without touching the file system.
    return !path.isEmpty() && QFileInfo::exists(path);
}

QUrl DesktopSaveDialog::fileUrl(const QString &path)
{
    return QUrl::fromLocalFile(QDir::fromNativeSeparators(path));
}

QUrl DesktopSaveDialog::folderUrl(const QString &path)
{
    return QUrl::fromLocalFile(QFileInfo(QDir::fromNativeSeparators(path)).absolutePath());
}

QString DesktopSaveDialog::localPath(const QUrl &url)
{
    // A URL that is not a local file gives an empty path.
    return QDir::toNativeSeparators(url.toLocalFile());
}

QUrl DesktopSaveDialog::homeFolder()
{
    return QUrl::fromLocalFile(QDir::homePath());
}
