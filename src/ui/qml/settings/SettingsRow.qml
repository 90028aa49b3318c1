import QtQuick
import QtQuick.Controls.Material
import Tollo

// A tappable row of the settings: an optional icon, the title with an optional
// line under it, and a chevron for rows that open another screen. `done`
// shows a check mark at the end instead.
ItemDelegate {
    id: row
    property string title
    property string subtitle
    property string iconName
    property bool chevron: false
    property bool done: false
    property color tone: Theme.tollo.plainText

    text: title
    width: parent ? parent.width : implicitWidth
    focusPolicy: Qt.StrongFocus
    leftPadding: Theme.tollo.rowPadLeft()
    rightPadding: Theme.tollo.rowPadRight()
    topPadding: Theme.tollo.rowPadVertical(12)
    bottomPadding: Theme.tollo.rowPadVertical(12)
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: subtitle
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
        opacity: row.enabled || row.done ? 1 : 0.45
        Icon {
            id: leading
            visible: row.iconName.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: row.iconName
            size: 22
            color: row.tone === Theme.tollo.plainText ? Theme.tollo.secondaryText : row.tone
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.availableWidth - (leading.visible ? 38 : 0) - (trailing.visible ? 38 : 0)
            spacing: 2
            TolloText {
                objectName: "rowTitle"
                width: parent.width
                text: row.title
                wrapMode: Text.Wrap
                font: Theme.type.font("bodyLarge")
                color: row.tone
                Accessible.ignored: true
            }
            TolloText {
                objectName: "rowSubtitle"
                visible: text.length > 0
                width: parent.width
                text: row.subtitle
                wrapMode: Text.Wrap
                font: Theme.type.font("bodyMedium")
                color: Theme.tollo.secondaryText
                Accessible.ignored: true
            }
        }
        Icon {
            id: trailing
            visible: row.chevron || row.done
            anchors.verticalCenter: parent.verticalCenter
            name: row.done ? "check" : "chevron_right"
            size: 22
            color: row.done ? Theme.tollo.good : Theme.tollo.secondaryText
        }
    }
}
