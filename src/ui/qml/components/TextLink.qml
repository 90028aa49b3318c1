import QtQuick
import QtQuick.Controls.Material
import Tollo

// A text button: the words in the accent colour (or `tone`) with an icon
// before or after them, and a clear ring when it has the keyboard focus.
Button {
    id: link
    property string iconName
    property bool iconFirst: false
    property color tone: Theme.tollo.readableAccent
    property int weight: 600
    // What pressing it does, for screen readers.
    property string hint

    flat: true
    leftPadding: 8
    rightPadding: 8
    Accessible.name: text
    Accessible.description: hint
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: Row {
        spacing: 6
        layoutDirection: link.iconFirst ? Qt.LeftToRight : Qt.RightToLeft
        Icon {
            visible: link.iconName.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: link.iconName
            size: 18
            color: link.tone
        }
        TolloText {
            anchors.verticalCenter: parent.verticalCenter
            text: link.text
            font: Theme.type.font("labelLarge", link.weight)
            color: link.tone
            Accessible.ignored: true
        }
    }
    FocusRing {
        shown: link.visualFocus
        radius: height / 2
    }
}
