import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tollo

// Asks for the school e-mail address that Tollo fills in on the sign-in page.
TolloDialog {
    id: dialog

    required property LoginScreenController controller
    // The address remembered now ("" for none).
    property string email
    // Closed with a value: the address to remember, or "" to forget it.
    signal chosen(string value)

    title: qsTr("Remember my email")
    width: Math.min(420, parent ? parent.width - 32 : 420)

    onAboutToShow: {
        field.text = dialog.email
        field.forceActiveFocus()
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 8

        TextField {
            id: field
            objectName: "emailField"
            Layout.fillWidth: true
            placeholderText: qsTr("School email")
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            Accessible.name: qsTr("School email")
            onAccepted: if (saveButton.enabled) saveButton.clicked()
        }
        TolloLabel {
            Layout.fillWidth: true
            text: qsTr("Tollo fills it in next time you sign in.")
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "forgetButton"
            visible: dialog.email !== ""
            text: qsTr("Forget")
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.ResetRole
            onClicked: { dialog.chosen(""); dialog.close() }
            Accessible.name: text
            Accessible.onPressAction: clicked()
        }
        Button {
            objectName: "cancelButton"
            text: qsTr("Cancel")
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            onClicked: dialog.close()
            Accessible.name: text
            Accessible.onPressAction: clicked()
        }
        Button {
            id: saveButton
            objectName: "saveButton"
            text: qsTr("Save")
            flat: true
            enabled: dialog.controller.canSaveEmail(field.text)
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            onClicked: { dialog.chosen(field.text.trim()); dialog.close() }
            Accessible.name: text
            Accessible.onPressAction: if (enabled) clicked()
        }
    }
}
