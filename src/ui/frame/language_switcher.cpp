/*
 * Owns the two translators of the active language and replaces them as a pair. setLanguage
 * resolves the locale first and does nothing if that language is already active. It loads both new
 * translators before removing the old ones, then installs them, sets the default locale and
 * retranslates the engine. A missing program catalogue ends the process, while a missing toolkit
 * catalogue is simply skipped.
 */
#include "language_switcher.h"

#include "l10n/strings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlEngine>
#include <QTranslator>

LanguageSwitcher::LanguageSwitcher(QQmlEngine *engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
}

LanguageSwitcher::~LanguageSwitcher()
{
    // Removes the translators from the application before they are destroyed.
    uninstall();
}

QString LanguageSwitcher::language() const
{
    return m_language;
}

void LanguageSwitcher::setLanguage(const QString &locale)
{
    const L &strings = lookupL(locale);
    // Comparing resolved names means two requests that resolve to the same locale cause no reload.
    if (strings.localeName() == m_language)
        return;

    auto texts = std::make_unique<QTranslator>();
    if (!texts->load(strings.catalogue()))
        qFatal("Missing translation catalogue %s", qPrintable(strings.catalogue()));
    // The toolkit's own texts (dialog buttons and the like); English needs none.
    auto toolkit = std::make_unique<QTranslator>();
    if (!toolkit->load(QLocale(strings.localeName()), QStringLiteral("qt"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        toolkit.reset();

    // The old translators are removed only after both new ones have loaded.
    uninstall();
    m_texts = std::move(texts);
    m_toolkit = std::move(toolkit);
    QCoreApplication::installTranslator(m_texts.get());
    if (m_toolkit)
        QCoreApplication::installTranslator(m_toolkit.get());
    QLocale::setDefault(QLocale(strings.localeName()));
    m_language = strings.localeName();
    // The engine is weakly held and may already be gone.
    if (m_engine)
        m_engine->retranslate();
    Q_EMIT languageChanged();
}

void LanguageSwitcher::uninstall()
{
    if (m_texts)
        QCoreApplication::removeTranslator(m_texts.get());
    if (m_toolkit)
        QCoreApplication::removeTranslator(m_toolkit.get());
    m_texts.reset();
    m_toolkit.reset();
}
