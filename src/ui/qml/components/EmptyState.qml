import QtQuick
import Tollo

// A centred icon, title and optional message for a list with nothing in it.
Item {
    id: empty
    property string icon: "inbox"
    property string title
    property string message
    property bool compact: false

    implicitWidth: column.implicitWidth + 48
    implicitHeight: column.implicitHeight + (compact ? 56 : 96)
    width: parent ? parent.width : implicitWidth

    Column {
        id: column
        x: 24
        y: empty.compact ? 28 : 48
        width: empty.width - 48

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: empty.icon
            size: empty.compact ? 32 : 48
            color: Theme.tollo.secondaryText
        }
        Item { width: 1; height: 8 }
        TolloText {
            objectName: "emptyStateTitle"
            width: parent.width
            text: empty.title
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Theme.type.font(empty.compact ? "titleSmall" : "titleMedium", 600)
            color: Theme.tollo.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item { width: 1; height: 4; visible: empty.message.length > 0 }
        TolloText {
            objectName: "emptyStateMessage"
            visible: empty.message.length > 0
            width: parent.width
            text: empty.message
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Theme.type.font("bodyMedium")
            color: Theme.tollo.tertiaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
