import QtQuick
import QtQuick.Controls

// A menu as wide as its longest item needs (in either language), never
// wider than the window, so no item is cut.
Menu {
    id: menu
    margins: 8
    width: {
        let widest = 200
        for (let i = 0; i < count; ++i) {
            const entry = itemAt(i)
            if (entry && entry.visible)
                widest = Math.max(widest, Math.ceil(entry.implicitWidth) + leftPadding + rightPadding)
        }
        const room = Overlay.overlay ? Overlay.overlay.width - 2 * margins : widest
        return Math.min(widest, room)
    }
}
