import QtQuick
import QtQuick.Controls.Material
import Tollo

// Today's deadlines: the overdue button, the rows, or why there are none.
Column {
    id: section
    objectName: "deadlinesSection"
    property TodayModel model
    signal openHomework()
    signal openAssignment(string id)

    width: parent ? parent.width : implicitWidth
    spacing: 10

    SectionTitle {
        title: qsTr("Deadlines")
    }

    Button {
        id: overdue
        objectName: "overdueButton"
        visible: section.model.overdueText.length > 0
        text: section.model.overdueText
        leftPadding: 14
        rightPadding: 16
        topPadding: 10
        bottomPadding: 10
        background: Rectangle {
            implicitHeight: 40
            radius: height / 2
            color: overdue.down ? Qt.darker(Theme.tollo.exam, 1.15) : overdue.hovered ? Qt.darker(Theme.tollo.exam, 1.07) : Theme.tollo.exam
            // The ring stands off the red pill so that it shows on it.
            Rectangle {
                anchors.fill: parent
                anchors.margins: -4
                radius: height / 2
                visible: overdue.visualFocus
                color: "transparent"
                border.width: 2
                border.color: Theme.tollo.readableAccent
            }
        }
        contentItem: Row {
            spacing: 8
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "warning"
                size: 18
                color: Theme.tollo.foregroundOn(Theme.tollo.exam)
            }
            TolloText {
                anchors.verticalCenter: parent.verticalCenter
                text: overdue.text
                font: Theme.type.font("labelLarge", 600)
                color: Theme.tollo.foregroundOn(Theme.tollo.exam)
                Accessible.ignored: true
            }
        }
        Accessible.name: text
        Accessible.description: qsTr("Show overdue homework")
        Accessible.onPressAction: clicked()
        onClicked: section.openHomework()
    }

    // One card, the rows separated by hairlines.
    TolloCard {
        objectName: "deadlineRows"
        visible: section.model.deadlines.count > 0
        padding: 0

        Column {
            width: parent.width
            Repeater {
                model: section.model.deadlines
                delegate: DeadlineRow {
                    objectName: "deadlineRow"
                    onTapped: section.openAssignment(homeworkId)
                }
            }
        }
    }

    TolloText {
        objectName: "deadlinesNote"
        visible: section.model.deadlines.count === 0 && section.model.deadlinesNote !== TodayModel.NothingDue
        width: parent.width
        text: section.model.deadlinesNote === TodayModel.Checking ? qsTr("Checking homework…") : qsTr("Refresh to check your deadlines.")
        wrapMode: Text.Wrap
        font: Theme.type.font("bodyMedium")
        color: Theme.tollo.secondaryText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    EmptyState {
        objectName: "nothingDue"
        visible: section.model.deadlines.count === 0 && section.model.deadlinesNote === TodayModel.NothingDue
        compact: true
        icon: "check_circle"
        title: qsTr("Nothing due")
    }

    Button {
        id: allHomework
        objectName: "allHomework"
        flat: true
        text: qsTr("All homework")
        leftPadding: 8
        contentItem: Row {
            spacing: 6
            TolloText {
                anchors.verticalCenter: parent.verticalCenter
                text: allHomework.text
                font: Theme.type.font("labelLarge", 600)
                color: Theme.tollo.readableAccent
                Accessible.ignored: true
            }
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "arrow_forward"
                size: 18
                color: Theme.tollo.readableAccent
            }
        }
        FocusRing {
            shown: allHomework.visualFocus
            radius: height / 2
        }
        Accessible.name: text
        Accessible.onPressAction: clicked()
        onClicked: section.openHomework()
    }
}
