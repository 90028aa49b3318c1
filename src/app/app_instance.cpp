#include "app_instance.h"

#include "build_config.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

#ifndef Q_OS_WIN
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#endif

namespace {

// The option a clicked note (or a launcher's tab action) starts the app
// with; the notifier reads it too, for the note that started the app.
constexpr auto routeOption = "--notification-route";

} // namespace

bool Activation::isRoute(const QString &route)
{
    static const QStringList tabs{QStringLiteral("today"), QStringLiteral("schedule"), QStringLiteral("homework"), QStringLiteral("grades")};
    return tabs.contains(route);
}

Activation Activation::fromStart(const QStringList &arguments)
{
    Activation out;
    const QString prefix = QLatin1String(routeOption) + QLatin1Char('=');
    for (const QString &argument : arguments.mid(1)) {
        if (argument.startsWith(prefix) && isRoute(argument.mid(prefix.size())))
            out.route = argument.mid(prefix.size());
    }
    // Wayland's activation token, else X11's startup id.
    out.token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    if (out.token.isEmpty())
        out.token = qEnvironmentVariable("DESKTOP_STARTUP_ID");
    return out;
}

AppInstance::AppInstance(const QString &lockFile)
    : m_lock(lockFile)
{
    // A Tollo runs for days: only a holder that ended frees the lock, never its age.
    m_lock.setStaleLockTime(0);
}

AppInstance::~AppInstance() = default;

bool AppInstance::claim()
{
    if (m_claimed)
        return true;
    QDir().mkpath(QFileInfo(m_lock.fileName()).path());
    if (!m_lock.tryLock(0) && m_lock.error() == QLockFile::LockFailedError)
        return false;
    // Locked, or no lock can be made there at all (a read-only home): then
    // the channel alone decides, as it can.
    if (!listen()) {
        m_lock.unlock();
        return false;
    }
    m_claimed = true;
    return true;
}

AppInstance::Outcome AppInstance::claimOrHandOver(const Activation &activation, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (claim())
            return Outcome::Claimed;
        if (handOver(activation, int(std::clamp<qint64>(deadline.remainingTime(), 1, 5000))))
            return Outcome::HandedOver;
        if (deadline.hasExpired())
            return Outcome::NoAnswer;
        // The holder has the lock but not its channel yet, or it is ending.
        QThread::msleep(50);
    }
}

QString AppInstance::defaultLockFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("tollo.lock"));
}

#ifndef Q_OS_WIN
namespace {

constexpr auto applicationInterface = "org.freedesktop.Application";

// org.freedesktop.Application on the app's object. Anyone on the student's
// bus may call it: only the four tab names open anything.
class FreedesktopApplication : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit FreedesktopApplication(AppInstance *owner)
        : QObject(owner)
        , m_owner(owner)
    {
    }

public Q_SLOTS:
    void Activate(const QVariantMap &platformData) { Q_EMIT m_owner->activated({QString(), tokenOf(platformData)}); }

    // The app opens no files or addresses of its own: it comes forward.
    void Open(const QStringList &uris, const QVariantMap &platformData)
    {
        Q_UNUSED(uris);
        Activate(platformData);
    }

    // The tab routes are the actions (as the desktop entry lists them).
    void ActivateAction(const QString &actionName, const QVariantList &parameter, const QVariantMap &platformData)
    {
        Q_UNUSED(parameter);
        if (!Activation::isRoute(actionName)) {
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such action"));
            return;
        }
        Q_EMIT m_owner->activated({actionName, tokenOf(platformData)});
    }

private:
    static QString tokenOf(const QVariantMap &platformData)
    {
        const QString token = platformData.value(QStringLiteral("activation-token")).toString();
        return token.isEmpty() ? platformData.value(QStringLiteral("desktop-startup-id")).toString() : token;
    }

    AppInstance *m_owner;
};

class BusInstance final : public AppInstance
{
public:
    BusInstance(QDBusConnection bus, const QString &lockFile)
        : AppInstance(lockFile)
        , m_bus(std::move(bus))
    {
    }

    ~BusInstance() override
    {
        if (m_listening) {
            m_bus.unregisterService(QLatin1String(BuildConfig::appId));
            m_bus.unregisterObject(QLatin1String(BuildConfig::appObjectPath));
        }
    }

    bool listen() override
    {
        if (!m_bus.isConnected())
            return false;
        // The object first: a call the bus queued while it started us is
        // delivered as soon as the name is ours.
        auto *application = new FreedesktopApplication(this);
        if (!m_bus.registerObject(QLatin1String(BuildConfig::appObjectPath), application, QDBusConnection::ExportAllSlots)) {
            delete application;
            return false;
        }
        if (!m_bus.registerService(QLatin1String(BuildConfig::appId))) {
            m_bus.unregisterObject(QLatin1String(BuildConfig::appObjectPath));
            delete application;
            return false;
        }
        m_listening = true;
        return true;
    }

    bool handOver(const Activation &activation, int timeoutMs) override
    {
        if (!m_bus.isConnected())
            return false;
        QVariantMap platformData;
        if (!activation.token.isEmpty())
            platformData.insert(QStringLiteral("activation-token"), activation.token);
        const bool tab = Activation::isRoute(activation.route);
        QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(BuildConfig::appId), QLatin1String(BuildConfig::appObjectPath),
                                                              QLatin1String(applicationInterface),
                                                              tab ? QStringLiteral("ActivateAction") : QStringLiteral("Activate"));
        if (tab)
            message << activation.route << QVariant::fromValue(QVariantList());
        message << platformData;
        // The one that runs, not a new one the bus would start.
        message.setAutoStartService(false);
        const QDBusMessage reply = m_bus.call(message, QDBus::Block, timeoutMs);
        return reply.type() == QDBusMessage::ReplyMessage;
    }

private:
    QDBusConnection m_bus;
    bool m_listening = false;
};

} // namespace

std::unique_ptr<AppInstance> AppInstance::overBus(QDBusConnection bus, const QString &lockFile)
{
    return std::make_unique<BusInstance>(std::move(bus), lockFile);
}
#endif

namespace {

// A request is one JSON line; the answer "ok" once it was taken.
constexpr qint64 longestRequest = 4096;

class SocketInstance final : public AppInstance
{
public:
    SocketInstance(const QString &lockFile, QString name)
        : AppInstance(lockFile)
        , m_name(std::move(name))
    {
    }

    bool listen() override
    {
        auto server = std::make_unique<QLocalServer>();
#ifdef Q_OS_WIN
        server->setSocketOptions(QLocalServer::UserAccessOption);
#endif
        // The lock is ours, so a socket found at the name was left by a
        // Tollo that ended without closing it: nobody answers there. (The
        // socket's folder is the user's alone.)
        if (!server->listen(m_name)) {
            QLocalServer::removeServer(m_name);
            if (!server->listen(m_name))
                return false;
        }
        connect(server.get(), &QLocalServer::newConnection, this, &SocketInstance::accept);
        m_server = std::move(server);
        return true;
    }

    bool handOver(const Activation &activation, int timeoutMs) override
    {
        QLocalSocket socket;
        socket.connectToServer(m_name);
        if (!socket.waitForConnected(timeoutMs))
            return false;
        const QJsonObject request{{QStringLiteral("route"), activation.route}, {QStringLiteral("token"), activation.token}};
        socket.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        if (!socket.waitForBytesWritten(timeoutMs))
            return false;
        while (!socket.canReadLine()) {
            if (!socket.waitForReadyRead(timeoutMs))
                return false;
        }
        return socket.readLine().trimmed() == "ok";
    }

private:
    void accept()
    {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        }
    }

    void read(QLocalSocket *socket)
    {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > longestRequest)
                socket->abort();
            return;
        }
        const QJsonObject request = QJsonDocument::fromJson(socket->readLine(longestRequest)).object();
        const QString route = request.value(QStringLiteral("route")).toString();
        Activation activation{Activation::isRoute(route) ? route : QString(), request.value(QStringLiteral("token")).toString()};
        socket->write("ok\n");
        socket->disconnectFromServer();
        Q_EMIT activated(activation);
    }

    QString m_name;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace

QString AppInstance::defaultSocketName()
{
#ifdef Q_OS_WIN
    // Pipes are machine-wide: the user's name keeps students apart. To be
    // the user's SID and logon session (docs/windows.md); the lock decides
    // either way.
    return QLatin1String(BuildConfig::appId) + QLatin1Char('-') + qEnvironmentVariable("USERNAME");
#else
    // The runtime folder is the user's alone.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath(QLatin1String(BuildConfig::appId));
#endif
}

std::unique_ptr<AppInstance> AppInstance::overLocalSocket(const QString &lockFile, const QString &name)
{
    return std::make_unique<SocketInstance>(lockFile, name);
}

std::unique_ptr<AppInstance> AppInstance::forThisDesktop(const QString &lockFile)
{
#ifndef Q_OS_WIN
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        return overBus(bus, lockFile);
#endif
    return overLocalSocket(lockFile);
}

#include "app_instance.moc"
