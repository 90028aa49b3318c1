#pragma once

#include "models.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// Marks are on the school's 1..9 scale. These rules own the numbers; the
// screens and the tutor word them.

struct GoalMet {
    double average = 0;
    bool operator==(const GoalMet &) const = default;
};

struct GoalNeeds {
    // Mean mark needed over the next `over` marks, at least 1.
    double needed = 0;
    int over = 0;
    bool operator==(const GoalNeeds &) const = default;
};

struct GoalOutOfReach {
    // The mean if every one of the next `over` marks were 9.
    double bestPossible = 0;
    int over = 0;
    // How many marks of 9 would reach the target; none for a target of 9.
    std::optional<int> marksNeeded;
    bool operator==(const GoalOutOfReach &) const = default;
};

using GoalOutcome = std::variant<GoalMet, GoalNeeds, GoalOutOfReach>;

struct GoalStatus {
    double average = 0;
    int count = 0;
    double target = 0;
    GoalOutcome outcome;

    double progress() const;
};

namespace GradeGoal {
// None without numeric marks or when `over` < 1.
std::optional<GoalStatus> status(const CourseGrades &course, int target, int over);
} // namespace GradeGoal

struct TargetReached {
    bool operator==(const TargetReached &) const = default;
};
struct TargetOnlyTop {
    bool operator==(const TargetOnlyTop &) const = default;
};
struct TargetMoreMarks {
    int count = 1;
    bool operator==(const TargetMoreMarks &) const = default;
};
struct TargetNextMark {
    int mark = 1;
    bool operator==(const TargetNextMark &) const = default;
};

// What the next mark must be for a course to reach its target.
struct GradeTargetAdvice {
    std::variant<TargetReached, TargetOnlyTop, TargetMoreMarks, TargetNextMark> value;

    static std::optional<GradeTargetAdvice> advice(const QList<int> &marks, int target);
    bool operator==(const GradeTargetAdvice &) const = default;
};

struct SubjectAverage {
    QString subject;
    double average = 0;
    int trend = 0;
    bool operator==(const SubjectAverage &) const = default;
};

struct GradeInsights {
    double average = 0;
    int count = 0;
    QList<SubjectAverage> subjects;

    std::optional<SubjectAverage> best() const;
    std::optional<SubjectAverage> weakest() const;
};

namespace GradeRules {

// The mark of a text on the 1..9 scale, when it is one ("7" and " 7 " are; "7+", "10" are not).
std::optional<int> nineOneMark(const QString &text);
QList<int> numericMarks(const QList<Grade> &grades);

QList<CourseGrades> gradesByCourse(const QList<Grade> &grades);
// Short course name -> +1 rising, 0 flat, -1 falling, from graded assignments.
QMap<QString, int> gradeTrends(const QList<Homework> &homework);
std::optional<GradeInsights> gradeInsights(const QList<Grade> &grades, const QList<Homework> &homework);
// The same from courses already grouped and trends already worked out.
std::optional<GradeInsights> gradeInsights(const QList<CourseGrades> &courses, const QMap<QString, int> &trends);

// Targets as the preferences keep them: course, U+0001, target in decimal.
QMap<QString, int> parseTargets(const QStringList &entries);
QStringList targetEntries(const QMap<QString, int> &targets);

} // namespace GradeRules
