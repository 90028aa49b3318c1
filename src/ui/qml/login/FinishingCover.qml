import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tollo

// Shown over the whole sign-in screen while Tollo takes over the school session.
Rectangle {
    id: cover

    signal returnRequested()

    color: Theme.background

    // Swallows clicks so nothing under the cover reacts.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }

    Pane {
        objectName: "finishingCard"
        anchors.centerIn: parent
        width: Math.min(380, cover.width - 32)
        padding: 24
        Material.background: Theme.tollo.card
        Material.elevation: 2

        ColumnLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 12

            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                running: cover.visible
                Accessible.name: qsTr("Signing you in")
            }
            TolloLabel {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Signing you in")
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: Theme.onSurface
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            TolloLabel {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Connecting Tollo to your school session.")
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Button {
                objectName: "returnToSignIn"
                Layout.alignment: Qt.AlignHCenter
                flat: true
                text: qsTr("Return to sign-in page")
                onClicked: cover.returnRequested()
                Accessible.name: text
                Accessible.onPressAction: cover.returnRequested()
            }
        }
    }
}
