import QtQuick
import QtQuick.Controls.Material
import Tollo

// How far the lesson (or the break) has come: a thin bar and "20 of 45 min".
Column {
    id: progress
    property real fraction: 0
    property int elapsed: 0
    property int minutes: 0
    property bool isBreak: false
    property color accent: Theme.tollo.accent

    width: parent ? parent.width : implicitWidth
    spacing: 6

    ProgressBar {
        objectName: "progressBar"
        width: progress.width
        from: 0
        to: 100
        // Screen readers read the value as a whole percentage.
        value: Math.round(progress.fraction * 100)
        Accessible.name: progress.isBreak ? qsTr("Break progress") : qsTr("Lesson progress")
        // Qt 6.4 offers no value interface for progress bars; the percentage is read with the name.
        Accessible.description: value + "%"

        background: Rectangle {
            implicitHeight: 6
            radius: 3
            color: Theme.tollo.quietFill
        }
        contentItem: Item {
            implicitHeight: 6
            Rectangle {
                width: Math.max(parent.height, parent.width * progress.fraction)
                visible: progress.fraction > 0
                height: parent.height
                radius: 3
                color: progress.accent
            }
        }
    }
    TolloText {
        objectName: "progressText"
        text: qsTr("%1 of %2 min").arg(progress.elapsed).arg(progress.minutes)
        font: Theme.type.font("labelMedium")
        color: Theme.tollo.secondaryText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
