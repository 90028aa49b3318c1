import QtQuick
import QtQuick.Controls.Material
import Tollo

// The main action of a screen: the label on the accent colour, readable in both themes.
Button {
    id: button
    // A pill unless told otherwise.
    property real cornerRadius: -1
    property font labelFont: Theme.type.font("labelLarge", 600)
    leftPadding: 20
    rightPadding: 20
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: TolloText {
        text: button.text
        font: button.labelFont
        color: Theme.onPrimary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.ignored: true
    }
    background: Rectangle {
        implicitHeight: 40
        radius: button.cornerRadius >= 0 ? button.cornerRadius : height / 2
        color: button.down ? Qt.darker(Theme.primary, 1.15) : button.hovered ? Qt.darker(Theme.primary, 1.07) : Theme.primary
        opacity: button.enabled ? 1 : 0.5
        Rectangle {
            anchors.fill: parent
            anchors.margins: -4
            radius: button.cornerRadius >= 0 ? button.cornerRadius + 4 : height / 2
            visible: button.visualFocus
            color: "transparent"
            border.width: 2
            border.color: Theme.tollo.readableAccent
        }
    }
}
