import QtQuick
import Tollo

// The student's picture in a circle, or their initials on the accent colour.
Rectangle {
    id: avatar
    property real size: 40
    readonly property string initials: AppScope.userInitials
    readonly property string picture: AppScope.userAvatarUrl

    width: size
    height: size
    radius: size / 2
    color: Theme.tollo.accent
    Accessible.ignored: true

    Text {
        objectName: "avatarInitials"
        anchors.centerIn: parent
        visible: avatar.picture.length === 0
        text: avatar.initials.length > 0 ? avatar.initials : "•"
        color: Theme.tollo.foregroundOn(Theme.tollo.accent)
        font.bold: true
        font.pixelSize: Math.max(1, 0.42 * avatar.size)
        Accessible.ignored: true
    }

    Image {
        anchors.fill: parent
        visible: avatar.picture.length > 0
        source: avatar.picture
        sourceSize: Qt.size(avatar.size * 2, avatar.size * 2)
        fillMode: Image.PreserveAspectCrop
        Accessible.ignored: true
    }
}
