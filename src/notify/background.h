#pragma once

#include "eskra_client.h"
#include "storage.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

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

// Loads from disk and, when a notification setting is on and no window runs,
// refreshes from the school system once, replans and raises change alerts.
// A sign-out under way (its marker set) stops it and takes the account's
// notes off the screen. Never throws.
QCoro::Task<void> runBackgroundRefresh(BackgroundRun run = {});

// The keeper: the one process of a desktop session that shows the notes at
// their minute while the window is closed. The autostart entry the student
// asks for in the settings starts it at login. Only one runs: a second one
// finds the session's name taken and ends. While the window runs it holds
// back (the window delivers) and takes over again when it closes. It
// refreshes at every :00 and :30, after a resume (the wall clock jumped) and
// when the network returns; it ends when the student turns it off, signs out
// or no account is signed in.
class ReminderKeeper : public QObject
{
    Q_OBJECT
public:
    // The session bus name the keeper owns while it runs.
    static QString busName();

    struct Options {
        BackgroundRun run;
        std::chrono::milliseconds tick = std::chrono::seconds(20);
    };

    explicit ReminderKeeper(Options options, QObject *parent = nullptr);
    ~ReminderKeeper() override;

    // Takes the session's name; false when another keeper already has it.
    bool claim();
    // Opens the stores and begins with a refresh.
    void start();
    // The wall time of the last refresh that was started.
    QDateTime lastRefresh() const { return m_lastRefresh; }
    bool refreshing() const { return m_refreshing; }

public Q_SLOTS:
    // Ends the keeper; the app calls it when the student turns it off.
    Q_SCRIPTABLE void Quit();

private Q_SLOTS:
    // logind: true before a suspend, false after the resume.
    void onSleep(bool sleeping);

Q_SIGNALS:
    void finished();
    void refreshed();

private:
    void tick();
    void end();
    QCoro::Task<void> refresh();
    QCoro::Task<void> withdrawAndEnd();
    // Whether the keeper still has something to do; when not it ends.
    bool wanted();

    Options m_options;
    QTimer m_tick;
    QDateTime m_lastTick;
    QDateTime m_lastRefresh;
    bool m_refreshing = false;
    bool m_refreshAgain = false;
    bool m_storageOpen = false;
    bool m_ending = false;
    bool m_claimed = false;
};

// How long a run stays for the notes that fall due after its refresh: until
// shortly before the next half-hourly run, which shows what fell due in the
// gap (at most ten minutes late) from the registry file.
inline constexpr std::chrono::minutes backgroundLingerLimit{25};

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
