#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

#ifndef Q_OS_WIN
#include <QDBusConnection>
#endif

// One Tollo per desktop session. The first start claims the app's name; a
// later start hands what it was asked for to that one and ends, before it
// opens any file: two windows over the same stores would overwrite each
// other's chats and snapshot.
//
// On the session bus the name is the app id and the first start answers the
// freedesktop org.freedesktop.Application interface there, so launchers,
// notification servers and the background run reach it, and the bus starts
// it when none runs. Without a session bus (Windows) a local socket, private
// to the user, carries the same requests.

// What a start asks of the Tollo that runs.
struct Activation {
    // A tab's route ("today", "schedule", "homework", "grades"); "" brings
    // the window forward as it is.
    QString route;
    // The desktop's token that lets the window take the focus, when the
    // launcher or the notification server gave one.
    QString token;

    // What this process was started for: the route of a clicked note (or of
    // a launcher's tab action) and the launcher's token.
    static Activation fromStart(const QStringList &arguments);
    static bool isRoute(const QString &route);
};

class AppInstance : public QObject
{
    Q_OBJECT
public:
    ~AppInstance() override;

    // The session bus where there is one, else the local socket.
    static std::unique_ptr<AppInstance> forThisDesktop();
#ifndef Q_OS_WIN
    static std::unique_ptr<AppInstance> overBus(QDBusConnection bus);
#endif
    // `name`: the socket's name; by default one private to the user.
    static std::unique_ptr<AppInstance> overLocalSocket(const QString &name = defaultSocketName());
    static QString defaultSocketName();

    // True when this process is now the one Tollo of the session; false
    // when another one is.
    virtual bool claim() = 0;
    // A later start: hands `activation` to the Tollo that runs. True when it
    // took it; waits at most `timeoutMs`.
    virtual bool handOver(const Activation &activation, int timeoutMs = 5000) = 0;

Q_SIGNALS:
    // The one Tollo: a later start, a launcher or a clicked note asks for this.
    void activated(const Activation &activation);

protected:
    using QObject::QObject;
};
