#include "tollo_app.h"

#include "scope.h"
#include "theme.h"

#include <QGuiApplication>
#include <QIcon>
#include <QQmlExtensionPlugin>
#include <QQuickStyle>
#include <QQuickWindow>

Q_IMPORT_QML_PLUGIN(TolloPlugin)

void TolloApp::setupApplication()
{
    QGuiApplication::setOrganizationName(QStringLiteral("Norrowind"));
    QGuiApplication::setApplicationName(QStringLiteral("Tollo"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tollo"));
    // Lets the desktop match the window to the installed tollo.desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tollo"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/Tollo/icons/tollo.png")));
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

TolloApp::TolloApp(Storage &storage, QObject *parent)
    : QObject(parent)
    , m_storage(storage)
    , m_settings(storage)
    , m_auth(storage)
    , m_language(&m_engine)
{
    // The app's QML module lives in the resources under :/Tollo.
    m_engine.addImportPath(QStringLiteral("qrc:/"));
    followSettings();
    connect(&m_settings, &SettingsStore::changed, this, &TolloApp::followSettings);
}

TolloApp::~TolloApp() = default;

QCoro::Task<bool> TolloApp::start()
{
    co_await m_auth.load();

    CurrentTheme::of(&m_engine)->setSettings(&m_settings);
    AppScope *scope = AppScope::of(&m_engine);
    scope->setStores(&m_settings);
    scope->setLanguage(m_language.language());
    connect(&m_language, &LanguageSwitcher::languageChanged, scope, [this, scope] { scope->setLanguage(m_language.language()); });
    m_engine.load(QUrl(QStringLiteral("qrc:/Tollo/qml/Main.qml")));
    co_return window() != nullptr;
}

QQuickWindow *TolloApp::window() const
{
    const auto roots = m_engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
}

// The language follows the setting at once; the theme follows it by itself.
void TolloApp::followSettings()
{
    m_language.setLanguage(m_settings.resolvedLanguage());
}
