import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// Where to write an exported file: what it holds, a path to edit, Save and
// Cancel. Enter saves, Escape cancels.
TolloDialog {
    id: dialog
    property string suggestion
    property string description

    signal saveRequested(string path)

    objectName: "exportDialog"
    width: Math.min(480, parent.width - 32)
    background: Rectangle {
        color: Theme.background
        radius: 28
    }

    onAboutToShow: {
        path.text = dialog.suggestion
        path.forceActiveFocus()
        path.selectAll()
    }
    onAccepted: dialog.saveRequested(path.text)

    contentItem: Column {
        spacing: 12
        TolloText {
            width: parent.width
            text: dialog.description
            wrapMode: Text.Wrap
            font: Theme.type.font("bodyMedium")
            color: Theme.tollo.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        TextField {
            id: path
            objectName: "exportPath"
            width: parent.width
            selectByMouse: true
            placeholderText: qsTr("File")
            Accessible.name: qsTr("File")
            onAccepted: dialog.accept()
        }
    }

    footer: DialogButtonBox {
        background: null
        Button {
            id: cancelButton
            objectName: "exportCancel"
            flat: true
            text: qsTr("Cancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            Accessible.name: text
            Accessible.onPressAction: clicked()
            FocusRing { shown: cancelButton.visualFocus; radius: height / 2 }
        }
        Button {
            id: saveButton
            objectName: "exportSave"
            flat: true
            enabled: path.text.trim().length > 0
            text: qsTr("Save")
            Material.foreground: Theme.tollo.readableAccent
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            Accessible.name: text
            Accessible.onPressAction: if (enabled) clicked()
            FocusRing { shown: saveButton.visualFocus; radius: height / 2 }
        }
    }
}
