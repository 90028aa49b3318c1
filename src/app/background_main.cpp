// tollo_background: the notes of Tollo without its window.
//
// With --session it is the keeper of the desktop session: started at login
// by the autostart entry the student asks for in the settings, it lives
// until the student turns it off or signs out, and shows every note at its
// minute while the window is closed. A second keeper ends at once.
//
// Without arguments it is one refresh for a scheduler to start (a systemd
// user timer where no keeper runs; Task Scheduler on Windows). It always
// exits 0, so a failed run is never retried or held against the app.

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

int keepSession(QCoreApplication &app)
{
    ReminderKeeper keeper({});
    if (!keeper.claim())
        return 0;
    QObject::connect(&keeper, &ReminderKeeper::finished, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    // A click on one of its notes opens the window on the note's tab.
    Notifier &notifier = Notifier::instance();
    QObject::connect(&notifier, &Notifier::routeChanged, &app, [&notifier] {
        if (const auto route = notifier.takeRoute())
            RouteHandoff::openApp(*route, notifier.backend().activationToken());
    });
    QTimer::singleShot(0, &keeper, &ReminderKeeper::start);
    app.exec();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The app's own names: the same preferences, files and secrets.
    QCoreApplication::setOrganizationName(QStringLiteral("Norrowind"));
    QCoreApplication::setApplicationName(QStringLiteral("Tollo"));
    if (app.arguments().contains(QStringLiteral("--session")))
        return keepSession(app);
    // Started from the event loop, so its exit is never missed.
    QCoro::Task<void> run;
    QTimer::singleShot(0, &app, [&run] { run = tolloBackgroundDispatcher(); });
    // Whatever hangs (a stalled secret store, a silent server), the run ends
    // before the next half-hourly one is due.
    QTimer::singleShot(backgroundLingerLimit + 2min, &app, [] { QCoreApplication::exit(0); });
    app.exec();
    return 0;
}
