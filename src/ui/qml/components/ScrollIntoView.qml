import QtQuick
import Tollo

// Scrolls `flickable` so that whatever gets the keyboard focus inside it is
// fully in view, with a margin: Tab never moves to something off screen.
QtObject {
    id: follower
    property Flickable flickable
    property real margin: 16

    function reveal(item) {
        const f = follower.flickable
        if (!item || !f || !f.visible)
            return
        let inside = false
        for (let p = item.parent; p; p = p.parent) {
            if (p === f.contentItem) {
                inside = true
                break
            }
        }
        if (!inside)
            return
        const r = item.mapToItem(f.contentItem, 0, 0, item.width, item.height)
        const top = r.y - follower.margin
        const bottom = r.y + r.height + follower.margin
        // A list's header lies above its origin.
        const minY = f.originY
        const maxY = Math.max(minY, minY + f.contentHeight - f.height)
        if (top < f.contentY)
            f.contentY = Math.max(minY, top)
        else if (bottom > f.contentY + f.height)
            f.contentY = Math.min(maxY, Math.max(minY, bottom - f.height))
    }

    readonly property Connections _focus: Connections {
        target: follower.flickable ? follower.flickable.Window.window : null
        function onActiveFocusItemChanged() {
            follower.reveal(follower.flickable.Window.window.activeFocusItem)
        }
    }
}
