#pragma once

#include "grade_list_model.h"
#include "screen_model.h"

#include "app_state.h"

#include <QtQml/qqmlregistration.h>

// The goal section of a subject with a target and at least one whole mark.
struct GoalRow {
    Q_GADGET
    QML_VALUE_TYPE(goalRow)
    Q_PROPERTY(bool valid MEMBER valid)
    Q_PROPERTY(bool met MEMBER met)
    Q_PROPERTY(double progress MEMBER progress)
    Q_PROPERTY(QString percent MEMBER percent)
    Q_PROPERTY(QString outcome MEMBER outcome)
    Q_PROPERTY(QString nextMarksText MEMBER nextMarksText)
    Q_PROPERTY(bool canFewer MEMBER canFewer)
    Q_PROPERTY(bool canMore MEMBER canMore)

public:
    bool valid = false;
    bool met = false;
    double progress = 0;
    // "64%", as a screen reader says the progress.
    QString percent;
    QString outcome;
    QString nextMarksText;
    bool canFewer = false;
    bool canMore = false;

    bool operator==(const GoalRow &) const = default;
};

// The what-if section: one more mark and where the average would go.
struct WhatIfRow {
    Q_GADGET
    QML_VALUE_TYPE(whatIfRow)
    Q_PROPERTY(bool valid MEMBER valid)
    Q_PROPERTY(int score MEMBER score)
    Q_PROPERTY(QString scoreText MEMBER scoreText)
    Q_PROPERTY(QString spokenScore MEMBER spokenScore)
    Q_PROPERTY(QString change MEMBER change)
    Q_PROPERTY(QString projection MEMBER projection)
    Q_PROPERTY(QString advice MEMBER advice)

public:
    bool valid = false;
    int score = 7;
    QString scoreText;
    // "Next grade: 7 of 9".
    QString spokenScore;
    // "0.2 higher", or empty when the average barely moves.
    QString change;
    QString projection;
    // What the next mark must be for the target, or empty without one.
    QString advice;

    bool operator==(const WhatIfRow &) const = default;
};

// What the page of one subject draws: its summary, the target and what it
// takes, a try-out of the next mark, and every grade. It follows the course
// through refreshes by its name and keeps the entry it was opened with when
// the course is gone. `nextScore` and `nextMarks` are the page's own state.
class SubjectGradesModel : public ScreenModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString course READ course WRITE setCourse NOTIFY courseChanged)
    // The what-if score; 0 until the student moves the slider (read as 7).
    Q_PROPERTY(int nextScore READ nextScore WRITE setNextScore NOTIFY changed)
    // How many next marks the goal looks at, 1 to 10.
    Q_PROPERTY(int nextMarks READ nextMarks WRITE setNextMarks NOTIFY changed)

    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool hasAverage READ hasAverage NOTIFY changed)
    Q_PROPERTY(QString average READ average NOTIFY changed)
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)
    Q_PROPERTY(QString colourGrade READ colourGrade NOTIFY changed)
    Q_PROPERTY(QString averageLine READ averageLine NOTIFY changed)
    Q_PROPERTY(QString gradesCount READ gradesCount NOTIFY changed)
    Q_PROPERTY(int trend READ trend NOTIFY changed)
    Q_PROPERTY(QList<qreal> sparkline READ sparkline NOTIFY changed)
    Q_PROPERTY(QString summarySpoken READ summarySpoken NOTIFY changed)

    Q_PROPERTY(int target READ target NOTIFY changed)
    Q_PROPERTY(QString footnote READ footnote NOTIFY changed)
    Q_PROPERTY(QStringList targetChoices READ targetChoices NOTIFY changed)
    Q_PROPERTY(int targetChoice READ targetChoice NOTIFY changed)
    Q_PROPERTY(QString waitingText READ waitingText NOTIFY changed)
    Q_PROPERTY(GoalRow goal READ goal NOTIFY changed)
    Q_PROPERTY(WhatIfRow whatIf READ whatIf NOTIFY changed)
    Q_PROPERTY(GradeListModel *grades READ grades CONSTANT)

public:
    explicit SubjectGradesModel(QObject *parent = nullptr);

    QString course() const { return m_course; }
    void setCourse(const QString &course);
    int nextScore() const { return m_nextScore; }
    void setNextScore(int score);
    int nextMarks() const { return m_nextMarks; }
    void setNextMarks(int marks);

    Q_INVOKABLE void rebuild() override;
    Q_INVOKABLE void fewerMarks() { setNextMarks(m_nextMarks - 1); }
    Q_INVOKABLE void moreMarks() { setNextMarks(m_nextMarks + 1); }
    // The drop-down's choice: its first item clears the target, then 9 down to 1.
    Q_INVOKABLE void chooseTarget(int index);

    QString title() const { return m_title; }
    bool hasAverage() const { return m_hasAverage; }
    QString average() const { return m_average; }
    double fraction() const { return m_fraction; }
    QString colourGrade() const { return m_colourGrade; }
    QString averageLine() const { return m_averageLine; }
    QString gradesCount() const { return m_gradesCount; }
    int trend() const { return m_trend; }
    QList<qreal> sparkline() const { return m_sparkline; }
    QString summarySpoken() const { return m_summarySpoken; }
    // The target, 0 without one.
    int target() const { return m_target; }
    QString footnote() const { return m_footnote; }
    QStringList targetChoices() const { return m_targetChoices; }
    int targetChoice() const { return m_target > 0 ? 10 - m_target : 0; }
    QString waitingText() const { return m_waitingText; }
    GoalRow goal() const { return m_goal; }
    WhatIfRow whatIf() const { return m_whatIf; }
    GradeListModel *grades() { return &m_grades; }

    // The outcome of a goal in words.
    static QString outcomeText(const GoalStatus &status, const Fmt &fmt);

Q_SIGNALS:
    void courseChanged();
    void changed();

private:
    CourseGrades entry() const;

    QString m_course;
    // The entry as it was when the page opened, shown if the course goes away.
    std::optional<CourseGrades> m_given;
    int m_nextScore = 0;
    int m_nextMarks = 3;

    QString m_title;
    bool m_hasAverage = false;
    QString m_average;
    double m_fraction = 0;
    QString m_colourGrade;
    QString m_averageLine;
    QString m_gradesCount;
    int m_trend = 0;
    QList<qreal> m_sparkline;
    QString m_summarySpoken;
    int m_target = 0;
    QString m_footnote;
    QStringList m_targetChoices;
    QString m_waitingText;
    GoalRow m_goal;
    WhatIfRow m_whatIf;
    GradeListModel m_grades;
};
