import QtQuick
import QtQuick.Controls.Material
import Tollo

// The settings screen's place on the root stack until the screen itself exists.
Page {
    id: page
    objectName: "settingsScreen"
    property StackView rootStack

    title: qsTr("Settings")
    Accessible.name: title

    background: ScreenBackground {}
    header: TitleBar {
        title: page.title
        showAccount: false
        showBack: true
        onBackRequested: page.rootStack.pop()
    }
}
