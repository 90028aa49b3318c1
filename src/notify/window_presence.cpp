#include "window_presence.h"

#include <QDBusConnectionInterface>

bool WindowPresence::windowRuns(QDBusConnection bus)
{
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QDBusReply<bool> reply = bus.interface()->isServiceRegistered(QLatin1String(busName));
    return reply.isValid() && reply.value();
}
