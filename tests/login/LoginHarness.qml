import QtQuick
import QtQuick.Controls.Material
import Tollo

// The sign-in screen in a window of its own, themed as the app is.
ApplicationWindow {
    id: window

    property alias screen: screen
    property alias appState: screen.appState

    width: 820
    height: 780
    visible: true
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.accent: Theme.primary
    Material.primary: Theme.primary
    color: Theme.background

    LoginScreen {
        id: screen
        anchors.fill: parent
    }
}
