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
    // The status banner over the screen (kind by name, text in the state's language).
    Q_PROPERTY(bool hasBanner READ hasBanner NOTIFY bannerChanged)
    Q_PROPERTY(QString bannerKind READ bannerKind NOTIFY bannerChanged)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY bannerChanged)
    // Why the last load failed, for a load-issue card; empty when it did not.
    Q_PROPERTY(QString issueText READ issueText NOTIFY bannerChanged)
    Q_PROPERTY(bool offline READ offline NOTIFY bannerChanged)

public:
    AppState *state() const { return m_state; }
    virtual void setState(AppState *state);
    QString language() const { return m_language; }
    void setLanguage(const QString &language);

    bool hasBanner() const { return m_banner.shown; }
    QString bannerKind() const { return m_banner.kind; }
    QString bannerText() const { return m_banner.text; }
    QString issueText() const { return m_banner.issueText; }
    bool offline() const { return m_banner.offline; }

    // Works out everything the screen draws anew.
    virtual void rebuild() = 0;

Q_SIGNALS:
    void stateChanged();
    void languageChanged();
    void bannerChanged();

protected:
    explicit ScreenModel(QObject *parent = nullptr);

    // Reads the banner and the load issue from the state; part of every rebuild.
    void readBanner();

    QPointer<AppState> m_state;

private:
    struct Banner {
        bool shown = false;
        QString kind;
        QString text;
        QString issueText;
        bool offline = false;
        bool operator==(const Banner &) const = default;
    };

    QString m_language;
    Banner m_banner;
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
