import QtQuick
import QtQuick.Controls.Material
import Tollo

// One accent circle with its name under it. A chosen swatch carries a check;
// the custom swatch, while not in use, shows the colour wheel and a picker icon.
AbstractButton {
    id: swatch
    property color swatchColor
    property string label
    property bool selected: false
    property bool custom: false

    readonly property bool rainbow: custom && !selected

    text: label
    width: 78
    focusPolicy: Qt.StrongFocus
    padding: 0
    // With the row's 8 px, 12 px between lines of swatches.
    bottomPadding: 4
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: clicked()

    contentItem: Column {
        spacing: 4
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 52
            height: 52

            Rectangle {
                id: circle
                objectName: "swatchCircle"
                anchors.centerIn: parent
                width: 44
                height: 44
                radius: 22
                color: swatch.rainbow ? "transparent" : swatch.swatchColor
                border.width: swatch.selected ? 2.5 : 0
                border.color: Theme.tollo.plainText
            }
            // A sweep through the hues and back to red.
            Canvas {
                anchors.fill: circle
                visible: swatch.rainbow
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    const g = ctx.createConicalGradient(width / 2, height / 2, 0)
                    const hues = ["#ff0000", "#ffff00", "#00ff00", "#00ffff", "#0000ff", "#800080", "#ff0000"]
                    for (let i = 0; i < hues.length; ++i)
                        g.addColorStop(i / (hues.length - 1), hues[i])
                    ctx.fillStyle = g
                    ctx.beginPath()
                    ctx.arc(width / 2, height / 2, width / 2, 0, 2 * Math.PI)
                    ctx.fill()
                }
            }
            Icon {
                anchors.centerIn: circle
                visible: swatch.selected || swatch.rainbow
                name: swatch.rainbow ? "colorize" : "check"
                size: 18
                color: swatch.rainbow ? "white" : Theme.tollo.foregroundOn(swatch.swatchColor)
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                visible: swatch.visualFocus
                color: "transparent"
                border.width: 2
                border.color: Theme.tollo.readableAccent
            }
            Rectangle {
                anchors.fill: circle
                radius: width / 2
                visible: swatch.hovered && !swatch.visualFocus
                color: Theme.tollo.withAlpha(Theme.tollo.plainText, 0.08)
            }
        }
        TolloText {
            objectName: "swatchLabel"
            width: swatch.width
            text: swatch.label
            horizontalAlignment: Text.AlignHCenter
            // Whole words only; a long name gets a little smaller rather than broken.
            wrapMode: Text.WordWrap
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            font: Theme.type.font("bodySmall", -1, 11.5)
            color: Theme.tollo.secondaryText
            Accessible.ignored: true
        }
    }
}
