#include "tollo_main.h"

#include "app_instance.h"
#include "embedded_web.h"
#include "tollo_app.h"

#include <QGuiApplication>

#include <cstdio>

int runTollo(int argc, char *argv[], const std::function<void(TolloApp &)> &composed)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Before the application: Qt's X11 platform takes the startup id away.
    const Activation started = Activation::fromStart(arguments);
    // The web engine is loaded when a sign-in or school page is first needed,
    // but what it needs of the application must come before the application.
    EmbeddedWeb::prepareApplication();
    QGuiApplication app(argc, argv);
    TolloApp::nameApplication();

    // Another Tollo of this session takes what this start was for; nothing of
    // the student's is opened here, so nothing of theirs can be overwritten.
    const std::unique_ptr<AppInstance> instance = AppInstance::forThisDesktop();
    switch (instance->claimOrHandOver(started)) {
    case AppInstance::Outcome::Claimed:
        break;
    case AppInstance::Outcome::HandedOver:
        return 0;
    case AppInstance::Outcome::NoAnswer:
        std::fprintf(stderr, "Tollo is already running but does not answer.\n");
        return 1;
    }

    TolloApp::setupApplication();
    TolloApp tollo(Storage::open());
    QObject::connect(instance.get(), &AppInstance::activated, &tollo, &TolloApp::activate);
    // Started for a tab (a launcher's action, a clicked note): the shell opens
    // it once shown, with or without a notification service.
    tollo.activate(started);
    if (composed)
        composed(tollo);
    auto starting = tollo.start().then([](bool ok) {
        if (!ok)
            QCoreApplication::exit(1);
    });
    return app.exec();
}
