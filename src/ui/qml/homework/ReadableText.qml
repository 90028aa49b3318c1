import QtQuick
import Tollo

// Text a student may select and copy.
TextEdit {
    width: parent ? parent.width : implicitWidth
    readOnly: true
    selectByMouse: true
    wrapMode: TextEdit.Wrap
    textFormat: TextEdit.PlainText
    font: Theme.type.font("bodyLarge")
    color: Theme.tollo.plainText
    selectionColor: Theme.tollo.withAlpha(Theme.tollo.readableAccent, 0.35)
    selectedTextColor: Theme.tollo.plainText
    activeFocusOnTab: false
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
