#include "deadline_list_model.h"

#include "text_joins.h"

DeadlineRow DeadlineRow::of(const Homework &h, const HomeworkView &view, const Fmt &fmt, bool isNew)
{
    const L &l = fmt.strings();
    DeadlineRow row;
    row.homeworkId = h.id;
    row.title = TextJoins::keepNumbersTogether(h.title);
    const QString shortName = shortCourseName(h.course);
    row.course = shortName.isEmpty() ? h.course : shortName;
    row.state = view.stateOf(h);
    row.late = row.state == HomeworkState::overdue && view.missedDeadlineIsLate();
    const bool open = row.state == HomeworkState::upcoming || row.state == HomeworkState::overdue;
    row.showCourse = row.state == HomeworkState::archived || row.state == HomeworkState::submitted || row.late;
    row.isNew = isNew;
    const QString deadline = view.deadlineLine(h, fmt);
    row.openLine = row.late || row.course.isEmpty() ? deadline : row.course + QStringLiteral(" · ") + deadline;
    row.awaitingHandIn = open && view.isFinishedAwaitingHandIn(h);
    row.isTest = h.isTest();
    row.typeLabel = HomeworkRules::typeLabel(h, l);
    row.grade = h.grade.value_or(QString());
    if (row.state == HomeworkState::submitted && h.firstSubmit)
        row.submittedWhen = l.translate("DeadlineRow", "Submitted %1").arg(fmt.deadline(h.firstSubmit));
    row.extended = open && h.elasticDeadline && h.deadline && *h.elasticDeadline > *h.deadline;

    // The lines under the title, in the order they are drawn.
    QStringList spoken;
    if (row.showCourse && !row.course.isEmpty())
        spoken << row.course;
    if (row.state == HomeworkState::archived)
        spoken << l.translate("DeadlineRow", "Archived");
    if (row.state == HomeworkState::submitted) {
        spoken << l.translate("DeadlineRow", "Submitted");
        if (!row.grade.isEmpty())
            spoken << row.grade;
    }
    if (open)
        spoken << (row.showCourse ? deadline : row.openLine);
    if (row.awaitingHandIn)
        spoken << l.translate("DeadlineRow", "Awaiting submission");
    if (row.isTest)
        spoken << row.typeLabel;
    if (!row.submittedWhen.isEmpty())
        spoken << row.submittedWhen;
    if (row.extended)
        spoken << l.translate("DeadlineRow", "extended");
    row.spokenStatus = spoken.join(QStringLiteral(", "));
    return row;
}

DeadlineListModel::State DeadlineListModel::stateOf(HomeworkState state)
{
    switch (state) {
    case HomeworkState::upcoming: return Upcoming;
    case HomeworkState::overdue: return Overdue;
    case HomeworkState::submitted: return Submitted;
    case HomeworkState::archived: return Archived;
    }
    return Upcoming;
}

QVariant DeadlineListModel::data(const QModelIndex &index, int role) const
{
    const DeadlineRow *r = rowAt(index);
    return r ? roleData(*r, role) : QVariant();
}

QVariant DeadlineListModel::roleData(const DeadlineRow &row, int role)
{
    const DeadlineRow *r = &row;
    switch (role) {
    case HomeworkIdRole: return r->homeworkId;
    case TitleRole: return r->title;
    case CourseRole: return r->course;
    case StateRole: return int(stateOf(r->state));
    case LateRole: return r->late;
    case ShowCourseRole: return r->showCourse;
    case IsNewRole: return r->isNew;
    case OpenLineRole: return r->openLine;
    case AwaitingHandInRole: return r->awaitingHandIn;
    case IsTestRole: return r->isTest;
    case TypeLabelRole: return r->typeLabel;
    case GradeRole: return r->grade;
    case SubmittedWhenRole: return r->submittedWhen;
    case ExtendedRole: return r->extended;
    case SpokenStatusRole: return r->spokenStatus;
    }
    return {};
}

QHash<int, QByteArray> DeadlineListModel::roleNames() const
{
    return deadlineRoleNames();
}

QHash<int, QByteArray> DeadlineListModel::deadlineRoleNames()
{
    return {
        {HomeworkIdRole, "homeworkId"},
        {TitleRole, "title"},
        {CourseRole, "course"},
        {StateRole, "homeworkState"},
        {LateRole, "late"},
        {ShowCourseRole, "showCourse"},
        {IsNewRole, "isNew"},
        {OpenLineRole, "openLine"},
        {AwaitingHandInRole, "awaitingHandIn"},
        {IsTestRole, "isTest"},
        {TypeLabelRole, "typeLabel"},
        {GradeRole, "grade"},
        {SubmittedWhenRole, "submittedWhen"},
        {ExtendedRole, "extended"},
        {SpokenStatusRole, "spokenStatus"},
    };
}
