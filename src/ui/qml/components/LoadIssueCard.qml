import QtQuick
import QtQuick.Controls.Material
import Tollo

// Shown where a list is empty because loading failed: what failed and Try again.
TolloCard {
    id: card
    property string title
    // The caller's message; without one, the text of the load issue.
    property string message
    property string issueText
    property bool offline: false

    signal retry()

    Row {
        width: parent.width
        spacing: 12

        Icon {
            objectName: "issueIcon"
            name: card.offline ? "wifi_off" : "error_outline"
            size: 24
            color: Theme.tollo.exam
        }

        Column {
            width: parent.width - 36
            spacing: 4

            TolloText {
                objectName: "issueTitle"
                width: parent.width
                text: card.title
                wrapMode: Text.Wrap
                font: Theme.type.font("titleMedium", 600)
                color: Theme.tollo.plainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            TolloText {
                objectName: "issueMessage"
                width: parent.width
                visible: text.length > 0
                text: card.message.length > 0 ? card.message : card.issueText
                wrapMode: Text.Wrap
                font: Theme.type.font("bodyMedium")
                color: Theme.tollo.secondaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { width: 1; height: 4 }
            Button {
                objectName: "issueRetry"
                text: qsTr("Try again")
                flat: true
                Material.foreground: Theme.tollo.readableAccent
                // An outlined button: the toolkit draws flat ones without a border.
                background: Rectangle {
                    implicitHeight: 36
                    radius: height / 2
                    color: "transparent"
                    border.width: 1
                    border.color: Theme.tollo.hairline
                }
                Accessible.name: text
                Accessible.onPressAction: card.retry()
                onClicked: card.retry()
            }
        }
    }
}
