#include "language_switcher.h"
#include "settings_store.h"
#include "storage.h"
#include "theme.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickStyle>

Q_IMPORT_QML_PLUGIN(TolloPlugin)

namespace {

// Storage, settings and the token are ready before the first window is built.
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
    SettingsStore settings(storage);
    AuthStore auth(storage);

    QQmlApplicationEngine engine;
    // The app's QML module lives in the resources under :/Tollo.
    engine.addImportPath(QStringLiteral("qrc:/"));
    CurrentTheme::of(&engine)->setSettings(&settings);
    LanguageSwitcher language(&engine);
    const auto followLanguage = [&] { language.setLanguage(settings.resolvedLanguage()); };
    followLanguage();
    QObject::connect(&settings, &SettingsStore::changed, &language, followLanguage);

    auto startup = start(engine, auth);
    return app.exec();
}
