import QtQuick
import QtQuick.Controls.Material
import Tollo

// A search box with a search icon in front and, while it holds text, Clear.
// Escape empties it first; only an empty field lets Escape go on (back).
TextField {
    id: field
    property bool clearable: true
    property string label

    objectName: "searchField"
    placeholderText: label
    leftPadding: 44
    rightPadding: clear.visible ? clear.width + 12 : 12
    selectByMouse: true
    Accessible.name: label
    // Escape empties the field before it goes back (the shell asks first).
    function clearOnEscape() {
        if (text.length === 0)
            return false
        text = ""
        return true
    }
    // Where no shell asks (a dialog, a sheet), the field answers Escape itself.
    Keys.onEscapePressed: event => event.accepted = field.clearOnEscape()

    Icon {
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        size: 22
        color: Theme.tollo.secondaryText
    }

    Button {
        id: clear
        objectName: "clearSearch"
        visible: field.clearable && field.text.length > 0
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
        FocusRing {
            shown: clear.visualFocus
            radius: height / 2
        }
    }
}
