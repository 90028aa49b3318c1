/*
 * Builds the app's visual theme from three inputs: an accent colour, light or dark mode, and a
 * style. The Contrast helpers measure WCAG-style luminance and push coloured text toward white or
 * black until it is readable, remembering each answer. TolloColors turns those helpers and the
 * per-style surface table into semantic colours, and tolloTheme gathers them, with the type scale,
 * into one TolloThemeData. CurrentTheme decides the inputs from a SettingsStore and the platform's
 * palette, font and DPI. Its rebuild stores the new data, then hands the colours to ThemeColors
 * and the type to ThemeType, and each of the three emits changed for QML bindings.
 */
#include "theme.h"

#include "school_time.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QQmlComponent>
#include <QQmlEngine>

#include <QtQml/qqml.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace Contrast {

namespace {

// sRGB channel (0-1) to linear light: the small linear segment below 0.04045, the 2.4 power curve
// above it.
double linear(double x)
{
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
}

// Keyed by the exact colour, mode and ratio: a hash of the three could collide and
// hand one colour's answer to another.
using MemoKey = std::tuple<quint64, bool, double>;

// Process-wide cache for ink(). Nothing in this file erases entries, so it grows by one for each
// distinct colour, mode and ratio asked for.
std::map<MemoKey, QColor> &memo()
{
    static std::map<MemoKey, QColor> answers;
    return answers;
}

} // namespace

double luminance(const QColor &color)
{
    const QColor c = color.toRgb();
    // Weights the linearised channels by their share of perceived brightness; alpha is ignored.
    // White gives 1 and black gives 0.
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double ratio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Lighter over darker, each plus 0.05, so the order of the arguments does not matter and the
    // result runs from 1 up to 21. For white against black: 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ink(const QColor &color, bool dark, double minRatio)
{
    const QColor c = color.toRgb();
    // rgba64 keeps full channel precision, so two colours that differ only below 8 bits still get
    // separate entries.
    const MemoKey key{quint64(c.rgba64()), dark, minRatio};
    auto &answers = memo();
    if (const auto found = answers.find(key); found != answers.end())
        return found->second;

    // A fixed reference grey rather than the real background, so one answer serves every surface.
    const double grey = dark ? 0.36 : 0.8;
    const QColor reference = QColor::fromRgbF(float(grey), float(grey), float(grey));
    // Translucent input is flattened over the reference grey first. With alpha 0.3 each channel
    // becomes 0.3·c + 0.7·grey, so the result is always opaque.
    const double a = c.alphaF();
    const double base[3] = {c.redF() * a + grey * (1 - a), c.greenF() * a + grey * (1 - a), c.blueF() * a + grey * (1 - a)};
    const double target = dark ? 1.0 : 0.0;
    // t = 0 is the flattened colour itself and t = 1 is pure white (dark) or black (light). Values
    // between mix linearly per channel.
    const auto at = [&](double t) {
        return QColor::fromRgbF(float(base[0] + (target - base[0]) * t), float(base[1] + (target - base[1]) * t),
                                float(base[2] + (target - base[2]) * t));
    };

    QColor result = at(0);
    // A colour that already passes is returned unchanged, so the search only darkens or lightens
    // as far as it must.
    if (ratio(result, reference) < minRatio) {
        double lo = 0;
        double hi = 1;
        // Bisection on t: 24 halvings narrow the interval to 2^-24. hi is only lowered to a t that
        // met the ratio, so the returned colour is the least-shifted passing mix found.
        for (int i = 0; i < 24; ++i) {
            const double mid = (lo + hi) / 2;
            if (ratio(at(mid), reference) >= minRatio)
                hi = mid;
            else
                lo = mid;
        }
        result = at(hi);
    }
    answers.emplace(key, result);
    return result;
}

qsizetype memoSize()
{
    return qsizetype(memo().size());
}

} // namespace Contrast

// HSV to 8-bit RGB, each channel rounded half up.
QColor colorFromHsv(double hue, double saturation, double value)
{
    // Saturation and value are clamped to 0-1. Hue wraps, so -30 and 330 give the same colour.
    saturation = std::clamp(saturation, 0.0, 1.0);
    value = std::clamp(value, 0.0, 1.0);
    const double chroma = value * saturation;
    double h = std::fmod(hue, 360.0);
    if (h < 0)
        h += 360.0;
    h /= 60.0;
    const double x = chroma * (1 - std::abs(std::fmod(h, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    // Picks the 60° sextant. For (208.8, 0.55, 0.78): chroma 0.429, h = 3.48, x = 0.223, the h < 4
    // branch gives g = x and b = chroma, and m = 0.351.
    if (h < 1) {
        r = chroma, g = x;
    } else if (h < 2) {
        r = x, g = chroma;
    } else if (h < 3) {
        g = chroma, b = x;
    } else if (h < 4) {
        g = x, b = chroma;
    } else if (h < 5) {
        r = x, b = chroma;
    } else {
        r = chroma, b = x;
    }
    const double m = value - chroma;
    // Adds m back and rounds half up, so the example above becomes (90, 146, 199).
    const auto byte = [m](double v) { return std::clamp(int(std::floor((v + m) * 255 + 0.5)), 0, 255); };
    return QColor(byte(r), byte(g), byte(b));
}

Hsv hsvOf(const QColor &color)
{
    // Works on the 8-bit channels, so a hsvOf/colorFromHsv round trip can drift by rounding.
    const double r = color.red() / 255.0, g = color.green() / 255.0, b = color.blue() / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double d = max - min;
    Hsv hsv;
    hsv.value = max;
    hsv.saturation = max > 0 ? d / max : 0;
    // Greys (d = 0) keep hue 0. Otherwise the hue comes from whichever channel is largest. Pure
    // blue (0,0,255) gives (0−0)/1 + 4 = 4, which is 240°.
    if (d > 0) {
        double h = 0;
        if (max == r)
            h = std::fmod((g - b) / d, 6.0);
        else if (max == g)
            h = (b - r) / d + 2;
        else
            h = (r - g) / d + 4;
        h *= 60;
        if (h < 0)
            h += 360;
        hsv.hue = h;
    }
    return hsv;
}

namespace {

QColor withAlphaF(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

const QColor white(255, 255, 255);
const QColor black(0, 0, 0);

// Per-style surface colours as ARGB and corner radii. An empty indicatorRadius means the
// navigation indicator is drawn as a pill.
struct Surfaces {
    QRgb backgroundLight, backgroundDark, cardLight, cardDark;
    std::optional<QRgb> barLight, barDark; // none: same as the background
    int cardRadius;
    std::optional<int> indicatorRadius;
};

const Surfaces &surfaces(TolloStyle style)
{
    // Only the original style has its own bar colours; every other style's bar falls back to its
    // background in tolloStyleBar.
    static const Surfaces original{0xFFF2F2F7, 0xFF08090B, 0xFFFFFFFF, 0xFF1C1C1E, 0xFFFFFFFF, 0xFF121316, 20, std::nullopt};
    static const Surfaces native{0xFFF1F5FA, 0xFF0A0F17, 0xFFFFFFFF, 0xFF1F2633, std::nullopt, std::nullopt, 26, std::nullopt};
    static const Surfaces editorial{0xFFF8F6EF, 0xFF171713, 0xFFFEFCF7, 0xFF211F1A, std::nullopt, std::nullopt, 2, 4};
    static const Surfaces timeline{0xFFF2F2F7, 0xFF000000, 0xFFFFFFFF, 0xFF172421, std::nullopt, std::nullopt, 12, 8};
    static const Surfaces focus{0xFFFFFFFF, 0xFF000000, 0xFFF9F9F9, 0xFF131313, std::nullopt, std::nullopt, 6, 8};
    switch (style) {
    case TolloStyle::native: return native;
    case TolloStyle::editorial: return editorial;
    case TolloStyle::timeline: return timeline;
    case TolloStyle::focus: return focus;
    case TolloStyle::original: break;
    }
    // Any value not matched by the switch also gets the original style.
    return original;
}

// Linear match against each kind's name. An unknown name gives nullopt, and ThemeColors then
// treats it as a lesson.
std::optional<EventKind> eventKindFromName(const QString &name)
{
    for (EventKind k : {EventKind::lesson, EventKind::lessonCancelled, EventKind::meeting, EventKind::exam,
                        EventKind::availability, EventKind::other}) {
        if (eventKindName(k) == name)
            return k;
    }
    return std::nullopt;
}

std::optional<HomeworkState> homeworkStateFromName(const QString &name)
{
    for (HomeworkState s : {HomeworkState::submitted, HomeworkState::overdue, HomeworkState::upcoming, HomeworkState::archived}) {
        if (homeworkStateName(s) == name)
            return s;
    }
    return std::nullopt;
}

// Accepts surrounding whitespace and base-10 integers only: " 7 " gives 7, while "7.5" or "" give
// nullopt.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

const std::array<QColor, 10> &subjectPalette()
{
    // Built once on first use; the order fixes which subject name maps to which colour through
    // subjectPaletteIndex.
    static const std::array<QColor, 10> palette{
        colorFromHsv(208.8, 0.55, 0.78), colorFromHsv(118.8, 0.52, 0.66), colorFromHsv(25.2, 0.62, 0.86), colorFromHsv(280.8, 0.46, 0.76),
        colorFromHsv(180.0, 0.55, 0.72), colorFromHsv(342.0, 0.48, 0.82), colorFromHsv(50.4, 0.62, 0.82), colorFromHsv(226.8, 0.50, 0.74),
        colorFromHsv(0.0, 0.45, 0.80),   colorFromHsv(162.0, 0.52, 0.68),
    };
    return palette;
}

int subjectPaletteIndex(const QString &name)
{
    // Case and outer spaces are ignored, so "Maths " and "maths" share a colour.
    const QString key = name.toLower().trimmed();
    if (key.isEmpty())
        return -1;
    // djb2 over code points, wrapping like a signed 64-bit number.
    quint64 hash = 5381;
    for (qsizetype i = 0; i < key.size(); ++i) {
        // Surrogate pairs are folded into one code point, so a character outside the BMP counts
        // once in the hash.
        char32_t cp = key.at(i).unicode();
        if (QChar::isHighSurrogate(cp) && i + 1 < key.size() && key.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(key.at(i), key.at(i + 1));
            ++i;
        }
        // Unsigned arithmetic wraps mod 2^64. For "a": 5381 × 33 + 97 = 177670, which gives index
        // 0.
        hash = hash * 33u + cp;
    }
    qint64 signedHash = qint64(hash);
    // std::abs of the most negative 64-bit value cannot be represented, so that value stays
    // negative. The correction below then folds its negative remainder back into 0-9.
    if (signedHash != std::numeric_limits<qint64>::min())
        signedHash = std::abs(signedHash);
    int index = int(signedHash % 10);
    if (index < 0)
        index += 10;
    return index;
}

QString tolloStyleTitle(TolloStyle style, const L &l)
{
    switch (style) {
    case TolloStyle::native: return l.translate("TolloStyle", "Plain");
    case TolloStyle::editorial: return l.translate("TolloStyle", "Magazine");
    case TolloStyle::timeline: return l.translate("TolloStyle", "Timeline");
    case TolloStyle::focus: return l.translate("TolloStyle", "Focus");
    case TolloStyle::original: break;
    }
    return l.translate("TolloStyle", "Classic");
}

QString tolloStyleSummary(TolloStyle style, const L &l)
{
    switch (style) {
    case TolloStyle::native: return l.translate("TolloStyle", "Quiet cards, soft depth, and a familiar phone feel.");
    case TolloStyle::editorial: return l.translate("TolloStyle", "Warm surfaces, expressive headings, and open space.");
    case TolloStyle::timeline: return l.translate("TolloStyle", "Your lessons arranged around the rhythm of your day.");
    case TolloStyle::focus: return l.translate("TolloStyle", "A clear next step, bold type, and fewer distractions.");
    case TolloStyle::original: break;
    }
    return l.translate("TolloStyle", "Familiar Tollo, with soft glass and subject colours.");
}

QString accentThemeTitle(AccentTheme accent, const L &l)
{
    switch (accent) {
    case AccentTheme::ocean: return l.translate("AccentTheme", "Ocean");
    case AccentTheme::violet: return l.translate("AccentTheme", "Violet");
    case AccentTheme::forest: return l.translate("AccentTheme", "Forest");
    case AccentTheme::crimson: return l.translate("AccentTheme", "Crimson");
    case AccentTheme::sunset: return l.translate("AccentTheme", "Sunset");
    case AccentTheme::graphite: return l.translate("AccentTheme", "Graphite");
    case AccentTheme::gold: break;
    }
    return l.translate("AccentTheme", "Gold");
}

QString customAccentTitle(const L &l)
{
    return l.translate("AccentTheme", "Custom");
}

QColor tolloStyleBackground(TolloStyle style, bool dark)
{
    const Surfaces &s = surfaces(style);
    return QColor::fromRgba(dark ? s.backgroundDark : s.backgroundLight);
}

QColor tolloStyleCard(TolloStyle style, bool dark)
{
    const Surfaces &s = surfaces(style);
    return QColor::fromRgba(dark ? s.cardDark : s.cardLight);
}

QColor tolloStyleBar(TolloStyle style, bool dark)
{
    const Surfaces &s = surfaces(style);
    const auto bar = dark ? s.barDark : s.barLight;
    // An empty bar entry means the bar shares the screen background.
    return bar ? QColor::fromRgba(*bar) : tolloStyleBackground(style, dark);
}

int tolloStyleCardRadius(TolloStyle style)
{
    return surfaces(style).cardRadius;
}

bool tolloStyleFlat(TolloStyle style)
{
    // These two styles draw without card fills: the app bar gets no scrolled elevation and rows
    // lose their side padding.
    return style == TolloStyle::editorial || style == TolloStyle::focus;
}

std::optional<int> tolloStyleIndicatorRadius(TolloStyle style)
{
    return surfaces(style).indicatorRadius;
}

// The accent is converted to RGB once, so later channel reads (redF etc.) see RGB values whatever
// spec the caller used.
TolloColors::TolloColors(bool dark, const QColor &accent, TolloStyle style)
    : m_dark(dark)
    , m_accent(accent.toRgb())
    , m_style(style)
{
}

QColor TolloColors::plainText() const
{
    return m_dark ? white : black;
}

QColor TolloColors::background() const
{
    return tolloStyleBackground(m_style, m_dark);
}

QColor TolloColors::card() const
{
    return tolloStyleCard(m_style, m_dark);
}

std::optional<QColor> TolloColors::cardOutline() const
{
    // Only dark classic cards get a faint white outline; every other combination draws none.
    if (m_style == TolloStyle::original && m_dark)
        return withAlphaF(white, 0.08);
    return std::nullopt;
}

QColor TolloColors::hairline() const
{
    return m_dark ? withAlphaF(white, 0.12) : withAlphaF(black, 0.10);
}

QColor TolloColors::quietFill() const
{
    return m_dark ? withAlphaF(white, 0.08) : withAlphaF(black, 0.05);
}

QColor TolloColors::readableAccent() const
{
    // Each semantic colour below goes through ink, so its exact output depends on mode and is
    // cached per (colour, mode, ratio).
    return Contrast::ink(m_accent, m_dark, 4.65);
}

QColor TolloColors::secondaryText() const
{
    return Contrast::ink(QColor::fromRgba(m_dark ? 0x99EBEBF5 : 0x993C3C43), m_dark, 5.5);
}

QColor TolloColors::tertiaryText() const
{
    // Built from an opaque grey at 30% alpha, so ink first flattens it over the reference grey
    // before lifting it to 4.65.
    return Contrast::ink(withAlphaF(QColor::fromRgb(m_dark ? 0xEBEBF5 : 0x3C3C43), 0.3), m_dark, 4.65);
}

QColor TolloColors::exam() const
{
    return Contrast::ink(QColor::fromRgba(0xFFD93B3B), m_dark, 4.65);
}

QColor TolloColors::good() const
{
    return Contrast::ink(QColor::fromRgba(0xFF33A666), m_dark, 4.65);
}

QColor TolloColors::meeting() const
{
    return Contrast::ink(QColor::fromRgba(0xFF6B5CCC), m_dark, 4.65);
}

QColor TolloColors::cancelled() const
{
    return Contrast::ink(QColor::fromRgba(0xFF8C8C8C), m_dark, 4.65);
}

QColor TolloColors::tagInk(const QColor &color) const
{
    return Contrast::ink(color, m_dark, 5.3);
}

QColor TolloColors::foregroundOn(const QColor &color)
{
    // Compares black and white against the given fill and keeps the stronger one; a tie goes to
    // black.
    return Contrast::ratio(black, color) >= Contrast::ratio(white, color) ? black : white;
}

QColor TolloColors::subject(const QString &name) const
{
    const int index = subjectPaletteIndex(name);
    // An empty or blank name has no palette slot and gets a fixed fallback colour, which still
    // passes through ink.
    const QColor base = index < 0 ? QColor::fromRgba(0xFFB89968) : subjectPalette()[std::size_t(index)];
    return Contrast::ink(base, m_dark, 4.65);
}

QColor TolloColors::event(const CalendarEvent &e) const
{
    return event(e.kind, e.subject);
}

QColor TolloColors::event(EventKind kind, const QString &subjectName) const
{
    // Exams, meetings and cancelled lessons have fixed colours. Lessons, availability and other
    // kinds are coloured by their subject.
    switch (kind) {
    case EventKind::exam: return exam();
    case EventKind::meeting: return meeting();
    case EventKind::lessonCancelled: return cancelled();
    default: break;
    }
    return subject(subjectName);
}

QColor TolloColors::homeworkState(HomeworkState state) const
{
    switch (state) {
    case HomeworkState::submitted: return good();
    case HomeworkState::overdue: return exam();
    case HomeworkState::upcoming:
    case HomeworkState::archived: break;
    }
    return secondaryText();
}

QColor TolloColors::homework(const Homework &h, bool missedDeadlineIsLate) const
{
    // The state is computed at the moment of the call, so the same homework can change colour as
    // time passes.
    return homeworkAt(h.stateAt(SchoolTime::now()), missedDeadlineIsLate);
}

QColor TolloColors::homeworkAt(HomeworkState state, bool missedDeadlineIsLate) const
{
    // Overdue work stays neutral grey where a missed deadline is not counted as late; every other
    // state follows homeworkState.
    if (state == HomeworkState::overdue && !missedDeadlineIsLate)
        return secondaryText();
    return homeworkState(state);
}

QColor TolloColors::gradeValue(const QString &grade) const
{
    const QString t = grade.toLower().trimmed();
    // Whole grades 1-9: 7 or more is good, 4 or less is exam red, 5 and 6 are plain text. "10"
    // falls outside this range and is handled by the text checks below.
    if (const auto n = wholeNumber(t); n && *n >= 1 && *n <= 9) {
        if (*n >= 7)
            return good();
        if (*n <= 4)
            return exam();
        return plainText();
    }
    // "pass" is checked before "fail", so text containing both counts as good.
    if (t.contains(QLatin1String("pass")))
        return good();
    if (t.contains(QLatin1String("fail")))
        return exam();
    // Any other non-empty grade except "-" gets the meeting colour. An empty grade or "-" is
    // cancelled grey.
    if (!t.isEmpty() && t != QLatin1String("-"))
        return meeting();
    return cancelled();
}

bool TolloColors::isNeutralGrade(const QString &grade)
{
    const auto n = wholeNumber(grade);
    // The same 5 and 6 that gradeValue leaves in plain text.
    return n && (*n == 5 || *n == 6);
}

QFont TextStyle::font(qreal scale) const
{
    QFont f;
    if (!family.isEmpty())
        f.setFamilies({family});
    // The size is a pixel size multiplied by the platform text scale, rounded and never below 1
    // pixel; size 14 at scale 1.25 gives 18.
    f.setPixelSize(qMax(1, qRound(size * scale)));
    f.setWeight(QFont::Weight(weight));
    f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

TextStyle TextStyle::withWeight(int w) const
{
    TextStyle copy = *this;
    copy.weight = w;
    return copy;
}

const TextStyle &TypeScale::role(const QString &name) const
{
    // Member pointers let a QML role name select a field of this instance. The table is built once
    // for all instances.
    static const QHash<QString, const TextStyle TypeScale::*> roles{
        {QStringLiteral("displayLarge"), &TypeScale::displayLarge},   {QStringLiteral("displayMedium"), &TypeScale::displayMedium},
        {QStringLiteral("displaySmall"), &TypeScale::displaySmall},   {QStringLiteral("headlineLarge"), &TypeScale::headlineLarge},
        {QStringLiteral("headlineMedium"), &TypeScale::headlineMedium}, {QStringLiteral("headlineSmall"), &TypeScale::headlineSmall},
        {QStringLiteral("titleLarge"), &TypeScale::titleLarge},       {QStringLiteral("titleMedium"), &TypeScale::titleMedium},
        {QStringLiteral("titleSmall"), &TypeScale::titleSmall},       {QStringLiteral("bodyLarge"), &TypeScale::bodyLarge},
        {QStringLiteral("bodyMedium"), &TypeScale::bodyMedium},       {QStringLiteral("bodySmall"), &TypeScale::bodySmall},
        {QStringLiteral("labelLarge"), &TypeScale::labelLarge},       {QStringLiteral("labelMedium"), &TypeScale::labelMedium},
        {QStringLiteral("labelSmall"), &TypeScale::labelSmall},
    };
    return this->*roles.value(name, &TypeScale::bodyMedium);
}

TypeScale tolloTypeScale(TolloStyle style)
{
    // The toolkit's standard type scale: size, weight, letter spacing.
    TypeScale t{
        {{}, 57, 400, -0.25}, {{}, 45, 400, 0},  {{}, 36, 400, 0},    {{}, 32, 400, 0},   {{}, 28, 400, 0},
        {{}, 24, 400, 0},     {{}, 22, 400, 0},  {{}, 16, 500, 0.15}, {{}, 14, 500, 0.1}, {{}, 16, 400, 0.5},
        {{}, 14, 400, 0.25},  {{}, 12, 400, 0.4}, {{}, 14, 500, 0.1}, {{}, 12, 500, 0.5}, {{}, 11, 500, 0.5},
    };
    // The seven roles from displayLarge to titleLarge receive the style's heading font and weight.
    TextStyle *large[] = {&t.displayLarge, &t.displayMedium, &t.displaySmall, &t.headlineLarge, &t.headlineMedium,
                          &t.headlineSmall, &t.titleLarge};
    if (style == TolloStyle::editorial) {
        for (TextStyle *s : large)
            s->family = QStringLiteral("Georgia");
        t.titleMedium.family = QStringLiteral("Georgia");
    }
    if (style == TolloStyle::timeline) {
        t.bodySmall.family = QStringLiteral("Consolas");
        t.labelSmall.family = QStringLiteral("Consolas");
    }
    std::optional<int> weight;
    switch (style) {
    case TolloStyle::native:
    case TolloStyle::timeline: weight = 600; break;
    case TolloStyle::editorial: weight = 400; break;
    case TolloStyle::focus: weight = 700; break;
    // The original style keeps the scale's own weights.
    case TolloStyle::original: break;
    }
    if (weight) {
        for (TextStyle *s : large)
            s->weight = *weight;
    }
    return t;
}

TextStyle tolloSectionHeader(TolloStyle style, const TypeScale &type)
{
    // Editorial headers use the larger title in Georgia at normal weight. Every other style uses a
    // semibold small title, and timeline spaces its letters wider.
    if (style == TolloStyle::editorial) {
        TextStyle s = type.titleLarge.withWeight(400);
        s.family = QStringLiteral("Georgia");
        return s;
    }
    TextStyle s = type.titleSmall.withWeight(600);
    if (style == TolloStyle::timeline)
        s.letterSpacing = 0.8;
    return s;
}

TolloThemeData tolloTheme(const QColor &accent, bool dark, TolloStyle style)
{
    const TolloColors c(dark, accent, style);
    const TypeScale type = tolloTypeScale(style);
    const QColor readable = c.readableAccent();
    const QColor secondary = c.secondaryText();

    // The indicator uses the raw accent at 22% alpha, while the labels use the contrast-adjusted
    // accent.
    NavigationTheme bar{
        .background = tolloStyleBar(style, dark),
        .indicator = withAlphaF(accent.toRgb(), 0.22),
        .indicatorRadius = tolloStyleIndicatorRadius(style),
        .selectedLabel = TextStyle{.size = 12, .weight = 600},
        .unselectedLabel = TextStyle{.size = 12, .weight = 500},
        .selectedColor = readable,
        .unselectedColor = secondary,
    };
    // The rail copies the bar and only enlarges its labels from 12 to 13 pixels.
    NavigationTheme rail = bar;
    rail.selectedLabel.size = 13;
    rail.unselectedLabel.size = 13;

    TextStyle appBarTitle = type.titleLarge.withWeight(style == TolloStyle::editorial ? 400 : 700);

    return TolloThemeData{
        .colors = c,
        .scheme = ColorScheme{.dark = dark,
                              .primary = readable,
                              .onPrimary = TolloColors::foregroundOn(readable),
                              .surface = c.card(),
                              .onSurface = c.plainText(),
                              .onSurfaceVariant = secondary,
                              .error = c.exam(),
                              .outlineVariant = c.hairline()},
        .type = type,
        .background = c.background(),
        .appBarBackground = c.background(),
        .appBarForeground = c.plainText(),
        .appBarScrolledElevation = tolloStyleFlat(style) ? 0.0 : 0.5,
        .appBarTitle = appBarTitle,
        .navigationBar = bar,
        .navigationRail = rail,
        .cardColor = c.card(),
        .cardRadius = tolloStyleCardRadius(style),
        .cardBorder = c.cardOutline(),
        .dividerColor = c.hairline(),
        .dividerThickness = 0.5,
        .listIconColor = secondary,
        .switchThumbOn = white,
        .switchTrackOn = c.good(),
        .inputFill = c.card(),
        .inputBorder = c.hairline(),
        .inputRadius = 12,
        .sheetBackground = c.background(),
        .dialogBackground = c.card(),
        .menuBackground = c.card(),
    };
}


// Starts light, classic and gold, the same defaults CurrentTheme starts from.
ThemeColors::ThemeColors(QObject *parent)
    : QObject(parent)
    , m_colors(false, QColor::fromRgba(accentThemeColor(AccentTheme::gold)), TolloStyle::original)
{
}

void ThemeColors::setColors(const TolloColors &colors)
{
    m_colors = colors;
    // Emits changed even when the colours are unchanged, so every property and invokable
    // re-evaluates.
    Q_EMIT changed();
}

QColor ThemeColors::eventColor(const QString &kind, const QString &subjectName) const
{
    return m_colors.event(eventKindFromName(kind).value_or(EventKind::lesson), subjectName);
}

QColor ThemeColors::homeworkColor(const QString &state, bool missedDeadlineIsLate) const
{
    return m_colors.homeworkAt(homeworkStateFromName(state).value_or(HomeworkState::upcoming), missedDeadlineIsLate);
}

QColor ThemeColors::blend(const QColor &color, qreal alpha, const QColor &over) const
{
    const QColor top = color.toRgb();
    const QColor bottom = over.toRgb();
    // Plain per-channel linear mix of RGB. The result keeps the alpha of `over`. Red at 0.2 over
    // white gives (1, 0.8, 0.8).
    const auto mix = [alpha](float a, float b) { return float(a * alpha + b * (1 - alpha)); };
    return QColor::fromRgbF(mix(top.redF(), bottom.redF()), mix(top.greenF(), bottom.greenF()), mix(top.blueF(), bottom.blueF()),
                            bottom.alphaF());
}

QColor ThemeColors::withAlpha(const QColor &color, qreal alpha) const
{
    return withAlphaF(color.toRgb(), alpha);
}

QColor ThemeColors::styleBackground(const QString &style) const
{
    // Keeps the current mode and swaps only the style, so previews match the light or dark state
    // in force.
    return tolloStyleBackground(tolloStyleRestored(style), m_colors.dark());
}

int ThemeColors::styleCardRadius(const QString &style) const
{
    return tolloStyleCardRadius(tolloStyleRestored(style));
}

qreal ThemeColors::rowPadVertical(qreal v) const
{
    switch (m_colors.style()) {
    // Scales padding meant for the classic style: 12 becomes 16 for editorial and 8 for focus.
    case TolloStyle::editorial: return v * 16 / 12;
    case TolloStyle::focus: return v * 8 / 12;
    case TolloStyle::native:
    case TolloStyle::timeline:
    case TolloStyle::original: break;
    }
    return v;
}

qreal ThemeColors::rowPadLeft() const
{
    // Timeline rows get a fixed 22 on the left; flat styles draw edge to edge.
    if (m_colors.style() == TolloStyle::timeline)
        return 22;
    return tolloStyleFlat(m_colors.style()) ? 0 : 16;
}

qreal ThemeColors::rowPadRight() const
{
    return tolloStyleFlat(m_colors.style()) ? 0 : 16;
}

ThemeType::ThemeType(QObject *parent)
    : QObject(parent)
{
}

void ThemeType::setData(const TypeScale &scale, const TextStyle &sectionHeader, const TextStyle &appBarTitle, qreal textScale)
{
    m_scale = scale;
    m_sectionHeader = sectionHeader;
    m_appBarTitle = appBarTitle;
    m_textScale = textScale;
    Q_EMIT changed();
}

// weight ≤ 0, size ≤ 0 or NaN letter spacing mean "keep the role's own value". The text scale is
// applied last.
QFont ThemeType::font(const QString &role, int weight, qreal size, qreal letterSpacing) const
{
    TextStyle s = m_scale.role(role);
    if (weight > 0)
        s.weight = weight;
    if (size > 0)
        s.size = size;
    if (!qIsNaN(letterSpacing))
        s.letterSpacing = letterSpacing;
    return s.font(m_textScale);
}

// Members are initialised in declaration order, so m_data exists before the two child objects.
// Both children have this object as parent.
CurrentTheme::CurrentTheme(QObject *parent)
    : QObject(parent)
    , m_data(tolloTheme(QColor::fromRgba(accentThemeColor(AccentTheme::gold)), false, TolloStyle::original))
    , m_tollo(this)
    , m_type(this)
{
    // qGuiApp is null when there is no GUI application, for example with a core-only app. The
    // theme then just uses its defaults and text scale 1.
    if (qGuiApp) {
        // A window colour with lightness below 128 counts as a dark platform theme.
        m_systemDark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
        qGuiApp->installEventFilter(this);
        // GNOME's and KDE's text scaling on X11 is the screen's logical DPI.
        auto followScreen = [this](QScreen *screen) {
            // UniqueConnection stops a screen that becomes primary again from being connected
            // twice.
            if (screen)
                connect(screen, &QScreen::logicalDotsPerInchChanged, this, &CurrentTheme::followTextScale, Qt::UniqueConnection);
            followTextScale();
        };
        connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, followScreen);
        followScreen(QGuiApplication::primaryScreen());
    }
    // Runs once here so the children reflect the detected mode and scale even before any settings
    // are attached.
    rebuild();
}

void CurrentTheme::followTextScale()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen the scale is computed as if at 96 DPI.
    const qreal scale = textScaleOf(QGuiApplication::font(), screen ? screen->logicalDotsPerInch() : 96);
    // An unchanged scale skips the rebuild and its change signals.
    if (!qFuzzyCompare(scale, m_textScale)) {
        m_textScale = scale;
        rebuild();
    }
}

CurrentTheme *CurrentTheme::of(QQmlEngine *engine)
{
    // qmlTypeId returns a negative id until the module's types are registered.
    int id = qmlTypeId("Tollo", 1, 0, "Theme");
    if (id < 0) {
        // The module registers its types on first import.
        QQmlComponent probe(engine);
        // Compiling a tiny component that imports the module forces registration; the component
        // itself is never created.
        probe.setData("import Tollo\nimport QtQml\nQtObject {}", QUrl());
        id = qmlTypeId("Tollo", 1, 0, "Theme");
    }
    // Returns null if the type still is not registered after the probe.
    return id < 0 ? nullptr : engine->singletonInstance<CurrentTheme *>(id);
}

QString CurrentTheme::iconFont()
{
    // The font is loaded once per process. If loading fails, the plain family name is used.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/Tollo/fonts/MaterialIcons-Regular.ttf"));
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QStringLiteral("Material Icons") : families.first();
    }();
    return family;
}

void CurrentTheme::setSettings(SettingsStore *settings)
{
    // Drops every connection from the previous store to this object, so an old store can no longer
    // trigger rebuilds. The QPointer becomes null if the store is deleted.
    if (m_settings)
        disconnect(m_settings, nullptr, this, nullptr);
    m_settings = settings;
    if (m_settings)
        connect(m_settings, &SettingsStore::changed, this, &CurrentTheme::rebuild);
    rebuild();
}

void CurrentTheme::setSystemDark(bool dark)
{
    // Once forced, palette-change events no longer alter the mode.
    m_systemDarkForced = true;
    m_systemDark = dark;
    rebuild();
}

qreal CurrentTheme::textScaleOf(const QFont &font, qreal logicalDpi)
{
    // Desktops ship 9 to 11 point interface fonts; only a larger one is the
    // student asking for larger text. Our sizes are pixels at 96 DPI, so a
    // higher logical DPI (the desktop's text scaling) enlarges them as it
    // enlarges points. The cap keeps layouts usable.
    constexpr qreal usual = 11;
    // A pixel-sized font reports no point size; its pixels convert at 96 DPI, so 16 px becomes 12
    // pt.
    const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    const qreal dpi = logicalDpi > 0 ? logicalDpi / 96.0 : 1.0;
    // A 10 pt font at 96 DPI gives 1, 14 pt gives 1.27, and 11 pt at 144 DPI gives 1.5. Results
    // are kept between 1 and 2.5.
    return std::clamp(std::max(points / usual, 1.0) * dpi, 1.0, 2.5);
}

bool CurrentTheme::eventFilter(QObject *watched, QEvent *event)
{
    // Only application-wide font and palette changes matter here.
    if (watched == qGuiApp && event->type() == QEvent::ApplicationFontChange)
        followTextScale();
    if (watched == qGuiApp && event->type() == QEvent::ApplicationPaletteChange && !m_systemDarkForced) {
        const bool dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
        if (dark != m_systemDark) {
            m_systemDark = dark;
            rebuild();
        }
    }
    // The event is always passed on, so other handlers still see it.
    return QObject::eventFilter(watched, event);
}

void CurrentTheme::rebuild()
{
    // Without a settings store the theme is gold, classic and follows the platform mode.
    QColor accent = QColor::fromRgba(accentThemeColor(AccentTheme::gold));
    TolloStyle style = TolloStyle::original;
    bool dark = m_systemDark;
    if (m_settings) {
        accent = QColor::fromRgba(m_settings->accentColor());
        style = m_settings->style();
        switch (m_settings->themeMode()) {
        case ThemeMode::light: dark = false; break;
        case ThemeMode::dark: dark = true; break;
        case ThemeMode::system: break;
        }
    }
    // The new data is stored first, then the children are updated (each emits its own changed),
    // and this object signals last so its readers see consistent data.
    m_data = tolloTheme(accent, dark, style);
    m_tollo.setColors(m_data.colors);
    m_type.setData(m_data.type, tolloSectionHeader(style, m_data.type), m_data.appBarTitle, m_textScale);
    Q_EMIT changed();
}
