import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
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

    // Named by its file, so that a signed-in start never compiles the sign-in screen.
    Component {
        id: signedOutScreen
        Loader {
            focus: true
            Component.onCompleted: setSource("LoginScreen.qml", { appState: AppScope.state })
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
            FocusTrail { stack: rootStack }
        }
    }

    // While a sign-out runs, whatever screen is shown (the shell, or already
    // the sign-in screen) stays covered, so nothing can start it again.
    Loader {
        anchors.fill: parent
        z: 1
        active: !!AppScope.signOut && AppScope.signOut.running
        sourceComponent: Rectangle {
            objectName: "signingOutCover"
            color: Theme.background

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
            }

            ColumnLayout {
                anchors.centerIn: parent
                width: Math.min(380, parent.width - 32)
                spacing: 12
                BusyIndicator {
                    Layout.alignment: Qt.AlignHCenter
                    running: true
                    Accessible.name: qsTr("Signing out")
                }
                TolloLabel {
                    objectName: "signingOutText"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Signing out…")
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                    color: Theme.onSurface
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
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
