#pragma once

#include "notification_backend.h"
#include "reminder_plan.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class L;

struct NotifierTiming {
    int deliveryIntervalMs = 20000;
    // A note found later than this is dropped, not shown (a note found more
    // than a minute late takes its late words, and a reminder whose moment
    // has come is dropped).
    qint64 maxLatenessSeconds = 600;
    // Between the notes of one showNow.
    int spacingMs = 2000;
};

// The one door to the platform's notifications. Planned notes wait here, in
// memory, and a timer shows each when its time comes, so reminders appear
// while the process runs. The registry file carries the plan between the
// window and the background run and across restarts: the ids each family
// planned last, the notes still waiting (a process that starts late shows
// what fell due in the last ten minutes) and which notes were shown (a note
// is shown once, whichever process and whichever plan). A service that
// cannot be reached leaves everything a no-op; nothing ever fails.
class Notifier : public QObject
{
    Q_OBJECT
    // The route of the last clicked note, until the shell takes it.
    Q_PROPERTY(QString route READ routeText NOTIFY routeChanged)

public:
    static constexpr auto registryFile = "tollo_notifications.json";

    using Timing = NotifierTiming;

    explicit Notifier(std::unique_ptr<NotificationBackend> backend, Timing timing = {}, QObject *parent = nullptr);
    ~Notifier() override;

    // The process's notifier over the platform's service, made on first use.
    static Notifier &instance();
    // A sign-out has begun and not finished, in this process or another:
    // nothing of the account is shown any more.
    static bool signOutPending();

    QCoro::Task<void> init();
    QCoro::Task<bool> requestPermission();
    // `standing`: the ids of every note whose subject still holds (work not
    // done, lesson not cancelled), planned or not; a note of the family on
    // screen whose id is missing there and whose moment is still to come is
    // taken off the screen. Without it nothing is taken off.
    QCoro::Task<void> replace(QString prefix, QList<PlannedNote> notes, const L *strings,
                              std::optional<QSet<QString>> standing = std::nullopt);
    QCoro::Task<void> cancelPrefix(QString prefix);
    QCoro::Task<void> cancelAll();
    QCoro::Task<void> showNow(QList<PlannedNote> notes, const L *strings);

    bool ready() const { return m_ready; }
    const std::optional<QString> &route() const { return m_route; }
    QString routeText() const { return m_route.value_or(QString()); }
    // Returns the route and clears it: each route is acted on once.
    std::optional<QString> takeRoute();
    void setRoute(const QString &route);

    // While this answers true another process delivers the planned notes
    // (the window, seen from the background run): this one shows none of
    // them and forgets its own plan, which the other has made anew.
    void setDeliveryHeldWhile(std::function<bool()> held) { m_heldWhile = std::move(held); }

    // Ids of the notes this process planned that wait for their time.
    QStringList pendingIds() const;
    std::optional<PlannedNote> pendingNote(const QString &id) const;
    // The earliest time a note not yet shown waits for, this process's or
    // another's still in the registry file.
    std::optional<QDateTime> nextDue() const;
    NotificationBackend &backend() const { return *m_backend; }
    // Notes handed to the service that it has not answered for yet.
    bool handing() const { return m_handing > 0; }

Q_SIGNALS:
    void routeChanged();
    void initAttempted();
    // A family's notes were planned anew.
    void replaced(const QString &prefix);

private:
    struct Pending {
        PlannedNote note;
        const L *strings = nullptr;
    };

    void deliverDue();
    bool anythingDue(const QDateTime &now) const;
    QCoro::Task<void> show(PlannedNote note, const L *strings);
    // Closes notes recorded as on screen (instance -> numbers).
    QCoro::Task<void> takeBack(QHash<QString, QList<quint32>> notes);

    std::unique_ptr<NotificationBackend> m_backend;
    Timing m_timing;
    bool m_ready = false;
    bool m_initializing = false;
    int m_handing = 0;
    std::optional<QString> m_route;
    QHash<QString, Pending> m_pending;
    std::function<bool()> m_heldWhile;
    QTimer m_delivery;
};
