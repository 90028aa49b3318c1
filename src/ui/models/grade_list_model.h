#pragma once

#include "row_list_model.h"

#include "l10n/strings.h"
#include "models.h"

#include <QtQml/qqmlregistration.h>

// One grade of a list, with its ready texts and what a screen reader says for it.
struct GradeListRow {
    QString id;
    // The assessment, or the group when the assessment is empty.
    QString title;
    // Group and teacher, trimmed, the empty ones left out.
    QString details;
    QString comment;
    // The value, or "No grade yet".
    QString chip;
    bool hasValue = false;
    QString spoken;

    bool operator==(const GradeListRow &) const = default;

    // The texts every row needs, translated once per list.
    struct Texts {
        explicit Texts(const L &l);
        QString noGrade;
        QString gradeIs;
    };
    static GradeListRow of(const Grade &grade, const Texts &texts);
};

class GradeListModel : public RowListModel<GradeListRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("filled by a screen's model")

public:
    enum Role { GradeIdRole = Qt::UserRole + 1, TitleRole, DetailsRole, CommentRole, ChipRole, HasValueRole, SpokenRole };

    using RowListModel::RowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};
