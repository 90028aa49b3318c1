/*
 * Builds the rows of a deadline list from homework and the view that classifies it, and serves
 * them to QML as roles. DeadlineRow::of splits the work in two: facts() settles the state and
 * flags, and writeTexts() turns those flags into shown and spoken texts at a reference time.
 * sameFacts compares only the first half, so facts can be checked apart from texts that depend on
 * the clock. DeadlineListModel maps each role to a row field, and the static roleData and
 * deadlineRoleNames let other lists expose the same roles.
 */
#include "deadline_list_model.h"

#include "text_joins.h"

#include "school_time.h"

DeadlineRow DeadlineRow::of(const Homework &h, const HomeworkView &view, const Fmt &fmt, bool isNew)
{
    // Read once, so facts() and writeTexts() both work from the same answer.
    const bool late = view.missedDeadlineIsLate();
    DeadlineRow row = facts(h, view, late, isNew);
    // The texts depend on the current time, so two rows built at different instants can differ in
    // their texts while sameFacts still holds.
    row.writeTexts(h, fmt, late, SchoolTime::now());
    return row;
}

DeadlineRow DeadlineRow::facts(const Homework &h, const HomeworkView &view, bool late, bool isNew)
{
    DeadlineRow row;
    row.homeworkId = h.id;
    row.state = view.stateOf(h);
    // Overdue alone is not late: the flag needs both the overdue state and a view where a missed
    // deadline counts as late.
    row.late = row.state == HomeworkState::overdue && late;
    const bool open = row.state == HomeworkState::upcoming || row.state == HomeworkState::overdue;
    // Finished work and late work get the course as a line of its own; other open rows carry it
    // inside openLine instead.
    row.showCourse = row.state == HomeworkState::archived || row.state == HomeworkState::submitted || row.late;
    row.isNew = isNew;
    // Only open work can be waiting for hand-in, and the view is asked only for open work.
    row.awaitingHandIn = open && view.isFinishedAwaitingHandIn(h, late);
    row.isTest = h.isTest();
    // A missing grade becomes empty text, which writeTexts then leaves out of the spoken line.
    row.grade = h.grade.value_or(QString());
    // Needs both deadlines, with the elastic one strictly later; equal deadlines do not count as
    // extended.
    row.extended = open && h.elasticDeadline && h.deadline && *h.elasticDeadline > *h.deadline;
    return row;
}

bool DeadlineRow::sameFacts(const DeadlineRow &o) const
{
    return homeworkId == o.homeworkId && state == o.state && late == o.late && showCourse == o.showCourse && isNew == o.isNew
        && awaitingHandIn == o.awaitingHandIn && isTest == o.isTest && grade == o.grade && extended == o.extended;
}

// Reads the fields that facts() set, so it must run after it. The `late` parameter is the view's
// flag and goes to deadlineLine, while `this->late` is the row's overdue-and-late flag.
void DeadlineRow::writeTexts(const Homework &h, const Fmt &fmt, bool late, const QDateTime &reference)
{
    const L &l = fmt.strings();
    title = TextJoins::keepNumbersTogether(h.title);
    const QString shortName = shortCourseName(h.course);
    course = shortName.isEmpty() ? h.course : shortName;
    const bool open = state == HomeworkState::upcoming || state == HomeworkState::overdue;
    const QString deadline = HomeworkRules::deadlineLine(h, state, late, fmt, reference);
    // Late rows already show the course as its own line, so the deadline stands alone here; for an
    // on-time row, course "Maths" and deadline "Tomorrow" give "Maths · Tomorrow".
    openLine = this->late || course.isEmpty() ? deadline : course + QStringLiteral(" · ") + deadline;
    typeLabel = HomeworkRules::typeLabel(h, l);
    submittedWhen.clear();
    // Only submitted work with a first-submit time gets this line; in every other case the clear
    // above leaves it empty, so a reused row drops any old value.
    if (state == HomeworkState::submitted && h.firstSubmit)
        submittedWhen = l.translate("DeadlineRow", "Submitted %1").arg(fmt.deadline(h.firstSubmit, reference));

    // The lines under the title, in the order they are drawn.
    QStringList spoken;
    if (showCourse && !course.isEmpty())
        spoken << course;
    if (state == HomeworkState::archived)
        spoken << l.translate("DeadlineRow", "Archived");
    if (state == HomeworkState::submitted) {
        spoken << l.translate("DeadlineRow", "Submitted");
        if (!grade.isEmpty())
            spoken << grade;
    }
    // When the course already has its own line, only the deadline is read, so the course is not
    // spoken twice.
    if (open)
        spoken << (showCourse ? deadline : openLine);
    if (awaitingHandIn)
        spoken << l.translate("DeadlineRow", "Awaiting submission");
    if (isTest)
        spoken << typeLabel;
    if (!submittedWhen.isEmpty())
        spoken << submittedWhen;
    if (extended)
        spoken << l.translate("DeadlineRow", "extended");
    // For example, a submitted row for "Maths" with grade 8 and a submit time reads "Maths,
    // Submitted, 8, Submitted <time>".
    spokenStatus = spoken.join(QStringLiteral(", "));
}

DeadlineListModel::State DeadlineListModel::stateOf(HomeworkState state)
{
    switch (state) {
    case HomeworkState::upcoming: return Upcoming;
    case HomeworkState::overdue: return Overdue;
    case HomeworkState::submitted: return Submitted;
    case HomeworkState::archived: return Archived;
    }
    // Reached only for a value outside the four cases, which is then treated as upcoming.
    return Upcoming;
}

int DeadlineRow::homeworkState() const
{
    return int(DeadlineListModel::stateOf(state));
}

QVariant DeadlineListModel::data(const QModelIndex &index, int role) const
{
    const DeadlineRow *r = rowAt(index);
    // An index that rowAt cannot resolve gives an empty QVariant.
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
    // The whole row as one gadget value, so a delegate can pass it on through a single property.
    case DeadlineRole: return QVariant::fromValue(row);
    }
    // Unknown roles give an empty QVariant.
    return {};
}

QHash<int, QByteArray> DeadlineListModel::roleNames() const
{
    return deadlineRoleNames();
}

QHash<int, QByteArray> DeadlineListModel::deadlineRoleNames()
{
    // QML delegates bind to these names, so renaming a key breaks every binding to it; StateRole
    // is "homeworkState" to match the gadget's property.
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
        {DeadlineRole, "deadline"},
    };
}
