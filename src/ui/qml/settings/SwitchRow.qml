import QtQuick
import QtQuick.Controls.Material
import Tollo

// A setting that is on or off: the title, a line on what it does, and the
// switch. The store decides the state: a switch that was refused stays off.
Switch {
    id: row
    property string title
    property string subtitle
    // What the store says.
    property bool on: false

    // The student asks for the other state.
    signal changeRequested(bool on)

    width: parent ? parent.width : implicitWidth
    focusPolicy: Qt.StrongFocus
    leftPadding: Theme.tollo.rowPadLeft()
    rightPadding: Theme.tollo.rowPadRight()
    topPadding: Theme.tollo.rowPadVertical(12)
    bottomPadding: Theme.tollo.rowPadVertical(12)
    text: title
    checked: on
    indicator: null
    Accessible.name: title
    Accessible.description: subtitle
    Accessible.onPressAction: if (enabled) clicked()
    Accessible.onToggleAction: if (enabled) clicked()
    // The store answers; until it does, the switch shows what it says.
    onClicked: {
        checked = Qt.binding(() => row.on)
        changeRequested(!row.on)
    }

    background: Rectangle {
        anchors.fill: parent
        anchors.margins: 4
        radius: 12
        color: row.down ? Theme.tollo.withAlpha(Theme.onSurface, 0.12)
             : row.hovered && row.enabled ? Theme.tollo.quietFill : "transparent"
        FocusRing {
            shown: row.visualFocus
            radius: parent.radius
        }
    }

    contentItem: Item {
        implicitHeight: Math.max(texts.implicitHeight, track.height)
        Column {
            id: texts
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - track.width - 16
            spacing: 2
            TolloText {
                objectName: "switchTitle"
                width: parent.width
                text: row.title
                wrapMode: Text.Wrap
                font: Theme.type.font("bodyLarge")
                color: Theme.tollo.plainText
                Accessible.ignored: true
            }
            TolloText {
                objectName: "switchSubtitle"
                visible: text.length > 0
                width: parent.width
                text: row.subtitle
                wrapMode: Text.Wrap
                font: Theme.type.font("bodyMedium")
                color: Theme.tollo.secondaryText
                Accessible.ignored: true
            }
        }
        // The switch: the track green when on, the thumb white.
        Rectangle {
            id: track
            objectName: "switchTrack"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 52
            height: 32
            radius: 16
            color: row.on ? Theme.switchTrackOn : Theme.tollo.quietFill
            border.width: row.on ? 0 : 2
            border.color: Theme.tollo.withAlpha(Theme.onSurfaceVariant, 0.8)
            Behavior on color { ColorAnimation { duration: 150 } }
            Rectangle {
                x: row.on ? parent.width - width - 4 : 8
                anchors.verticalCenter: parent.verticalCenter
                width: row.on ? 24 : 16
                height: width
                radius: width / 2
                color: row.on ? "white" : Theme.onSurfaceVariant
                Behavior on x { NumberAnimation { duration: 150 } }
            }
        }
    }
}
