#pragma once

#include "notification_backend.h"
#include "reminder_plan.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

class L;

struct NotifierTiming {
    int deliveryIntervalMs = 20000;
    // A note found later than this is dropped, not shown.
    qint64 maxLatenessSeconds = 600;
    // Between the notes of one showNow.
    int spacingMs = 2000;
};

// The one door to the platform's notifications. Planned notes wait here, in
// memory, and a timer shows each when its time comes, so reminders appear
// while the process runs. A registry file remembers which ids each family
// planned last, so a new plan can drop the ids it no longer has. A service
// that cannot be reached leaves everything a no-op; nothing ever fails.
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

    QCoro::Task<void> init();
    QCoro::Task<bool> requestPermission();
    QCoro::Task<void> replace(QString prefix, QList<PlannedNote> notes, const L *strings);
    QCoro::Task<void> cancelPrefix(QString prefix);
    QCoro::Task<void> cancelAll();
    QCoro::Task<void> showNow(QList<PlannedNote> notes, const L *strings);

    bool ready() const { return m_ready; }
    const std::optional<QString> &route() const { return m_route; }
    QString routeText() const { return m_route.value_or(QString()); }
    // Returns the route and clears it: each route is acted on once.
    std::optional<QString> takeRoute();
    void setRoute(const QString &route);

    // Ids of the notes waiting for their time, and the earliest time.
    QStringList pendingIds() const;
    std::optional<PlannedNote> pendingNote(const QString &id) const;
    std::optional<QDateTime> nextDue() const;
    NotificationBackend &backend() const { return *m_backend; }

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

    QHash<QString, QStringList> readRegistry() const;
    void writeRegistry(const QHash<QString, QStringList> &registry) const;
    void deliverDue();
    QCoro::Task<void> show(PlannedNote note, const L *strings);

    std::unique_ptr<NotificationBackend> m_backend;
    Timing m_timing;
    bool m_ready = false;
    bool m_initializing = false;
    std::optional<QString> m_route;
    QHash<QString, Pending> m_pending;
    QTimer m_delivery;
};
