#include "storage.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickStyle>

Q_IMPORT_QML_PLUGIN(TolloPlugin)

namespace {

// The startup order: storage, the token, then the window.
QCoro::Task<void> start(QQmlApplicationEngine &engine, AuthStore &auth)
{
    co_await auth.load();
    engine.load(QUrl(QStringLiteral("qrc:/Tollo/qml/Main.qml")));
    if (engine.rootObjects().isEmpty())
        QCoreApplication::exit(1);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Norrowind"));
    QGuiApplication::setApplicationName(QStringLiteral("Tollo"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tollo"));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    Storage &storage = Storage::open();
    AuthStore auth(storage);
    QQmlApplicationEngine engine;
    auto startup = start(engine, auth);
    return app.exec();
}
