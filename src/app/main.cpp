#include "tollo_app.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    TolloApp::setupApplication();

    TolloApp tollo(Storage::open());
    auto started = tollo.start().then([](bool ok) {
        if (!ok)
            QCoreApplication::exit(1);
    });
    return app.exec();
}
