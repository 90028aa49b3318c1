/*
 * Connects screen models to what they are drawn from: ScreenModel follows an AppState and a
 * language, ClockedScreenModel adds a timer that runs only while the screen is active, and
 * ScopeModel follows a whole AppScope. Each setter returns early on an unchanged value, swaps its
 * signal connections, emits its notify signal and then calls rebuild, so a model is redrawn as
 * soon as it gets a new source. readBanner gathers the banner and the load issue into one Banner
 * value and signals only when that value differs.
 */
#include "screen_model.h"

ScreenModel::ScreenModel(QObject *parent)
    : QObject(parent)
{
}

void ScreenModel::setState(AppState *state)
{
    if (state == m_state)
        return;
    // Dropping every connection from the old state keeps a replaced state's later changes from
    // rebuilding this model.
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = state;
    if (m_state)
        connect(m_state, &AppState::changed, this, &ScreenModel::rebuild);
    Q_EMIT stateChanged();
    rebuild();
}

void ScreenModel::readBanner()
{
    Banner b;
    if (m_state) {
        if (const auto &banner = m_state->banner()) {
            b.shown = true;
            b.kind = schoolErrorKindName(banner->kind);
            b.text = banner->text.value_or(QString());
        }
        if (const auto &issue = m_state->issue()) {
            b.offline = issue->kind == SchoolErrorKind::offline;
            b.issueText = issue->text.value_or(QString());
        }
    }
    // Comparing the whole Banner means a rebuild that reads the same banner and issue emits
    // nothing.
    if (b == m_banner)
        return;
    m_banner = std::move(b);
    Q_EMIT bannerChanged();
}

void ScreenModel::setLanguage(const QString &language)
{
    if (language == m_language)
        return;
    m_language = language;
    Q_EMIT languageChanged();
    rebuild();
}

ClockedScreenModel::ClockedScreenModel(std::chrono::milliseconds interval, QObject *parent)
    : ScreenModel(parent)
{
    m_clock.setInterval(interval);
    connect(&m_clock, &QTimer::timeout, this, &ClockedScreenModel::tick);
}

void ClockedScreenModel::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (m_active) {
        // Rebuilding before the clock starts shows what changed while hidden at once, instead of
        // after a full interval.
        rebuild();
        m_clock.start();
    } else {
        m_clock.stop();
    }
    Q_EMIT activeChanged();
}

ScopeModel::ScopeModel(QObject *parent)
    : QObject(parent)
{
}

void ScopeModel::setScope(AppScope *scope)
{
    if (scope == m_scope)
        return;
    if (m_scope)
        disconnect(m_scope, nullptr, this, nullptr);
    m_scope = scope;
    if (m_scope) {
        // A scope's language change also rebuilds, since the strings come from the scope's
        // language.
        connect(m_scope, &AppScope::changed, this, &ScopeModel::rebuild);
        connect(m_scope, &AppScope::languageChanged, this, &ScopeModel::rebuild);
    }
    Q_EMIT scopeChanged();
    rebuild();
}
