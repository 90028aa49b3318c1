#pragma once

#include <QAccessible>
#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QTextDocumentFragment>

// What a screen reader gets from a window, checked in-process: every control a
// student can act on has a name, and every text a student can read on screen
// reaches the accessibility tree, either as its own node or inside the name,
// description or value of a node that contains it.
//
//     TOLLO_VERIFY_ACCESSIBLE(window);
//
// Walks the whole window, popups included, as it is at the moment of the call.
// Texts of icon-font glyphs and texts inside a picture (Accessible.Graphic,
// such as an avatar's initials) are decoration and are not looked for.
namespace AccessibilityCheck {

// Decorative glyphs of the icon font say nothing to a listener.
inline constexpr auto iconFontFamily = "Material Icons";

inline QString normalised(QString text)
{
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    text.remove(QChar(0x2060));
    text.replace(QChar(0x2011), QLatin1Char('-'));
    return text.simplified().toCaseFolded();
}

// The text as a student reads it: styled text without its tags.
inline QString readText(const QQuickItem *text)
{
    const QString raw = text->property("text").toString();
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    if (raw.contains(tag))
        return QTextDocumentFragment::fromHtml(raw).toPlainText();
    return raw;
}

inline QString describe(const QObject *object)
{
    QStringList path;
    for (const QObject *o = object; o; o = o->parent()) {
        if (!o->objectName().isEmpty())
            path.prepend(o->objectName());
        if (path.size() == 3)
            break;
    }
    return QStringLiteral("%1 in %2").arg(QString::fromLatin1(object->metaObject()->className()), path.join(QLatin1Char('/')));
}

inline bool interactive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::MenuItem:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::ProgressBar:
    case QAccessible::Dialog:
    case QAccessible::Heading:
        return true;
    default:
        return false;
    }
}

inline bool shown(const QQuickItem *item)
{
    return item->isVisible() && item->opacity() > 0 && item->width() > 0 && item->height() > 0;
}

// Every exposed node under `iface`, with what it says; problems of its own appended.
inline void walkTree(QAccessibleInterface *iface, QHash<const QObject *, QString> &said, QStringList &problems, int depth = 0)
{
    if (!iface || !iface->isValid() || depth > 200)
        return;
    const QAccessible::State state = iface->state();
    if (state.invisible)
        return;
    if (const auto *item = qobject_cast<const QQuickItem *>(iface->object()); item && !item->isVisible())
        return;
    const QString name = iface->text(QAccessible::Name);
    const QString everything = name + QLatin1Char('\n') + iface->text(QAccessible::Description) + QLatin1Char('\n')
        + iface->text(QAccessible::Value);
    if (QObject *object = iface->object()) {
        said.insert(object, normalised(everything));
        // Qt withholds the name of a password field; it is announced by its description.
        const bool named = iface->role() == QAccessible::Window || iface->role() == QAccessible::ScrollBar
            || (state.passwordEdit && !iface->text(QAccessible::Description).trimmed().isEmpty());
        if ((interactive(iface->role()) || state.focusable) && name.trimmed().isEmpty() && !named)
            problems << QStringLiteral("no name: role %1, %2").arg(int(iface->role())).arg(describe(object));
    }
    for (int i = 0; i < iface->childCount(); ++i)
        walkTree(iface->child(i), said, problems, depth + 1);
}

inline void walkTexts(const QQuickItem *item, const QHash<const QObject *, QString> &said, QStringList &problems)
{
    if (!shown(item))
        return;
    // A picture (the initials of an avatar) is not read.
    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(const_cast<QQuickItem *>(item));
        iface && iface->role() == QAccessible::Graphic)
        return;
    if (item->inherits("QQuickText") && item->property("font").value<QFont>().family() != QLatin1String(iconFontFamily)) {
        const QString read = normalised(readText(item));
        if (!read.isEmpty()) {
            bool exposed = false;
            for (const QQuickItem *up = item; up && !exposed; up = up->parentItem())
                exposed = said.value(up).contains(read);
            if (!exposed)
                problems << QStringLiteral("not exposed: \"%1\" (%2)").arg(readText(item), describe(item));
        }
    }
    for (const QQuickItem *child : item->childItems())
        walkTexts(child, said, problems);
}

// Turns accessibility on as a running screen reader does. Call it before the
// window is built: controls (dialogs among them) take their names from their
// texts only while it is on.
inline void activate()
{
    QAccessible::setActive(true);
}

// What a screen reader would miss in this window; empty when nothing.
inline QStringList problems(QQuickWindow *window)
{
    activate();
    QStringList found;
    QHash<const QObject *, QString> said;
    walkTree(QAccessible::queryAccessibleInterface(window), said, found);
    // The content and the popups over it (the overlay is a sibling of the content).
    QQuickItem *top = window->contentItem();
    while (top->parentItem())
        top = top->parentItem();
    walkTexts(top, said, found);
    found.removeDuplicates();
    return found;
}

} // namespace AccessibilityCheck

#define TOLLO_VERIFY_ACCESSIBLE(window)                                                                                \
    do {                                                                                                               \
        const QStringList tolloA11yProblems = AccessibilityCheck::problems(window);                                    \
        QVERIFY2(tolloA11yProblems.isEmpty(), qPrintable(tolloA11yProblems.join(QLatin1Char('\n'))));                  \
    } while (false)
