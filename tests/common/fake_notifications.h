#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// The desktop's notification service as the test owns it: a real
// org.freedesktop.Notifications on the private session bus, on a connection
// of its own, that records every call and sends clicks and closes back.
class FakeNotifications : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Shown {
        uint id = 0;
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        qint64 atMs = 0; // since the service started
        QString sender; // the unique bus name of the connection that asked
    };

    QList<Shown> shown;
    QList<uint> closedIds;
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};
    // Notify answers with an error while set.
    bool failNotify = false;

    explicit FakeNotifications(const QString &connectionName = QStringLiteral("fake-notifications"))
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName))
    {
        m_clock.start();
    }

    ~FakeNotifications() override
    {
        stop();
        QDBusConnection::disconnectFromBus(m_bus.name());
    }

    bool start()
    {
        return m_bus.isConnected()
            && m_bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this, QDBusConnection::ExportAllSlots)
            && m_bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }

    void stop()
    {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    }

    // The student clicks a note.
    void click(uint id, const QString &action = QStringLiteral("default"))
    {
        m_bus.send(signal(QStringLiteral("ActionInvoked")) << id << action);
    }
    // What a server of version 1.2 sends just before a click: the token
    // that lets the window the click opens take the focus.
    void activationToken(uint id, const QString &token)
    {
        m_bus.send(signal(QStringLiteral("ActivationToken")) << id << token);
    }
    // The student dismisses a note.
    void dismiss(uint id)
    {
        m_bus.send(signal(QStringLiteral("NotificationClosed")) << id << uint(2));
    }

    QStringList summaries() const
    {
        QStringList out;
        for (const Shown &s : shown)
            out.append(s.summary);
        return out;
    }

public Q_SLOTS:
    QStringList GetCapabilities() { return capabilities; }

    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake-notifications");
    }

    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int expireTimeout)
    {
        Q_UNUSED(expireTimeout);
        if (failNotify) {
            sendErrorReply(QDBusError::Failed, QStringLiteral("the test refuses"));
            return 0;
        }
        const uint id = replacesId ? replacesId : ++m_lastId;
        shown.append({id, appName, replacesId, appIcon, summary, body, actions, hints, m_clock.elapsed(),
                      calledFromDBus() ? message().service() : QString()});
        return id;
    }

    void CloseNotification(uint id)
    {
        closedIds.append(id);
        m_bus.send(signal(QStringLiteral("NotificationClosed")) << id << uint(3));
    }

private:
    static QDBusMessage signal(const QString &name)
    {
        return QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"), QStringLiteral("org.freedesktop.Notifications"),
                                          name);
    }

    QDBusConnection m_bus;
    QElapsedTimer m_clock;
    uint m_lastId = 0;
};
