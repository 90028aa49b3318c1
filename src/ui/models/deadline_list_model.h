#pragma once

#include "row_list_model.h"

#include "app_state.h"

#include <QtQml/qqmlregistration.h>

// One assignment of a deadline list, worked out at one instant: which lines
// show, their ready texts, and what a screen reader says for the lines under
// the title.
struct DeadlineRow {
    Q_GADGET
    QML_VALUE_TYPE(deadlineRow)
    Q_PROPERTY(QString homeworkId MEMBER homeworkId)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString course MEMBER course)
    Q_PROPERTY(int homeworkState READ homeworkState)
    Q_PROPERTY(bool late MEMBER late)
    Q_PROPERTY(bool showCourse MEMBER showCourse)
    Q_PROPERTY(bool isNew MEMBER isNew)
    Q_PROPERTY(QString openLine MEMBER openLine)
    Q_PROPERTY(bool awaitingHandIn MEMBER awaitingHandIn)
    Q_PROPERTY(bool isTest MEMBER isTest)
    Q_PROPERTY(QString typeLabel MEMBER typeLabel)
    Q_PROPERTY(QString grade MEMBER grade)
    Q_PROPERTY(QString submittedWhen MEMBER submittedWhen)
    Q_PROPERTY(bool extended MEMBER extended)
    Q_PROPERTY(QString spokenStatus MEMBER spokenStatus)

public:
    QString homeworkId;
    QString title;
    // The short course name, or the raw one when that is empty.
    QString course;
    HomeworkState state = HomeworkState::upcoming;
    // Overdue where a missed deadline means late work.
    bool late = false;
    bool showCourse = false;
    bool isNew = false;
    // The open work's line: the deadline alone when late, else course · deadline.
    QString openLine;
    bool awaitingHandIn = false;
    bool isTest = false;
    QString typeLabel;
    QString grade;
    // "Submitted Mon 10 Mar, 18:02", or empty.
    QString submittedWhen;
    bool extended = false;
    QString spokenStatus;

    // DeadlineListModel::State, for QML.
    int homeworkState() const;
    const QString &key() const { return homeworkId; }
    bool operator==(const DeadlineRow &) const = default;
    // Equal in everything but the texts (which follow from these and the assignment).
    bool sameFacts(const DeadlineRow &other) const;

    static DeadlineRow of(const Homework &h, const HomeworkView &view, const Fmt &fmt, bool isNew);
    // The row without its texts, where `late` is the view's missedDeadlineIsLate().
    static DeadlineRow facts(const Homework &h, const HomeworkView &view, bool late, bool isNew);
    // Writes the texts of a row made by facts(), read at `reference`.
    void writeTexts(const Homework &h, const Fmt &fmt, bool late, const QDateTime &reference);
};

class DeadlineListModel : public RowListModel<DeadlineRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("filled by a screen's model")

public:
    enum State { Upcoming, Overdue, Submitted, Archived };
    Q_ENUM(State)
    enum Role {
        HomeworkIdRole = Qt::UserRole + 1,
        TitleRole,
        CourseRole,
        StateRole,
        LateRole,
        ShowCourseRole,
        IsNewRole,
        OpenLineRole,
        AwaitingHandInRole,
        IsTestRole,
        TypeLabelRole,
        GradeRole,
        SubmittedWhenRole,
        ExtendedRole,
        SpokenStatusRole,
        // The whole row, as the `deadlineRow` value that DeadlineRow.qml takes.
        DeadlineRole,
    };

    using RowListModel::RowListModel;

    static State stateOf(HomeworkState state);
    // The roles of one row, shared with the lists that draw deadline rows with more on them.
    static QVariant roleData(const DeadlineRow &row, int role);
    static QHash<int, QByteArray> deadlineRoleNames();

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};
