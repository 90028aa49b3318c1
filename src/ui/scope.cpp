/*
 * Gives the engine one AppScope that holds the settings store, re-emits that store's changed() as
 * its own, and keeps the views' language. setStores first disconnects the store it replaces, so
 * only the current one is relayed.
 */
#include "scope.h"

#include "settings_store.h"

#include <QQmlComponent>
#include <QQmlEngine>

AppScope::AppScope(QObject *parent)
    : QObject(parent)
{
}

AppScope *AppScope::of(QQmlEngine *engine)
{
    // Stays negative until the module is registered. Compiling a probe that imports it forces the
    // registration.
    int id = qmlTypeId("Tollo", 1, 0, "AppScope");
    if (id < 0) {
        // The module registers its types on first import.
        QQmlComponent probe(engine);
        probe.setData("import Tollo\nimport QtQml\nQtObject {}", QUrl());
        id = qmlTypeId("Tollo", 1, 0, "AppScope");
    }
    return id < 0 ? nullptr : engine->singletonInstance<AppScope *>(id);
}

void AppScope::setStores(SettingsStore *settings)
{
    for (QObject *old : {static_cast<QObject *>(m_settings.data())})
        if (old)
            disconnect(old, nullptr, this, nullptr);
    m_settings = settings;
    listen(settings);
    Q_EMIT changed();
}

void AppScope::listen(QObject *store)
{
    if (store)
        connect(store, SIGNAL(changed()), this, SIGNAL(changed()));
}

void AppScope::setLanguage(const QString &language)
{
    // Setting the same language again emits nothing.
    if (language == m_language)
        return;
    m_language = language;
    Q_EMIT languageChanged();
}
