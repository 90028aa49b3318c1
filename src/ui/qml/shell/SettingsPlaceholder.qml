import QtQuick
import QtQuick.Controls.Material
import Tollo

// The settings screen's place on the root stack until the screen itself exists.
Page {
    id: page
    objectName: "settingsScreen"
    property StackView rootStack

    background: ScreenBackground {}
    header: TitleBar {
        title: qsTr("Settings")
        showAccount: false
        showBack: true
        onBackRequested: page.rootStack.pop()
    }
}
