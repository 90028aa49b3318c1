import QtQuick
import Tollo

// The keyboard focus of a control: a clear ring in the accent colour around it.
Rectangle {
    property bool shown: false
    property real inset: 0
    anchors.fill: parent
    anchors.margins: inset
    visible: shown
    z: 10
    color: "transparent"
    border.width: 2
    border.color: Theme.tollo.readableAccent
    radius: 8
}
