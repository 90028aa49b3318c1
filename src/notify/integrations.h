#pragma once

#include "change_tracker.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <optional>

class AppState;
class NotificationText;
class Notifier;

// The student's notification settings, and the planned notes kept in step
// with the school data: replanned after every full load, deadlines again when
// work is ticked off, change alerts shown after a load found news, all of it
// cleared at sign-out. Nothing is ever planned for the sample school.
class IntegrationsStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool changeAlerts READ changeAlerts NOTIFY changed)
    Q_PROPERTY(bool reminders READ reminders NOTIFY changed)
    Q_PROPERTY(bool dailyDigest READ dailyDigest NOTIFY changed)
    Q_PROPERTY(bool countdown READ countdown NOTIFY changed)
    Q_PROPERTY(bool calendarSync READ calendarSync NOTIFY changed)
    // Notifications cannot be shown: the settings show a hint.
    Q_PROPERTY(bool permissionDenied READ permissionDenied NOTIFY changed)
    // A notification service answered; whether the desktop shows Tollo's notes is its own setting.
    Q_PROPERTY(bool serviceAvailable READ serviceAvailable NOTIFY changed)
    // The service was asked at least once (at start or by a switch).
    Q_PROPERTY(bool serviceChecked READ serviceChecked NOTIFY changed)
    // The keeper starts at login and shows the notes while the window is closed.
    Q_PROPERTY(bool remindWhileClosed READ remindWhileClosed NOTIFY changed)
    // This desktop can start the keeper (an autostart folder, the program installed, no sandbox).
    Q_PROPERTY(bool keeperAvailable READ keeperAvailable CONSTANT)

public:
    // Reads the five settings from the preferences of the open Storage.
    IntegrationsStore(AppState &state, Notifier &notifier, QObject *parent = nullptr);

    bool changeAlerts() const { return m_changeAlerts; }
    bool reminders() const { return m_reminders; }
    bool dailyDigest() const { return m_dailyDigest; }
    bool countdown() const { return m_countdown; }
    bool calendarSync() const { return m_calendarSync; }
    bool permissionDenied() const { return m_permissionDenied; }
    bool serviceAvailable() const { return m_serviceAvailable; }
    bool serviceChecked() const { return m_serviceChecked; }
    bool remindWhileClosed() const { return m_remindWhileClosed; }
    bool keeperAvailable() const;
    bool allowed() const;

    // The autostart entry that starts the keeper at login.
    static QString autostartEntryPath();
    // The keeper program; by default the tollo_background beside this program.
    static QString keeperProgram();
    static void setKeeperProgram(const QString &path);

    QCoro::Task<void> reschedule();
    QCoro::Task<void> refreshed(QList<ChangeItem> changes);
    // Only the change alerts of a load, when they are on.
    QCoro::Task<void> showChanges(QList<ChangeItem> changes);
    QCoro::Task<void> openWorkChanged();
    QCoro::Task<void> setReminders(bool on);
    QCoro::Task<void> setDailyDigest(bool on);
    QCoro::Task<void> setChangeAlerts(bool on);
    // The calendar file kept up to date: written at once when switched on,
    // removed with the desktop's calendar of it when switched off. The reason
    // when it could not be written (it stays off then).
    std::optional<QString> setCalendarSync(bool on);
    // On: the autostart entry is written and the keeper started; off: both go.
    QCoro::Task<void> setRemindWhileClosed(bool on);
    QCoro::Task<void> signedOut();
    // Nothing registers the background run with a scheduler; see the README.
    QCoro::Task<void> updateBackgroundWork();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> scheduleDeadlines();
    QCoro::Task<void> scheduleReminders();
    QCoro::Task<void> scheduleDigest();
    QCoro::Task<bool> permission();
    // On asks the notifier first: a setting stays off where nothing can be shown.
    QCoro::Task<bool> set(bool on, bool IntegrationsStore::*field, const char *key);

    QPointer<AppState> m_state;
    QPointer<Notifier> m_notifier;
    bool m_changeAlerts = false;
    bool m_reminders = false;
    bool m_countdown = false;
    bool m_dailyDigest = false;
    bool m_calendarSync = false;
    bool m_permissionDenied = false;
    bool m_serviceAvailable = false;
    bool m_serviceChecked = false;
    bool m_remindWhileClosed = false;
};
