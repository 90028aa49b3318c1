import QtQuick
import Tollo

// An icon of the bundled icon font, named by its ligature ("check_circle").
// Decorative: screen readers hear the text next to it instead.
Text {
    id: icon
    property string name
    property real size: 24

    text: name
    font.family: Theme.iconFont
    font.pixelSize: size
    font.weight: Font.Normal
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    textFormat: Text.PlainText
    Accessible.ignored: true
}
