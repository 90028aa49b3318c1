// The window's program exactly as it ships, which also writes the tab its
// shell shows and the activation token it was handed to the file named by
// TOLLO_PROBE_REPORT, one "<tab> <token>" line per change, so a test can see
// what a process that the session bus started shows.

#include "quick_items.h"
#include "tollo_app.h"
#include "tollo_main.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

int main(int argc, char *argv[])
{
    return runTollo(argc, argv, [](TolloApp &app) {
        auto *poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, &app, [&app, last = QByteArray()]() mutable {
            QQuickItem *shell = app.window() ? QuickItems::find(app.window()->contentItem(), QStringLiteral("mainShell")) : nullptr;
            if (!shell || !shell->isVisible())
                return;
            const QByteArray line = QByteArray::number(shell->property("current").toInt()) + ' ' + qgetenv("XDG_ACTIVATION_TOKEN") + '\n';
            if (line == last)
                return;
            last = line;
            QFile file(qEnvironmentVariable("TOLLO_PROBE_REPORT"));
            if (file.open(QIODevice::Append))
                file.write(line);
        });
        poll->start(50);
    });
}
