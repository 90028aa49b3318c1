/*
 * Makes an unmodified Enter or Return act on the focused, enabled button by sending it a Space key
 * event of the same press or release type. setWindow moves the event filter from the old window to
 * the new one. The filter handles only events addressed to the current window and lets every other
 * key through.
 */
#include "button_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>

void ButtonKeys::setWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
    Q_EMIT windowChanged();
}

bool ButtonKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // The keypad modifier is masked out, so keypad Enter counts; any other modifier leaves the key
    // alone.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    QQuickItem *focus = m_window->activeFocusItem();
    if (!focus || !focus->inherits("QQuickAbstractButton") || !focus->isEnabled())
        return false;
    // A held key presses once.
    if (key->isAutoRepeat())
        return true;
    // Reusing the original event type lets both the press and the release reach the button, as a
    // real Space would.
    QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(focus, &space);
    // Returning true swallows the original Enter so it is not handled twice.
    return true;
}
