import QtQuick
import QtQuick.Controls.Material
import Tollo

// The sign-in screen in a window of its own, themed as the app is.
TolloWindow {
    id: window

    property alias screen: screen
    property alias appState: screen.appState

    width: 820
    height: 780
    visible: true

    LoginScreen {
        id: screen
        anchors.fill: parent
    }
}
