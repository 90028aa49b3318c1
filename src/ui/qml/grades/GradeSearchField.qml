import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// The search field of the Grades tab: a search icon, the text, and a Clear
// button while it holds text.
TextField {
    id: field
    objectName: "gradeSearch"
    placeholderText: qsTr("Search grades")
    leftPadding: 40
    rightPadding: clearButton.visible ? clearButton.width + 8 : 12
    selectByMouse: true
    Accessible.name: placeholderText
    Keys.onEscapePressed: event => {
        if (text.length > 0) {
            text = ""
            event.accepted = true
        } else {
            event.accepted = false
        }
    }

    Icon {
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        size: 20
        color: Theme.tollo.secondaryText
    }

    Button {
        id: clearButton
        objectName: "clearSearch"
        visible: field.text.length > 0
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        flat: true
        text: qsTr("Clear")
        Material.foreground: Theme.tollo.readableAccent
        Accessible.name: qsTr("Clear search")
        Accessible.onPressAction: clicked()
        onClicked: {
            field.text = ""
            field.forceActiveFocus()
        }
    }
}
