/*
 * Connects the app's state to the notifier and to the desktop's login autostart. Switches are read
 * from the preferences at construction. Reminders, the digest and change alerts are planned by
 * ReminderPlanner and handed to the Notifier, one prefix per family. The notification switches go
 * through set(), which asks permission, stores the outcome and emits changed before each setter
 * schedules or cancels. The remind-while-closed switch writes an autostart entry and starts the
 * keeper program detached, or removes the entry and asks a running keeper to quit over the session
 * bus. After every await, coroutines check a QPointer to this store before going on.
 */
#include "integrations.h"

#include "app_state.h"
#include "calendar_feed.h"
#include "notification_text.h"
#include "notifier.h"
#include "reminder_plan.h"
#include "school_time.h"
#include "storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#ifndef Q_OS_WIN
#include "background.h"

#include <QDBusConnection>
#include <QDBusMessage>
#endif

namespace {

// Null while the storage is not open, so every reader and writer of preferences silently skips
// until then.
QSettings *prefs()
{
    return Storage::isOpen() ? &Storage::instance().preferences() : nullptr;
}

// A missing key, or no open storage, reads as false, so each switch starts off until it has been
// stored as true.
bool readFlag(const char *key)
{
    QSettings *p = prefs();
    return p && p->value(QLatin1String(key), false).toBool();
}

// The ids of every reminder of `prefix` whose subject still holds: work not
// done, a lesson not cancelled, an exam still to come.
QSet<QString> standingIds(const AppState &state, const char *prefix, const QDateTime &now)
{
    QSet<QString> ids;
    const QString head = QString::fromLatin1(prefix);
    // The prefixes are compared as pointers, so callers must pass the NotePrefix constants
    // themselves; any other pointer gives an empty set.
    if (prefix == NotePrefix::homework) {
        for (const Homework &h : state.openHomework()) {
            // Only upcoming or overdue work counts as standing; any other state leaves the id out.
            const HomeworkState s = h.stateAt(now);
            if (s == HomeworkState::upcoming || s == HomeworkState::overdue)
                ids.insert(head + h.id);
        }
    } else if (prefix == NotePrefix::lesson) {
        for (const CalendarEvent &e : state.events()) {
            // Every event of the lesson kind counts, whatever its time; events of other kinds are
            // left out.
            if (e.kind == EventKind::lesson)
                ids.insert(head + e.id);
        }
    } else if (prefix == NotePrefix::exam) {
        for (const ExamItem &x : state.upcomingExams())
            ids.insert(head + x.id);
    }
    return ids;
}

// One override per process, kept in a function-local static; while it is empty, keeperProgram
// falls back to the path next to the running binary.
QString &keeperProgramOverride()
{
    static QString path;
    return path;
}

// An Exec value: the program quoted as the desktop entry format asks.
QString execArgument(const QString &argument)
{
    // Any of these characters, or an empty argument, forces quoting; an empty argument becomes "".
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool plain = !argument.isEmpty();
    for (const QChar c : argument)
        plain = plain && !reserved.contains(c);
    if (plain)
        return argument;
    QString quoted;
    // Example: a$b gets a backslash before the dollar, giving a\$b, then that backslash is doubled
    // for the file's escapes, so the result is "a\\$b" with the quotes.
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // In the file's own escapes a backslash is written twice.
    return QLatin1Char('"') + quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")) + QLatin1Char('"');
}

bool writeAutostartEntry()
{
    // The path is empty when there is no config location; mkpath also creates a missing autostart
    // directory.
    const QString path = IntegrationsStore::autostartEntryPath();
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves any old entry as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // %1 is the quoted keeper program and %2 the app id, used as the icon name; the keeper is
    // started with --session, as setRemindWhileClosed also starts it.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Tollo reminders\n"
                                         "Name[pl]=Przypomnienia Tollo\n"
                                         "Comment=Shows Tollo's reminders on time while its window is closed\n"
                                         "Comment[pl]=Pokazuje przypomnienia Tollo na czas, gdy jego okno jest zamknięte\n"
                                         "Exec=%1 --session\n"
                                         "Icon=%2\n"
                                         "Terminal=false\n"
                                         "NoDisplay=true\n"
                                         "X-GNOME-UsesNotifications=true\n"
                                         "X-GNOME-Autostart-Delay=5\n")
                              .arg(execArgument(IntegrationsStore::keeperProgram()), QLatin1String(BuildConfig::appId));
    file.write(entry.toUtf8());
    return file.commit();
}

// Stops the running keeper now; it also ends by itself at its next tick.
void quitKeeper()
{
#ifndef Q_OS_WIN
    // Without a session bus nothing is sent; send does not wait for a reply, so a missing keeper
    // goes unnoticed.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus.send(QDBusMessage::createMethodCall(ReminderKeeper::busName(), QStringLiteral("/"), QString(), QStringLiteral("Quit")));
#endif
}

} // namespace

QString IntegrationsStore::autostartEntryPath()
{
    // For example, a config location of ~/.config gives
    // ~/.config/autostart/<appId>-reminders.desktop.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config.isEmpty() ? QString() : config + QStringLiteral("/autostart/") + QLatin1String(BuildConfig::appId) + QStringLiteral("-reminders.desktop");
}

QString IntegrationsStore::keeperProgram()
{
    if (!keeperProgramOverride().isEmpty())
        return keeperProgramOverride();
    // Without an application instance the path is empty, and keeperAvailable then finds nothing
    // executable.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() + QStringLiteral("/tollo_background") : QString();
}

void IntegrationsStore::setKeeperProgram(const QString &path)
{
    keeperProgramOverride() = path;
}

bool IntegrationsStore::keeperAvailable() const
{
#ifdef Q_OS_WIN
    // On Windows there is never a keeper.
    return false;
#else
    // A sandbox starts nothing at login; a build without the program has nothing to start.
    return !QFile::exists(QStringLiteral("/.flatpak-info")) && !autostartEntryPath().isEmpty()
        && QFileInfo(keeperProgram()).isExecutable();
#endif
}

IntegrationsStore::IntegrationsStore(AppState &state, Notifier &notifier, QObject *parent)
    : QObject(parent)
    , m_state(&state)
    , m_notifier(&notifier)
    , m_changeAlerts(readFlag(PrefKeys::changeAlertsEnabled))
    , m_reminders(readFlag(PrefKeys::remindersEnabled))
    , m_countdown(readFlag(PrefKeys::liveActivityEnabled))
    , m_dailyDigest(readFlag(PrefKeys::dailyDigestEnabled))
    , m_calendarSync(readFlag(PrefKeys::calendarSyncEnabled))
{
    // When the notifier is already ready, it counts as checked, so a later attempt emits only if
    // the answer changes. When it is not ready, the first attempt always emits.
    m_serviceAvailable = notifier.ready();
    m_serviceChecked = notifier.ready();
    // Removed by the desktop's own startup settings: off here too.
    m_remindWhileClosed = readFlag(PrefKeys::remindWhileClosed) && QFile::exists(autostartEntryPath());
    // Observers hear of the service only when its answer differs from before.
    connect(&notifier, &Notifier::initAttempted, this, [this] {
        const bool available = m_notifier && m_notifier->ready();
        if (available != m_serviceAvailable || !m_serviceChecked) {
            m_serviceAvailable = available;
            m_serviceChecked = true;
            Q_EMIT changed();
        }
    });
}

bool IntegrationsStore::allowed() const
{
    // A demo state blocks all scheduling and every setter.
    return m_state && !m_state->isDemo();
}

QCoro::Task<void> IntegrationsStore::reschedule()
{
    const QPointer<IntegrationsStore> self(this);
    if (!allowed())
        co_return;
    if (m_reminders)
        co_await scheduleReminders();
    // Both self and allowed() are checked again because the reminder scheduling awaited, and the
    // store or the state may have changed meanwhile.
    if (self && m_dailyDigest && allowed())
        co_await scheduleDigest();
}

QCoro::Task<void> IntegrationsStore::scheduleDeadlines()
{
    if (!allowed() || !m_notifier)
        co_return;
    const L &strings = m_state->strings();
    const QDateTime now = SchoolTime::now();
    // Only the homework family is replanned here; lessons and exams stay as they were.
    const auto notes = ReminderPlanner::deadlines(m_state->openHomework(), NotificationText(strings), now);
    co_await m_notifier->replace(QString::fromLatin1(NotePrefix::homework), notes, &strings,
                                 standingIds(*m_state, NotePrefix::homework, now));
}

QCoro::Task<void> IntegrationsStore::scheduleReminders()
{
    const QPointer<IntegrationsStore> self(this);
    const QDateTime now = SchoolTime::now();
    // Each family reads the state afresh: it may have changed while the last one waited.
    for (const char *prefix : {NotePrefix::homework, NotePrefix::lesson, NotePrefix::exam}) {
        if (!self || !allowed() || !m_notifier)
            co_return;
        const L &strings = m_state->strings();
        const NotificationText text(strings);
        QList<PlannedNote> notes;
        if (prefix == NotePrefix::homework)
            notes = ReminderPlanner::deadlines(m_state->openHomework(), text, now);
        else if (prefix == NotePrefix::lesson)
            notes = ReminderPlanner::lessons(m_state->events(), text, now);
        else
            notes = ReminderPlanner::exams(m_state->upcomingExams(), text, now);
        // The standing ids go along with each family; the digest passes none.
        co_await m_notifier->replace(QString::fromLatin1(prefix), notes, &strings, standingIds(*m_state, prefix, now));
    }
}

QCoro::Task<void> IntegrationsStore::scheduleDigest()
{
    if (!allowed() || !m_notifier)
        co_return;
    const L &strings = m_state->strings();
    // The digest plans from all homework, not only the open work the reminders use.
    const auto notes = ReminderPlanner::digest(m_state->events(), m_state->homework(), NotificationText(strings), SchoolTime::now());
    co_await m_notifier->replace(QString::fromLatin1(NotePrefix::digest), notes, &strings);
}

QCoro::Task<void> IntegrationsStore::refreshed(QList<ChangeItem> changes)
{
    const QPointer<IntegrationsStore> self(this);
    if (!allowed())
        co_return;
    // Replanning comes first, then the change alerts, which are shown at once through showNow.
    co_await reschedule();
    if (self)
        co_await showChanges(std::move(changes));
}

QCoro::Task<void> IntegrationsStore::showChanges(QList<ChangeItem> changes)
{
    if (!m_changeAlerts || changes.isEmpty() || !allowed() || !m_notifier)
        co_return;
    const L &strings = m_state->strings();
    const auto notes = ReminderPlanner::changes(changes, NotificationText(strings), SchoolTime::now());
    co_await m_notifier->showNow(notes, &strings);
}

QCoro::Task<void> IntegrationsStore::openWorkChanged()
{
    // Runs only while reminders are on, and then only for homework deadlines.
    if (allowed() && m_reminders)
        co_await scheduleDeadlines();
}

QCoro::Task<bool> IntegrationsStore::permission()
{
    const QPointer<IntegrationsStore> self(this);
    // Without a notifier, the permission counts as refused.
    bool granted = false;
    if (m_notifier)
        granted = co_await m_notifier->requestPermission();
    if (self)
        m_permissionDenied = !granted;
    co_return granted;
}

// Turning off skips the permission request and stores false. Turning on stores whatever the
// permission gives, so a refusal leaves the switch off with false persisted. Returns false if the
// store is gone.
QCoro::Task<bool> IntegrationsStore::set(bool on, bool IntegrationsStore::*field, const char *key)
{
    const QPointer<IntegrationsStore> self(this);
    bool value = false;
    if (on)
        value = co_await permission();
    if (!self)
        co_return false;
    this->*field = value;
    if (QSettings *p = prefs())
        p->setValue(QLatin1String(key), value);
    Q_EMIT changed();
    co_return value;
}

QCoro::Task<void> IntegrationsStore::setReminders(bool on)
{
    const QPointer<IntegrationsStore> self(this);
    if (!allowed())
        co_return;
    const bool value = co_await set(on, &IntegrationsStore::m_reminders, PrefKeys::remindersEnabled);
    if (!self)
        co_return;
    // A false value covers both turning off and a refused permission; either way, the three
    // reminder families are cancelled.
    if (value) {
        co_await scheduleReminders();
    } else if (m_notifier) {
        for (const char *prefix : {NotePrefix::homework, NotePrefix::lesson, NotePrefix::exam}) {
            co_await m_notifier->cancelPrefix(QString::fromLatin1(prefix));
            // Checked after each cancel because the store or the notifier may have gone while it
            // waited.
            if (!self || !m_notifier)
                co_return;
        }
    }
    if (self)
        co_await updateBackgroundWork();
}

QCoro::Task<void> IntegrationsStore::setDailyDigest(bool on)
{
    const QPointer<IntegrationsStore> self(this);
    if (!allowed())
        co_return;
    const bool value = co_await set(on, &IntegrationsStore::m_dailyDigest, PrefKeys::dailyDigestEnabled);
    if (!self)
        co_return;
    if (value)
        co_await scheduleDigest();
    else if (m_notifier)
        co_await m_notifier->cancelPrefix(QString::fromLatin1(NotePrefix::digest));
    if (self)
        co_await updateBackgroundWork();
}

QCoro::Task<void> IntegrationsStore::setChangeAlerts(bool on)
{
    const QPointer<IntegrationsStore> self(this);
    if (!allowed())
        co_return;
    co_await set(on, &IntegrationsStore::m_changeAlerts, PrefKeys::changeAlertsEnabled);
    if (self)
        co_await updateBackgroundWork();
}

std::optional<QString> IntegrationsStore::setCalendarSync(bool on)
{
    // Works synchronously and needs no permission.
    if (!allowed() || !m_state)
        return std::nullopt;
    m_calendarSync = on;
    if (QSettings *p = prefs())
        p->setValue(QLatin1String(PrefKeys::calendarSyncEnabled), on);
    std::optional<QString> why;
    if (on)
        why = m_state->updateCalendarFeed();
    // Turning off, or a feed that fails to update, removes the feed file and the stored key rather
    // than storing false. Example: on with a failure reason gives a false switch, no key, and that
    // reason returned; off returns nullopt.
    if (!on || why) {
        CalendarFeed::remove();
        m_calendarSync = false;
        if (QSettings *p = prefs())
            p->remove(QLatin1String(PrefKeys::calendarSyncEnabled));
    }
    Q_EMIT changed();
    return why;
}

QCoro::Task<void> IntegrationsStore::setRemindWhileClosed(bool on)
{
    const QPointer<IntegrationsStore> self(this);
    // Only turning on needs a keeper; turning off always proceeds.
    if (!allowed() || (on && !keeperAvailable()))
        co_return;
    const bool value = co_await set(on, &IntegrationsStore::m_remindWhileClosed, PrefKeys::remindWhileClosed);
    if (!self)
        co_return;
    // set() has already stored true at this point, so a failed write stores false again and emits
    // changed a second time.
    if (value && !writeAutostartEntry()) {
        // Nowhere to write the entry: the switch stays off.
        co_await set(false, &IntegrationsStore::m_remindWhileClosed, PrefKeys::remindWhileClosed);
        co_return;
    }
    if (value) {
        // On the disk before the keeper reads it.
        if (QSettings *p = prefs())
            p->sync();
        // Started detached, so the keeper outlives the app; it claims the session name itself.
        QProcess::startDetached(keeperProgram(), {QStringLiteral("--session")});
    } else {
        // Removing the entry keeps the keeper from starting at the next login; quitKeeper stops
        // the one running now.
        QFile::remove(autostartEntryPath());
        quitKeeper();
    }
}

QCoro::Task<void> IntegrationsStore::signedOut()
{
    const QPointer<IntegrationsStore> self(this);
    // All six switches are cleared without any permission request; their keys are removed rather
    // than set false, then synced to disk.
    m_changeAlerts = m_reminders = m_countdown = m_dailyDigest = m_calendarSync = m_remindWhileClosed = false;
    if (QSettings *p = prefs()) {
        for (const char *key : {PrefKeys::changeAlertsEnabled, PrefKeys::remindersEnabled, PrefKeys::liveActivityEnabled,
                                PrefKeys::dailyDigestEnabled, PrefKeys::calendarSyncEnabled, PrefKeys::remindWhileClosed})
            p->remove(QLatin1String(key));
        p->sync();
    }
    // The next account chooses for itself; nothing of this one starts at the next login.
    QFile::remove(autostartEntryPath());
    quitKeeper();
    // Observers hear of the cleared switches before the notes are cancelled, since that cancel
    // awaits the service.
    Q_EMIT changed();
    if (m_notifier)
        co_await m_notifier->cancelAll();
    // The calendar file goes with the account, and so does the desktop's calendar of it.
    CalendarFeed::remove();
    if (self)
        co_await updateBackgroundWork();
}

// Completes at once without touching any state, so the awaits at the end of the setters and of
// signedOut return straight away.
QCoro::Task<void> IntegrationsStore::updateBackgroundWork()
{
    co_return;
}
