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
    title: qsTr("Sign in to ESKRA")
    Accessible.name: title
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
            // The panel under it has the button this names.
            return qsTr("The sign-in page could not finish loading. Check your connection, then choose Reload.")
        case "needsInput":
            return qsTr("ESKRA needs another step. Continue on the sign-in page.")
        }
        return ""
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Title row with the options menu. Anchored rather than laid out, so
        // the row grows with a title that wraps (Polish, narrow windows)
        // instead of letting it run under the banner.
        Item {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 8
            Layout.topMargin: 8
            Layout.bottomMargin: 4
            implicitHeight: Math.max(titleLabel.implicitHeight, optionsButton.implicitHeight)

            TolloLabel {
                id: titleLabel
                objectName: "screenTitle"
                anchors.left: parent.left
                anchors.right: optionsButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: screen.title
                font.pixelSize: Math.round(22 * Theme.textScale)
                font.weight: Font.DemiBold
                color: Theme.onSurface
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            OutlinedButton {
                id: optionsButton
                objectName: "optionsButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Options")
                onClicked: optionsMenu.visible ? optionsMenu.close() : optionsMenu.open()

                TolloMenu {
                    id: optionsMenu
                    objectName: "optionsMenu"
                    // Opens leftwards from the button's right edge, so it stays inside the window.
                    x: optionsButton.width - width
                    y: optionsButton.height

                    MenuItem {
                        id: reloadItem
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
                        // Red, and otherwise as its neighbour: the item already pads its content.
                        contentItem: TolloLabel {
                            text: clearItem.text
                            font: clearItem.font
                            color: Theme.error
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

            TolloLabel {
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

        // How to sign in, and the remembered e-mail; not while there is no page to sign in on.
        Rectangle {
            objectName: "infoBar"
            visible: !failure.visible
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

                // The button goes under the text in narrow windows.
                GridLayout {
                    Layout.fillWidth: true
                    columns: screen.width < 560 ? 1 : 2
                    TolloLabel {
                        Layout.fillWidth: true
                        text: qsTr("Use your school email and the one-time code sent by ESKRA.")
                        color: Theme.onSurface
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    OutlinedButton {
                        objectName: "rememberEmailButton"
                        visible: controller.email === ""
                        text: qsTr("Remember my email")
                        onClicked: emailDialog.open()
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    visible: controller.email !== ""
                    TolloLabel {
                        objectName: "rememberedEmail"
                        Layout.fillWidth: true
                        text: controller.email
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.onSurfaceVariant
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    OutlinedButton {
                        objectName: "copyEmailButton"
                        text: controller.copied ? qsTr("Copied") : qsTr("Copy email")
                        onClicked: controller.copyEmail()
                    }
                    OutlinedButton {
                        objectName: "editEmailButton"
                        text: qsTr("Edit")
                        onClicked: emailDialog.open()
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
                // The engine's own error page never shows: the panel below says what happened.
                visible: !failure.visible
                opacity: controller.finishing ? 0 : 1
                enabled: !controller.finishing
                // Reading the profile loads the web engine; without it there is no page to show.
                Component.onCompleted: if (SchoolWeb.profile) setSource("login/SignInWebView.qml", { controller: controller })
            }

            // While the page loads: the app's background and a sign of progress, not a blank page.
            Rectangle {
                objectName: "pageLoading"
                anchors.fill: parent
                visible: !failure.visible && !!webLoader.item && webLoader.item.loading && !controller.finishing
                color: Theme.background
                Column {
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 32, 420)
                    spacing: 12
                    BusyIndicator {
                        anchors.horizontalCenter: parent.horizontalCenter
                        running: parent.parent.visible
                        Accessible.name: loadingText.text
                    }
                    TolloText {
                        id: loadingText
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: qsTr("Loading the sign-in page…")
                        font: Theme.type.font("bodyMedium")
                        color: Theme.tollo.secondaryText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }

            // The page could not load, or the web engine cannot run on this
            // device. Scrolls in a short window rather than run onto the
            // footer, which keeps the one "Try a demo".
            Flickable {
                id: failure
                objectName: "signInFailure"
                readonly property bool engineMissing: webLoader.status === Loader.Error || !SchoolWeb.profile
                anchors.fill: parent
                visible: engineMissing || controller.notice === "loadFailed"
                clip: true
                contentWidth: width
                contentHeight: Math.max(height, failureColumn.implicitHeight + 32)
                boundsBehavior: Flickable.StopAtBounds

                Rectangle {
                    width: failure.contentWidth
                    height: failure.contentHeight
                    color: Theme.background
                }

                Column {
                    id: failureColumn
                    objectName: "failureColumn"
                    anchors.centerIn: parent
                    width: Math.min(failure.width - 32, 440)
                    spacing: 12

                    Icon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: failure.engineMissing ? "error_outline" : "wifi_off"
                        size: 40
                        color: Theme.tollo.secondaryText
                    }
                    TolloText {
                        objectName: "failureTitle"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        // Windows lacks the page's runtime; elsewhere no graphics driver can draw it.
                        text: !failure.engineMissing ? qsTr("Couldn't open the sign-in page")
                            : Qt.platform.os === "windows" ? qsTr("This device can't show the school's sign-in page. On Windows, install the Microsoft Edge WebView2 Runtime, then open Tollo again.")
                            : qsTr("This device can't show the school's sign-in page: it has no graphics driver that can draw the page. You can still try the sample school.")
                        font: Theme.type.font(failure.engineMissing ? "bodyLarge" : "titleMedium", failure.engineMissing ? 500 : 600)
                        color: Theme.tollo.plainText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    FilledButton {
                        objectName: "failureReload"
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: !failure.engineMissing
                        text: qsTr("Reload", "the failure panel's button, worded as the notice above it")
                        onClicked: controller.reload()
                    }
                }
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

            FilledButton {
                objectName: "demoButton"
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Try a demo")
                onClicked: controller.tryDemo()
                Accessible.description: qsTr("Opens Tollo with a sample timetable, homework and grades. No account needed.")
            }
            TolloLabel {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("No account? See Tollo with a sample school. Nothing is sent anywhere.")
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
                font.pixelSize: Math.round(13 * Theme.textScale)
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
        controller: controller
        email: controller.email
        onChosen: function (value) { controller.rememberEmail(value) }
    }
}
