import QtQuick
import QtQuick.Controls.Material
import Tollo

// One destination of the bottom bar or the rail: an icon in the selection pill and its label.
AbstractButton {
    id: destination
    property string iconName
    property string label
    property bool selected: false

    implicitWidth: 80
    implicitHeight: 64
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.PageTab
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: clicked()

    background: Item {}
    contentItem: Item {
        implicitWidth: column.implicitWidth
        implicitHeight: column.implicitHeight

        Column {
            id: column
            anchors.centerIn: parent
            spacing: 4

            Rectangle {
                objectName: "navIndicator"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64
                height: 32
                radius: Theme.navigationIndicatorPill ? 16 : Theme.navigationIndicatorRadius
                color: destination.selected ? Theme.navigationIndicator
                     : destination.hovered || destination.visualFocus ? Theme.tollo.withAlpha(Theme.onSurface, 0.08)
                     : "transparent"
                Behavior on color { ColorAnimation { duration: 150 } }

                Icon {
                    anchors.centerIn: parent
                    name: destination.iconName
                    size: 24
                    color: destination.selected ? Theme.onSurface : Theme.onSurfaceVariant
                }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, destination.width - 4)
                text: destination.label
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 12
                font.weight: destination.selected ? Font.Bold : Font.Medium
                color: destination.selected ? Theme.onSurface : Theme.onSurfaceVariant
                Accessible.ignored: true
            }
        }
    }
}
