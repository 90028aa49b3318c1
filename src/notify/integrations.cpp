#include "integrations.h"

#include "app_state.h"
#include "calendar_feed.h"
#include "notification_text.h"
#include "notifier.h"
#include "reminder_plan.h"
#include "school_time.h"
#include "storage.h"

#include <QSettings>

namespace {

QSettings *prefs()
{
    return Storage::isOpen() ? &Storage::instance().preferences() : nullptr;
}

bool readFlag(const char *key)
{
    QSettings *p = prefs();
    return p && p->value(QLatin1String(key), false).toBool();
}

} // namespace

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
    m_serviceAvailable = notifier.ready();
    // Observers hear of the service only when its answer differs from before.
    connect(&notifier, &Notifier::initAttempted, this, [this] {
        const bool available = m_notifier && m_notifier->ready();
        if (available != m_serviceAvailable) {
            m_serviceAvailable = available;
            Q_EMIT changed();
        }
    });
}

bool IntegrationsStore::allowed() const
{
    return m_state && !m_state->isDemo();
}

QCoro::Task<void> IntegrationsStore::reschedule()
{
    const QPointer<IntegrationsStore> self(this);
    if (!allowed())
        co_return;
    if (m_reminders)
        co_await scheduleReminders();
    if (self && m_dailyDigest && allowed())
        co_await scheduleDigest();
}

QCoro::Task<void> IntegrationsStore::scheduleDeadlines()
{
    if (!allowed() || !m_notifier)
        co_return;
    const L &strings = m_state->strings();
    const auto notes = ReminderPlanner::deadlines(m_state->openHomework(), NotificationText(strings), SchoolTime::now());
    co_await m_notifier->replace(QString::fromLatin1(NotePrefix::homework), notes, &strings);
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
        co_await m_notifier->replace(QString::fromLatin1(prefix), notes, &strings);
    }
}

QCoro::Task<void> IntegrationsStore::scheduleDigest()
{
    if (!allowed() || !m_notifier)
        co_return;
    const L &strings = m_state->strings();
    const auto notes = ReminderPlanner::digest(m_state->events(), m_state->homework(), NotificationText(strings), SchoolTime::now());
    co_await m_notifier->replace(QString::fromLatin1(NotePrefix::digest), notes, &strings);
}

QCoro::Task<void> IntegrationsStore::refreshed(QList<ChangeItem> changes)
{
    const QPointer<IntegrationsStore> self(this);
    if (!allowed())
        co_return;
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
    if (allowed() && m_reminders)
        co_await scheduleDeadlines();
}

QCoro::Task<bool> IntegrationsStore::permission()
{
    const QPointer<IntegrationsStore> self(this);
    bool granted = false;
    if (m_notifier)
        granted = co_await m_notifier->requestPermission();
    if (self)
        m_permissionDenied = !granted;
    co_return granted;
}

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
    if (value) {
        co_await scheduleReminders();
    } else if (m_notifier) {
        for (const char *prefix : {NotePrefix::homework, NotePrefix::lesson, NotePrefix::exam}) {
            co_await m_notifier->cancelPrefix(QString::fromLatin1(prefix));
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
    if (!allowed() || !m_state)
        return std::nullopt;
    m_calendarSync = on;
    if (QSettings *p = prefs())
        p->setValue(QLatin1String(PrefKeys::calendarSyncEnabled), on);
    std::optional<QString> why;
    if (on)
        why = m_state->updateCalendarFeed();
    if (!on || why) {
        CalendarFeed::remove();
        m_calendarSync = false;
        if (QSettings *p = prefs())
            p->remove(QLatin1String(PrefKeys::calendarSyncEnabled));
    }
    Q_EMIT changed();
    return why;
}

QCoro::Task<void> IntegrationsStore::signedOut()
{
    const QPointer<IntegrationsStore> self(this);
    m_changeAlerts = m_reminders = m_countdown = m_dailyDigest = m_calendarSync = false;
    if (QSettings *p = prefs()) {
        for (const char *key : {PrefKeys::changeAlertsEnabled, PrefKeys::remindersEnabled, PrefKeys::liveActivityEnabled,
                                PrefKeys::dailyDigestEnabled, PrefKeys::calendarSyncEnabled})
            p->remove(QLatin1String(key));
    }
    Q_EMIT changed();
    if (m_notifier)
        co_await m_notifier->cancelAll();
    // The calendar file goes with the account, and so does the desktop's calendar of it.
    CalendarFeed::remove();
    if (self)
        co_await updateBackgroundWork();
}

QCoro::Task<void> IntegrationsStore::updateBackgroundWork()
{
    co_return;
}
