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
    // A picture, hidden from accessibility tools: the button around it says whose it is.
    Accessible.role: Accessible.Graphic
    Accessible.ignored: true

    TolloText {
        objectName: "avatarInitials"
        anchors.centerIn: parent
        // Also while the picture loads or when it cannot be decoded.
        visible: picture.status !== Image.Ready
        text: avatar.initials.length > 0 ? avatar.initials : "•"
        color: Theme.tollo.foregroundOn(Theme.tollo.accent)
        font.bold: true
        font.pixelSize: Math.max(1, 0.42 * avatar.size)
        Accessible.ignored: true
    }

    Image {
        id: picture
        objectName: "avatarPicture"
        anchors.fill: parent
        visible: status === Image.Ready
        source: avatar.picture
        sourceSize: Qt.size(avatar.size * 2, avatar.size * 2)
        fillMode: Image.PreserveAspectCrop
        Accessible.ignored: true
    }
}
