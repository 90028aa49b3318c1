/*
 * Shows the rows of Grades-tab subject cards to QML, one role for each field of `SubjectCardRow`.
 */
#include "subject_card_list_model.h"

// An invalid index or unknown role gives an empty QVariant; the sparkline list is wrapped with
// `fromValue`.
QVariant SubjectCardListModel::data(const QModelIndex &index, int role) const
{
    const SubjectCardRow *r = rowAt(index);
    if (!r)
        return {};
    switch (role) {
    case CourseRole: return r->course;
    case NameRole: return r->name;
    case HasAverageRole: return r->hasAverage;
    case AverageRole: return r->average;
    case ColourGradeRole: return r->colourGrade;
    case TargetTextRole: return r->targetText;
    case TrendRole: return r->trend;
    case GradesCountRole: return r->gradesCount;
    case SparklineRole: return QVariant::fromValue(r->sparkline);
    case SpokenRole: return r->spoken;
    }
    return {};
}

// These names are the ones QML delegates bind to, one for each role.
QHash<int, QByteArray> SubjectCardListModel::roleNames() const
{
    return {
        {CourseRole, "course"},
        {NameRole, "name"},
        {HasAverageRole, "hasAverage"},
        {AverageRole, "average"},
        {ColourGradeRole, "colourGrade"},
        {TargetTextRole, "targetText"},
        {TrendRole, "trend"},
        {GradesCountRole, "gradesCount"},
        {SparklineRole, "sparkline"},
        {SpokenRole, "spoken"},
    };
}
