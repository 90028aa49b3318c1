import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Tollo

// The card every screen uses, in the shape of the style: a filled rounded surface,
// or, in the flat styles, a block with a bottom hairline. With `tappable` it is
// a button whose screen-reader name is `accessibleLabel`, with `accessibleHint`
// as what pressing it does.
Item {
    id: card
    default property alias content: body.data
    property real padding: 16
    // Each side may differ from `padding`; the flat styles have no side padding.
    property real topPadding: padding
    property real bottomPadding: padding
    property real horizontalPadding: padding
    property bool tappable: false
    property string accessibleLabel
    property string accessibleHint
    // Only the classic style honours a card's own corner radius.
    property real cornerRadius: -1
    property color tint: "transparent"

    signal tapped()

    readonly property string styleName: Theme.tollo.style
    readonly property bool flat: Theme.tollo.flat
    readonly property bool dark: Theme.tollo.dark
    readonly property real radius: flat ? 0
        : (styleName === "original" && cornerRadius >= 0 ? cornerRadius : Theme.tollo.cardRadius)
    readonly property real sidePadding: flat ? 0 : horizontalPadding
    readonly property color fill: tint.a > 0 ? Theme.tollo.blend(tint, dark ? 0.1 : 0.045, Theme.tollo.card) : Theme.tollo.card

    width: parent ? parent.width : implicitWidth
    implicitWidth: body.implicitWidth + 2 * sidePadding
    implicitHeight: body.implicitHeight + topPadding + bottomPadding

    activeFocusOnTab: tappable
    Accessible.role: Accessible.Button
    Accessible.ignored: !tappable
    Accessible.name: accessibleLabel
    Accessible.description: accessibleHint
    Accessible.focusable: tappable
    Accessible.onPressAction: if (card.tappable) card.tapped()
    Keys.onSpacePressed: if (card.tappable) card.tapped()
    Keys.onReturnPressed: if (card.tappable) card.tapped()
    Keys.onEnterPressed: if (card.tappable) card.tapped()

    BoxShadow {
        objectName: "cardShadow"
        visible: card.styleName === "original" || card.styleName === "native"
        source: surface
        offsetX: 0
        offsetY: card.styleName === "original" ? 4 : 3
        blurRadius: card.styleName === "original" ? 14 : 10
        spreadRadius: 0
        color: Qt.rgba(0, 0, 0, card.styleName === "original" ? (card.dark ? 0.22 : 0.045) : (card.dark ? 0.16 : 0.055))
    }

    Rectangle {
        id: surface
        objectName: "cardSurface"
        anchors.fill: parent
        radius: card.radius
        color: card.flat ? "transparent" : card.fill
        border.width: !card.flat && Theme.tollo.hasCardOutline ? 1 : 0
        border.color: Theme.tollo.cardOutline
        Behavior on color { ColorAnimation { duration: 200 } }
    }

    // The classic style's top-edge highlight: a hairline along the outline that fades out by the middle.
    Canvas {
        id: highlight
        objectName: "cardHighlight"
        anchors.fill: parent
        visible: card.styleName === "original"
        property real r: card.radius
        property color edge: card.dark ? Qt.rgba(1, 1, 1, 0.16) : Qt.rgba(1, 1, 1, 0.85)
        onRChanged: requestPaint()
        onEdgeChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onVisibleChanged: if (visible) requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            if (width <= 1 || height <= 1)
                return
            const g = ctx.createLinearGradient(0, 0, 0, height / 2)
            g.addColorStop(0, edge)
            g.addColorStop(1, Qt.rgba(edge.r, edge.g, edge.b, 0))
            ctx.strokeStyle = g
            ctx.lineWidth = 0.75
            const inset = 0.375
            const rr = Math.max(0, r - inset)
            ctx.beginPath()
            ctx.roundedRect(inset, inset, width - 2 * inset, height - 2 * inset, rr, rr)
            ctx.stroke()
        }
    }

    // The timeline style's accent bar at the left edge.
    Rectangle {
        objectName: "cardAccentBar"
        visible: card.styleName === "timeline"
        x: 0
        y: 10
        width: 3
        height: Math.max(0, card.height - 20)
        radius: 2
        color: Theme.tollo.accent
    }

    // The flat styles separate cards with a hairline instead of a surface.
    Rectangle {
        objectName: "cardHairline"
        visible: card.flat
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: card.dark ? Qt.rgba(1, 1, 1, 0.18) : Qt.rgba(0, 0, 0, 0.18)
    }

    Ripple {
        anchors.fill: parent
        visible: card.tappable
        clipRadius: card.radius
        pressed: tapArea.pressed
        anchor: tapArea
        active: tapArea.pressed || tapArea.containsMouse
        color: card.Material.rippleColor
    }

    FocusRing {
        shown: card.tappable && card.activeFocus
        radius: Math.max(4, card.radius)
    }

    MouseArea {
        id: tapArea
        anchors.fill: parent
        enabled: card.tappable
        hoverEnabled: card.tappable
        cursorShape: card.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: card.tapped()
    }

    Column {
        id: body
        x: card.sidePadding
        y: card.topPadding
        width: card.width - 2 * card.sidePadding
    }
}
