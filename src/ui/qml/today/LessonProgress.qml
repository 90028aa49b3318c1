import QtQuick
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

    Rectangle {
        objectName: "progressBar"
        width: progress.width
        height: 6
        radius: 3
        color: Theme.tollo.quietFill
        Accessible.role: Accessible.ProgressBar
        Accessible.name: progress.isBreak ? qsTr("Break progress") : qsTr("Lesson progress")
        Accessible.description: Math.round(progress.fraction * 100) + "%"

        Rectangle {
            width: Math.max(parent.height, parent.width * progress.fraction)
            visible: progress.fraction > 0
            height: parent.height
            radius: parent.radius
            color: progress.accent
        }
    }
    Text {
        objectName: "progressText"
        text: qsTr("%1 of %2 min").arg(progress.elapsed).arg(progress.minutes)
        font: Theme.type.font("labelMedium")
        color: Theme.tollo.secondaryText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
