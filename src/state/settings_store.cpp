/*
 * Maps the look-and-language settings to and from the names kept in the preferences, and loads and
 * saves them through SettingsStore. Each enum has a name function whose switch falls through to a
 * default name, and fromName inverts it by scanning that enum's array of values, so a stored name
 * matching none gives no value and the constructor uses a default. Each setter updates its field,
 * writes the new value to the preferences at once, then emits changed().
 */
#include "settings_store.h"

#include "l10n/strings.h"
#include "storage.h"

#include <QHash>
#include <QSettings>

namespace {

// Linear scan; the first value whose name equals the text exactly, case included, wins.
template<typename Enum, std::size_t N>
std::optional<Enum> fromName(const QString &name, const std::array<Enum, N> &values, QString (*nameOf)(Enum))
{
    for (Enum v : values) {
        if (nameOf(v) == name)
            return v;
    }
    return std::nullopt;
}

constexpr std::array<AppAppearance, 3> allAppearances{AppAppearance::system, AppAppearance::light, AppAppearance::dark};
constexpr std::array<LanguageChoice, 3> allLanguages{LanguageChoice::system, LanguageChoice::en, LanguageChoice::pl};

// Stored under the accent-theme key in place of a theme name while the custom colour is in use.
const QString customAccentName = QStringLiteral("custom");

} // namespace

QString appAppearanceName(AppAppearance value)
{
    switch (value) {
    case AppAppearance::light: return QStringLiteral("light");
    case AppAppearance::dark: return QStringLiteral("dark");
    // `system`, and any value the switch does not name, is written as "system"; the other name
    // functions fall back to their default name the same way.
    case AppAppearance::system: break;
    }
    return QStringLiteral("system");
}

std::optional<AppAppearance> appAppearanceFromName(const QString &name)
{
    return fromName(name, allAppearances, appAppearanceName);
}

QString accentThemeName(AccentTheme value)
{
    switch (value) {
    case AccentTheme::ocean: return QStringLiteral("ocean");
    case AccentTheme::violet: return QStringLiteral("violet");
    case AccentTheme::forest: return QStringLiteral("forest");
    case AccentTheme::crimson: return QStringLiteral("crimson");
    case AccentTheme::sunset: return QStringLiteral("sunset");
    case AccentTheme::graphite: return QStringLiteral("graphite");
    case AccentTheme::gold: break;
    }
    return QStringLiteral("gold");
}

std::optional<AccentTheme> accentThemeFromName(const QString &name)
{
    return fromName(name, allAccentThemes, accentThemeName);
}

// Each preset's colour with full alpha; gold is the fallback.
Argb accentThemeColor(AccentTheme value)
{
    switch (value) {
    case AccentTheme::ocean: return 0xFF3385E6u;
    case AccentTheme::violet: return 0xFF8561E0u;
    case AccentTheme::forest: return 0xFF2E9E6Bu;
    case AccentTheme::crimson: return 0xFFD64252u;
    case AccentTheme::sunset: return 0xFFF2803Du;
    case AccentTheme::graphite: return 0xFF6B7585u;
    case AccentTheme::gold: break;
    }
    return 0xFFB89968u;
}

QString languageChoiceName(LanguageChoice value)
{
    switch (value) {
    case LanguageChoice::en: return QStringLiteral("en");
    case LanguageChoice::pl: return QStringLiteral("pl");
    case LanguageChoice::system: break;
    }
    return QStringLiteral("system");
}

std::optional<LanguageChoice> languageChoiceFromName(const QString &name)
{
    return fromName(name, allLanguages, languageChoiceName);
}

QString tolloStyleName(TolloStyle value)
{
    switch (value) {
    case TolloStyle::native: return QStringLiteral("native");
    case TolloStyle::editorial: return QStringLiteral("editorial");
    case TolloStyle::timeline: return QStringLiteral("timeline");
    case TolloStyle::focus: return QStringLiteral("focus");
    case TolloStyle::original: break;
    }
    return QStringLiteral("original");
}

// Never empty, unlike the other ...FromName functions: an unknown name gives TolloStyle::original.
TolloStyle tolloStyleRestored(const QString &name)
{
    return fromName(name, allTolloStyles, tolloStyleName).value_or(TolloStyle::original);
}

SettingsStore::SettingsStore(Storage &storage, QObject *parent)
    : QObject(parent)
    , m_storage(storage)
{
    const QSettings &prefs = m_storage.preferences();
    m_appearance = appAppearanceFromName(prefs.value(QLatin1String(PrefKeys::appearance)).toString()).value_or(AppAppearance::system);

    const QString accent = prefs.value(QLatin1String(PrefKeys::accentTheme)).toString();
    // "custom" is no theme name, so the preset falls back to gold while the flag records the
    // custom choice.
    m_usesCustomAccent = accent == customAccentName;
    m_accent = accentThemeFromName(accent).value_or(AccentTheme::gold);

    // Stored as a whole number; a signed or unsigned form both keep the low 32 bits.
    bool ok = false;
    const qlonglong stored = prefs.value(QLatin1String(PrefKeys::customAccent)).toLongLong(&ok);
    // A missing or non-numeric value leaves ok false and gives the default; either way the colour
    // is forced opaque. Example: a stored -1 masks to 0xFFFFFFFF.
    m_customAccent = opaque(ok ? Argb(quint64(stored) & 0xFFFFFFFFu) : defaultCustomAccent);

    m_language = languageChoiceFromName(prefs.value(QLatin1String(PrefKeys::appLanguage)).toString()).value_or(LanguageChoice::system);
    m_style = tolloStyleRestored(prefs.value(QLatin1String(PrefKeys::visualStyle)).toString());
}

Argb SettingsStore::accentColor() const
{
    // m_accent keeps the last preset while the custom colour is active, so switching back needs no
    // other state.
    return m_usesCustomAccent ? m_customAccent : accentThemeColor(m_accent);
}

ThemeMode SettingsStore::themeMode() const
{
    switch (m_appearance) {
    case AppAppearance::light: return ThemeMode::light;
    case AppAppearance::dark: return ThemeMode::dark;
    case AppAppearance::system: break;
    }
    return ThemeMode::system;
}

void SettingsStore::write(const char *key, const QVariant &value)
{
    m_storage.preferences().setValue(QLatin1String(key), value);
}

void SettingsStore::setAppearance(AppAppearance value)
{
    m_appearance = value;
    write(PrefKeys::appearance, appAppearanceName(value));
    Q_EMIT changed();
}

void SettingsStore::setAccent(AccentTheme value)
{
    m_accent = value;
    // Picking a preset ends custom mode; the stored custom colour stays for a later switch back.
    m_usesCustomAccent = false;
    write(PrefKeys::accentTheme, accentThemeName(value));
    Q_EMIT changed();
}

void SettingsStore::setCustomAccent(Argb color)
{
    m_customAccent = opaque(color);
    m_usesCustomAccent = true;
    // Two keys are written: the colour itself and the "custom" marker under the theme key, which
    // the constructor reads back.
    write(PrefKeys::customAccent, m_customAccent);
    write(PrefKeys::accentTheme, customAccentName);
    Q_EMIT changed();
}

void SettingsStore::setLanguage(LanguageChoice value)
{
    m_language = value;
    write(PrefKeys::appLanguage, languageChoiceName(value));
    Q_EMIT changed();
}

void SettingsStore::setStyle(TolloStyle value)
{
    m_style = value;
    write(PrefKeys::visualStyle, tolloStyleName(value));
    Q_EMIT changed();
}

QLocale SettingsStore::resolvedLocale(const QLocale &system) const
{
    // resolveLanguage decides from the choice's name and the system locale; anything other than
    // "pl" gives English.
    return resolveLanguage(languageChoiceName(m_language), system) == QLatin1String("pl") ? QLocale(QLocale::Polish)
                                                                                         : QLocale(QLocale::English);
}

QString SettingsStore::resolvedLanguage() const
{
    // Uses the current system locale, so the answer is only ever "pl" or "en".
    return resolvedLocale(QLocale::system()).language() == QLocale::Polish ? QStringLiteral("pl") : QStringLiteral("en");
}

void SettingsStore::setAppearanceName(const QString &name)
{
    // An unknown name is ignored: no write and no changed().
    if (const auto v = appAppearanceFromName(name))
        setAppearance(*v);
}

void SettingsStore::setAccentName(const QString &name)
{
    if (const auto v = accentThemeFromName(name))
        setAccent(*v);
}

void SettingsStore::setLanguageName(const QString &name)
{
    if (const auto v = languageChoiceFromName(name))
        setLanguage(*v);
}

void SettingsStore::setStyleName(const QString &name)
{
    // Calls fromName rather than tolloStyleRestored, so an unknown name is ignored instead of
    // resetting to the original style.
    if (const auto v = fromName(name, allTolloStyles, tolloStyleName))
        setStyle(*v);
}
