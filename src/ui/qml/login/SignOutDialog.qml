import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tollo

// Asks before signing out; only "Sign out" goes on, and only while the
// screen that asked is still shown.
Dialog {
    id: dialog

    // The app state (logout) and the navigation stack to close down to the shell.
    property QtObject appState
    property var stack
    // The screen that opened the dialog; nothing happens once it is gone.
    property Item opener

    title: qsTr("Sign out of Tollo?")
    modal: true
    Overlay.modal: Scrim {}
    anchors.centerIn: parent
    Material.background: Theme.dialogBackground

    SignOut {
        id: signOut
        appState: dialog.appState
    }

    footer: DialogButtonBox {
        Button {
            objectName: "cancelSignOut"
            text: qsTr("Cancel")
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            Accessible.name: text
            Accessible.onPressAction: dialog.reject()
        }
        Button {
            id: confirm
            objectName: "confirmSignOut"
            text: qsTr("Sign out")
            flat: true
            Material.foreground: Theme.error
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            Accessible.name: text
            Accessible.onPressAction: dialog.accept()
        }
    }

    onAccepted: {
        if (dialog.opener && !dialog.opener.visible)
            return
        if (dialog.stack && dialog.stack.depth > 1)
            dialog.stack.pop(null)
        signOut.signOutEverywhere(false)
    }
}
