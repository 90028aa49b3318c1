/*
 * Asks the bus daemon whether a name has an owner. The answer is false without a connection,
 * without a bus interface or when the query fails.
 */
#include "window_presence.h"

#include <QDBusConnectionInterface>

bool WindowPresence::windowRuns(QDBusConnection bus)
{
    return owned(QLatin1String(busName), bus);
}

bool WindowPresence::owned(const QString &name, QDBusConnection bus)
{
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QDBusReply<bool> reply = bus.interface()->isServiceRegistered(name);
    return reply.isValid() && reply.value();
}
