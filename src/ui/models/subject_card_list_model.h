#pragma once

#include "row_list_model.h"

#include <QtQml/qqmlregistration.h>

// One subject card of the Grades tab, with ready texts.
struct SubjectCardRow {
    // The raw course text: the key of the subject screen and of the target.
    QString course;
    QString name;
    bool hasAverage = false;
    QString average;
    // The rounded average, for the grade colour.
    QString colourGrade;
    // "Target 7", or empty.
    QString targetText;
    int trend = 0;
    QString gradesCount;
    // The last 12 whole-number marks; empty below two.
    QList<qreal> sparkline;
    // What a screen reader says after the name.
    QString spoken;

    bool operator==(const SubjectCardRow &) const = default;
};

class SubjectCardListModel : public RowListModel<SubjectCardRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("filled by a screen's model")

public:
    enum Role {
        CourseRole = Qt::UserRole + 1,
        NameRole,
        HasAverageRole,
        AverageRole,
        ColourGradeRole,
        TargetTextRole,
        TrendRole,
        GradesCountRole,
        SparklineRole,
        SpokenRole,
    };

    using RowListModel::RowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};
