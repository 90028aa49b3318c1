#pragma once

#include <QCoroTask>
#include <QDBusConnection>
#include <QString>

// A click on a note of the background run opens the app on the note's tab.
// The app answers org.freedesktop.Application under its id on the session
// bus; where it does not run, the bus starts it from its service file, so it
// runs outside the background run's own unit (which ends with the run, and
// runs at a lower priority).
namespace RouteHandoff {

// True when the app, running or started by the bus, took the route.
// `token`: the notification server's activation token, if it gave one.
QCoro::Task<bool> send(QString route, QString token = {}, QDBusConnection bus = QDBusConnection::sessionBus());

// The click itself: `send`, and where the bus cannot start the app (no
// service file: a build run from its folder), the `tollo` beside this
// program, in a transient scope of the user's service manager if there is one.
QCoro::Task<void> openApp(QString route, QString token = {}, QDBusConnection bus = QDBusConnection::sessionBus());

} // namespace RouteHandoff
