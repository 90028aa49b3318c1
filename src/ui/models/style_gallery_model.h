#pragma once

#include "row_list_model.h"

#include "screen_model.h"
#include "settings_store.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// One card of the style gallery.
struct StyleCardRow {
    QString style;
    QString title;
    QString summary;
    bool current = false;
    bool selected = false;
    // Which of the two it is, as a screen reader says it.
    QString stateText;

    bool operator==(const StyleCardRow &) const = default;
};

class StyleCardListModel : public RowListModel<StyleCardRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("filled by StyleGalleryModel")

public:
    enum Role { StyleRole = Qt::UserRole + 1, TitleRole, SummaryRole, CurrentRole, SelectedRole, StateTextRole };

    using RowListModel::RowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

// The five styles side by side: the one being previewed (at first the style
// in use) and, once another is chosen, the button that applies it. Nothing is
// stored until then.
class StyleGalleryModel : public ScopeModel
{
    Q_OBJECT
    QML_ELEMENT
    // The style previewed, by name.
    Q_PROPERTY(QString selection READ selection WRITE select NOTIFY changed)
    Q_PROPERTY(int selectionIndex READ selectionIndex NOTIFY changed)
    Q_PROPERTY(bool selectionIsCurrent READ selectionIsCurrent NOTIFY changed)
    Q_PROPERTY(QString selectionTitle READ selectionTitle NOTIFY changed)
    // The corner radius of the use button: the navigation indicator of the style previewed.
    Q_PROPERTY(int buttonRadius READ buttonRadius NOTIFY changed)
    Q_PROPERTY(QStringList titles READ titles NOTIFY changed)
    Q_PROPERTY(StyleCardListModel *cards READ cards CONSTANT)

public:
    explicit StyleGalleryModel(QObject *parent = nullptr);

    QString selection() const { return tolloStyleName(m_selection); }
    int selectionIndex() const;
    bool selectionIsCurrent() const;
    QString selectionTitle() const;
    int buttonRadius() const;
    QStringList titles() const;
    StyleCardListModel *cards() { return &m_cards; }

    // An unknown name changes nothing.
    Q_INVOKABLE void select(const QString &style);
    Q_INVOKABLE void selectIndex(int index);
    // Makes the style previewed the app's style; the whole app restyles at once.
    Q_INVOKABLE void apply();

Q_SIGNALS:
    void changed();

private:
    void rebuild() override;
    SettingsStore *settings() const { return m_scope ? m_scope->settings() : nullptr; }

    TolloStyle m_selection = TolloStyle::original;
    bool m_selectionSet = false;
    StyleCardListModel m_cards;
};
