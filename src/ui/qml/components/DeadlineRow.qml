import QtQuick
import Tollo

// One assignment in a deadline list: a dot when it is new, the title, and its
// state — archived, submitted (with the grade), or open with its deadline.
// It takes the model's `deadline` role, one DeadlineRow value; the rules behind
// its fields live in DeadlineListModel.
Item {
    id: row
    required property int index
    required property deadlineRow deadline

    readonly property string homeworkId: deadline.homeworkId
    readonly property string title: deadline.title
    readonly property string course: deadline.course
    readonly property int homeworkState: deadline.homeworkState
    readonly property bool late: deadline.late
    readonly property bool showCourse: deadline.showCourse
    readonly property bool isNew: deadline.isNew
    readonly property string openLine: deadline.openLine
    readonly property bool awaitingHandIn: deadline.awaitingHandIn
    readonly property bool isTest: deadline.isTest
    readonly property string typeLabel: deadline.typeLabel
    readonly property string grade: deadline.grade
    readonly property string submittedWhen: deadline.submittedWhen
    readonly property bool extended: deadline.extended
    readonly property string spokenStatus: deadline.spokenStatus

    signal tapped()

    readonly property bool archived: homeworkState === DeadlineListModel.Archived
    readonly property bool submitted: homeworkState === DeadlineListModel.Submitted
    readonly property bool open: !archived && !submitted

    readonly property real padTop: Theme.tollo.rowPadVertical(12)
    readonly property real padLeft: Theme.tollo.rowPadLeft()
    readonly property real padRight: Theme.tollo.rowPadRight()

    width: parent ? parent.width : implicitWidth
    implicitHeight: content.implicitHeight + 2 * padTop

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: row.title
    Accessible.description: row.spokenStatus
    Accessible.focusable: true
    Accessible.onPressAction: row.tapped()
    Keys.onSpacePressed: row.tapped()
    Keys.onReturnPressed: row.tapped()
    Keys.onEnterPressed: row.tapped()

    Divider {
        visible: row.index > 0
        inset: row.padLeft
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.tapped()
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 4
        radius: 10
        color: Theme.tollo.quietFill
        visible: mouse.containsMouse
    }
    FocusRing {
        shown: row.activeFocus
        inset: 4
    }

    SubjectDot {
        objectName: "newDot"
        x: row.padLeft
        y: row.padTop + (titleText.implicitHeight - height) / 2
        diameter: 8
        color: row.submitted ? Theme.tollo.good : row.late ? Theme.tollo.exam : Theme.tollo.secondaryText
        // Keeps its place when the assignment is not new.
        opacity: row.isNew ? 1 : 0
    }

    Column {
        id: content
        x: row.padLeft + 16
        y: row.padTop
        width: row.width - x - row.padRight
        spacing: 5

        TolloText {
            id: titleText
            objectName: "deadlineTitle"
            width: parent.width
            text: row.title
            wrapMode: Text.Wrap
            font: Theme.type.font("bodyLarge", 600)
            color: Theme.tollo.plainText
            Accessible.ignored: true
        }

        TolloText {
            objectName: "deadlineCourse"
            visible: row.showCourse
            width: parent.width
            text: row.course
            elide: Text.ElideRight
            font: Theme.type.font("bodyMedium")
            color: Theme.tollo.secondaryText
            Accessible.ignored: true
        }

        Row {
            visible: row.archived
            spacing: 6
            Icon { name: "inventory_2"; size: 14; color: Theme.tollo.secondaryText; anchors.verticalCenter: parent.verticalCenter }
            TolloText {
                objectName: "deadlineArchived"
                text: qsTr("Archived")
                font: Theme.type.font("bodyMedium")
                color: Theme.tollo.secondaryText
                Accessible.ignored: true
            }
        }

        // Submitted, with the grade when there is one.
        Row {
            visible: row.submitted
            spacing: 6
            Icon { name: "check_circle_outline"; size: 14; color: Theme.tollo.good; anchors.verticalCenter: parent.verticalCenter }
            TolloText {
                objectName: "deadlineSubmitted"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Submitted")
                font: Theme.type.font("bodyMedium", 500)
                color: Theme.tollo.good
                Accessible.ignored: true
            }
            Tag {
                objectName: "deadlineGrade"
                visible: row.grade.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: row.grade
                tagColor: Theme.tollo.isNeutralGrade(row.grade) ? Theme.tollo.secondaryText : Theme.tollo.gradeValue(row.grade)
                Accessible.ignored: true
            }
        }

        // Open work: late in red, otherwise course and deadline on one line.
        Row {
            visible: row.open
            width: parent.width
            spacing: 6
            Icon {
                visible: row.late
                name: "error_outline"
                size: 14
                color: Theme.tollo.exam
                anchors.verticalCenter: parent.verticalCenter
            }
            TolloText {
                objectName: "deadlineLine"
                width: parent.width - (row.late ? 20 : 0)
                text: row.openLine
                wrapMode: Text.Wrap
                font: Theme.type.font("bodyMedium", row.late ? 500 : -1)
                color: row.late ? Theme.tollo.exam : Theme.tollo.secondaryText
                Accessible.ignored: true
            }
        }

        Row {
            visible: row.open && row.awaitingHandIn
            spacing: 6
            Icon { name: "check_circle"; size: 14; color: Theme.tollo.good; anchors.verticalCenter: parent.verticalCenter }
            TolloText {
                objectName: "deadlineAwaiting"
                text: qsTr("Awaiting submission")
                font: Theme.type.font("bodyMedium")
                color: Theme.tollo.secondaryText
                Accessible.ignored: true
            }
        }

        Tag {
            objectName: "deadlineTestTag"
            visible: row.isTest
            text: row.typeLabel
            tagColor: row.archived ? Theme.tollo.secondaryText : Theme.tollo.exam
            Accessible.ignored: true
        }

        TolloText {
            objectName: "deadlineSubmittedWhen"
            visible: row.submittedWhen.length > 0
            width: parent.width
            text: row.submittedWhen
            wrapMode: Text.Wrap
            font: Theme.type.font("bodySmall")
            color: Theme.tollo.secondaryText
            Accessible.ignored: true
        }

        TolloText {
            objectName: "deadlineExtended"
            visible: row.open && row.extended
            text: qsTr("extended")
            font: Theme.type.font("bodySmall")
            color: Theme.tollo.secondaryText
            Accessible.ignored: true
        }
    }
}
