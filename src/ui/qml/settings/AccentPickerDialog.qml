import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// The custom accent: hue, saturation and brightness sliders, or a six-digit
// code. "Use colour" hands the colour over; Cancel, Escape or a click outside
// leave everything as it was.
TolloDialog {
    id: dialog
    objectName: "accentPicker"

    // The colour chosen, opaque.
    signal picked(color color)

    // Opens on the stored custom colour, editing afresh.
    function openOn(start) {
        picker.start = start
        hexField.text = picker.hexText
        open()
    }

    title: qsTr("Custom accent")
    // The content is 360 wide where the window allows, and scrolls when the window is low.
    width: Math.min(360 + leftPadding + rightPadding, Overlay.overlay ? Overlay.overlay.width - 24 : 400)
    height: Math.min(implicitHeight, Overlay.overlay ? Overlay.overlay.height - 24 : implicitHeight)

    AccentPicker {
        id: picker
    }
    Connections {
        target: picker
        // A slider moved: the field shows the new code. A typed code is left as typed.
        function onHexTextChanged() {
            if (hexField.text !== picker.hexText)
                hexField.text = picker.hexText
        }
    }

    contentItem: Flickable {
        id: flick
        objectName: "accentPickerBody"
        implicitHeight: body.implicitHeight
        contentHeight: body.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: TolloScrollBar {}
        ScrollIntoView {
            flickable: flick
        }

        Column {
            id: body
            width: flick.width
            spacing: 0

            Rectangle {
                objectName: "accentPreview"
                width: parent.width
                height: 56
                radius: 14
                color: picker.color
                border.width: 1
                border.color: Theme.tollo.hairline
                TolloText {
                    anchors.centerIn: parent
                    text: qsTr("Accent")
                    font: Theme.type.font("titleMedium", 600)
                    color: Theme.tollo.foregroundOn(picker.color)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            Item { width: 1; height: 16 }

            HsvSlider {
                id: hue
                objectName: "hueGroup"
                slider.objectName: "hueSlider"
                title: qsTr("Hue")
                valueText: picker.hueText
                maximum: 360
                value: picker.hue
                colors: ["#ff0000", "#ffff00", "#00ff00", "#00ffff", "#0000ff", "#ff00ff", "#ff0000"]
                onMoved: v => picker.setHue(v)
            }
            HsvSlider {
                objectName: "saturationGroup"
                slider.objectName: "saturationSlider"
                title: qsTr("Saturation")
                valueText: picker.saturationText
                maximum: 1
                value: picker.saturation
                colors: [picker.saturationFrom, picker.saturationTo]
                onMoved: v => picker.setSaturation(v)
            }
            HsvSlider {
                objectName: "brightnessGroup"
                slider.objectName: "brightnessSlider"
                title: qsTr("Brightness")
                valueText: picker.valueText
                maximum: 1
                value: picker.value
                colors: ["#000000", picker.valueTo]
                onMoved: v => picker.setValue(v)
            }
            Item { width: 1; height: 4 }

            TolloText {
                id: hexLabel
                text: qsTr("Colour code (hex)")
                font: Theme.type.font("bodySmall")
                color: Theme.tollo.secondaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { width: 1; height: 4 }
            Rectangle {
                width: parent.width
                height: 48
                radius: 12
                color: Theme.inputFill
                border.width: hexField.activeFocus ? 2 : 1
                border.color: hexField.activeFocus ? Theme.tollo.readableAccent : Theme.tollo.hairline
                TextField {
                    id: hexField
                    objectName: "hexField"
                    anchors.fill: parent
                    background: null
                    leftPadding: 14 + hash.width + 4
                    rightPadding: 12
                    topPadding: 0
                    bottomPadding: 0
                    verticalAlignment: TextInput.AlignVCenter
                    font: Theme.type.font("bodyLarge")
                    color: Theme.onSurface
                    inputMethodHints: Qt.ImhNoPredictiveText
                    // At most six hexadecimal digits; anything else typed or pasted is refused whole.
                    validator: RegularExpressionValidator { regularExpression: /[0-9A-Fa-f]{0,6}/ }
                    // The field's own description is its placeholder: the name says what it takes.
                    Accessible.name: hexLabel.text
                    onTextEdited: picker.setHexText(text)

                    // The fixed "#" before the digits: a mark, not something to type or hear.
                    Icon {
                        id: hash
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        name: "tag"
                        size: 20
                        color: Theme.tollo.secondaryText
                    }
                }
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "cancelAccent"
            text: qsTr("Cancel")
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            Accessible.name: text
            Accessible.onPressAction: dialog.reject()
        }
        Button {
            objectName: "useAccent"
            text: qsTr("Use colour")
            flat: true
            Material.foreground: Theme.tollo.readableAccent
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            Accessible.name: text
            Accessible.onPressAction: dialog.accept()
        }
    }

    onAccepted: dialog.picked(picker.color)
}
