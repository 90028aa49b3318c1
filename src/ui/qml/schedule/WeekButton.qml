import QtQuick
import QtQuick.Controls.Material
import Tollo

// Previous or next week: a chevron and a label; the long form is always what is announced.
Button {
    id: button
    property string iconName
    property bool iconAfter: false
    property string spoken
    // Without room for a label the chevron stands alone (the name shows on hover).
    property bool showLabel: true

    flat: true
    leftPadding: 8
    rightPadding: 8
    contentItem: Row {
        spacing: 4
        layoutDirection: button.iconAfter ? Qt.RightToLeft : Qt.LeftToRight
        Icon { name: button.iconName; size: 20; color: Theme.tollo.readableAccent; anchors.verticalCenter: parent.verticalCenter }
        TolloText {
            visible: button.showLabel
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: Theme.type.font("labelLarge", 600)
            color: Theme.tollo.readableAccent
            Accessible.ignored: true
        }
    }
    FocusRing { shown: button.visualFocus; radius: height / 2 }
    TolloToolTip {
        visible: !button.showLabel && (button.hovered || button.visualFocus)
        text: button.spoken
    }
    Accessible.name: spoken
    // The short label drawn in narrow windows is not a part of the long one.
    Accessible.description: showLabel && text !== spoken ? text : ""
    Accessible.onPressAction: clicked()
}
