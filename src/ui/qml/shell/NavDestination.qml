import QtQuick
import QtQuick.Controls.Material
import Tollo

// One destination of the bottom bar or the rail: an icon in the selection pill
// and its label. The selected one is in the accent colour, semi-bold, with a
// filled icon; the others are grey with an outlined icon.
AbstractButton {
    id: destination
    property string iconName
    property string label
    property bool selected: false
    property int labelSize: 12

    implicitWidth: 80
    implicitHeight: 64
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.PageTab
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: clicked()

    readonly property color tone: selected ? Theme.tollo.readableAccent : Theme.tollo.secondaryText

    background: Item {}
    contentItem: Item {
        implicitWidth: column.implicitWidth
        implicitHeight: column.implicitHeight

        Column {
            id: column
            anchors.centerIn: parent
            width: destination.width - 4
            spacing: 4

            Rectangle {
                objectName: "navIndicator"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(64, destination.width - 8)
                height: 32
                radius: Theme.navigationIndicatorPill ? 16 : Theme.navigationIndicatorRadius
                color: destination.selected ? Theme.navigationIndicator
                     : destination.hovered ? Theme.tollo.withAlpha(Theme.onSurface, 0.08)
                     : "transparent"
                Behavior on color { ColorAnimation { duration: 150 } }

                Icon {
                    objectName: "navIcon"
                    anchors.centerIn: parent
                    name: destination.iconName
                    size: 24
                    // The icon font's glyphs are filled; unselected ones are drawn as their outline.
                    color: destination.selected ? destination.tone : "transparent"
                    style: destination.selected ? Text.Normal : Text.Outline
                    styleColor: destination.tone
                }
                // Keyboard focus: a ring around the pill, on the selected tab too.
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: -3
                    radius: parent.radius + 3
                    visible: destination.visualFocus
                    color: "transparent"
                    border.width: 2
                    border.color: Theme.tollo.readableAccent
                }
            }
            TolloText {
                objectName: "navLabel"
                width: parent.width
                text: destination.label
                horizontalAlignment: Text.AlignHCenter
                // The whole word always shows: a long label shrinks a little rather than being cut.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 9
                font.pixelSize: destination.labelSize
                font.weight: destination.selected ? Font.DemiBold : Font.Medium
                color: destination.tone
                Accessible.ignored: true
            }
        }
    }
}
