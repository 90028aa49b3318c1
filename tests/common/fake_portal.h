#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

// The desktop portal's file chooser as the test owns it: a real
// org.freedesktop.portal.Desktop on the private session bus, on a connection
// of its own, that records each SaveFile and answers it as the student would
// have in the desktop's dialog.
class FakeFileChooser : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")

public:
    struct Asked {
        QString title;
        QVariantMap options;
    };
    QList<Asked> asked;
    // The place the student picks; empty: they cancel.
    QString choice;

    explicit FakeFileChooser(const QString &connectionName = QStringLiteral("fake-portal"))
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName))
    {
    }

    ~FakeFileChooser() override
    {
        stop();
        QDBusConnection::disconnectFromBus(m_bus.name());
    }

    bool start()
    {
        return m_bus.isConnected()
            && m_bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this, QDBusConnection::ExportAllSlots)
            && m_bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }

    void stop()
    {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    }

public Q_SLOTS:
    QDBusObjectPath SaveFile(const QString &parentWindow, const QString &title, const QVariantMap &options)
    {
        Q_UNUSED(parentWindow);
        asked.append({title, options});
        QString sender = message().service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                    .arg(sender, options.value(QStringLiteral("handle_token")).toString());
        const QString picked = choice;
        // The answer comes later, as the dialog closes.
        QTimer::singleShot(50, this, [this, request, picked] {
            QDBusMessage response = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"),
                                                               QStringLiteral("Response"));
            QVariantMap results;
            if (!picked.isEmpty())
                results.insert(QStringLiteral("uris"), QStringList{QUrl::fromLocalFile(picked).toString()});
            response << uint(picked.isEmpty() ? 1 : 0) << results;
            m_bus.send(response);
        });
        return QDBusObjectPath(request);
    }

private:
    QDBusConnection m_bus;
};
