#include "embedded_web.h"
#include "tollo_app.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    // The web engine is loaded when a sign-in or school page is first needed,
    // but what it needs of the application must come before the application.
    EmbeddedWeb::prepareApplication();
    QGuiApplication app(argc, argv);
    TolloApp::setupApplication();

    TolloApp tollo(Storage::open());
    auto started = tollo.start().then([](bool ok) {
        if (!ok)
            QCoreApplication::exit(1);
    });
    return app.exec();
}
