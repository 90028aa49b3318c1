/*
 * Computes grade goals and summaries on the nine-to-one scale from a student's marks.
 * GradeGoal::status uses floating-point averages with a small tolerance to say whether a course
 * target is met, what mark the next `over` marks would need, or how far 9s alone would get.
 * GradeTargetAdvice::advice answers the same question in integers. GradeRules groups and sorts
 * grades by course, finds per-subject trends from dated homework marks, combines both into
 * GradeInsights sorted best first, and converts course targets to and from separator-joined
 * preference strings.
 */
#include "grade_goal.h"

#include <algorithm>
#include <cmath>

namespace {
// Absorbs rounding in the averages so a target reached exactly is not reported as missed.
constexpr double tolerance = 0.000000001;
constexpr QChar separator(0x0001);
} // namespace

double GoalStatus::progress() const
{
    // For example, average 6 toward target 8 gives (6 - 1) / (8 - 1), about 0.71; with a target of
    // 1 or less the bar is simply full or empty.
    if (target > 1)
        return std::clamp((average - 1) / (target - 1), 0.0, 1.0);
    return std::holds_alternative<GoalMet>(outcome) ? 1.0 : 0.0;
}

namespace GradeGoal {

std::optional<GoalStatus> status(const CourseGrades &course, int target, int over)
{
    const QList<int> marks = GradeRules::numericMarks(course.grades);
    const int n = int(marks.size());
    // No numeric marks, or fewer than one further mark, leaves nothing to advise.
    if (n == 0 || over < 1)
        return std::nullopt;
    double s = 0;
    for (int m : marks)
        s += m;
    const double avg = s / n;
    const double t = target;
    GoalStatus result{avg, n, t, GoalMet{avg}};
    if (avg >= t - tolerance)
        return result;
    // g is the mark each of the next `over` marks would need; for marks 6 and 7 (s = 13, n = 2),
    // target 8 and over 1, g = 24 - 13 = 11.
    const double g = (t * (n + over) - s) / over;
    if (g > 9 + tolerance) {
        std::optional<int> marksNeeded;
        if (t + tolerance < 9) {
            // For that case k = ceil(2 * 1.5 / 1) = 3, and indeed 13 + 3 * 9 = 40 over 5 marks
            // averages 8; with a target of 9 or more there is no count to give.
            const int k = int(std::ceil(n * (t - avg) / (9 - t) - tolerance));
            // At least over + 1, since `over` marks of 9 already fall short.
            marksNeeded = std::max(k, over + 1);
        }
        result.outcome = GoalOutOfReach{(s + 9.0 * over) / (n + over), over, marksNeeded};
    } else {
        // A result below 1 is raised to 1, the lowest mark.
        result.outcome = GoalNeeds{std::max(g, 1.0), over};
    }
    return result;
}

} // namespace GradeGoal

std::optional<GradeTargetAdvice> GradeTargetAdvice::advice(const QList<int> &marks, int target)
{
    if (marks.isEmpty())
        return std::nullopt;
    // Whole numbers throughout, so the comparisons are exact.
    qint64 s = 0;
    for (int m : marks)
        s += m;
    const qint64 n = marks.size();
    // Comparing s with target * n avoids dividing, so an exact hit counts as reached.
    if (s >= qint64(target) * n)
        return GradeTargetAdvice{TargetReached{}};
    // x is the next mark that lifts the average to the target; marks 6 with target 7 give 14 - 6 =
    // 8.
    const qint64 x = qint64(target) * (n + 1) - s;
    if (x > 9) {
        // A target above 8 can only be held by marks of 9, so no count of further marks is given.
        if (target > 8)
            return GradeTargetAdvice{TargetOnlyTop{}};
        const qint64 shortfall = qint64(target) * n - s;
        const qint64 per = 9 - target;
        // Ceiling division: marks 5 and 5 with target 8 give shortfall 6 and per 1, so 6 marks of
        // 9 are needed (10 + 54 = 64 over 8 marks).
        const qint64 count = (shortfall + per - 1) / per;
        return GradeTargetAdvice{TargetMoreMarks{int(std::max<qint64>(count, 1))}};
    }
    return GradeTargetAdvice{TargetNextMark{int(std::max<qint64>(x, 1))}};
}

std::optional<SubjectAverage> GradeInsights::best() const
{
    // Relies on gradeInsights having sorted subjects best first.
    return subjects.isEmpty() ? std::nullopt : std::optional<SubjectAverage>(subjects.first());
}

std::optional<SubjectAverage> GradeInsights::weakest() const
{
    // With a single subject there is no weakest, so the same subject is never both.
    return subjects.size() < 2 ? std::nullopt : std::optional<SubjectAverage>(subjects.last());
}

namespace GradeRules {

std::optional<int> nineOneMark(const QString &text)
{
    // Reuses the Grade parsing, so free text is read the same way as grade values.
    Grade g;
    g.value = text;
    return g.numericNineOne();
}

QList<int> numericMarks(const QList<Grade> &grades)
{
    QList<int> out;
    for (const Grade &g : grades) {
        if (const auto m = g.numericNineOne())
            out.append(*m);
    }
    return out;
}

QList<CourseGrades> gradesByCourse(const QList<Grade> &grades)
{
    QList<CourseGrades> groups;
    QHash<QString, qsizetype> index;
    // Groups by full course name in first-seen order; the index maps each name to its slot in
    // groups.
    for (const Grade &g : grades) {
        auto it = index.constFind(g.course);
        if (it == index.cend()) {
            it = index.insert(g.course, groups.size());
            groups.append(CourseGrades{g.course, {}});
        }
        groups[*it].grades.append(g);
    }
    for (CourseGrades &c : groups) {
        std::stable_sort(c.grades.begin(), c.grades.end(), [](const Grade &a, const Grade &b) {
            // Case-sensitive, so capitals sort before lowercase letters.
            const int byGroup = QString::compare(a.group, b.group, Qt::CaseSensitive);
            if (byGroup != 0)
                return byGroup < 0;
            return QString::compare(a.assessment, b.assessment, Qt::CaseSensitive) < 0;
        });
    }
    // Each short name once, not in every comparison.
    QList<std::pair<QString, CourseGrades>> named;
    named.reserve(groups.size());
    for (CourseGrades &c : groups)
        named.append({shortCourseName(c.course), std::move(c)});
    // Stable, so courses with the same short name keep their first-seen order.
    std::stable_sort(named.begin(), named.end(), [](const auto &a, const auto &b) {
        return QString::compare(a.first, b.first, Qt::CaseSensitive) < 0;
    });
    QList<CourseGrades> sorted;
    sorted.reserve(named.size());
    for (auto &n : named)
        sorted.append(std::move(n.second));
    return sorted;
}

QMap<QString, int> gradeTrends(const QList<Homework> &homework)
{
    struct Dated {
        QDateTime at;
        int mark;
    };
    QHash<QString, QList<Dated>> bySubject;
    QHash<QString, QString> shortNames;
    for (const Homework &h : homework) {
        if (!h.grade)
            continue;
        const auto mark = nineOneMark(*h.grade);
        // The first submission date is preferred; otherwise the deadline dates the mark, and work
        // with neither is skipped.
        const auto at = h.firstSubmit ? h.firstSubmit : h.deadline;
        if (!mark || !at)
            continue;
        auto name = shortNames.constFind(h.course);
        if (name == shortNames.cend())
            name = shortNames.insert(h.course, shortCourseName(h.course));
        bySubject[*name].append(Dated{*at, *mark});
    }
    QMap<QString, int> trends;
    for (auto it = bySubject.begin(); it != bySubject.end(); ++it) {
        QList<Dated> &pairs = it.value();
        // Fewer than four dated marks give no trend and leave the subject out of the map.
        if (pairs.size() < 4)
            continue;
        std::stable_sort(pairs.begin(), pairs.end(), [](const Dated &a, const Dated &b) { return a.at < b.at; });
        const qsizetype n = pairs.size();
        // With an odd count the newer half gets the extra mark: 5, 6, 6, 7, 8 split into 5, 6 and
        // 6, 7, 8, averages 5.5 and 7.
        const qsizetype h = n / 2;
        double older = 0;
        double newer = 0;
        for (qsizetype i = 0; i < n; ++i)
            (i < h ? older : newer) += pairs[i].mark;
        const double x = newer / double(n - h) - older / double(h);
        // That example differs by 1.5 and gives 1; differences within 0.4 either way give 0.
        trends.insert(it.key(), x > 0.4 ? 1 : x < -0.4 ? -1 : 0);
    }
    return trends;
}

std::optional<GradeInsights> gradeInsights(const QList<Grade> &grades, const QList<Homework> &homework)
{
    return gradeInsights(gradesByCourse(grades), gradeTrends(homework));
}

std::optional<GradeInsights> gradeInsights(const QList<CourseGrades> &courses, const QMap<QString, int> &trends)
{
    GradeInsights insights;
    double sum = 0;
    for (const CourseGrades &c : courses) {
        const std::optional<double> average = c.averageValue();
        if (!average)
            continue;
        const QList<int> marks = numericMarks(c.grades);
        for (int m : marks)
            sum += m;
        const QString subject = shortCourseName(c.course);
        // Trends are keyed by short name, and a subject without one gets 0.
        insights.subjects.append(SubjectAverage{subject, *average, trends.value(subject, 0)});
        insights.count += int(marks.size());
    }
    if (insights.subjects.isEmpty())
        return std::nullopt;
    std::stable_sort(insights.subjects.begin(), insights.subjects.end(),
                     [](const SubjectAverage &a, const SubjectAverage &b) { return a.average > b.average; });
    // The overall average weighs every mark once, so a subject with more marks counts more than
    // one with few.
    insights.average = sum / insights.count;
    return insights;
}

QMap<QString, int> parseTargets(const QStringList &entries)
{
    QMap<QString, int> targets;
    for (const QString &entry : entries) {
        // Entries without a separator are ignored.
        const qsizetype first = entry.indexOf(separator);
        if (first < 0)
            continue;
        const qsizetype last = entry.lastIndexOf(separator);
        bool ok = false;
        const int value = entry.mid(last + 1).toInt(&ok, 10);
        // The course is the text before the first separator and the value the text after the last;
        // a later entry for the same course replaces an earlier one, and an unreadable value
        // becomes 0.
        targets.insert(entry.left(first), ok ? value : 0);
    }
    for (auto it = targets.begin(); it != targets.end();) {
        // Values below 1, including unreadable ones, are removed.
        if (it.value() < 1)
            it = targets.erase(it);
        else
            ++it;
    }
    return targets;
}

QStringList targetEntries(const QMap<QString, int> &targets)
{
    QStringList out;
    // Key order of the map, so the output is sorted by course and parseTargets reads it back
    // unchanged.
    for (auto it = targets.cbegin(); it != targets.cend(); ++it)
        out.append(it.key() + separator + QString::number(it.value()));
    return out;
}

} // namespace GradeRules
