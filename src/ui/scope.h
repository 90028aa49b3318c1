#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include "settings_store.h"

#include <QtQml/qqmlregistration.h>

class QQmlEngine;

// What every screen reaches: the long-lived stores. One changed() follows a
// change of any of them, so views that read through the scope redraw.
class AppScope : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(SettingsStore *settings READ settings NOTIFY changed)
    // "en" or "pl": the language the views speak. Texts built in functions
    // (not directly in a binding) read it so that they follow a switch at once.
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)

public:
    explicit AppScope(QObject *parent = nullptr);

    // The engine's AppScope singleton.
    static AppScope *of(QQmlEngine *engine);

    void setStores(SettingsStore *settings);

    SettingsStore *settings() const { return m_settings; }
    QString language() const { return m_language; }
    void setLanguage(const QString &language);

Q_SIGNALS:
    void changed();
    void languageChanged();

private:
    void listen(QObject *store);

    QPointer<SettingsStore> m_settings;
    QString m_language;
};
