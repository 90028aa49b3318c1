#pragma once

#include "eskra_client.h"
#include "storage.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>

class Notifier;

// One refresh without the window, started by a scheduler of the desktop
// (see the README). It has its own stores and shares only files,
// preferences and secrets with the app; the last writer wins.
struct BackgroundRun {
    StorageOptions storage;  // default: the app's own places
    EskraConnection school;  // default: the build's school
    Notifier *notifier = nullptr; // default: the process's
};

// Loads from disk and, when a notification setting is on, refreshes from the
// school system once, replanning notes and raising change alerts. Never throws.
QCoro::Task<void> runBackgroundRefresh(BackgroundRun run = {});

// A click reaches only a process still connected to the notification
// service: the run waits while its notes are on screen or one of its planned
// notes comes due, at most `limit`. A click hands its route to `open`.
QCoro::Task<void> lingerWhileShown(Notifier &notifier, std::chrono::milliseconds limit, std::function<void(QString)> open,
                                   std::chrono::milliseconds poll = std::chrono::seconds(1));
