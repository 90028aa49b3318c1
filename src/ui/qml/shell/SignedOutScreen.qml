import QtQuick
import QtQuick.Controls.Material
import Tollo

// Shown while nobody is signed in and the sign-in screen is not part of the app:
// the only way in is the sample school.
ScreenBackground {
    id: screen
    objectName: "signedOutScreen"

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 16

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/Tollo/icons/tollo.png"
            sourceSize: Qt.size(96, 96)
            width: 96
            height: 96
            Accessible.ignored: true
        }
        Text {
            width: parent.width
            text: "Tollo"
            horizontalAlignment: Text.AlignHCenter
            font: Theme.type.font("headlineMedium", 700)
            color: Theme.tollo.plainText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Button {
            id: demo
            objectName: "tryDemoButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Try a demo")
            highlighted: true
            enabled: !!AppScope.state
            Accessible.name: text
            Accessible.description: qsTr("Opens Tollo with a sample timetable, homework and grades. No account needed.")
            Accessible.onPressAction: clicked()
            onClicked: AppScope.startDemo()
        }
        Text {
            width: parent.width
            text: qsTr("No account? See Tollo with a sample school. Nothing is sent anywhere.")
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Theme.type.font("bodyMedium")
            color: Theme.tollo.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
