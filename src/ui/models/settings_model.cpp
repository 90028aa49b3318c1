/*
 * Fills the settings screen from the scope's settings, state and integrations stores and passes
 * the screen's choices back to them. rebuild reads every store in the scope's language, falls back
 * to fixed defaults where the scope or a store is missing, and then emits changed. The setters
 * write only to the stores and never call rebuild themselves, so the shown values change only when
 * the scope signals a change. The link methods build URLs from build-time values and hand them to
 * QDesktopServices.
 */
#include "settings_model.h"

#include "chat_store.h"

#include "build_config.h"
#include "eskra.h"
#include "session.h"
#include "storage.h"
#include "theme.h"

#include "l10n/strings.h"
#include "screen_model.h"

#include <QDesktopServices>

QVariant SwatchListModel::data(const QModelIndex &index, int role) const
{
    // When rowAt finds no row, or the role is none of the four, an empty QVariant comes back.
    const SwatchRow *r = rowAt(index);
    if (!r)
        return {};
    switch (role) {
    case ColorRole: return r->color;
    case LabelRole: return r->label;
    case SelectedRole: return r->selected;
    case CustomRole: return r->custom;
    }
    return {};
}

QHash<int, QByteArray> SwatchListModel::roleNames() const
{
    return {{ColorRole, "swatchColor"}, {LabelRole, "label"}, {SelectedRole, "selected"}, {CustomRole, "custom"}};
}

SettingsModel::SettingsModel(QObject *parent)
    : ScopeModel(parent)
{
    // With no scope yet, this first rebuild takes the fallback branch, so the properties hold
    // defaults before QML sets a scope.
    rebuild();
}

QString SettingsModel::version() const
{
    return QString::fromUtf8(BuildConfig::version);
}

QString SettingsModel::supportEmail() const
{
    return QString::fromUtf8(BuildConfig::supportEmail);
}

void SettingsModel::rebuild()
{
    // Without a scope, stringsOf passes an empty language and gets the English strings.
    const L &l = stringsOf(m_scope);

    if (settings()) {
        const SettingsStore &s = *settings();
        m_styleTitle = tolloStyleTitle(s.style(), l);
        switch (s.appearance()) {
        case AppAppearance::system: m_appearance = Appearance::System; break;
        case AppAppearance::light: m_appearance = Appearance::Light; break;
        case AppAppearance::dark: m_appearance = Appearance::Dark; break;
        }
        switch (s.language()) {
        case LanguageChoice::system: m_languageChoice = Language::System; break;
        case LanguageChoice::en: m_languageChoice = Language::English; break;
        case LanguageChoice::pl: m_languageChoice = Language::Polish; break;
        }
        m_accentName = s.usesCustomAccent() ? customAccentTitle(l) : accentThemeTitle(s.accent(), l);
        m_customAccent = QColor::fromRgba(s.customAccent());
        QList<SwatchRow> swatches;
        // Row i holds allAccentThemes[i], which choosePreset relies on. A preset is marked
        // selected only while no custom accent is in use, and the custom swatch comes last, marked
        // when it is.
        for (AccentTheme accent : allAccentThemes)
            swatches.append(SwatchRow{QColor::fromRgba(accentThemeColor(accent)), accentThemeTitle(accent, l),
                                      !s.usesCustomAccent() && s.accent() == accent, false});
        swatches.append(SwatchRow{m_customAccent, customAccentTitle(l), s.usesCustomAccent(), true});
        m_swatches.setRows(swatches);
    } else {
        m_styleTitle = tolloStyleTitle(TolloStyle::original, l);
        m_accentName = accentThemeTitle(AccentTheme::gold, l);
        m_customAccent = QColor::fromRgba(SettingsStore::defaultCustomAccent);
        // Without a settings store, the accent row is empty.
        m_swatches.setRows({});
    }

    // Without a state, both overdue options read true; without integrations, every switch and flag
    // reads false.
    m_showOverdue = state() ? state()->showOverdue() : true;
    m_missedDeadlineIsLate = state() ? state()->missedDeadlineIsLate() : true;
    m_demo = state() && state()->isDemo();
    m_changeAlerts = integrations() && integrations()->changeAlerts();
    m_reminders = integrations() && integrations()->reminders();
    m_dailyDigest = integrations() && integrations()->dailyDigest();
    m_remindWhileClosed = integrations() && integrations()->remindWhileClosed();
    m_keeperAvailable = integrations() && integrations()->keeperAvailable();
    m_permissionDenied = integrations() && integrations()->permissionDenied();
    const bool service = integrations() && integrations()->serviceAvailable();
    // Switches stored on and no service answered at start: the student is told, not left waiting.
    const bool unanswered = integrations() && integrations()->serviceChecked() && !service
        && (m_changeAlerts || m_reminders || m_dailyDigest || m_remindWhileClosed);
    // For example, permission denied and no service gives NoService, as do switches stored on
    // after the service check found nothing. A service with reminders on gives CheckDesktop. A
    // service with only remindWhileClosed on gives None, because that switch is left out of the
    // CheckDesktop test.
    if ((m_permissionDenied || unanswered) && !service)
        m_notificationHint = NotificationHint::NoService;
    else if (service && (m_changeAlerts || m_reminders || m_dailyDigest))
        m_notificationHint = NotificationHint::CheckDesktop;
    else
        m_notificationHint = NotificationHint::None;
    // changed is emitted on every rebuild, even when nothing read differs.
    Q_EMIT changed();
}

void SettingsModel::setAppearance(Appearance appearance)
{
    // Without a settings store, the choice is dropped.
    if (!settings())
        return;
    switch (appearance) {
    case Appearance::System: settings()->setAppearance(AppAppearance::system); break;
    case Appearance::Light: settings()->setAppearance(AppAppearance::light); break;
    case Appearance::Dark: settings()->setAppearance(AppAppearance::dark); break;
    }
}

void SettingsModel::setLanguageChoice(Language choice)
{
    if (!settings())
        return;
    switch (choice) {
    case Language::System: settings()->setLanguage(LanguageChoice::system); break;
    case Language::English: settings()->setLanguage(LanguageChoice::en); break;
    case Language::Polish: settings()->setLanguage(LanguageChoice::pl); break;
    }
}

void SettingsModel::choosePreset(int index)
{
    // An index equal to the number of presets (the custom swatch) or any index out of range does
    // nothing; the custom colour goes through setCustomAccent.
    if (settings() && index >= 0 && index < int(allAccentThemes.size()))
        settings()->setAccent(allAccentThemes[std::size_t(index)]);
}

void SettingsModel::setCustomAccent(const QColor &color)
{
    // An invalid colour is ignored; rgba keeps the alpha channel.
    if (settings() && color.isValid())
        settings()->setCustomAccent(color.rgba());
}

void SettingsModel::setShowOverdue(bool on)
{
    if (state())
        state()->setShowOverdue(on);
}

// The setters run on by themselves; the store tells when they are done.
void SettingsModel::setChangeAlerts(bool on)
{
    if (integrations())
        integrations()->setChangeAlerts(on);
}

void SettingsModel::setReminders(bool on)
{
    if (integrations())
        integrations()->setReminders(on);
}

void SettingsModel::setDailyDigest(bool on)
{
    if (integrations())
        integrations()->setDailyDigest(on);
}

void SettingsModel::setRemindWhileClosed(bool on)
{
    if (integrations())
        integrations()->setRemindWhileClosed(on);
}

void SettingsModel::clearChatPhotos()
{
    // Through the store, so a photo still being written goes too.
    if (ChatStore *chats = m_scope ? m_scope->chats() : nullptr)
        chats->clearAttachmentFiles();
}

QUrl SettingsModel::portalUrl() const
{
    // The portal address is derived from the school web origin through Eskra::webUrl.
    return Eskra::webUrl(SchoolWeb::origin());
}

QUrl SettingsModel::privacyUrl() const
{
    return QUrl(QString::fromUtf8(BuildConfig::privacyUrl));
}

QUrl SettingsModel::supportUrl() const
{
    // A mailto URL whose path is the support address.
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(supportEmail());
    return mail;
}

QUrl SettingsModel::releaseNotesUrl() const
{
    return QUrl(QString::fromUtf8(BuildConfig::releaseNotesUrl));
}

bool SettingsModel::openPortal() const
{
    // Each open method returns QDesktopServices::openUrl's result, which is false when the URL
    // could not be opened.
    return QDesktopServices::openUrl(portalUrl());
}

bool SettingsModel::openPrivacyNotice() const
{
    return QDesktopServices::openUrl(privacyUrl());
}

bool SettingsModel::contactSupport() const
{
    return QDesktopServices::openUrl(supportUrl());
}

bool SettingsModel::openReleaseNotes() const
{
    return QDesktopServices::openUrl(releaseNotesUrl());
}
