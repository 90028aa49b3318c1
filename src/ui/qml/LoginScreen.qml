import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tollo

// Signing in on the school's own page. Tollo watches the page and takes the
// access token the school stores once the student has finished.
Page {
    id: screen

    // The app state: receives didAuthenticate(token) and startDemo().
    property QtObject appState
    readonly property alias controller: controller

    objectName: "loginScreen"
    background: Rectangle { color: Theme.background }

    LoginScreenController {
        id: controller
        appState: screen.appState
    }

    function noticeText(name) {
        switch (name) {
        case "timedOut":
            return qsTr("Sign-in is taking longer than expected. Continue on the ESKRA page, or choose Reload in sign-in options.")
        case "loadFailed":
            return qsTr("The sign-in page could not finish loading. Check your connection, then choose Reload in sign-in options.")
        case "needsInput":
            return qsTr("ESKRA needs another step. Continue on the sign-in page.")
        }
        return ""
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Title row with the options menu.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 8
            Layout.topMargin: 8
            Layout.bottomMargin: 4

            Label {
                Layout.fillWidth: true
                text: qsTr("Sign in to ESKRA")
                font.pixelSize: 22
                font.weight: Font.DemiBold
                color: Theme.onSurface
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Button {
                id: optionsButton
                objectName: "optionsButton"
                text: qsTr("Options")
                flat: true
                onClicked: optionsMenu.visible ? optionsMenu.close() : optionsMenu.open()
                Accessible.name: text
                Accessible.onPressAction: clicked()

                Menu {
                    id: optionsMenu
                    objectName: "optionsMenu"
                    y: optionsButton.height

                    MenuItem {
                        objectName: "reloadItem"
                        text: qsTr("Reload")
                        onTriggered: controller.reload()
                        Accessible.name: text
                        Accessible.onPressAction: triggered()
                    }
                    MenuItem {
                        id: clearItem
                        objectName: "clearItem"
                        text: qsTr("Clear & start over")
                        onTriggered: controller.clearSession()
                        Accessible.name: text
                        Accessible.onPressAction: triggered()
                        contentItem: Label {
                            text: clearItem.text
                            color: Theme.error
                            leftPadding: clearItem.leftPadding
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                }
            }
        }

        // What went wrong, when something did.
        Rectangle {
            objectName: "noticeBar"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            visible: controller.notice !== ""
            implicitHeight: noticeLabel.implicitHeight + 20
            radius: 10
            color: Theme.tollo.withAlpha(Theme.error, 0.12)

            Label {
                id: noticeLabel
                objectName: "noticeText"
                anchors.fill: parent
                anchors.margins: 10
                text: screen.noticeText(controller.notice)
                color: Theme.onSurface
                wrapMode: Text.Wrap
                verticalAlignment: Text.AlignVCenter
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
        }

        // How to sign in, and the remembered e-mail.
        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            implicitHeight: infoColumn.implicitHeight + 20
            radius: 10
            color: Theme.tollo.quietFill

            ColumnLayout {
                id: infoColumn
                anchors.fill: parent
                anchors.margins: 10
                spacing: 4

                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        Layout.fillWidth: true
                        text: qsTr("Use your school email and the one-time code sent by ESKRA.")
                        color: Theme.onSurface
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Button {
                        objectName: "rememberEmailButton"
                        visible: controller.email === ""
                        flat: true
                        text: qsTr("Remember my email")
                        onClicked: emailDialog.open()
                        Accessible.name: text
                        Accessible.onPressAction: clicked()
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    visible: controller.email !== ""
                    Label {
                        objectName: "rememberedEmail"
                        Layout.fillWidth: true
                        text: controller.email
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.onSurfaceVariant
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Button {
                        objectName: "copyEmailButton"
                        flat: true
                        text: controller.copied ? qsTr("Copied") : qsTr("Copy email")
                        onClicked: controller.copyEmail()
                        Accessible.name: text
                        Accessible.onPressAction: clicked()
                    }
                    Button {
                        objectName: "editEmailButton"
                        flat: true
                        text: qsTr("Edit")
                        onClicked: emailDialog.open()
                        Accessible.name: text
                        Accessible.onPressAction: clicked()
                    }
                }
            }
        }

        // The school's page; hidden (but running) under the finishing cover.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Loader {
                id: webLoader
                objectName: "webLoader"
                anchors.fill: parent
                opacity: controller.finishing ? 0 : 1
                enabled: !controller.finishing
                Component.onCompleted: setSource("login/SignInWebView.qml", { controller: controller })
            }
            Label {
                objectName: "webViewMissing"
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 460)
                visible: webLoader.status === Loader.Error
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: Theme.onSurface
                text: qsTr("This device can't show the school's sign-in page. On Windows, install the Microsoft Edge WebView2 Runtime, then open Tollo again.")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.dividerColor
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 2

            Button {
                objectName: "demoButton"
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Try a demo")
                onClicked: controller.tryDemo()
                Accessible.name: text
                Accessible.description: qsTr("Opens Tollo with a sample timetable, homework and grades. No account needed.")
                Accessible.onPressAction: clicked()
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("No account? See Tollo with a sample school. Nothing is sent anywhere.")
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
                font.pixelSize: 13
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    FinishingCover {
        objectName: "finishingCover"
        anchors.fill: parent
        visible: controller.finishing
        onReturnRequested: controller.returnToBrowser()
    }

    RememberEmailDialog {
        id: emailDialog
        objectName: "emailDialog"
        parent: Overlay.overlay
        email: controller.email
        onChosen: function (value) { controller.rememberEmail(value) }
    }
}
