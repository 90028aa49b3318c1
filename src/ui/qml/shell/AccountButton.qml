import QtQuick
import QtQuick.Controls.Material
import Tollo

// The title-bar button that opens the account sheet.
ToolButton {
    id: button
    objectName: "accountButton"
    // The avatar alone, where the title needs the room.
    property bool compact: false
    implicitWidth: Math.max(48, contentItem.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(48, contentItem.implicitHeight + topPadding + bottomPadding)
    Accessible.name: qsTr("Account")
    Accessible.onPressAction: clicked()

    FocusRing {
        shown: button.visualFocus
        radius: height / 2
    }

    contentItem: Row {
        spacing: 8
        ProfileAvatar {
            anchors.verticalCenter: parent.verticalCenter
            size: 26
        }
        TolloText {
            anchors.verticalCenter: parent.verticalCenter
            visible: !button.compact
            text: qsTr("Account")
            font.pixelSize: 14
            font.weight: Font.Medium
            color: Theme.tollo.readableAccent
            Accessible.ignored: true
        }
    }
}
