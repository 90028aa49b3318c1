#pragma once

#include "grade_goal.h"

#include <QList>

// Small pieces the grade screens share.
namespace GradeTexts {

// The last `count` whole-number marks of a course as chart values; empty below two.
inline QList<qreal> sparkline(const QList<int> &marks, qsizetype count = 12)
{
    QList<qreal> values;
    if (marks.size() < 2)
        return values;
    for (qsizetype i = std::max<qsizetype>(0, marks.size() - count); i < marks.size(); ++i)
        values.append(qreal(marks[i]));
    return values;
}

// The rounded average as a grade, for the grade colours.
inline QString colourGrade(double average)
{
    return QString::number(qRound(average));
}

} // namespace GradeTexts
