import QtQuick
import QtQuick.Controls.Material
import Tollo

// The title bar's refresh button; its arrow turns while a refresh runs,
// whichever way it was started (the button, F5 or the account sheet).
ToolButton {
    id: button
    property bool refreshing: false

    enabled: !refreshing
    contentItem: Item {
        implicitWidth: 24
        implicitHeight: 24
        SpinningIcon {
            anchors.centerIn: parent
            name: "refresh"
            spinning: button.refreshing
            color: Theme.onSurface
            opacity: button.refreshing || button.enabled ? 1 : 0.4
        }
    }
    FocusRing {
        shown: button.visualFocus
        radius: height / 2
    }
    TolloToolTip {
        visible: button.hovered
        text: qsTr("Refresh")
    }
    Accessible.name: refreshing ? qsTr("Refreshing…") : qsTr("Refresh")
    Accessible.onPressAction: if (enabled) clicked()
}
