import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tollo

// Asks before something that cannot be undone: the question, what it does,
// Cancel and the action in the warning red. Cancel, Escape or a click outside
// change nothing.
TolloDialog {
    id: dialog
    property string text
    property string confirmText

    // A fixed measure that fits the narrowest window: a width bound to the window
    // makes the wrapped message a binding loop in the toolkit's dialog.
    contentWidth: 296

    contentItem: Item {
        implicitHeight: message.implicitHeight
        TolloText {
            id: message
            objectName: "confirmText"
            width: parent.width
            text: dialog.text
            wrapMode: Text.Wrap
            font: Theme.type.font("bodyMedium")
            color: Theme.tollo.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "confirmCancel"
            text: qsTr("Cancel")
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            Accessible.name: text
            Accessible.onPressAction: dialog.reject()
        }
        Button {
            objectName: "confirmAction"
            text: dialog.confirmText
            flat: true
            Material.foreground: Theme.tollo.exam
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            Accessible.name: text
            Accessible.onPressAction: dialog.accept()
        }
    }
}
