import QtQuick
import QtQuick.Controls.Material
import Tollo

// Chooses between signing in and the main shell, and keeps the school data
// fresh while the window is open: on every return to the foreground and every
// ten minutes, and once after the first frame.
Item {
    id: root
    objectName: "root"

    readonly property bool signedOut: !AppScope.state || AppScope.state.needsSignIn

    Loader {
        id: screen
        objectName: "rootScreen"
        anchors.fill: parent
        sourceComponent: root.signedOut ? signedOutScreen : signedInScreen
    }

    Component {
        id: signedOutScreen
        LoginScreen {
            appState: AppScope.state
        }
    }

    Component {
        id: signedInScreen
        // Screens opened above the tabs (settings) go onto this stack.
        StackView {
            id: rootStack
            objectName: "rootStack"
            initialItem: MainShell {
                rootStack: rootStack
            }
        }
    }

    Timer {
        objectName: "refreshTick"
        interval: 600 * 1000
        repeat: true
        running: true
        onTriggered: AppScope.refreshIfStale()
    }

    Connections {
        target: Qt.application
        function onStateChanged() {
            if (Qt.application.state === Qt.ApplicationActive)
                AppScope.refreshIfStale()
        }
    }

    // The first refresh waits for the first frame, so the window never waits for the network.
    property bool _bootstrapped: false
    Connections {
        target: root.Window.window
        enabled: !root._bootstrapped
        function onFrameSwapped() {
            root._bootstrapped = true
            Qt.callLater(AppScope.bootstrap)
        }
    }
}
