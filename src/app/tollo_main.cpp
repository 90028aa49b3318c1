#include "tollo_main.h"

#include "app_instance.h"
#include "embedded_web.h"
#include "tollo_app.h"

#include <QGuiApplication>

#include <cstdio>

int runTollo(int argc, char *argv[], const std::function<void(TolloApp &)> &composed)
{
    // The web engine is loaded when a sign-in or school page is first needed,
    // but what it needs of the application must come before the application.
    EmbeddedWeb::prepareApplication();
    QGuiApplication app(argc, argv);

    // Another Tollo of this session takes what this start was for; nothing of
    // the student's is opened here, so nothing of theirs can be overwritten.
    const std::unique_ptr<AppInstance> instance = AppInstance::forThisDesktop();
    if (!instance->claim()) {
        if (instance->handOver(Activation::fromStart(QCoreApplication::arguments())))
            return 0;
        // It was ending as we asked: this start may be the one after all.
        if (!instance->claim()) {
            std::fprintf(stderr, "Tollo is already running but does not answer.\n");
            return 1;
        }
    }

    TolloApp::setupApplication();
    TolloApp tollo(Storage::open());
    QObject::connect(instance.get(), &AppInstance::activated, &tollo, &TolloApp::activate);
    // Started for a tab (a launcher's action, a clicked note): the shell opens
    // it once shown, with or without a notification service.
    tollo.activate(Activation::fromStart(QCoreApplication::arguments()));
    if (composed)
        composed(tollo);
    auto starting = tollo.start().then([](bool ok) {
        if (!ok)
            QCoreApplication::exit(1);
    });
    return app.exec();
}
