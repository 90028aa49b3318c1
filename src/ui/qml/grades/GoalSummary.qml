import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// How far a subject is from its target: a progress bar, what the next marks
// must be, and, until the target is reached, how many next marks to spread it over.
Column {
    id: summary
    property goalRow goal

    signal fewer()
    signal more()

    objectName: "goalSummary"
    width: parent ? parent.width : implicitWidth
    spacing: 0

    ProgressBar {
        id: bar
        objectName: "goalProgress"
        width: parent.width
        from: 0
        to: 1
        value: summary.goal.progress
        Accessible.name: qsTr("Progress toward your target")
        // Qt 6.4 offers no value interface for progress bars; the percentage is read with the name.
        Accessible.description: summary.goal.percent
        background: Rectangle {
            implicitHeight: 6
            radius: 4
            color: Theme.tollo.quietFill
        }
        contentItem: Item {
            implicitHeight: 6
            Rectangle {
                visible: bar.value > 0
                width: Math.max(parent.height, parent.width * bar.visualPosition)
                height: parent.height
                radius: 4
                color: summary.goal.met ? Theme.tollo.good : Theme.tollo.readableAccent
            }
        }
    }
    Item { width: 1; height: 10 }
    TolloText {
        objectName: "goalOutcome"
        width: parent.width
        text: summary.goal.outcome
        wrapMode: Text.Wrap
        font: Theme.type.font("bodyLarge")
        color: Theme.tollo.plainText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Item { width: 1; height: 8; visible: marksRow.visible }
    Flow {
        id: marksRow
        visible: !summary.goal.met
        width: parent.width
        spacing: 8

        TolloText {
            objectName: "nextMarks"
            height: fewerButton.height
            verticalAlignment: Text.AlignVCenter
            text: summary.goal.nextMarksText
            font: Theme.type.font("bodyMedium", 600)
            color: Theme.tollo.plainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item { width: 4; height: 1 }
        OutlinedButton {
            id: fewerButton
            objectName: "fewerMarks"
            text: qsTr("Fewer marks")
            enabled: summary.goal.canFewer
            onClicked: summary.fewer()
        }
        OutlinedButton {
            objectName: "moreMarks"
            text: qsTr("More marks")
            enabled: summary.goal.canMore
            onClicked: summary.more()
        }
    }
}
