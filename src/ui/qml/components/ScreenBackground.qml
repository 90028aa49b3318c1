import QtQuick
import Tollo

// The screen's backdrop: plain background, and in the classic style two faint
// washes of the accent from the top-left and bottom-right corners.
Rectangle {
    id: screen
    default property alias content: body.data

    color: Theme.tollo.background

    Canvas {
        id: washes
        anchors.fill: parent
        visible: Theme.tollo.style === "original"
        property color accent: Theme.tollo.accent
        property bool dark: Theme.tollo.dark
        onAccentChanged: requestPaint()
        onDarkChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onVisibleChanged: if (visible) requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const side = Math.min(width, height)
            if (side <= 0)
                return
            const wash = (cx, cy, radius, alpha) => {
                const g = ctx.createRadialGradient(cx, cy, 0, cx, cy, radius * side)
                g.addColorStop(0, Qt.rgba(accent.r, accent.g, accent.b, alpha))
                g.addColorStop(1, Qt.rgba(accent.r, accent.g, accent.b, 0))
                ctx.fillStyle = g
                ctx.fillRect(0, 0, width, height)
            }
            wash(0, 0, 1.1, dark ? 0.045 : 0.06)
            wash(width, height, 1.3, dark ? 0.02 : 0.025)
        }
    }

    Item {
        id: body
        anchors.fill: parent
    }
}
