import QtQuick
import QtQuick.Controls.Material
import Tollo

// Previous or next week: a chevron and a label; the long form is always what is announced.
Button {
    id: button
    property string iconName
    property bool iconAfter: false
    property string spoken

    flat: true
    leftPadding: 8
    rightPadding: 8
    contentItem: Row {
        spacing: 4
        layoutDirection: button.iconAfter ? Qt.RightToLeft : Qt.LeftToRight
        Icon { name: button.iconName; size: 20; color: Theme.tollo.readableAccent; anchors.verticalCenter: parent.verticalCenter }
        TolloText {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: Theme.type.font("labelLarge", 600)
            color: Theme.tollo.readableAccent
            Accessible.ignored: true
        }
    }
    FocusRing { shown: button.visualFocus; radius: height / 2 }
    Accessible.name: spoken
    // The short label drawn in narrow windows is not a part of the long one.
    Accessible.description: text !== spoken ? text : ""
    Accessible.onPressAction: clicked()
}
