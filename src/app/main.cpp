#include "tollo_app.h"

#include <QGuiApplication>
#include <QtWebEngineQuick>

int main(int argc, char *argv[])
{
    // Only prepares the web engine (it must come before the application); its
    // processes start when a sign-in or school page is first needed.
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    TolloApp::setupApplication();

    TolloApp tollo(Storage::open());
    auto started = tollo.start().then([](bool ok) {
        if (!ok)
            QCoreApplication::exit(1);
    });
    return app.exec();
}
