import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tollo

// The account panel: a dialog in wide windows, a bottom sheet in narrow ones.
Item {
    id: sheet
    property Item shell
    readonly property bool opened: dialog.opened || drawer.opened

    function show() {
        if (sheet.shell.wide)
            dialog.open()
        else
            drawer.open()
    }

    function close() {
        dialog.close()
        drawer.close()
    }

    Dialog {
        id: dialog
        objectName: "accountDialog"
        parent: Overlay.overlay
        modal: true
        focus: true
        Overlay.modal: Scrim {}
        anchors.centerIn: parent
        title: qsTr("Account")
        header: null
        width: Math.min(480, parent ? parent.width - 48 : 480)
        height: Math.min(640, parent ? parent.height - 48 : 640)
        padding: 0
        background: Rectangle {
            color: Theme.background
            radius: 28
        }
        contentItem: Loader {
            active: dialog.visible
            sourceComponent: panel
        }
        // Screen readers name the dialog from its title only when it is set after they start.
        Component.onCompleted: dialog.background.parent.Accessible.name = Qt.binding(() => dialog.title)
    }

    // The bottom sheet of narrow windows.
    Dialog {
        id: drawer
        objectName: "accountDrawer"
        title: qsTr("Account")
        header: null
        parent: Overlay.overlay
        modal: true
        focus: true
        Overlay.modal: Scrim {}
        x: 0
        y: parent ? parent.height - height : 0
        width: parent ? parent.width : 0
        height: parent ? parent.height * 0.7 : 0
        padding: 0
        // Both ends given: the slide out leaves y below the window, the slide in brings it back.
        enter: Transition {
            NumberAnimation {
                property: "y"
                from: drawer.parent ? drawer.parent.height : 0
                to: drawer.parent ? drawer.parent.height - drawer.height : 0
                duration: 180
                easing.type: Easing.OutCubic
            }
        }
        exit: Transition {
            NumberAnimation { property: "y"; to: drawer.parent ? drawer.parent.height : 0; duration: 150; easing.type: Easing.InCubic }
        }
        background: Rectangle {
            color: Theme.sheetBackground
            radius: 28
            // Only the top corners are rounded.
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: parent.radius
                color: parent.color
            }
        }
        contentItem: Loader {
            active: drawer.visible
            sourceComponent: panel
        }
        Component.onCompleted: drawer.background.parent.Accessible.name = Qt.binding(() => drawer.title)
    }

    Component {
        id: panel

        Flickable {
            id: flick
            objectName: "accountPanel"
            readonly property var appState: AppScope.state
            readonly property bool demo: appState ? appState.isDemo : false
            contentHeight: column.implicitHeight + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: TolloScrollBar {
                policy: flick.contentHeight > flick.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }
            // Tab through the rows: the one with the focus is always in view.
            ScrollIntoView {
                flickable: flick
            }

            Ticker {
                id: clock
                period: 60000
                width: 0
            }

            Column {
                id: column
                x: 16
                y: 8
                width: flick.width - 32
                spacing: 0

                RowLayout {
                    width: parent.width
                    height: 56
                    TolloText {
                        Layout.fillWidth: true
                        text: qsTr("Account")
                        font: Theme.type.font("titleLarge", 600)
                        color: Theme.tollo.plainText
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    OutlinedButton {
                        objectName: "accountDone"
                        focus: true
                        text: qsTr("Done")
                        onClicked: sheet.close()
                    }
                }

                ListSection {
                    Item {
                        width: parent.width
                        implicitHeight: profile.implicitHeight + 32
                        Row {
                            id: profile
                            x: 16
                            y: 16
                            spacing: 16
                            width: parent.width - 32
                            ProfileAvatar {
                                anchors.verticalCenter: parent.verticalCenter
                                size: 56
                            }
                            Column {
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 72
                                spacing: 2
                                TolloText {
                                    objectName: "accountName"
                                    width: parent.width
                                    text: AppScope.userFullName
                                    visible: text.length > 0
                                    elide: Text.ElideRight
                                    font: Theme.type.font("titleMedium", 600)
                                    color: Theme.tollo.plainText
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: text
                                }
                                TolloText {
                                    width: parent.width
                                    text: AppScope.userEmail
                                    visible: text.length > 0
                                    elide: Text.ElideMiddle
                                    font: Theme.type.font("bodyMedium")
                                    color: Theme.tollo.secondaryText
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: text
                                }
                                TolloText {
                                    width: parent.width
                                    visible: flick.demo
                                    text: qsTr("Tollo sample school")
                                    wrapMode: Text.Wrap
                                    font: Theme.type.font("bodyMedium")
                                    color: Theme.tollo.secondaryText
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: text
                                }
                            }
                        }
                    }
                }

                ListSection {
                    title: qsTr("School")
                    footer: AppScope.lastUpdatedText(clock.now)
                    SheetRow {
                        objectName: "accountRefresh"
                        iconName: "refresh"
                        text: qsTr("Refresh school information")
                        busy: !!flick.appState && flick.appState.refreshing
                        enabled: !!flick.appState && !busy
                        onClicked: AppScope.refresh()
                    }
                }

                ListSection {
                    title: qsTr("Preferences")
                    SheetRow {
                        objectName: "accountSettings"
                        iconName: "settings"
                        text: qsTr("Settings")
                        chevron: true
                        onClicked: {
                            sheet.close()
                            sheet.shell.showSettings()
                        }
                    }
                }

                ListSection {
                    footer: "Tollo · v" + "0.2.0" + " · " + (flick.demo ? "Demo" : "ESKRA")
                    SheetRow {
                        objectName: "accountExitDemo"
                        visible: flick.demo
                        iconName: "logout"
                        text: qsTr("Exit demo")
                        onClicked: {
                            sheet.close()
                            AppScope.exitDemo()
                        }
                    }
                    SheetRow {
                        objectName: "accountSignOut"
                        visible: !flick.demo
                        iconName: "logout"
                        text: qsTr("Sign out")
                        tone: Theme.tollo.exam
                        enabled: !(AppScope.signOut && AppScope.signOut.running)
                        onClicked: {
                            sheet.close()
                            signOut.open()
                        }
                    }
                }
            }
        }
    }

    SignOutDialog {
        id: signOut
        objectName: "signOutDialog"
        parent: Overlay.overlay
        stack: sheet.shell.rootStack
        opener: sheet.shell
    }
}
