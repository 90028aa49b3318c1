#include "freedesktop_backend.h"

#include "l10n/strings.h"

#include <QCoreApplication>
#include <QCoroDBusPendingCall>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QPointer>

FreedesktopBackend::FreedesktopBackend(QDBusConnection bus, QObject *parent)
    : NotificationBackend(parent)
    , m_bus(std::move(bus))
{
}

QCoro::Task<QDBusMessage> FreedesktopBackend::call(QString method, QVariantList arguments)
{
    if (!m_bus.isConnected())
        throw NotificationError(QStringLiteral("no session bus: ") + m_bus.lastError().message());
    QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(service), QLatin1String(path), QLatin1String(interface), method);
    message.setArguments(arguments);
    // Never a blocking call: the service may hang, or live in this very thread.
    QDBusPendingCall pending = m_bus.asyncCall(message, m_timeoutMs);
    const QDBusMessage reply = co_await pending;
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw NotificationError(reply.errorName() + QStringLiteral(": ") + reply.errorMessage());
    co_return reply;
}

QCoro::Task<void> FreedesktopBackend::initialize(NotifierIdentity identity)
{
    const QPointer<FreedesktopBackend> self(this);
    m_identity = identity;
    // Asking for the capabilities proves that a service answers at all.
    const QDBusMessage reply = co_await call(QStringLiteral("GetCapabilities"), QVariantList());
    if (!self)
        throw NotificationError(QStringLiteral("closed while starting"));
    const QStringList capabilities = reply.arguments().value(0).toStringList();
    m_markup = capabilities.contains(QLatin1String("body-markup"));
    m_instance = reply.service();
    if (!m_connected) {
        m_bus.connect(QLatin1String(service), QLatin1String(path), QLatin1String(interface), QStringLiteral("ActionInvoked"), this,
                      SLOT(onActionInvoked(uint,QString)));
        m_bus.connect(QLatin1String(service), QLatin1String(path), QLatin1String(interface), QStringLiteral("NotificationClosed"), this,
                      SLOT(onClosed(uint,uint)));
        // Servers of version 1.2 send it just before the click.
        m_bus.connect(QLatin1String(service), QLatin1String(path), QLatin1String(interface), QStringLiteral("ActivationToken"), this,
                      SLOT(onActivationToken(uint,QString)));
        m_connected = true;
    }
}

std::optional<QString> FreedesktopBackend::launchPayload()
{
    if (!QCoreApplication::instance())
        return std::nullopt;
    const QString prefix = QLatin1String(launchOption) + QLatin1Char('=');
    const QStringList arguments = QCoreApplication::arguments();
    for (const QString &argument : arguments.mid(1)) {
        if (argument.startsWith(prefix))
            return argument.mid(prefix.size());
    }
    return std::nullopt;
}

QCoro::Task<void> FreedesktopBackend::show(int id, NoteContent content, QString payload, NoteChannel channel, const L *strings)
{
    // Servers that speak markup would read a title of the school's as tags.
    const QString body = m_markup ? content.body.toHtmlEscaped() : content.body;
    QStringList actions;
    if (!payload.isEmpty()) {
        const QString open = strings ? strings->translate("Notifier", "Open") : QStringLiteral("Open");
        actions << QStringLiteral("default") << open;
    }
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), m_identity.desktopEntry);
    // Digests are a summary, never a call to act now: low. Reminders and alerts: normal.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(channel == NoteChannel::digest ? 0 : 1)));
    const QPointer<FreedesktopBackend> self(this);
    const uint replaces = m_serverIds.value(id, 0);
    QVariantList arguments;
    arguments << m_identity.appName << replaces << m_identity.iconName << content.title << body << actions << hints << -1;
    const QDBusMessage reply = co_await call(QStringLiteral("Notify"), arguments);
    // The answer can come after this backend is gone (the app closing).
    if (!self)
        co_return;
    bool ok = false;
    const uint serverId = reply.arguments().value(0).toUInt(&ok);
    if (!ok || serverId == 0)
        throw NotificationError(QStringLiteral("the service gave no notification id"));
    if (replaces && replaces != serverId)
        m_payloads.remove(replaces);
    m_serverIds.insert(id, serverId);
    m_payloads.insert(serverId, payload);
}

QCoro::Task<void> FreedesktopBackend::cancelAll()
{
    const QList<uint> shown = m_payloads.keys();
    m_serverIds.clear();
    m_payloads.clear();
    const QPointer<FreedesktopBackend> self(this);
    for (const uint serverId : shown) {
        if (!self)
            co_return;
        try {
            QVariantList arguments;
            arguments << serverId;
            co_await call(QStringLiteral("CloseNotification"), arguments);
        } catch (const NotificationError &) {
            // Gone already, or the service went away: nothing left to close.
        }
    }
}

std::optional<std::pair<QString, quint32>> FreedesktopBackend::shownRef(int id) const
{
    const auto it = m_serverIds.constFind(id);
    if (it == m_serverIds.constEnd() || m_instance.isEmpty())
        return std::nullopt;
    return std::pair{m_instance, quint32(*it)};
}

QCoro::Task<void> FreedesktopBackend::withdraw(QString instance, QList<quint32> numbers)
{
    // Another instance numbers its notes afresh: closing by an old number could close someone else's note.
    if (instance.isEmpty() || instance != m_instance)
        co_return;
    const QPointer<FreedesktopBackend> self(this);
    for (const quint32 serverId : numbers) {
        if (!self)
            co_return;
        // Ours or not, it is gone: not closed a second time, never replaced.
        m_payloads.remove(serverId);
        m_serverIds.removeIf([serverId](QHash<int, uint>::iterator it) { return it.value() == serverId; });
        try {
            QVariantList arguments;
            arguments << uint(serverId);
            co_await call(QStringLiteral("CloseNotification"), arguments);
        } catch (const NotificationError &) {
            // Closed by the student already, or the service went away.
        }
    }
}

void FreedesktopBackend::onActionInvoked(uint serverId, const QString &action)
{
    Q_UNUSED(action); // the default action is the only one we offer
    // The signal reaches every listener; only our own notes count.
    const auto it = m_payloads.constFind(serverId);
    if (it != m_payloads.constEnd() && !it->isEmpty())
        Q_EMIT tapped(*it);
}

void FreedesktopBackend::onClosed(uint serverId, uint reason)
{
    Q_UNUSED(reason);
    if (!m_payloads.remove(serverId))
        return;
    for (auto it = m_serverIds.begin(); it != m_serverIds.end();) {
        it = it.value() == serverId ? m_serverIds.erase(it) : std::next(it);
    }
    Q_EMIT closed();
}

void FreedesktopBackend::onActivationToken(uint serverId, const QString &token)
{
    if (m_payloads.contains(serverId))
        m_activationToken = token;
}
