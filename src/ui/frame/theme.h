#pragma once

#include "l10n/strings.h"
#include "models.h"
#include "settings_store.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

class QQmlEngine;

// WCAG 2 luminance and contrast, and the routine that makes every coloured text readable.
namespace Contrast {
double luminance(const QColor &color);
double ratio(const QColor &a, const QColor &b);
// The wanted colour, composited over a reference grey and nudged toward white (dark)
// or black (light) until it reaches minRatio against that grey. Always opaque.
QColor ink(const QColor &color, bool dark, double minRatio);
// How many distinct (colour, mode, ratio) answers are remembered.
qsizetype memoSize();
} // namespace Contrast

// The ten subject colours, from their hue/saturation/value.
const std::array<QColor, 10> &subjectPalette();
// Where a subject name falls in the palette; -1 for an empty or blank name.
int subjectPaletteIndex(const QString &name);

// The standard HSV conversions: hue 0-360 (0 for greys), saturation and value 0-1,
// 8-bit channels rounded half up.
struct Hsv {
    double hue = 0;
    double saturation = 0;
    double value = 0;

    bool operator==(const Hsv &) const = default;
};
QColor colorFromHsv(double hue, double saturation, double value);
Hsv hsvOf(const QColor &color);

// What the settings call a style or an accent, in the language of `l`.
QString tolloStyleTitle(TolloStyle style, const L &l);
// One line on what a style is like, for the style gallery.
QString tolloStyleSummary(TolloStyle style, const L &l);
QString accentThemeTitle(AccentTheme accent, const L &l);
QString customAccentTitle(const L &l);

// The surfaces and shapes of a style.
QColor tolloStyleBackground(TolloStyle style, bool dark);
QColor tolloStyleCard(TolloStyle style, bool dark);
QColor tolloStyleBar(TolloStyle style, bool dark);
int tolloStyleCardRadius(TolloStyle style);
// Editorial and focus draw cards as hairline-separated blocks without a fill.
bool tolloStyleFlat(TolloStyle style);
// The navigation indicator: a pill, or a rounded rectangle of this radius.
std::optional<int> tolloStyleIndicatorRadius(TolloStyle style);

// The app's semantic colours for one accent, mode and style; everything else is derived.
class TolloColors
{
public:
    TolloColors(bool dark, const QColor &accent, TolloStyle style);

    bool dark() const { return m_dark; }
    QColor accent() const { return m_accent; }
    TolloStyle style() const { return m_style; }

    QColor plainText() const;
    QColor background() const;
    QColor card() const;
    std::optional<QColor> cardOutline() const;
    QColor hairline() const;
    QColor quietFill() const;
    QColor readableAccent() const;
    QColor secondaryText() const;
    QColor tertiaryText() const;
    QColor exam() const;
    QColor good() const;
    QColor meeting() const;
    QColor cancelled() const;
    QColor tagInk(const QColor &color) const;
    static QColor foregroundOn(const QColor &color);

    QColor subject(const QString &name) const;
    QColor event(const CalendarEvent &event) const;
    QColor event(EventKind kind, const QString &subject) const;
    QColor homeworkState(HomeworkState state) const;
    // Red for missed work only where the school counts a missed deadline as late.
    QColor homework(const Homework &homework, bool missedDeadlineIsLate) const;
    QColor homeworkAt(HomeworkState state, bool missedDeadlineIsLate) const;
    QColor gradeValue(const QString &grade) const;
    static bool isNeutralGrade(const QString &grade);

private:
    bool m_dark;
    QColor m_accent;
    TolloStyle m_style;
};

struct TextStyle {
    QString family; // empty: the system font
    qreal size = 14;
    int weight = QFont::Normal;
    qreal letterSpacing = 0;

    // At `scale` times its size: the platform's text scale.
    QFont font(qreal scale = 1) const;
    TextStyle withWeight(int w) const;
};

struct TypeScale {
    TextStyle displayLarge, displayMedium, displaySmall;
    TextStyle headlineLarge, headlineMedium, headlineSmall;
    TextStyle titleLarge, titleMedium, titleSmall;
    TextStyle bodyLarge, bodyMedium, bodySmall;
    TextStyle labelLarge, labelMedium, labelSmall;

    // The role by its name ("titleLarge", ...); unknown names give bodyMedium.
    const TextStyle &role(const QString &name) const;
};

TypeScale tolloTypeScale(TolloStyle style);
TextStyle tolloSectionHeader(TolloStyle style, const TypeScale &type);

// The toolkit's colour roles the app overrides; its components use only these.
struct ColorScheme {
    bool dark = false;
    QColor primary, onPrimary, surface, onSurface, onSurfaceVariant, error, outlineVariant;
};

struct NavigationTheme {
    QColor background;
    QColor indicator;
    std::optional<int> indicatorRadius; // none: a pill
    TextStyle selectedLabel, unselectedLabel;
    QColor selectedColor, unselectedColor;
};

// One complete theme for one mode.
struct TolloThemeData {
    TolloColors colors;
    ColorScheme scheme;
    TypeScale type;
    QColor background;
    QColor appBarBackground, appBarForeground;
    qreal appBarScrolledElevation = 0.5;
    TextStyle appBarTitle;
    NavigationTheme navigationBar, navigationRail;
    QColor cardColor;
    int cardRadius = 20;
    std::optional<QColor> cardBorder;
    QColor dividerColor;
    qreal dividerThickness = 0.5;
    QColor listIconColor;
    QColor switchThumbOn, switchTrackOn;
    QColor inputFill, inputBorder;
    int inputRadius = 12;
    QColor sheetBackground, dialogBackground, menuBackground;
};

TolloThemeData tolloTheme(const QColor &accent, bool dark, TolloStyle style);

// QML face of the TolloColors in force (Theme.tollo). Its invokables are reached
// through Theme.tollo so that bindings follow every theme change.
class ThemeColors : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TolloColors)
    QML_UNCREATABLE("reached through Theme.tollo")
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QString style READ style NOTIFY changed)
    Q_PROPERTY(bool flat READ flat NOTIFY changed)
    Q_PROPERTY(int cardRadius READ cardRadius NOTIFY changed)
    Q_PROPERTY(QColor plainText READ plainText NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor card READ card NOTIFY changed)
    Q_PROPERTY(QColor bar READ bar NOTIFY changed)
    Q_PROPERTY(bool hasCardOutline READ hasCardOutline NOTIFY changed)
    Q_PROPERTY(QColor cardOutline READ cardOutline NOTIFY changed)
    Q_PROPERTY(QColor hairline READ hairline NOTIFY changed)
    Q_PROPERTY(QColor quietFill READ quietFill NOTIFY changed)
    Q_PROPERTY(QColor readableAccent READ readableAccent NOTIFY changed)
    Q_PROPERTY(QColor secondaryText READ secondaryText NOTIFY changed)
    Q_PROPERTY(QColor tertiaryText READ tertiaryText NOTIFY changed)
    Q_PROPERTY(QColor exam READ exam NOTIFY changed)
    Q_PROPERTY(QColor good READ good NOTIFY changed)
    Q_PROPERTY(QColor meeting READ meeting NOTIFY changed)
    Q_PROPERTY(QColor cancelled READ cancelled NOTIFY changed)

public:
    explicit ThemeColors(QObject *parent = nullptr);

    const TolloColors &colors() const { return m_colors; }
    void setColors(const TolloColors &colors);

    bool dark() const { return m_colors.dark(); }
    QColor accent() const { return m_colors.accent(); }
    QString style() const { return tolloStyleName(m_colors.style()); }
    bool flat() const { return tolloStyleFlat(m_colors.style()); }
    int cardRadius() const { return tolloStyleCardRadius(m_colors.style()); }
    QColor plainText() const { return m_colors.plainText(); }
    QColor background() const { return m_colors.background(); }
    QColor card() const { return m_colors.card(); }
    QColor bar() const { return tolloStyleBar(m_colors.style(), m_colors.dark()); }
    bool hasCardOutline() const { return m_colors.cardOutline().has_value(); }
    QColor cardOutline() const { return m_colors.cardOutline().value_or(QColor(Qt::transparent)); }
    QColor hairline() const { return m_colors.hairline(); }
    QColor quietFill() const { return m_colors.quietFill(); }
    QColor readableAccent() const { return m_colors.readableAccent(); }
    QColor secondaryText() const { return m_colors.secondaryText(); }
    QColor tertiaryText() const { return m_colors.tertiaryText(); }
    QColor exam() const { return m_colors.exam(); }
    QColor good() const { return m_colors.good(); }
    QColor meeting() const { return m_colors.meeting(); }
    QColor cancelled() const { return m_colors.cancelled(); }

    Q_INVOKABLE QColor tagInk(const QColor &color) const { return m_colors.tagInk(color); }
    Q_INVOKABLE QColor foregroundOn(const QColor &color) const { return TolloColors::foregroundOn(color); }
    Q_INVOKABLE QColor subject(const QString &name) const { return m_colors.subject(name); }
    // kind: "lesson", "lessonCancelled", "meeting", "exam", ...
    Q_INVOKABLE QColor eventColor(const QString &kind, const QString &subject) const;
    // state: "submitted", "overdue", "upcoming", "archived"
    Q_INVOKABLE QColor homeworkColor(const QString &state, bool missedDeadlineIsLate = true) const;
    Q_INVOKABLE QColor gradeValue(const QString &grade) const { return m_colors.gradeValue(grade); }
    Q_INVOKABLE bool isNeutralGrade(const QString &grade) const { return TolloColors::isNeutralGrade(grade); }
    // `color` nudged until text in it reaches `minRatio` (Contrast::ink).
    Q_INVOKABLE QColor readableInk(const QColor &color, qreal minRatio) const { return Contrast::ink(color, m_colors.dark(), minRatio); }
    // The same for the inverse surface of a snack bar: light ink in the light theme, dark in the dark one.
    Q_INVOKABLE QColor inverseInk(const QColor &color, qreal minRatio) const { return Contrast::ink(color, !m_colors.dark(), minRatio); }
    // `color` at `alpha` blended over the card (tinted cards).
    Q_INVOKABLE QColor blend(const QColor &color, qreal alpha, const QColor &over) const;
    Q_INVOKABLE QColor withAlpha(const QColor &color, qreal alpha) const;
    // Another style's screen background in the current mode, and its card radius (style previews).
    Q_INVOKABLE QColor styleBackground(const QString &style) const;
    Q_INVOKABLE int styleCardRadius(const QString &style) const;

    // Row padding inside a section, from the vertical padding meant for the classic style.
    Q_INVOKABLE qreal rowPadVertical(qreal v) const;
    Q_INVOKABLE qreal rowPadLeft() const;
    Q_INVOKABLE qreal rowPadRight() const;

Q_SIGNALS:
    void changed();

private:
    TolloColors m_colors;
};

// QML face of the type scale (Theme.type).
class ThemeType : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TolloType)
    QML_UNCREATABLE("reached through Theme.type")
    Q_PROPERTY(QFont sectionHeader READ sectionHeader NOTIFY changed)
    Q_PROPERTY(QFont appBarTitle READ appBarTitle NOTIFY changed)

public:
    explicit ThemeType(QObject *parent = nullptr);
    void setData(const TypeScale &scale, const TextStyle &sectionHeader, const TextStyle &appBarTitle, qreal textScale);

    QFont sectionHeader() const { return m_sectionHeader.font(m_textScale); }
    QFont appBarTitle() const { return m_appBarTitle.font(m_textScale); }
    // A role of the type scale, with an optional weight (CSS numbers), pixel size and letter spacing.
    Q_INVOKABLE QFont font(const QString &role, int weight = -1, qreal size = -1, qreal letterSpacing = qQNaN()) const;

Q_SIGNALS:
    void changed();

private:
    TypeScale m_scale;
    TextStyle m_sectionHeader, m_appBarTitle;
    qreal m_textScale = 1;
};

// The theme in force, for QML as the singleton Theme. It follows a SettingsStore
// (accent, style, appearance) and the platform's light or dark preference.
class CurrentTheme : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    Q_PROPERTY(ThemeColors *tollo READ tollo NOTIFY changed)
    Q_PROPERTY(ThemeType *type READ type NOTIFY changed)
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY changed)
    Q_PROPERTY(QColor error READ error NOTIFY changed)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor appBarBackground READ appBarBackground NOTIFY changed)
    Q_PROPERTY(qreal appBarScrolledElevation READ appBarScrolledElevation NOTIFY changed)
    Q_PROPERTY(QColor navigationBackground READ navigationBackground NOTIFY changed)
    Q_PROPERTY(QColor navigationIndicator READ navigationIndicator NOTIFY changed)
    Q_PROPERTY(int navigationIndicatorRadius READ navigationIndicatorRadius NOTIFY changed)
    Q_PROPERTY(bool navigationIndicatorPill READ navigationIndicatorPill NOTIFY changed)
    Q_PROPERTY(QColor dividerColor READ dividerColor NOTIFY changed)
    Q_PROPERTY(QColor switchTrackOn READ switchTrackOn NOTIFY changed)
    Q_PROPERTY(QColor inputFill READ inputFill NOTIFY changed)
    Q_PROPERTY(QColor sheetBackground READ sheetBackground NOTIFY changed)
    Q_PROPERTY(QColor dialogBackground READ dialogBackground NOTIFY changed)
    Q_PROPERTY(QString iconFont READ iconFont CONSTANT)
    // How much larger than usual the student has the desktop's text; never below 1.
    // Layouts for large text take over at 1.4 and 1.6.
    Q_PROPERTY(qreal textScale READ textScale NOTIFY changed)

public:
    explicit CurrentTheme(QObject *parent = nullptr);

    // The engine's Theme singleton.
    static CurrentTheme *of(QQmlEngine *engine);

    void setSettings(SettingsStore *settings);
    // Overrides the platform's preference when the appearance follows the system.
    void setSystemDark(bool dark);
    bool systemDark() const { return m_systemDark; }

    const TolloThemeData &data() const { return m_data; }

    ThemeColors *tollo() { return &m_tollo; }
    ThemeType *type() { return &m_type; }
    bool dark() const { return m_data.scheme.dark; }
    QColor primary() const { return m_data.scheme.primary; }
    QColor onPrimary() const { return m_data.scheme.onPrimary; }
    QColor surface() const { return m_data.scheme.surface; }
    QColor onSurface() const { return m_data.scheme.onSurface; }
    QColor onSurfaceVariant() const { return m_data.scheme.onSurfaceVariant; }
    QColor error() const { return m_data.scheme.error; }
    QColor outlineVariant() const { return m_data.scheme.outlineVariant; }
    QColor background() const { return m_data.background; }
    QColor appBarBackground() const { return m_data.appBarBackground; }
    qreal appBarScrolledElevation() const { return m_data.appBarScrolledElevation; }
    QColor navigationBackground() const { return m_data.navigationBar.background; }
    QColor navigationIndicator() const { return m_data.navigationBar.indicator; }
    int navigationIndicatorRadius() const { return m_data.navigationBar.indicatorRadius.value_or(0); }
    bool navigationIndicatorPill() const { return !m_data.navigationBar.indicatorRadius.has_value(); }
    QColor dividerColor() const { return m_data.dividerColor; }
    QColor switchTrackOn() const { return m_data.switchTrackOn; }
    QColor inputFill() const { return m_data.inputFill; }
    QColor sheetBackground() const { return m_data.sheetBackground; }
    QColor dialogBackground() const { return m_data.dialogBackground; }
    // The bundled icon font; icons are named by their ligature ("check_circle").
    static QString iconFont();
    qreal textScale() const { return m_textScale; }
    // The text scale a desktop font of that size asks for, on a screen of
    // that logical DPI (96 is the usual; a desktop's text scaling raises it
    // where Qt has not turned it into a larger device pixel ratio).
    static qreal textScaleOf(const QFont &font, qreal logicalDpi = 96);

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();

    QPointer<SettingsStore> m_settings;
    bool m_systemDark = false;
    bool m_systemDarkForced = false;
    qreal m_textScale = 1;
    void followTextScale();
    TolloThemeData m_data;
    ThemeColors m_tollo;
    ThemeType m_type;
};
