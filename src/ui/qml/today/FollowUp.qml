import QtQuick
import Tollo

// "Due today  Essay, Worksheet +1" under the now/next card.
TolloText {
    property string label
    property string value
    width: parent ? parent.width : implicitWidth
    wrapMode: Text.Wrap
    textFormat: Text.StyledText
    text: "<b>" + label + "</b>  " + value.replace(/&/g, "&amp;").replace(/</g, "&lt;")
    font: Theme.type.font("bodyMedium")
    color: Theme.tollo.plainText
    Accessible.role: Accessible.StaticText
    Accessible.name: label + " " + value
}
