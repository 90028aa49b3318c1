import QtQuick
import QtQuick.Controls.Material
import Tollo

// One tappable row of the account sheet: icon, text and an optional chevron.
ItemDelegate {
    id: row
    property string iconName
    property bool chevron: false
    property color tone: Theme.tollo.plainText

    width: parent ? parent.width : implicitWidth
    leftPadding: Theme.tollo.rowPadLeft()
    rightPadding: Theme.tollo.rowPadRight()
    topPadding: Theme.tollo.rowPadVertical(12)
    bottomPadding: Theme.tollo.rowPadVertical(12)
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: Row {
        spacing: 16
        opacity: row.enabled ? 1 : 0.45
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: row.iconName
            size: 22
            color: row.tone
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: row.availableWidth - 38 - (row.chevron ? 40 : 0)
            text: row.text
            wrapMode: Text.Wrap
            font: Theme.type.font("bodyLarge")
            color: row.tone
            Accessible.ignored: true
        }
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: row.chevron
            name: "chevron_right"
            size: 22
            color: Theme.tollo.secondaryText
        }
    }
}
