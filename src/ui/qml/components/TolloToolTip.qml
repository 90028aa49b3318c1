import QtQuick
import QtQuick.Controls.Material
import Tollo

// A short hint over a control, in the app's rounded shape and colours.
ToolTip {
    id: tip
    delay: 600
    padding: 8
    leftPadding: 12
    rightPadding: 12
    contentItem: TolloText {
        text: tip.text
        font: Theme.type.font("bodySmall")
        color: Theme.dark ? "black" : "white"
        Accessible.ignored: true
    }
    background: Rectangle {
        radius: 8
        color: Theme.dark ? Qt.rgba(0.92, 0.92, 0.94, 0.96) : Qt.rgba(0.13, 0.13, 0.15, 0.92)
    }
}
