import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import Tollo

// Where to write an exported file. start() asks through the desktop's own
// save dialog where there is one; otherwise this dialog asks: what it holds,
// a path to edit, Save and Cancel (Enter saves, Escape cancels), and a file
// that is already there is replaced only after the student says so.
TolloDialog {
    id: dialog
    property string suggestion
    property string description

    signal saveRequested(string path)

    function start() {
        if (desktop.open(dialog.title, dialog.suggestion))
            return
        if (["windows", "osx", "macos"].indexOf(Qt.platform.os) >= 0) {
            platformDialog.currentFolder = desktop.folderUrl(dialog.suggestion)
            platformDialog.selectedFile = desktop.fileUrl(dialog.suggestion)
            platformDialog.open()
            return
        }
        dialog.open()
    }

    function choose(given) {
        const target = desktop.resolve(given, dialog.suggestion)
        if (target.length > 0 && desktop.exists(target)) {
            replaceDialog.target = target
            replaceDialog.open()
            return
        }
        dialog.saveRequested(target.length > 0 ? target : given)
    }

    objectName: "exportDialog"
    width: Math.min(480, parent.width - 32)

    onAboutToShow: {
        if (!replaceDialog.target.length)
            path.text = dialog.suggestion
        replaceDialog.target = ""
        path.forceActiveFocus()
        path.selectAll()
    }
    onAccepted: dialog.choose(path.text)

    DesktopSaveDialog {
        id: desktop
        onAccepted: path => dialog.saveRequested(path)
        onFailed: dialog.open()
    }

    // The platform's own dialog where the toolkit has one; it asks before replacing.
    FileDialog {
        id: platformDialog
        title: dialog.title
        fileMode: FileDialog.SaveFile
        onAccepted: dialog.saveRequested(desktop.localPath(selectedFile))
    }

    // Cancel goes back to the path, the file untouched.
    TolloDialog {
        id: replaceDialog
        property string target
        readonly property string fileName: target.replace(/^.*[\\/]/, "")
        readonly property string folder: target.length > fileName.length ? target.slice(0, target.length - fileName.length - 1) : ""

        objectName: "exportReplaceDialog"
        width: Math.min(440, parent.width - 32)
        title: qsTr("Replace “%1”?").arg(fileName)
        onOpened: keepButton.forceActiveFocus()
        onAccepted: {
            const target = replaceDialog.target
            replaceDialog.target = ""
            dialog.saveRequested(target)
        }
        onRejected: dialog.open()

        contentItem: Item {
            implicitHeight: replaceText.implicitHeight
            TolloText {
                id: replaceText
                objectName: "exportReplaceText"
                width: parent.width
                text: qsTr("There is already a file of this name in %1. Replacing it overwrites what it holds.").arg(replaceDialog.folder)
                wrapMode: Text.Wrap
                font: Theme.type.font("bodyMedium")
                color: Theme.tollo.secondaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        footer: DialogButtonBox {
            background: null
            Button {
                id: keepButton
                objectName: "exportKeep"
                flat: true
                text: qsTr("Cancel")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                Accessible.name: text
                Accessible.onPressAction: clicked()
                FocusRing { shown: keepButton.visualFocus; radius: height / 2 }
            }
            Button {
                id: replaceButton
                objectName: "exportReplace"
                flat: true
                text: qsTr("Replace")
                Material.foreground: Theme.tollo.readableAccent
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
                Accessible.name: text
                Accessible.onPressAction: clicked()
                FocusRing { shown: replaceButton.visualFocus; radius: height / 2 }
            }
        }
    }

    // Sized by what it holds: a wrapped text as wide as the dialog would feed its size back.
    contentItem: Item {
        implicitHeight: fields.implicitHeight
        Column {
            id: fields
            width: parent.width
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
