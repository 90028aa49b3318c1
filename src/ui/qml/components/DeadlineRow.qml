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
    property string homeworkState: "upcoming"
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

    readonly property bool late: homeworkState === "overdue" && missedDeadlineIsLate
    readonly property bool open: homeworkState === "upcoming" || homeworkState === "overdue"
    readonly property bool showCourse: homeworkState === "archived" || homeworkState === "submitted" || late

    readonly property real padTop: Theme.tollo.rowPadVertical(12)
    readonly property real padLeft: Theme.tollo.rowPadLeft()
    readonly property real padRight: Theme.tollo.rowPadRight()

    // What the lines under the title say, for screen readers.
    readonly property string spokenStatus: {
        const parts = []
        if (showCourse)
            parts.push(course)
        if (homeworkState === "archived")
            parts.push(archivedText.text)
        if (homeworkState === "submitted") {
            parts.push(submittedText.text)
            if (grade.length > 0)
                parts.push(grade)
        }
        if (open)
            parts.push(late || course.length === 0 || showCourse ? deadlineLine : course + " · " + deadlineLine)
        if (open && awaitingHandIn)
            parts.push(awaitingText.text)
        if (isTest)
            parts.push(typeLabel)
        if (submittedWhenText.visible)
            parts.push(submittedWhenText.text)
        if (extendedText.visible)
            parts.push(extendedText.text)
        return parts.join(", ")
    }

    width: parent ? parent.width : implicitWidth
    implicitHeight: content.implicitHeight + 2 * padTop

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: row.title
    Accessible.description: row.spokenStatus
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
        color: Theme.tollo.homeworkColor(row.homeworkState, row.missedDeadlineIsLate)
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
            visible: row.homeworkState === "archived"
            spacing: 6
            Icon { name: "inventory_2"; size: 14; color: Theme.tollo.secondaryText; anchors.verticalCenter: parent.verticalCenter }
            Text {
                id: archivedText
                objectName: "deadlineArchived"
                text: qsTr("Archived")
                font: Theme.type.font("bodyMedium")
                color: Theme.tollo.secondaryText
                Accessible.ignored: true
            }
        }

        // Submitted, with the grade when there is one.
        Row {
            visible: row.homeworkState === "submitted"
            spacing: 6
            Icon { name: "check_circle_outline"; size: 14; color: Theme.tollo.good; anchors.verticalCenter: parent.verticalCenter }
            Text {
                id: submittedText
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
                id: awaitingText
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
            tagColor: row.homeworkState === "archived" ? Theme.tollo.secondaryText : Theme.tollo.exam
        }

        Text {
            id: submittedWhenText
            objectName: "deadlineSubmittedWhen"
            visible: row.homeworkState === "submitted" && row.submittedWhen.length > 0
            width: parent.width
            text: qsTr("Submitted %1").arg(row.submittedWhen)
            wrapMode: Text.Wrap
            font: Theme.type.font("bodySmall")
            color: Theme.tollo.secondaryText
            Accessible.ignored: true
        }

        Text {
            id: extendedText
            objectName: "deadlineExtended"
            visible: row.open && row.extended
            text: qsTr("extended")
            font: Theme.type.font("bodySmall")
            color: Theme.tollo.secondaryText
            Accessible.ignored: true
        }
    }
}
