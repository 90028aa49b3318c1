#pragma once

#include "row_list_model.h"
#include "tab_table.h"

#include "change_tracker.h"

#include <QtQml/qqmlregistration.h>

// One row of the news card: a change since the last look and the tab it opens.
struct NewsRow {
    QString id;
    ChangeKind kind = ChangeKind::grade;
    QString title;
    QString detail;

    bool operator==(const NewsRow &) const = default;
};

class NewsListModel : public RowListModel<NewsRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("filled by a screen's model")

public:
    enum Kind { Grade, Homework, Cancellation };
    Q_ENUM(Kind)
    enum Role { IdRole = Qt::UserRole + 1, KindRole, TitleRole, DetailRole, TabRole };

    using RowListModel::RowListModel;


    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};
