/*
 * Hands a clicked note's route to the app. It first sends an org.freedesktop.Application
 * ActivateAction call on the bus, which may start the app. If that gets no proper reply, it
 * launches the program beside this one with the route as its launch option. When systemd-run
 * exists, the new process runs in a user scope of its own; otherwise the program is started
 * directly.
 */
#include "route_handoff.h"

#include "build_config.h"
#include "freedesktop_backend.h"

#include <QCoreApplication>
#include <QCoroDBusPendingCall>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace {

// A start from cold, up to its answer: the bus's own limit is 25 s.
constexpr int activationLimitMs = 30000;

} // namespace

QCoro::Task<bool> RouteHandoff::send(QString route, QString token, QDBusConnection bus)
{
    if (!bus.isConnected())
        co_return false;
    QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(BuildConfig::appId), QLatin1String(BuildConfig::appObjectPath),
                                                          QStringLiteral("org.freedesktop.Application"), QStringLiteral("ActivateAction"));
    QVariantMap platformData;
    // With an empty token the platform data stays an empty map.
    if (!token.isEmpty())
        platformData.insert(QStringLiteral("activation-token"), token);
    // ActivateAction's three arguments: the action name (the route), an empty parameter list and
    // the platform data.
    message << route << QVariant::fromValue(QVariantList()) << platformData;
    message.setAutoStartService(true);
    QDBusPendingCall pending = bus.asyncCall(message, activationLimitMs);
    const QDBusMessage reply = co_await pending;
    // An error reply, or no answer within activationLimitMs, counts as not delivered.
    co_return reply.type() == QDBusMessage::ReplyMessage;
}

QCoro::Task<void> RouteHandoff::openApp(QString route, QString token, QDBusConnection bus)
{
    if (co_await send(route, token, bus))
        co_return;
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tollo"));
    const QString option = QLatin1String(FreedesktopBackend::launchOption) + QLatin1Char('=') + route;
    const QString systemdRun = QStandardPaths::findExecutable(QStringLiteral("systemd-run"));
    // Started detached so it outlives this process. If systemd-run is missing or cannot be
    // started, the program is run directly.
    if (!systemdRun.isEmpty()
        && QProcess::startDetached(systemdRun, {QStringLiteral("--user"), QStringLiteral("--scope"), QStringLiteral("--quiet"),
                                                QStringLiteral("--collect"), program, option}))
        co_return;
    QProcess::startDetached(program, {option});
}
