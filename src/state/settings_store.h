#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

class Storage;

// Colours here are 32-bit ARGB numbers: this layer stays free of GUI types.
using Argb = quint32;

enum class AppAppearance { system, light, dark };
QString appAppearanceName(AppAppearance value);
std::optional<AppAppearance> appAppearanceFromName(const QString &name);

enum class AccentTheme { gold, ocean, violet, forest, crimson, sunset, graphite };
inline constexpr std::array<AccentTheme, 7> allAccentThemes{AccentTheme::gold,   AccentTheme::ocean,  AccentTheme::violet,
                                                            AccentTheme::forest, AccentTheme::crimson, AccentTheme::sunset,
                                                            AccentTheme::graphite};
QString accentThemeName(AccentTheme value);
std::optional<AccentTheme> accentThemeFromName(const QString &name);
Argb accentThemeColor(AccentTheme value);

enum class LanguageChoice { system, en, pl };
QString languageChoiceName(LanguageChoice value);
std::optional<LanguageChoice> languageChoiceFromName(const QString &name);

// The five looks of the app, in the order the style gallery shows them.
enum class TolloStyle { original, native, editorial, timeline, focus };
inline constexpr std::array<TolloStyle, 5> allTolloStyles{TolloStyle::original, TolloStyle::native, TolloStyle::editorial,
                                                          TolloStyle::timeline, TolloStyle::focus};
QString tolloStyleName(TolloStyle value);
// The style stored under this name; anything unknown (say, from a later version) is the classic look.
TolloStyle tolloStyleRestored(const QString &name);

enum class ThemeMode { system, light, dark };

// Forces alpha to 0xFF, whatever was stored or picked.
constexpr Argb opaque(Argb color)
{
    return color | 0xFF000000u;
}

// The look-and-language settings. Reads the preferences once when made, writes
// each change at once and emits one changed() per change.
class SettingsStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString appearance READ appearanceName WRITE setAppearanceName NOTIFY changed)
    Q_PROPERTY(QString accent READ accentName WRITE setAccentName NOTIFY changed)
    Q_PROPERTY(bool usesCustomAccent READ usesCustomAccent NOTIFY changed)
    Q_PROPERTY(quint32 customAccent READ customAccent WRITE setCustomAccent NOTIFY changed)
    Q_PROPERTY(quint32 accentColor READ accentColor NOTIFY changed)
    Q_PROPERTY(QString language READ languageName WRITE setLanguageName NOTIFY changed)
    Q_PROPERTY(QString style READ styleName WRITE setStyleName NOTIFY changed)

public:
    static constexpr Argb defaultCustomAccent = 0xFF3385E6u;

    explicit SettingsStore(Storage &storage, QObject *parent = nullptr);

    AppAppearance appearance() const { return m_appearance; }
    AccentTheme accent() const { return m_accent; }
    bool usesCustomAccent() const { return m_usesCustomAccent; }
    Argb customAccent() const { return m_customAccent; }
    LanguageChoice language() const { return m_language; }
    TolloStyle style() const { return m_style; }

    Argb accentColor() const;
    ThemeMode themeMode() const;

    void setAppearance(AppAppearance value);
    void setAccent(AccentTheme value);
    void setCustomAccent(Argb color);
    void setLanguage(LanguageChoice value);
    void setStyle(TolloStyle value);

    // English or Polish, as a locale with only the language set.
    QLocale resolvedLocale(const QLocale &system) const;
    Q_INVOKABLE QString resolvedLanguage() const;

    // Names for QML; an unknown name changes nothing.
    QString appearanceName() const { return appAppearanceName(m_appearance); }
    QString accentName() const { return accentThemeName(m_accent); }
    QString languageName() const { return languageChoiceName(m_language); }
    QString styleName() const { return tolloStyleName(m_style); }
    void setAppearanceName(const QString &name);
    void setAccentName(const QString &name);
    void setLanguageName(const QString &name);
    void setStyleName(const QString &name);

Q_SIGNALS:
    void changed();

private:
    void write(const char *key, const QVariant &value);

    Storage &m_storage;
    AppAppearance m_appearance = AppAppearance::system;
    AccentTheme m_accent = AccentTheme::gold;
    bool m_usesCustomAccent = false;
    Argb m_customAccent = defaultCustomAccent;
    LanguageChoice m_language = LanguageChoice::system;
    TolloStyle m_style = TolloStyle::original;
};
