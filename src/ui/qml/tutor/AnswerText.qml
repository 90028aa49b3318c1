import QtQuick
import QtQuick.Controls
import Tollo

// An answer's text as the student reads it: selectable, wrapped. The one
// place an answer is drawn, so the renderer can change in one line.
TextEdit {
    id: answer
    objectName: "answerText"
    width: parent ? parent.width : implicitWidth
    readOnly: true
    selectByMouse: true
    activeFocusOnPress: false
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    font: Theme.type.font("bodyLarge")
    color: Theme.tollo.plainText
    selectionColor: Theme.tollo.withAlpha(Theme.tollo.readableAccent, 0.35)
    selectedTextColor: Theme.tollo.plainText
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
