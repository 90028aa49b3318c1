#pragma once

#include "theme.h"

#include <QAccessible>
#include <QColor>
#include <QQuickItem>
#include <QStringList>

// Whether every text and icon a student sees in a window keeps the contrast
// the theme's rules give it: plain black or white, or a colour that reaches
// 4.5 against the theme's reference grey once composited over it (what
// Contrast::ink guarantees for every coloured text of the app). A raw accent
// or palette colour used as text fails. Pictures (Accessible.Graphic, such as
// the style previews) and dimmed, disabled controls are left out. A surface of
// its own (the undo bar, the inverse of the screen) names its colour in an
// `inkBackdrop` property: the texts on it must reach 4.5 against that colour,
// plain black and white included.
namespace ContrastCheck {

inline QColor referenceGrey(bool dark)
{
    return dark ? QColor::fromRgbF(0.36f, 0.36f, 0.36f) : QColor::fromRgbF(0.8f, 0.8f, 0.8f);
}

inline QColor overGrey(const QColor &c, bool dark)
{
    const QColor grey = referenceGrey(dark);
    const double a = c.alphaF();
    return QColor::fromRgbF(float(c.redF() * a + grey.redF() * (1 - a)), float(c.greenF() * a + grey.greenF() * (1 - a)),
                            float(c.blueF() * a + grey.blueF() * (1 - a)));
}

inline QColor over(const QColor &c, const QColor &backdrop)
{
    const double a = c.alphaF();
    return QColor::fromRgbF(float(c.redF() * a + backdrop.redF() * (1 - a)), float(c.greenF() * a + backdrop.greenF() * (1 - a)),
                            float(c.blueF() * a + backdrop.blueF() * (1 - a)));
}

inline void walk(const QQuickItem *item, bool dark, qreal opacity, QStringList &problems, QColor backdrop = QColor())
{
    if (!item->isVisible() || item->opacity() <= 0 || !item->isEnabled())
        return;
    opacity *= item->opacity();
    if (opacity < 0.99)
        return;
    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(const_cast<QQuickItem *>(item));
        iface && iface->role() == QAccessible::Graphic)
        return;
    if (const QVariant own = item->property("inkBackdrop"); own.isValid())
        backdrop = own.value<QColor>();
    if (item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty()) {
        const QColor c = item->property("color").value<QColor>();
        if (c.alpha() == 0)
            return;
        const bool plain = !backdrop.isValid() && (c.rgba() == 0xFF000000u || c.rgba() == 0xFFFFFFFFu);
        const double ratio = backdrop.isValid() ? Contrast::ratio(over(c, backdrop), backdrop)
                                                : Contrast::ratio(overGrey(c, dark), referenceGrey(dark));
        if (!plain && ratio < 4.5)
            problems << QStringLiteral("\"%1\" in %2 (%3): %4").arg(item->property("text").toString().left(40), c.name(QColor::HexArgb),
                                                                 QString::fromLatin1(item->metaObject()->className()))
                            .arg(ratio, 0, 'f', 2);
    }
    for (const QQuickItem *child : item->childItems())
        walk(child, dark, opacity, problems, backdrop);
}

// What falls short in the window as it is shown now; empty when nothing.
inline QStringList problems(QQuickItem *root, bool dark)
{
    QStringList found;
    walk(root, dark, 1.0, found);
    found.removeDuplicates();
    return found;
}

} // namespace ContrastCheck

#define TOLLO_VERIFY_CONTRAST(root, dark)                                                                              \
    do {                                                                                                               \
        const QStringList tolloContrastProblems = ContrastCheck::problems(root, dark);                                 \
        QVERIFY2(tolloContrastProblems.isEmpty(), qPrintable(tolloContrastProblems.join(QLatin1Char('\n'))));          \
    } while (false)
