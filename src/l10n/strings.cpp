/*
 * Per-language strings objects, each loading its compiled catalogue into a translator of its own,
 * so no global translator is involved. translate looks up a text, falls back to the English source
 * and fills in "%n". The count methods pass n so the catalogue can pick the plural form. lookupL
 * hands out one lazily built object per language, and resolveLanguage maps a user's choice and the
 * system locale to "pl" or "en".
 */
#include "strings.h"

#include <stdexcept>

namespace {

// Empty or whitespace-only text gives the C locale, which lookupL rejects with an exception.
QLocale::Language languageOf(const QString &locale)
{
    // QLocale maps deprecated codes ("iw", "in", "mo", ...) to the current
    // language and ignores the region; an unknown name reads as the C locale.
    return locale.trimmed().isEmpty() ? QLocale::C : QLocale(locale.trimmed()).language();
}

} // namespace

L::L(const QString &catalogue)
    : m_catalogue(catalogue)
{
    // The catalogues are compiled into the binary; a missing one is a build fault.
    if (!m_translator.load(catalogue))
        qFatal("Missing translation catalogue %s", qPrintable(catalogue));
}

L::~L() = default;

bool L::isPolish() const
{
    return localeName().startsWith(QLatin1String("pl"));
}

QString L::catalogue() const
{
    return m_catalogue;
}

QString L::translate(const char *context, const char *source, const char *disambiguation, int n) const
{
    // n picks the plural form; the default of -1 is used for texts without one.
    QString text = m_translator.translate(context, source, disambiguation, n);
    // An empty result means no entry, so the English source itself is shown.
    if (text.isEmpty())
        text = QString::fromUtf8(source);
    // QTranslator returns "%n" untouched, so it is replaced here with plain digits. A text
    // containing "%n" but called without n would show "-1".
    text.replace(QLatin1String("%n"), QString::number(n));
    return text;
}

QString L::minutesCount(int n) const
{
    return translate("L", "%n minutes", nullptr, n);
}

QString L::toDoCount(int n) const
{
    return translate("L", "%n to do", nullptr, n);
}

QString L::notifLessonsToday(int n) const
{
    return translate("L", "%n lessons today", nullptr, n);
}

QString L::notifThingsDue(int n) const
{
    return translate("L", "%n things due", nullptr, n);
}

QString L::assignmentsCount(int n) const
{
    return translate("L", "%n assignments", nullptr, n);
}

QString L::inDays(int n) const
{
    return translate("L", "in %n days", nullptr, n);
}

QString L::subjectsCount(int n) const
{
    return translate("L", "%n subjects", nullptr, n);
}

QString L::minutesAgo(int n) const
{
    return translate("L", "%n minutes ago", nullptr, n);
}

QString L::hoursAgo(int n) const
{
    return translate("L", "%n hours ago", nullptr, n);
}

QString L::daysAgo(int n) const
{
    return translate("L", "%n days ago", nullptr, n);
}

QString L::gradesCount(int n) const
{
    return translate("L", "%n grades", nullptr, n);
}

QString L::assignmentsOverdue(int n) const
{
    return translate("L", "%n assignments overdue", nullptr, n);
}

QString L::testColon(const QString &text) const
{
    return translate("L", "Test: %1").arg(text);
}

LEn::LEn()
    : L(QStringLiteral(":/i18n/tollo_en.qm"))
{
}

QString LEn::localeName() const
{
    return QStringLiteral("en");
}

LPl::LPl()
    : L(QStringLiteral(":/i18n/tollo_pl.qm"))
{
}

QString LPl::localeName() const
{
    return QStringLiteral("pl");
}

const L &lookupL(const QString &locale)
{
    // Each static is built on first use and lives until exit, so the returned reference stays
    // valid. For example, "en_GB" yields the English object, while "de" throws.
    switch (languageOf(locale)) {
    case QLocale::English: {
        static const LEn en;
        return en;
    }
    case QLocale::Polish: {
        static const LPl pl;
        return pl;
    }
    default:
        throw std::invalid_argument("No strings for locale \"" + locale.toStdString() + '"');
    }
}

QString resolveLanguage(const QString &choice, const QLocale &system)
{
    // Only exact "pl" or "en" count as an explicit choice; "system" and anything else, such as
    // "pl_PL", fall through to the system locale.
    if (choice == QLatin1String("pl"))
        return QStringLiteral("pl");
    if (choice == QLatin1String("en"))
        return QStringLiteral("en");
    return languageOf(system.name()) == QLocale::Polish ? QStringLiteral("pl") : QStringLiteral("en");
}
