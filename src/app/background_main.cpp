// tollo_background: one refresh without the window, for a scheduler of the
// desktop to start (a systemd user timer on Linux, Task Scheduler on
// Windows). It always exits 0, so a failed run is never retried or held
// against the app; the next scheduled run simply tries again.

#include "background.h"
#include "freedesktop_backend.h"
#include "notifier.h"
#include "route_handoff.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// A clicked note opens its tab: in the window already open, or in a new one.
QCoro::Task<void> openApp(QString route)
{
    if (co_await RouteHandoff::send(route))
        co_return;
    const QString app = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tollo"));
    QProcess::startDetached(app, {QLatin1String(FreedesktopBackend::launchOption) + QLatin1Char('=') + route});
}

QCoro::Task<void> tolloBackgroundDispatcher()
{
    try {
        const std::optional<QString> clicked = co_await runBackgroundAndLinger();
        if (clicked)
            co_await openApp(*clicked);
    } catch (...) {
    }
    QCoreApplication::exit(0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The app's own names: the same preferences, files and secrets.
    QCoreApplication::setOrganizationName(QStringLiteral("Norrowind"));
    QCoreApplication::setApplicationName(QStringLiteral("Tollo"));
    // Started from the event loop, so its exit is never missed.
    QCoro::Task<void> run;
    QTimer::singleShot(0, &app, [&run] { run = tolloBackgroundDispatcher(); });
    // Whatever hangs (a stalled secret store, a silent server), the run ends
    // before the next half-hourly one is due.
    QTimer::singleShot(backgroundLingerLimit + 2min, &app, [] { QCoreApplication::exit(0); });
    app.exec();
    return 0;
}
