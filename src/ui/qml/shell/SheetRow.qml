import QtQuick
import QtQuick.Controls.Material
import Tollo

// One tappable row of the account sheet: icon, text and an optional chevron.
// Its hover and focus marks keep inside the rounded card.
ItemDelegate {
    id: row
    property string iconName
    property bool chevron: false
    // The icon turns while the row's action runs.
    property bool busy: false
    property color tone: Theme.tollo.plainText

    width: parent ? parent.width : implicitWidth
    focusPolicy: Qt.StrongFocus
    leftPadding: Theme.tollo.rowPadLeft()
    rightPadding: Theme.tollo.rowPadRight()
    topPadding: Theme.tollo.rowPadVertical(12)
    bottomPadding: Theme.tollo.rowPadVertical(12)
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()

    background: Rectangle {
        anchors.fill: parent
        anchors.margins: 4
        radius: 12
        color: row.down ? Theme.tollo.withAlpha(Theme.onSurface, 0.12)
             : row.hovered && row.enabled ? Theme.tollo.quietFill : "transparent"
        FocusRing {
            shown: row.visualFocus
            radius: parent.radius
        }
    }

    contentItem: Row {
        spacing: 16
        opacity: row.enabled || row.busy ? 1 : 0.45
        SpinningIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: row.iconName
            spinning: row.busy
            size: 22
            color: row.tone
        }
        TolloText {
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
