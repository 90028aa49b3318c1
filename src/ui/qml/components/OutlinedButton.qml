import QtQuick
import QtQuick.Controls.Material
import Tollo

// A secondary action: the label in the accent colour inside a rounded outline.
Button {
    id: button
    flat: true
    leftPadding: 18
    rightPadding: 18
    Material.foreground: Theme.tollo.readableAccent
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()

    background: Rectangle {
        implicitHeight: 40
        radius: height / 2
        color: button.down ? Theme.tollo.withAlpha(Theme.tollo.readableAccent, 0.16)
             : button.hovered ? Theme.tollo.withAlpha(Theme.tollo.readableAccent, 0.08) : "transparent"
        border.width: button.visualFocus ? 2 : 1
        border.color: button.visualFocus ? Theme.tollo.readableAccent : Theme.tollo.withAlpha(Theme.onSurfaceVariant, 0.6)
    }
}
