/*
 * Mirrors the calendar feed for its dialog. rebuild recomputes every property from the scope's
 * state and integrations and the feed's own queries, then emits changed once. setOn and
 * setOnDesktop act first, record a desktop failure in m_desktopProblem, then call rebuild, which
 * shows that failure only while the feed is on and the state reports no file failure.
 */
#include "calendar_feed_model.h"

#include "calendar_feed.h"
#include "integrations.h"

#include <QClipboard>
#include <QGuiApplication>

CalendarFeedModel::CalendarFeedModel(QObject *parent)
    : ScopeModel(parent)
{
}

QString CalendarFeedModel::failureText(const QString &why) const
{
    // Without a scope or state the message is empty.
    const AppState *state = m_scope ? m_scope->state() : nullptr;
    return state ? state->strings().translate("CalendarFeedModel", "Couldn't write the calendar file: %1").arg(why) : QString();
}

void CalendarFeedModel::rebuild()
{
    const AppState *state = m_scope ? m_scope->state() : nullptr;
    const IntegrationsStore *integrations = m_scope ? m_scope->integrations() : nullptr;
    // Needs both stores, a non-demo state and no pending sign-in; every other flag below depends
    // on this.
    m_available = state && integrations && !state->isDemo() && !state->needsSignIn();
    m_on = m_available && CalendarFeed::isOn();
    m_address = m_on ? CalendarFeed::address(*state).toString(QUrl::FullyEncoded) : QString();
    m_desktopAvailable = CalendarFeed::desktopAvailable();
    m_onDesktop = m_on && CalendarFeed::onDesktop();
    m_problem.clear();
    // A failure to write the file outranks a desktop failure.
    if (m_on && state->calendarFeedFailure())
        m_problem = failureText(*state->calendarFeedFailure());
    else if (m_on && !m_desktopProblem.isEmpty())
        m_problem = m_desktopProblem;
    Q_EMIT changed();
}

void CalendarFeedModel::setOn(bool on)
{
    IntegrationsStore *integrations = m_scope ? m_scope->integrations() : nullptr;
    if (!integrations)
        return;
    // Cleared before each try so an earlier failure does not outlive a success.
    m_desktopProblem.clear();
    if (const auto why = integrations->setCalendarSync(on))
        m_desktopProblem = failureText(*why);
    rebuild();
    // Off, it said why in the switch's place.
    if (!m_on && !m_desktopProblem.isEmpty()) {
        m_problem = m_desktopProblem;
        Q_EMIT changed();
    }
}

void CalendarFeedModel::setOnDesktop(bool on)
{
    const AppState *state = m_scope ? m_scope->state() : nullptr;
    if (!state || !m_on)
        return;
    m_desktopProblem.clear();
    if (!on)
        CalendarFeed::removeFromDesktop();
    else if (const auto why = CalendarFeed::addToDesktop(*state))
        m_desktopProblem = state->strings().translate("CalendarFeedModel", "Couldn't add it to the desktop's calendar: %1").arg(*why);
    rebuild();
}

void CalendarFeedModel::copyAddress() const
{
    // Does nothing without a clipboard or before an address exists.
    if (QClipboard *clipboard = QGuiApplication::clipboard(); clipboard && !m_address.isEmpty())
        clipboard->setText(m_address);
}
