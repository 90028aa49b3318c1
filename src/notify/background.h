#pragma once

#include "eskra_client.h"
#include "storage.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class Notifier;

// One refresh without the window, started by a scheduler of the desktop
// (see the README). It has its own stores and shares only files,
// preferences and secrets with the app; the last writer wins.
struct BackgroundRun {
    StorageOptions storage;  // default: the app's own places
    EskraConnection school;  // default: the build's school
    Notifier *notifier = nullptr; // default: the process's
    // Whether the window runs; default: whether its name has an owner on the session bus.
    std::function<bool()> windowRuns;
    // Use the storage this process has open instead of opening `storage`
    // (a test that keeps a window's stores in the same process).
    bool storageOpen = false;
};

// How long a run stays for the notes that fall due after its refresh: until
// shortly before the next half-hourly run, which shows what fell due in the
// gap (at most ten minutes late) from the registry file.
inline constexpr std::chrono::minutes backgroundLingerLimit{25};

// Loads from disk and, when a notification setting is on, refreshes from the
// school system once and raises change alerts. Reminders and digests are
// replanned only while the window is closed: a running window plans and
// shows them itself. Never throws.
QCoro::Task<void> runBackgroundRefresh(BackgroundRun run = {});

// A click reaches only a process still connected to the notification
// service, and planned notes are shown only while it runs: the run waits
// while its notes are on screen or a planned note comes due before `end`
// (school time). Due notes are shown by the notifier's own timer meanwhile.
// A click hands its route to `open` and ends the wait.
QCoro::Task<void> lingerUntil(Notifier &notifier, QDateTime end, std::function<void(QString)> open,
                              std::chrono::milliseconds poll = std::chrono::seconds(1));

// The whole background run: the refresh, then the linger until `limit` after
// its start. The route of a clicked note, if one was clicked.
QCoro::Task<std::optional<QString>> runBackgroundAndLinger(BackgroundRun run = {},
                                                           std::chrono::milliseconds limit = backgroundLingerLimit,
                                                           std::chrono::milliseconds poll = std::chrono::seconds(1));
