import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// A round button with one icon; its name is what screen readers and the
// tooltip say.
ToolButton {
    id: button
    property string iconName
    property string label
    property color tone: Theme.onSurface
    property real iconSize: 22

    focusPolicy: Qt.StrongFocus
    contentItem: Item {
        implicitWidth: button.iconSize
        implicitHeight: button.iconSize
        Icon {
            anchors.centerIn: parent
            name: button.iconName
            size: button.iconSize
            color: button.tone
            opacity: button.enabled ? 1 : 0.4
        }
    }
    FocusRing {
        shown: button.visualFocus
        radius: height / 2
    }
    TolloToolTip {
        visible: button.hovered && button.label.length > 0
        text: button.label
    }
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: if (enabled) clicked()
}
