import QtQuick
import QtQuick.Controls.Material
import Tollo

// The banner over a screen after a failed refresh: what went wrong, and Hide.
Rectangle {
    id: banner
    // The kind of the banner ("offline", "unauthorized", ...) and its own text.
    property string kind
    property string text

    signal hide()

    readonly property bool offline: kind === "offline"
    readonly property string shownText: {
        switch (kind) {
        case "offline": return qsTr("Offline · showing saved info")
        case "unauthorized":
        case "notAuthenticated": return qsTr("Signed out. Sign in again to refresh.")
        case "portalUnavailable": return qsTr("Your school's system isn't answering")
        case "forbidden": return qsTr("Not allowed for your account")
        case "badResponse": return qsTr("Couldn't refresh")
        default: return banner.text
        }
    }
    readonly property string iconName: {
        switch (kind) {
        case "offline": return "wifi_off"
        case "portalUnavailable": return "warning"
        case "forbidden": return "lock"
        default: return "error_outline"
        }
    }

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(48, label.implicitHeight + 16)
    radius: height / 2
    color: Theme.tollo.quietFill
    Accessible.role: Accessible.AlertMessage
    Accessible.name: banner.text

    Icon {
        id: icon
        objectName: "bannerIcon"
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        name: banner.iconName
        size: 18
        color: banner.offline ? Theme.tollo.secondaryText : Theme.tollo.exam
    }

    TolloText {
        id: label
        objectName: "bannerText"
        anchors.left: icon.right
        anchors.leftMargin: 10
        anchors.right: hideButton.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        text: banner.shownText
        font.pixelSize: Math.round(13 * Theme.textScale)
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        color: banner.offline ? Theme.tollo.secondaryText : Theme.tollo.plainText
        Accessible.ignored: true
    }

    Button {
        id: hideButton
        objectName: "bannerHide"
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        flat: true
        text: qsTr("Hide")
        Material.foreground: Theme.tollo.readableAccent
        Accessible.name: qsTr("Dismiss message")
        Accessible.onPressAction: banner.hide()
        onClicked: banner.hide()
    }
}
