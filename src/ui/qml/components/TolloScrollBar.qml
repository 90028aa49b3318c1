import QtQuick
import QtQuick.Controls.Material
import Tollo

// A slim scroll bar that keeps to the margin beside the cards.
ScrollBar {
    id: bar
    padding: 3
    contentItem: Rectangle {
        implicitWidth: bar.hovered || bar.pressed ? 6 : 4
        implicitHeight: 4
        radius: width / 2
        color: Theme.tollo.withAlpha(Theme.onSurfaceVariant, bar.pressed ? 0.7 : 0.45)
        opacity: bar.policy === ScrollBar.AlwaysOn || (bar.active && bar.size < 1.0) ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }
}
