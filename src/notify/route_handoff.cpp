#include "route_handoff.h"

#include "notifier.h"

#include <QCoroDBusPendingCall>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QPointer>

namespace {

// Anyone on the student's bus can call this: only the four tab names pass.
class RouteListener : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Norrowind.Tollo.Routes")
public:
    explicit RouteListener(Notifier &notifier)
        : QObject(&notifier)
        , m_notifier(&notifier)
    {
    }

public Q_SLOTS:
    void Open(const QString &route)
    {
        static const QStringList tabs{QStringLiteral("today"), QStringLiteral("schedule"), QStringLiteral("homework"),
                                      QStringLiteral("grades")};
        if (m_notifier && tabs.contains(route))
            m_notifier->setRoute(route);
    }

private:
    QPointer<Notifier> m_notifier;
};

} // namespace

bool RouteHandoff::listen(Notifier &notifier, QDBusConnection bus)
{
    if (!bus.isConnected())
        return false;
    auto *listener = new RouteListener(notifier);
    if (!bus.registerObject(QLatin1String(path), listener, QDBusConnection::ExportAllSlots)) {
        delete listener;
        return false;
    }
    if (!bus.registerService(QLatin1String(service))) {
        bus.unregisterObject(QLatin1String(path));
        delete listener;
        return false;
    }
    return true;
}

QCoro::Task<bool> RouteHandoff::send(QString route, QDBusConnection bus)
{
    if (!bus.isConnected())
        co_return false;
    QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(service), QLatin1String(path), QLatin1String(interface),
                                                          QStringLiteral("Open"));
    message << route;
    // No window: the bus answers at once that nobody owns the name.
    message.setAutoStartService(false);
    QDBusPendingCall pending = bus.asyncCall(message, 5000);
    const QDBusMessage reply = co_await pending;
    co_return reply.type() == QDBusMessage::ReplyMessage;
}

#include "route_handoff.moc"
