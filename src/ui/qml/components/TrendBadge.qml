import QtQuick
import Tollo

// Which way a subject's marks are going: nothing when flat, a green arrow up
// for improving, a red arrow down for slipping.
Rectangle {
    id: badge
    property int trend: 0

    readonly property color tone: trend < 0 ? Theme.tollo.exam : Theme.tollo.good

    visible: trend !== 0
    width: 20
    height: 20
    radius: 10
    color: Theme.tollo.withAlpha(tone, 0.14)
    Accessible.role: Accessible.StaticText
    Accessible.name: trend < 0 ? qsTr("slipping") : trend > 0 ? qsTr("improving") : ""

    Icon {
        anchors.centerIn: parent
        name: badge.trend < 0 ? "south_east" : "north_east"
        size: 12
        color: badge.tone
    }
}
