#pragma once

#include <QLockFile>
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
// Who is the one is decided by a lock file in the user's data folder, which
// the system frees when its holder ends, even by a crash: two starts at the
// same moment cannot both win it, whatever the channel. The bus name or the
// socket only carries the requests to the holder.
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
    // a launcher's tab action) and the launcher's token. Read before the
    // application object exists: Qt's X11 platform takes the startup id out
    // of the environment when it starts.
    static Activation fromStart(const QStringList &arguments);
    static bool isRoute(const QString &route);
};

class AppInstance : public QObject
{
    Q_OBJECT
public:
    ~AppInstance() override;

    // The session bus where there is one, else the local socket; the lock
    // in the user's data folder either way.
    static std::unique_ptr<AppInstance> forThisDesktop(const QString &lockFile = defaultLockFile());
#ifndef Q_OS_WIN
    static std::unique_ptr<AppInstance> overBus(QDBusConnection bus, const QString &lockFile);
#endif
    // `name`: the socket's name; by default one private to the user.
    static std::unique_ptr<AppInstance> overLocalSocket(const QString &lockFile, const QString &name = defaultSocketName());
    static QString defaultSocketName();
    // In the folder of the student's data; the application's names must be set.
    static QString defaultLockFile();

    // True when this process is now the one Tollo of the session; false
    // when another one is.
    bool claim();
    // A later start: hands `activation` to the Tollo that runs. True when it
    // took it; waits at most `timeoutMs`.
    virtual bool handOver(const Activation &activation, int timeoutMs = 5000) = 0;

    enum class Outcome { Claimed, HandedOver, NoAnswer };
    // A start: this one claims, or hands over to the one that holds the lock.
    // The holder may still be on its way to its channel, or ending: both are
    // waited for, up to `waitMs`.
    Outcome claimOrHandOver(const Activation &activation, int waitMs = 10000);

Q_SIGNALS:
    // The one Tollo: a later start, a launcher or a clicked note asks for this.
    void activated(const Activation &activation);

protected:
    explicit AppInstance(const QString &lockFile);
    // The lock is ours: open the channel the requests come through.
    virtual bool listen() = 0;

private:
    QLockFile m_lock;
    bool m_claimed = false;
};
