/*
 * Turns one course's grades from the app state into the texts and values the subject page draws.
 * setCourse, setNextScore and setNextMarks each store their input and call rebuild, which clears
 * every output field and recomputes it. rebuild reads the course through entry(), which falls back
 * to m_given once the course has no grades left in the state. From that entry rebuild fills the
 * summary, the trend, the target drop-down, the goal text from outcomeText, the what-if projection
 * with its target advice, and the grade rows. It then emits changed once.
 */
#include "subject_grades_model.h"

#include "grade_texts.h"

#include <QSet>

#include <cmath>
#include <numeric>

SubjectGradesModel::SubjectGradesModel(QObject *parent)
    : ScreenModel(parent)
{
}

void SubjectGradesModel::setCourse(const QString &course)
{
    // An unchanged name returns early, so the saved entry survives. A new name drops m_given, so
    // the next rebuild captures that course's entry afresh.
    if (course == m_course)
        return;
    m_course = course;
    m_given.reset();
    Q_EMIT courseChanged();
    rebuild();
}

void SubjectGradesModel::setNextScore(int score)
{
    // The what-if score is held to 1..9, so once it is set it is never 0. Only the initial 0 makes
    // rebuild read it as 7.
    score = std::clamp(score, 1, 9);
    if (score == m_nextScore)
        return;
    m_nextScore = score;
    rebuild();
}

void SubjectGradesModel::setNextMarks(int marks)
{
    // The count of next marks is held to 1..10. fewerMarks and moreMarks go through here, so they
    // stop at the ends without changing anything.
    marks = std::clamp(marks, 1, 10);
    if (marks == m_nextMarks)
        return;
    m_nextMarks = marks;
    rebuild();
}

void SubjectGradesModel::chooseTarget(int index)
{
    // Index 0 clears the target, and indexes 1..9 map to targets 9..1. For example, index 3 gives
    // 10 - 3 = 7, which is the inverse of targetChoice(). Indexes outside 0..9, a missing state or
    // an empty course are ignored.
    if (!m_state || m_course.isEmpty() || index < 0 || index > 9)
        return;
    m_state->setTarget(index == 0 ? std::nullopt : std::optional<int>(10 - index), m_course);
}

CourseGrades SubjectGradesModel::entry() const
{
    // The course's own grades, in the order the grouping gives them.
    QList<Grade> own;
    // Only grades whose course equals m_course are collected. Without a state this list stays
    // empty.
    if (m_state)
        for (const Grade &g : m_state->grades())
            if (g.course == m_course)
                own.append(g);
    // With no grades of its own, the page shows the entry captured on an earlier rebuild, or else
    // an empty entry under the course's name.
    if (own.isEmpty())
        return m_given.value_or(CourseGrades{m_course, {}});
    // own is non-empty and holds only this course, so the first group is taken as this course's
    // entry.
    return GradeRules::gradesByCourse(own).constFirst();
}

QString SubjectGradesModel::outcomeText(const GoalStatus &status, const Fmt &fmt)
{
    const L &l = fmt.strings();
    // The target is rounded to a whole number for the texts. For example, 6.6 shows as 7.
    const int t = int(std::lround(status.target));
    if (const auto *met = std::get_if<GoalMet>(&status.outcome))
        return l.translate("GoalSummary", "Target reached: you're at %1.").arg(fmt.decimal(met->average));
    if (const auto *needs = std::get_if<GoalNeeds>(&status.outcome)) {
        // With a single next mark, the needed value is rounded up to a whole mark. The small
        // tolerance stops floating error such as 6.0000001 from becoming 7, while 5.3 still
        // becomes 6.
        if (needs->over == 1) {
            const int n = int(std::ceil(needs->needed - 0.000001));
            return l.translate("GoalSummary", "To reach your target of %1, you need %2 or better on your next mark.").arg(t).arg(n);
        }
        // Over several marks, the needed average is rounded up to one decimal so the shown figure
        // is still enough. For example, 6.42 becomes ceil(64.2) / 10 = 6.5.
        const double x = std::ceil(needs->needed * 10 - 0.000001) / 10;
        return l.translate("GoalSummary", "To reach your target of %1, you need an average of %2 or better over your next %3 marks.")
            .arg(t)
            .arg(fmt.decimal(x))
            .arg(needs->over);
    }
    const auto &out = std::get<GoalOutOfReach>(status.outcome);
    // Without a count of marks needed, the target cannot be reached at all. Otherwise the text
    // states the best average reachable and then, using the plural form, how many 9s in a row
    // would do it.
    if (!out.marksNeeded)
        return l.translate("GoalSummary", "Your target of %1 is out of reach now: your average can't get there however well your next marks go.").arg(t);
    const QString best = fmt.decimal(out.bestPossible);
    const QString first = out.over == 1
        ? l.translate("GoalSummary", "Your next mark alone can't get you there: even 9 only brings you to %1.").arg(best)
        : l.translate("GoalSummary", "Over your next %1 marks it's out of reach: even 9 every time only brings you to %2.").arg(out.over).arg(best);
    return first + QLatin1Char(' ') + l.translate("GoalSummary", "It would take %n marks of 9 in a row.", nullptr, *out.marksNeeded);
}

void SubjectGradesModel::rebuild()
{
    // Every output is reset first, so nothing from an earlier course or setting survives into a
    // case that leaves it unset.
    m_goal = {};
    m_whatIf = {};
    m_footnote.clear();
    m_waitingText.clear();
    m_averageLine.clear();
    m_average.clear();
    m_colourGrade.clear();
    m_sparkline.clear();
    m_trend = 0;
    m_target = 0;
    if (!m_state) {
        m_grades.setRows({});
        Q_EMIT changed();
        return;
    }
    const AppState &state = *m_state;
    const Fmt fmt = state.fmt();
    const L &l = fmt.strings();

    const CourseGrades course = entry();
    // The first non-empty entry seen after setCourse is kept as the fallback that entry() uses
    // later.
    if (!m_given && !course.grades.isEmpty())
        m_given = course;
    const QString shortName = shortCourseName(course.course);
    m_title = shortName.isEmpty() ? course.course : shortName;

    // Summary.
    const QList<int> marks = GradeRules::numericMarks(course.grades);
    const std::optional<double> courseAverage = course.averageValue();
    m_hasAverage = courseAverage.has_value();
    const double average = courseAverage.value_or(0);
    // The average maps onto 0..1 for the gauge. For example, 6.3 / 9 = 0.7.
    m_fraction = m_hasAverage ? std::clamp(average / 9.0, 0.0, 1.0) : 0;
    m_gradesCount = l.gradesCount(int(course.grades.size()));
    QStringList spoken;
    if (m_hasAverage) {
        m_average = fmt.decimal(average);
        m_colourGrade = GradeTexts::colourGrade(average);
        m_averageLine = Fmt::keepingTail(l.translate("SubjectGradesScreen", "Average %1 of 9").arg(m_average));
        spoken << m_averageLine;
    } else {
        spoken << l.translate("SubjectGradesScreen", "No grade yet");
    }
    spoken << m_gradesCount;
    // The trend of its subject among the insights: subjects there have a whole mark.
    bool inInsights = m_hasAverage;
    QSet<QString> others;
    for (qsizetype i = 0; !inInsights && i < state.grades().size(); ++i) {
        const Grade &g = state.grades()[i];
        if (g.course == course.course || others.contains(g.course) || !g.numericNineOne())
            continue;
        others.insert(g.course);
        inInsights = shortCourseName(g.course) == shortName;
    }
    if (inInsights)
        m_trend = state.gradeTrends().value(shortName, 0);
    if (m_trend != 0)
        spoken << (m_trend > 0 ? l.translate("TrendBadge", "improving") : l.translate("TrendBadge", "slipping"));
    m_summarySpoken = spoken.join(QStringLiteral(", "));
    m_sparkline = GradeTexts::sparkline(marks);

    // Goal.
    const auto target = state.target(course.course);
    m_target = target.value_or(0);
    // The first choice reads "No target" while a target is set and "Set target" otherwise. It is
    // followed by 9 down to 1, which matches the indexes of chooseTarget.
    m_targetChoices = QStringList{target ? l.translate("SubjectGradesScreen", "No target")
                                         : l.translate("SubjectGradesScreen", "Set target")};
    for (int n = 9; n >= 1; --n)
        m_targetChoices << l.translate("SubjectGradesScreen", "%1 of 9").arg(n);
    if (!target) {
        m_footnote = l.translate("SubjectGradesScreen", "Set a target to track your progress in %1.").arg(m_title);
    } else if (const auto status = GradeGoal::status(course, *target, m_nextMarks)) {
        m_goal.valid = true;
        m_goal.met = std::holds_alternative<GoalMet>(status->outcome);
        m_goal.progress = status->progress();
        m_goal.percent = QStringLiteral("%1%").arg(std::lround(m_goal.progress * 100));
        m_goal.outcome = outcomeText(*status, fmt);
        m_goal.nextMarksText = l.translate("GoalSummary", "Next marks: %1").arg(m_nextMarks);
        // The step buttons follow the 1..10 range of setNextMarks.
        m_goal.canFewer = m_nextMarks >= 2;
        m_goal.canMore = m_nextMarks <= 9;
    } else {
        m_waitingText = l.translate("SubjectGradesScreen",
                                    "Once you have a mark here, Tollo works out what you need to reach your target.");
    }

    // What if.
    if (m_hasAverage) {
        // The what-if section exists only when the course has an average.
        const int b = m_nextScore == 0 ? 7 : std::clamp(m_nextScore, 1, 9);
        m_whatIf.valid = true;
        m_whatIf.score = b;
        m_whatIf.scoreText = l.translate("SubjectGradesScreen", "%1 of 9").arg(b);
        m_whatIf.spokenScore = l.translate("SubjectGradesScreen", "Next grade: %1 of 9").arg(b);
        // The projection adds one mark of b to the numeric marks. For example, marks {6, 8} with b
        // = 7 give (7 + 14) / 3 = 7.0.
        const double projected = (b + std::accumulate(marks.begin(), marks.end(), 0.0)) / double(marks.size() + 1);
        const double change = projected - average;
        // Moves under 0.05 leave `change` empty, so the page shows no "higher" or "lower" text for
        // a shift that would round away.
        if (std::abs(change) >= 0.05)
            m_whatIf.change = (change > 0 ? l.translate("SubjectGradesScreen", "%1 higher") : l.translate("SubjectGradesScreen", "%1 lower"))
                                  .arg(fmt.decimal(std::abs(change)));
        m_whatIf.projection = Fmt::unbroken(l.translate("SubjectGradesScreen", "%1 of 9").arg(fmt.decimal(projected)));
        if (target) {
            // The advice is chosen by the kind of result GradeTargetAdvice gives. A result of no
            // advice leaves the text empty.
            if (const auto advice = GradeTargetAdvice::advice(marks, *target)) {
                if (std::holds_alternative<TargetReached>(advice->value))
                    m_whatIf.advice = l.translate("GoalSummary", "Target reached: you're at %1.").arg(fmt.decimal(average));
                else if (const auto *next = std::get_if<TargetNextMark>(&advice->value))
                    m_whatIf.advice = l.translate("GoalSummary", "To reach your target of %1, you need %2 or better on your next mark.")
                                          .arg(*target)
                                          .arg(next->mark);
                else if (const auto *more = std::get_if<TargetMoreMarks>(&advice->value))
                    m_whatIf.advice = l.translate("GoalSummary", "It would take %n marks of 9 in a row.", nullptr, more->count);
                else
                    m_whatIf.advice = l.translate("GoalSummary", "Your target of %1 is out of reach now: your average can't get there however well your next marks go.").arg(*target);
            }
        }
    }

    // One row is built per grade of the entry, in the entry's order. The list model is then
    // replaced as a whole.
    const GradeListRow::Texts texts(l);
    QList<GradeListRow> rows;
    rows.reserve(course.grades.size());
    for (const Grade &g : course.grades)
        rows.append(GradeListRow::of(g, texts));
    m_grades.setRows(rows);
    Q_EMIT changed();
}
