import QtQuick
import Tollo

// One assignment in a deadline list: a dot when it is new, the title, and its
// state — archived, submitted (with the grade), or open with its deadline.
Item {
    id: row
    property string title
    // The short course name, or the raw one when that is empty.
    property string course
    // "upcoming", "overdue", "submitted" or "archived", at the current time.
    property string state: "upcoming"
    property bool missedDeadlineIsLate: true
    property bool isNew: false
    property string deadlineLine
    property bool awaitingHandIn: false
    property bool isTest: false
    property string typeLabel
    property string grade
    // When it was handed in, as shown ("Mon 3 Mar, 14:30"); empty when unknown.
    property string submittedWhen
    property bool extended: false

    signal tapped()

    readonly property bool late: state === "overdue" && missedDeadlineIsLate
    readonly property bool open: state === "upcoming" || state === "overdue"
    readonly property bool showCourse: state === "archived" || state === "submitted" || late

    readonly property real padTop: Theme.tollo.rowPadVertical(12)
    readonly property real padLeft: Theme.tollo.rowPadLeft()
    readonly property real padRight: Theme.tollo.rowPadRight()

    width: parent ? parent.width : implicitWidth
    implicitHeight: content.implicitHeight + 2 * padTop

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: row.title
    Accessible.description: row.showCourse ? row.course : row.deadlineLine
    Accessible.onPressAction: row.tapped()
    Keys.onSpacePressed: row.tapped()
    Keys.onReturnPressed: row.tapped()

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.tapped()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.tollo.quietFill
        visible: row.activeFocus
    }

    SubjectDot {
        objectName: "newDot"
        x: row.padLeft
        y: row.padTop + (titleText.implicitHeight - height) / 2
        diameter: 8
        color: Theme.tollo.homeworkColor(row.state, row.missedDeadlineIsLate)
        // Keeps its place when the assignment is not new.
        opacity: row.isNew ? 1 : 0
    }

    Column {
        id: content
        x: row.padLeft + 16
        y: row.padTop
        width: row.width - x - row.padRight
        spacing: 5

        Text {
            id: titleText
            objectName: "deadlineTitle"
            width: parent.width
            text: row.title
            wrapMode: Text.Wrap
            font: Theme.type.font("bodyLarge", 600)
            color: Theme.tollo.plainText
            Accessible.ignored: true
        }

        Text {
            objectName: "deadlineCourse"
            visible: row.showCourse
            width: parent.width
            text: row.course
            elide: Text.ElideRight
            font: Theme.type.font("bodyMedium")
            color: Theme.tollo.secondaryText
            Accessible.ignored: true
        }

        // Archived.
        Row {
            visible: row.state === "archived"
            spacing: 6
            Icon { name: "inventory_2"; size: 14; color: Theme.tollo.secondaryText; anchors.verticalCenter: parent.verticalCenter }
            Text {
                objectName: "deadlineArchived"
                text: qsTr("Archived")
                font: Theme.type.font("bodyMedium")
                color: Theme.tollo.secondaryText
                Accessible.ignored: true
            }
        }

        // Submitted, with the grade when there is one.
        Row {
            visible: row.state === "submitted"
            spacing: 6
            Icon { name: "check_circle_outline"; size: 14; color: Theme.tollo.good; anchors.verticalCenter: parent.verticalCenter }
            Text {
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
            Text {
                objectName: "deadlineLine"
                width: parent.width - (row.late ? 20 : 0)
                text: row.late ? row.deadlineLine : (row.course.length > 0 ? row.course + " · " + row.deadlineLine : row.deadlineLine)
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
            Text {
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
            tagColor: row.state === "archived" ? Theme.tollo.secondaryText : Theme.tollo.exam
        }

        Text {
            objectName: "deadlineSubmittedWhen"
            visible: row.state === "submitted" && row.submittedWhen.length > 0
            width: parent.width
            text: qsTr("Submitted %1").arg(row.submittedWhen)
            wrapMode: Text.Wrap
            font: Theme.type.font("bodySmall")
            color: Theme.tollo.secondaryText
            Accessible.ignored: true
        }

        Text {
            objectName: "deadlineExtended"
            visible: row.open && row.extended
            text: qsTr("extended")
            font: Theme.type.font("bodySmall")
            color: Theme.tollo.secondaryText
            Accessible.ignored: true
        }
    }
}
