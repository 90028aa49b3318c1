import QtQuick
import QtQuick.Controls.Material
import Tollo

// Stars or unstars one assignment; a filled gold star while starred.
Button {
    id: button
    property bool starred: false

    objectName: "starButton"
    flat: true
    text: starred ? qsTr("Starred") : qsTr("Star")
    leftPadding: 12
    rightPadding: 14
    contentItem: Row {
        spacing: 6
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: button.starred ? "star" : "star_border"
            size: 20
            color: button.starred ? HomeworkColors.star : Theme.tollo.readableAccent
        }
        TolloText {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: Theme.type.font("labelLarge", 600)
            color: Theme.tollo.readableAccent
            Accessible.ignored: true
        }
    }
    FocusRing {
        shown: button.visualFocus
        radius: height / 2
    }
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: starred
    Accessible.name: qsTr("Star")
    Accessible.onPressAction: clicked()
    Accessible.onToggleAction: clicked()
}
