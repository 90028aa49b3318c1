#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QQmlEngine;
class QTranslator;

// Puts the views into one language while they run: installs that language's
// catalogue (for qsTr) and the toolkit's own texts, fixes the application
// locale, and re-evaluates every translated binding of the engine at once.
class LanguageSwitcher : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)

public:
    explicit LanguageSwitcher(QQmlEngine *engine, QObject *parent = nullptr);
    ~LanguageSwitcher() override;

    // "en" or "pl" (a resolved locale); empty before the first switch.
    QString language() const;
    // Throws std::invalid_argument for a language without strings.
    void setLanguage(const QString &locale);

Q_SIGNALS:
    void languageChanged();

private:
    void uninstall();

    QPointer<QQmlEngine> m_engine;
    QString m_language;
    std::unique_ptr<QTranslator> m_texts;
    std::unique_ptr<QTranslator> m_toolkit;
};
