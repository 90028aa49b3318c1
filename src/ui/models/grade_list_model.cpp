/*
 * Turns grades into the rows of a grade list, each with shown texts and one spoken line, and
 * serves them to QML by role. Texts holds the two translated strings, so a list translates them
 * once and passes them to every GradeListRow::of call.
 */
#include "grade_list_model.h"

#include "text_joins.h"

GradeListRow::Texts::Texts(const L &l)
    : noGrade(l.translate("GradeRow", "No grade yet"))
    , gradeIs(l.translate("GradeRow", "Grade: %1"))
{
}

GradeListRow GradeListRow::of(const Grade &grade, const Texts &texts)
{
    GradeListRow row;
    row.id = grade.id;
    row.title = TextJoins::keepNumbersTogether(grade.assessment.isEmpty() ? grade.group : grade.assessment);
    QStringList details;
    // Each part is trimmed first, so an empty or all-space group or teacher is dropped; group
    // "Tests" with no teacher gives just "Tests".
    for (const QString &part : {grade.group.trimmed(), grade.teacher.value_or(QString()).trimmed()})
        if (!part.isEmpty())
            details << part;
    row.details = details.join(QStringLiteral(" · "));
    row.comment = grade.comment.value_or(QString()).trimmed();
    // A value of only spaces counts as no value, and the chip then shows the no-grade text.
    row.hasValue = !grade.value.trimmed().isEmpty();
    row.chip = row.hasValue ? grade.value.trimmed() : texts.noGrade;

    // One node for the whole row, read in the order it is drawn.
    QStringList spoken{row.title};
    if (!row.details.isEmpty())
        spoken << row.details;
    if (!row.comment.isEmpty())
        spoken << row.comment;
    // The chip is always read last, as "Grade: 8" or "Grade: No grade yet".
    spoken << texts.gradeIs.arg(row.chip);
    row.spoken = spoken.join(QStringLiteral(", "));
    return row;
}

QVariant GradeListModel::data(const QModelIndex &index, int role) const
{
    const GradeListRow *r = rowAt(index);
    if (!r)
        return {};
    switch (role) {
    case GradeIdRole: return r->id;
    case TitleRole: return r->title;
    case DetailsRole: return r->details;
    case CommentRole: return r->comment;
    case ChipRole: return r->chip;
    case HasValueRole: return r->hasValue;
    case SpokenRole: return r->spoken;
    }
    return {};
}

QHash<int, QByteArray> GradeListModel::roleNames() const
{
    return {
        {GradeIdRole, "gradeId"},
        {TitleRole, "title"},
        {DetailsRole, "details"},
        {CommentRole, "comment"},
        {ChipRole, "chip"},
        {HasValueRole, "hasValue"},
        {SpokenRole, "spoken"},
    };
}
