import QtQuick
import QtQuick.Controls
import Tollo

// A screen's scrolling body that is pulled down to refresh: it always
// scrolls (so short content can be pulled too), turns an arrow as it is
// pulled, and asks for a refresh when let go past the mark.
Flickable {
    id: flick
    // A refresh under way keeps the arrow in sight while the pull is still open.
    property bool refreshing: false

    signal refreshRequested()

    readonly property bool pulled: contentY < -72

    contentWidth: width
    boundsBehavior: Flickable.DragOverBounds
    flickableDirection: Flickable.VerticalFlick
    ScrollBar.vertical: TolloScrollBar {}
    onDragEnded: if (pulled) refreshRequested()

    Icon {
        objectName: "pullIndicator"
        visible: flick.contentY < -8 || flick.refreshing && flick.contentY < 0
        x: (flick.width - width) / 2
        y: -flick.contentY / 2 - height / 2 + flick.contentY
        name: "refresh"
        size: 24
        rotation: -flick.contentY * 3
        color: flick.pulled ? Theme.tollo.readableAccent : Theme.tollo.secondaryText
    }
}
