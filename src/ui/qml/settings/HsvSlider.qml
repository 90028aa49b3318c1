import QtQuick
import QtQuick.Controls.Material
import Tollo

// One component of the colour: its name and value, a bar painted with what
// moving along it gives, and the slider over it.
Column {
    id: group
    property string title
    property string valueText
    property real maximum: 1
    property real value: 0
    // The bar's colours, evenly spaced from one end to the other (two to seven).
    property var colors: ["black", "white"]
    readonly property int last: Math.max(1, Math.min(7, colors.length) - 1)
    property alias slider: slider

    signal moved(real value)

    width: parent ? parent.width : implicitWidth
    spacing: 4

    Item {
        width: parent.width
        height: Math.max(name.implicitHeight, amount.implicitHeight)
        TolloText {
            id: name
            width: parent.width - amount.width - 8
            text: group.title
            elide: Text.ElideRight
            font: Theme.type.font("bodyMedium", 500)
            color: Theme.tollo.plainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        TabularText {
            id: amount
            objectName: "sliderValue"
            anchors.right: parent.right
            text: group.valueText
            font: Theme.type.font("bodyMedium")
            color: Theme.tollo.secondaryText
        }
    }

    Item {
        width: parent.width
        height: 36

        Rectangle {
            objectName: "sliderBar"
            x: 12
            width: parent.width - 24
            height: 10
            radius: 5
            anchors.verticalCenter: parent.verticalCenter
            border.width: 1
            border.color: Theme.tollo.hairline
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: Math.min(0, group.last) / group.last; color: group.colors[Math.min(0, group.last)] }
                GradientStop { position: Math.min(1, group.last) / group.last; color: group.colors[Math.min(1, group.last)] }
                GradientStop { position: Math.min(2, group.last) / group.last; color: group.colors[Math.min(2, group.last)] }
                GradientStop { position: Math.min(3, group.last) / group.last; color: group.colors[Math.min(3, group.last)] }
                GradientStop { position: Math.min(4, group.last) / group.last; color: group.colors[Math.min(4, group.last)] }
                GradientStop { position: Math.min(5, group.last) / group.last; color: group.colors[Math.min(5, group.last)] }
                GradientStop { position: Math.min(6, group.last) / group.last; color: group.colors[Math.min(6, group.last)] }
            }
        }
        Slider {
            id: slider
            anchors.fill: parent
            leftPadding: 12
            rightPadding: 12
            from: 0
            to: group.maximum
            value: group.value
            focusPolicy: Qt.StrongFocus
            stepSize: group.maximum >= 100 ? 1 : 0.01
            Accessible.name: group.title
            Accessible.description: group.valueText
            onMoved: group.moved(value)
            background: Item {}
            handle: Rectangle {
                x: slider.leftPadding + slider.visualPosition * slider.availableWidth - width / 2
                y: slider.topPadding + (slider.availableHeight - height) / 2
                implicitWidth: 22
                implicitHeight: 22
                radius: 11
                color: "white"
                border.width: slider.visualFocus ? 3 : 2
                border.color: slider.visualFocus ? Theme.tollo.readableAccent : Qt.rgba(0, 0, 0, 0.45)
            }
        }
    }
}
