// tollo_background: one refresh without the window, for a scheduler of the
// desktop to start (a systemd user timer on Linux, Task Scheduler on
// Windows). It always exits 0, so a failed run is never retried or held
// against the app; the next scheduled run simply tries again.

#include "background.h"
#include "notifier.h"
#include "route_handoff.h"

#include <QCoreApplication>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

QCoro::Task<void> tolloBackgroundDispatcher()
{
    try {
        const std::optional<QString> clicked = co_await runBackgroundAndLinger();
        if (clicked)
            co_await RouteHandoff::openApp(*clicked, Notifier::instance().backend().activationToken());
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
