/*
 * Gives QML the news rows: each change kind becomes the model's own Kind value, and each row also
 * reports the tab that TabTable picks for its kind.
 */
#include "news_list_model.h"

QVariant NewsListModel::data(const QModelIndex &index, int role) const
{
    // rowAt returns null for an invalid index or a row past the end.
    const NewsRow *r = rowAt(index);
    if (!r)
        return {};
    switch (role) {
    case IdRole: return r->id;
    case KindRole:
        switch (r->kind) {
        case ChangeKind::grade: return int(Grade);
        case ChangeKind::homework: return int(Homework);
        case ChangeKind::cancellation: return int(Cancellation);
        }
        // A kind that the switch does not name gives an empty value.
        return {};
    case TitleRole: return r->title;
    case DetailRole: return r->detail;
    case TabRole: return int(TabTable::tabForChange(r->kind));
    }
    return {};
}

QHash<int, QByteArray> NewsListModel::roleNames() const
{
    return {{IdRole, "changeId"}, {KindRole, "kind"}, {TitleRole, "title"}, {DetailRole, "detail"}, {TabRole, "tab"}};
}
