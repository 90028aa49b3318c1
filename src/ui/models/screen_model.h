#pragma once

#include "app_state.h"
#include "l10n/strings.h"
#include "scope.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// A screen's model drawn from the state in one language: a change of the
// state, a new state or another language rebuilds it.
class ScreenModel : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)

public:
    AppState *state() const { return m_state; }
    virtual void setState(AppState *state);
    QString language() const { return m_language; }
    void setLanguage(const QString &language);

    // Works out everything the screen draws anew.
    virtual void rebuild() = 0;

Q_SIGNALS:
    void stateChanged();
    void languageChanged();

protected:
    explicit ScreenModel(QObject *parent = nullptr);

    QPointer<AppState> m_state;

private:
    QString m_language;
};

// A screen that follows the clock while `active` (shown): it ticks every
// `interval` and is rebuilt at once when shown again, so that whatever
// happened meanwhile (a lesson ended, midnight) shows.
class ClockedScreenModel : public ScreenModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    bool active() const { return m_active; }
    void setActive(bool active);

    // One beat of the clock; a plain rebuild unless the screen follows it more finely.
    virtual void tick() { rebuild(); }

Q_SIGNALS:
    void activeChanged();

protected:
    ClockedScreenModel(std::chrono::milliseconds interval, QObject *parent);

private:
    bool m_active = false;
    QTimer m_clock;
};

// The strings of a language a view shows: Polish for "pl", English for
// anything else (also before the view has been told its language).
inline const L &stringsFor(const QString &language)
{
    return lookupL(language == QLatin1String("pl") ? QStringLiteral("pl") : QStringLiteral("en"));
}

// The strings of the scope's language.
inline const L &stringsOf(const AppScope *scope)
{
    return stringsFor(scope ? scope->language() : QString());
}

// A model drawn from the whole scope: a change of it or of its language rebuilds it.
class ScopeModel : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(AppScope *scope READ scope WRITE setScope NOTIFY scopeChanged)

public:
    AppScope *scope() const { return m_scope; }
    void setScope(AppScope *scope);

Q_SIGNALS:
    void scopeChanged();

protected:
    explicit ScopeModel(QObject *parent = nullptr);

    virtual void rebuild() = 0;

    QPointer<AppScope> m_scope;
};
