import QtQuick
import Tollo

// A small coloured pill with a short word ("Test").
Rectangle {
    id: tag
    property alias text: label.text
    property color tagColor: Theme.tollo.accent

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 4
    radius: 20
    color: Theme.tollo.withAlpha(tag.tagColor, 0.18)
    Accessible.role: Accessible.StaticText
    Accessible.name: label.text

    TolloText {
        id: label
        anchors.centerIn: parent
        font.pixelSize: Math.round(11 * Theme.textScale)
        font.weight: Font.Bold
        color: Theme.tollo.tagInk(tag.tagColor)
        Accessible.ignored: true
    }
}
