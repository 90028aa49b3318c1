import QtQuick
import QtQuick.Controls
import Tollo

// What the last action did, with Undo, at the bottom of the screen for a few
// seconds. Ctrl+Z undoes while it shows.
Rectangle {
    id: bar
    property string text
    // Without an action it only tells what happened.
    property bool canUndo: true

    signal undo()
    signal dismissed()

    readonly property bool shown: text.length > 0
    // The bar is the inverse of the screen; its texts are checked against it.
    readonly property color inkBackdrop: color

    visible: shown
    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.bottom
    anchors.bottomMargin: 16
    width: Math.min(parent.width - 32, 480)
    height: Math.max(48, label.implicitHeight + 16)
    radius: 8
    color: Theme.dark ? "#E6E1E5" : "#313033"
    z: 20
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    // Reads `text` itself: `shown` may not have caught up with it yet here.
    // A bar emptied by Undo stops its timer, so it never dismisses the next one.
    onTextChanged: {
        if (text.length > 0)
            hideTimer.restart()
        else
            hideTimer.stop()
    }

    Timer {
        id: hideTimer
        interval: 6000
        onTriggered: bar.dismissed()
    }

    TolloText {
        id: label
        objectName: "undoText"
        x: 16
        width: parent.width - x - (undoButton.visible ? undoButton.width : 0) - 16
        anchors.verticalCenter: parent.verticalCenter
        text: bar.text
        wrapMode: Text.Wrap
        font: Theme.type.font("bodyMedium")
        color: Theme.dark ? "#313033" : "#F4EFF4"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Button {
        id: undoButton
        objectName: "undoButton"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.canUndo
        flat: true
        text: qsTr("Undo")
        // The accent as ink for the bar: any accent, pale or deep, stays readable on it.
        contentItem: TolloText {
            objectName: "undoButtonText"
            text: undoButton.text
            font: Theme.type.font("labelLarge", 600)
            color: Theme.tollo.inverseInk(Theme.tollo.accent, 4.5)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            Accessible.ignored: true
        }
        Accessible.name: text
        Accessible.onPressAction: clicked()
        onClicked: bar.undo()
        FocusRing {
            shown: undoButton.visualFocus
            radius: height / 2
        }
    }

    Shortcut {
        sequences: [StandardKey.Undo]
        enabled: bar.shown && bar.visible && bar.canUndo
        onActivated: bar.undo()
    }
}
