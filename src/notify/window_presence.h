#pragma once

#include "build_config.h"

#include <QDBusConnection>

// The window's process owns the app's id as its name on the session bus
// while it runs (the one instance answers launchers and clicked notes there). The background run asks
// for its owner to leave reminders and digests to a running window.
namespace WindowPresence {

inline constexpr auto busName = BuildConfig::appId;

// True while some process owns the window's name on `bus`.
bool windowRuns(QDBusConnection bus = QDBusConnection::sessionBus());
// True while some process owns `name` on `bus`.
bool owned(const QString &name, QDBusConnection bus = QDBusConnection::sessionBus());

} // namespace WindowPresence
