/*
 * Keeps a previewed style apart from the style stored in the settings, and turns both into one
 * card per style for the gallery. `select` and `selectIndex` move the preview and rebuild the
 * cards. `apply` writes the preview to the settings. `rebuild` starts the preview at the stored
 * style until a style has been chosen, then marks each card current, selected or both. It then
 * emits `changed`, which refreshes every property at once.
 */
#include "style_gallery_model.h"

#include "theme.h"

#include "l10n/strings.h"
#include "screen_model.h"

#include <algorithm>

// An invalid index or a role not in the enum gives an empty QVariant.
QVariant StyleCardListModel::data(const QModelIndex &index, int role) const
{
    const StyleCardRow *r = rowAt(index);
    if (!r)
        return {};
    switch (role) {
    case StyleRole: return r->style;
    case TitleRole: return r->title;
    case SummaryRole: return r->summary;
    case CurrentRole: return r->current;
    case SelectedRole: return r->selected;
    case StateTextRole: return r->stateText;
    }
    return {};
}

// These are the names QML delegates bind to; `styleName` carries the style's name string.
QHash<int, QByteArray> StyleCardListModel::roleNames() const
{
    return {{StyleRole, "styleName"}, {TitleRole, "title"},       {SummaryRole, "summary"},
            {CurrentRole, "current"}, {SelectedRole, "selected"}, {StateTextRole, "stateText"}};
}

StyleGalleryModel::StyleGalleryModel(QObject *parent)
    : ScopeModel(parent)
{
    rebuild();
}

int StyleGalleryModel::selectionIndex() const
{
    // Gives the position in `allTolloStyles`, or that list's size if the selection is not found in
    // it.
    return int(std::find(allTolloStyles.begin(), allTolloStyles.end(), m_selection) - allTolloStyles.begin());
}

bool StyleGalleryModel::selectionIsCurrent() const
{
    // False whenever there is no scope or no settings store.
    return settings() && settings()->style() == m_selection;
}

QString StyleGalleryModel::selectionTitle() const
{
    return tolloStyleTitle(m_selection, stringsOf(m_scope));
}

int StyleGalleryModel::buttonRadius() const
{
    // For example, `editorial` gives 4; `timeline` and `focus` break out and share the value 8
    // below.
    switch (m_selection) {
    case TolloStyle::original: return 22;
    case TolloStyle::native: return 18;
    case TolloStyle::editorial: return 4;
    case TolloStyle::timeline:
    case TolloStyle::focus: break;
    }
    return 8;
}

QStringList StyleGalleryModel::titles() const
{
    const L &l = stringsOf(m_scope);
    QStringList out;
    for (TolloStyle style : allTolloStyles)
        out << tolloStyleTitle(style, l);
    return out;
}

void StyleGalleryModel::select(const QString &style)
{
    for (TolloStyle s : allTolloStyles) {
        if (tolloStyleName(s) == style) {
            // Set even when the name is already selected, so later rebuilds stop pulling the
            // preview back to the stored style.
            m_selectionSet = true;
            if (s != m_selection) {
                m_selection = s;
                // Reselecting the same style neither rebuilds nor emits `changed`.
                rebuild();
            }
            return;
        }
    }
}

void StyleGalleryModel::selectIndex(int index)
{
    // Indexes out of range are ignored; the index goes through the name so `select` handles every
    // case.
    if (index >= 0 && index < int(allTolloStyles.size()))
        select(tolloStyleName(allTolloStyles[std::size_t(index)]));
}

void StyleGalleryModel::apply()
{
    // Without settings this does nothing; the cards are not rebuilt here.
    if (SettingsStore *store = settings())
        store->setStyle(m_selection);
}

void StyleGalleryModel::rebuild()
{
    const L &l = stringsOf(m_scope);
    // Empty when there are no settings; then no card is current and the preview keeps its default.
    const std::optional<TolloStyle> current = settings() ? std::optional(settings()->style()) : std::nullopt;
    // The preview starts at the style in use.
    if (current && !m_selectionSet)
        m_selection = *current;
    QList<StyleCardRow> rows;
    for (TolloStyle style : allTolloStyles) {
        StyleCardRow row;
        row.style = tolloStyleName(style);
        row.title = tolloStyleTitle(style, l);
        row.summary = tolloStyleSummary(style, l);
        row.current = current == style;
        row.selected = m_selection == style;
        // Two flags give four spoken states; current and selected together comes first.
        row.stateText = row.current && row.selected ? l.translate("StyleGallery", "Current style, selected for preview")
            : row.current                           ? l.translate("StyleGallery", "Current style")
            : row.selected                          ? l.translate("StyleGallery", "Selected for preview")
                                                    : l.translate("StyleGallery", "Not selected");
        rows.append(row);
    }
    m_cards.setRows(rows);
    Q_EMIT changed();
}
