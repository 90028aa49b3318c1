import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tollo

// Asks before signing out; only "Sign out" goes on, and only while the
// screen that asked is still shown. The sign-out itself belongs to the app,
// so it finishes even when this dialog and the shell go away.
TolloDialog {
    id: dialog

    // The navigation stack to close down to the shell.
    property var stack
    // The screen that opened the dialog; nothing happens once it is gone.
    property Item opener

    title: qsTr("Sign out of Tollo?")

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
            // A sign-out already under way is never started twice.
            enabled: !(AppScope.signOut && AppScope.signOut.running)
            Material.foreground: Theme.error
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            Accessible.name: text
            Accessible.onPressAction: dialog.accept()
        }
    }

    onAccepted: {
        if (dialog.opener && !dialog.opener.visible)
            return
        if (!AppScope.signOut || AppScope.signOut.running)
            return
        if (dialog.stack && dialog.stack.depth > 1)
            dialog.stack.pop(null)
        AppScope.signOut.start(false)
    }
}
