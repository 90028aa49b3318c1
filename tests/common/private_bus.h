#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// A session bus of the test's own: a real dbus-daemon on a socket in a
// temporary folder, which starts the services of its own service folder
// with the environment it was given (as a desktop's bus starts apps).
class PrivateBus
{
public:
    QTemporaryDir dir;
    QProcess daemon;

    QString address() const { return QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("bus")); }
    QString serviceDir() const { return dir.filePath(QStringLiteral("services")); }

    // `environment`: what the services it starts get.
    bool start(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
    {
        if (!dir.isValid() || !QDir().mkpath(serviceDir()))
            return false;
        QFile config(dir.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>%1</listen>
  <servicedir>%2</servicedir>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                         .arg(address(), serviceDir())
                         .toUtf8());
        config.close();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address());
        daemon.setProcessEnvironment(environment);
        daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                                                     QStringLiteral("--config-file=") + config.fileName()});
        return daemon.waitForStarted() && daemon.waitForReadyRead(10000);
    }

    // A service the bus starts on the first call to `name`.
    bool addService(const QString &name, const QString &exec)
    {
        QFile file(QDir(serviceDir()).filePath(name + QStringLiteral(".service")));
        return file.open(QIODevice::WriteOnly)
            && file.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n").arg(name, exec).toUtf8()) > 0;
    }

    ~PrivateBus()
    {
        daemon.terminate();
        daemon.waitForFinished(5000);
    }
};
