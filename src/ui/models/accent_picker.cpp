/*
 * Keeps one colour for the accent dialog as a hue, saturation and value triple, with the hex code
 * field beside it. setStart resets the colour, the field and the start, emitting all three
 * signals; each slider setter clamps its component, stores it through setHsv, then rewrites the
 * field through showCode. setHexText keeps the typed text and changes the colour only once six
 * digits are in. color() and the bar ends are derived from m_hsv on every read, so m_hsv alone
 * decides the colour.
 */
#include "accent_picker.h"

#include "settings_store.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

AccentPicker::AccentPicker(QObject *parent)
    : QObject(parent)
{
    setStart(QColor::fromRgba(SettingsStore::defaultCustomAccent));
}

void AccentPicker::setStart(const QColor &color)
{
    QColor opaque = color;
    // Alpha is forced to 255 so the start, the triple and the code all describe the same opaque
    // colour.
    opaque.setAlpha(255);
    m_start = opaque;
    m_hsv = hsvOf(opaque);
    m_hexText = code(opaque);
    // Emitted unconditionally, so opening the dialog again on the same colour still refreshes
    // every bound field.
    Q_EMIT startChanged();
    Q_EMIT changed();
    Q_EMIT hexTextChanged();
}

QColor AccentPicker::color() const
{
    return colorFromHsv(m_hsv.hue, m_hsv.saturation, m_hsv.value);
}

QString AccentPicker::hueText() const
{
    // Rounded to whole degrees, e.g. a hue of 211.6 reads "212°"; saturation and value below are
    // scaled by 100 the same way.
    return QString::number(std::lround(m_hsv.hue)) + QChar(0x00B0);
}

QString AccentPicker::saturationText() const
{
    return QString::number(std::lround(m_hsv.saturation * 100)) + QLatin1Char('%');
}

QString AccentPicker::valueText() const
{
    return QString::number(std::lround(m_hsv.value * 100)) + QLatin1Char('%');
}

QColor AccentPicker::saturationFrom() const
{
    return colorFromHsv(m_hsv.hue, 0, m_hsv.value);
}

QColor AccentPicker::saturationTo() const
{
    return colorFromHsv(m_hsv.hue, 1, m_hsv.value);
}

QColor AccentPicker::valueTo() const
{
    return colorFromHsv(m_hsv.hue, m_hsv.saturation, 1);
}

void AccentPicker::setHue(qreal hue)
{
    Hsv next = m_hsv;
    next.hue = std::clamp(double(hue), 0.0, 360.0);
    setHsv(next);
    // A small slider step may give the same RGB; showCode then leaves the field and its signal
    // alone.
    showCode();
}

void AccentPicker::setSaturation(qreal saturation)
{
    Hsv next = m_hsv;
    next.saturation = std::clamp(double(saturation), 0.0, 1.0);
    setHsv(next);
    showCode();
}

void AccentPicker::setValue(qreal value)
{
    Hsv next = m_hsv;
    next.value = std::clamp(double(value), 0.0, 1.0);
    setHsv(next);
    showCode();
}

bool AccentPicker::setHexText(const QString &text)
{
    if (!acceptsHex(text))
        return false;
    if (text != m_hexText) {
        m_hexText = text;
        Q_EMIT hexTextChanged();
    }
    // Shorter text, e.g. "1A3", is stored while the colour stays as it was.
    if (text.size() == 6) {
        bool ok = false;
        const uint rgb = text.toUInt(&ok, 16);
        if (ok)
            setHsv(hsvOf(QColor::fromRgb(0xFF000000u | rgb)));
    }
    return true;
}

bool AccentPicker::acceptsHex(const QString &text)
{
    // Anchored as a whole: a final line break must not slip through.
    static const QRegularExpression hex(QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-Fa-f]{0,6}")));
    // The empty string matches too, so the field can be cleared.
    return hex.match(text).hasMatch();
}

QString AccentPicker::code(const QColor &color)
{
    // Alpha is masked off and the digits are zero-padded, e.g. pure blue gives "0000FF".
    return QStringLiteral("%1").arg(color.rgb() & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

void AccentPicker::setHsv(const Hsv &hsv)
{
    // Exact comparison: an unchanged triple emits nothing.
    if (hsv == m_hsv)
        return;
    m_hsv = hsv;
    Q_EMIT changed();
}

void AccentPicker::showCode()
{
    const QString shown = code(color());
    if (shown == m_hexText)
        return;
    m_hexText = shown;
    Q_EMIT hexTextChanged();
}
