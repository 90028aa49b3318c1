#pragma once

#include "row_list_model.h"

#include "app_state.h"
#include "integrations.h"
#include "screen_model.h"
#include "settings_store.h"

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// One circle of the accent row: a preset, or the custom colour last.
struct SwatchRow {
    QColor color;
    QString label;
    bool selected = false;
    bool custom = false;

    bool operator==(const SwatchRow &) const = default;
};

class SwatchListModel : public RowListModel<SwatchRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("filled by SettingsModel")

public:
    enum Role { ColorRole = Qt::UserRole + 1, LabelRole, SelectedRole, CustomRole };

    using RowListModel::RowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

// What the settings screen shows and changes: the look and the language, the
// overdue filter, the notification switches, the local data and the links
// about the app. Rebuilt on every change of a store and of the language.
class SettingsModel : public ScopeModel
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString styleTitle READ styleTitle NOTIFY changed)
    Q_PROPERTY(Appearance appearance READ appearance NOTIFY changed)
    Q_PROPERTY(Language languageChoice READ languageChoice NOTIFY changed)
    // The accent in use by name: a preset's, or "Custom".
    Q_PROPERTY(QString accentName READ accentName NOTIFY changed)
    Q_PROPERTY(SwatchListModel *swatches READ swatches CONSTANT)
    // The stored custom colour, which the picker opens on even while a preset is in use.
    Q_PROPERTY(QColor customAccent READ customAccent NOTIFY changed)

    Q_PROPERTY(bool showOverdue READ showOverdue NOTIFY changed)
    // Where a missed deadline counts as late, the switch speaks of overdue work.
    Q_PROPERTY(bool missedDeadlineIsLate READ missedDeadlineIsLate NOTIFY changed)

    Q_PROPERTY(bool demo READ demo NOTIFY changed)
    Q_PROPERTY(bool changeAlerts READ changeAlerts NOTIFY changed)
    Q_PROPERTY(bool reminders READ reminders NOTIFY changed)
    Q_PROPERTY(bool dailyDigest READ dailyDigest NOTIFY changed)
    Q_PROPERTY(bool remindWhileClosed READ remindWhileClosed NOTIFY changed)
    // The switch is offered only where the keeper can start.
    Q_PROPERTY(bool keeperAvailable READ keeperAvailable NOTIFY changed)
    Q_PROPERTY(bool permissionDenied READ permissionDenied NOTIFY changed)
    // What the line under the notification switches says.
    Q_PROPERTY(NotificationHint notificationHint READ notificationHint NOTIFY changed)

    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString supportEmail READ supportEmail CONSTANT)

public:
    enum class Appearance { System, Light, Dark };
    Q_ENUM(Appearance)
    enum class Language { System, English, Polish };
    Q_ENUM(Language)
    // NoService: nothing answers for notifications, so switching on failed.
    // CheckDesktop: a service answers and a switch is on; the desktop may
    // still keep Tollo's notes quiet, which no app can ask it.
    enum class NotificationHint { None, NoService, CheckDesktop };
    Q_ENUM(NotificationHint)

    explicit SettingsModel(QObject *parent = nullptr);

    QString styleTitle() const { return m_styleTitle; }
    Appearance appearance() const { return m_appearance; }
    Language languageChoice() const { return m_languageChoice; }
    QString accentName() const { return m_accentName; }
    SwatchListModel *swatches() { return &m_swatches; }
    QColor customAccent() const { return m_customAccent; }
    bool showOverdue() const { return m_showOverdue; }
    bool missedDeadlineIsLate() const { return m_missedDeadlineIsLate; }
    bool demo() const { return m_demo; }
    bool changeAlerts() const { return m_changeAlerts; }
    bool reminders() const { return m_reminders; }
    bool dailyDigest() const { return m_dailyDigest; }
    bool remindWhileClosed() const { return m_remindWhileClosed; }
    bool keeperAvailable() const { return m_keeperAvailable; }
    bool permissionDenied() const { return m_permissionDenied; }
    NotificationHint notificationHint() const { return m_notificationHint; }
    QString version() const;
    QString supportEmail() const;

    Q_INVOKABLE void setAppearance(SettingsModel::Appearance appearance);
    Q_INVOKABLE void setLanguageChoice(SettingsModel::Language choice);
    // A swatch of the accent row; the last one (custom) is chosen with setCustomAccent.
    Q_INVOKABLE void choosePreset(int index);
    Q_INVOKABLE void setCustomAccent(const QColor &color);
    Q_INVOKABLE void setShowOverdue(bool on);
    // Each asks the system for permission first; refused, the switch stays off.
    Q_INVOKABLE void setChangeAlerts(bool on);
    Q_INVOKABLE void setReminders(bool on);
    Q_INVOKABLE void setDailyDigest(bool on);
    Q_INVOKABLE void setRemindWhileClosed(bool on);
    // Deletes every cached chat photo of the account; the conversations keep their entries.
    Q_INVOKABLE void clearChatPhotos();

    // Pages outside the app, in the system browser or mail program.
    QUrl portalUrl() const;
    QUrl privacyUrl() const;
    QUrl supportUrl() const;
    QUrl releaseNotesUrl() const;
    Q_INVOKABLE bool openPortal() const;
    Q_INVOKABLE bool openPrivacyNotice() const;
    Q_INVOKABLE bool contactSupport() const;
    Q_INVOKABLE bool openReleaseNotes() const;

Q_SIGNALS:
    void changed();

private:
    void rebuild() override;
    SettingsStore *settings() const { return m_scope ? m_scope->settings() : nullptr; }
    AppState *state() const { return m_scope ? m_scope->state() : nullptr; }
    IntegrationsStore *integrations() const { return m_scope ? m_scope->integrations() : nullptr; }

    QString m_styleTitle;
    Appearance m_appearance = Appearance::System;
    Language m_languageChoice = Language::System;
    QString m_accentName;
    SwatchListModel m_swatches;
    QColor m_customAccent;
    bool m_showOverdue = true;
    bool m_missedDeadlineIsLate = true;
    bool m_demo = false;
    bool m_changeAlerts = false;
    bool m_reminders = false;
    bool m_dailyDigest = false;
    bool m_remindWhileClosed = false;
    bool m_keeperAvailable = false;
    bool m_permissionDenied = false;
    NotificationHint m_notificationHint = NotificationHint::None;
};
