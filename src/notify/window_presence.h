#pragma once

#include <QDBusConnection>

// The window's process owns this name on the session bus while it runs
// (it also takes the routes of clicked notes there). The background run asks
// for its owner to leave reminders and digests to a running window.
namespace WindowPresence {

inline constexpr auto busName = "Norrowind.Tollo";

// True while some process owns the window's name on `bus`.
bool windowRuns(QDBusConnection bus = QDBusConnection::sessionBus());

} // namespace WindowPresence
