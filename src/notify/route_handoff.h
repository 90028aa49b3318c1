#pragma once

#include <QCoroTask>
#include <QDBusConnection>
#include <QString>

#include "window_presence.h"

class Notifier;

// The window's process answers on the session bus under the app's id, so a
// click on a note that the background run raised reaches the window already
// open instead of starting a second one.
namespace RouteHandoff {

inline constexpr auto service = WindowPresence::busName;
inline constexpr auto path = "/Norrowind/Tollo";
inline constexpr auto interface = "Norrowind.Tollo.Routes";

// The window: a route sent here goes to the notifier, as a click would.
// False when there is no bus or another window answers already.
bool listen(Notifier &notifier, QDBusConnection bus = QDBusConnection::sessionBus());
// The background run: true when an open window took the route.
QCoro::Task<bool> send(QString route, QDBusConnection bus = QDBusConnection::sessionBus());

} // namespace RouteHandoff
