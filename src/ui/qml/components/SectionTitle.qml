import QtQuick
import Tollo

// A header line spanning the width, in the look of the style.
TolloText {
    id: root
    property string title

    readonly property string styleName: Theme.tollo.style
    text: styleName === "timeline" ? root.title.toUpperCase() : root.title
    width: parent ? parent.width : implicitWidth
    wrapMode: Text.Wrap
    color: styleName === "timeline" ? Theme.tollo.secondaryText : Theme.tollo.plainText
    font: styleName === "editorial" ? Theme.type.font("titleLarge", 400, 24)
        : styleName === "timeline" ? Theme.type.font("titleSmall", 700, -1, 0.8)
        : styleName === "focus" ? Theme.type.font("titleLarge", 800)
        : Theme.type.font("titleLarge", 600)
    Accessible.role: Accessible.Heading
    Accessible.name: root.title
}
