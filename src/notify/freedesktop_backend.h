#pragma once

#include "notification_backend.h"

#include <QDBusConnection>
#include <QHash>
#include <QStringList>

// Notifications through the desktop's org.freedesktop.Notifications service
// on the session bus. The service numbers the notes itself: the app's own
// number maps to the service's, so showing a number again replaces the note.
// Clicks (the "default" action) reach only this process, and only while it
// is connected.
class FreedesktopBackend final : public NotificationBackend
{
    Q_OBJECT
public:
    static constexpr auto service = "org.freedesktop.Notifications";
    static constexpr auto path = "/org/freedesktop/Notifications";
    static constexpr auto interface = "org.freedesktop.Notifications";
    // The command-line option that carries a note's route into a new window
    // when a note of the background run is clicked.
    static constexpr auto launchOption = "--notification-route";

    explicit FreedesktopBackend(QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    QCoro::Task<void> initialize(NotifierIdentity identity) override;
    std::optional<QString> launchPayload() override;
    QCoro::Task<void> show(int id, NoteContent content, QString payload, NoteChannel channel, const L *strings) override;
    QCoro::Task<void> cancelAll() override;
    int shownCount() const override { return int(m_payloads.size()); }
    std::optional<std::pair<QString, quint32>> shownRef(int id) const override;
    QCoro::Task<void> withdraw(QString instance, QList<quint32> numbers) override;

    // Longest wait for an answer of the service.
    void setCallTimeout(int ms) { m_timeoutMs = ms; }

private Q_SLOTS:
    void onActionInvoked(uint serverId, const QString &action);
    void onClosed(uint serverId, uint reason);
    void onActivationToken(uint serverId, const QString &token);

private:
    QCoro::Task<QDBusMessage> call(QString method, QVariantList arguments);

    QDBusConnection m_bus;
    NotifierIdentity m_identity;
    int m_timeoutMs = 5000;
    bool m_connected = false;
    bool m_markup = false;
    // The unique bus name of the service that answered: its numbers mean
    // nothing to a service started later.
    QString m_instance;
    // Our number -> the service's; the service's -> the route of its note.
    QHash<int, uint> m_serverIds;
    QHash<uint, QString> m_payloads;
};
