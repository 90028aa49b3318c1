import QtQuick
import Tollo

// The padding of a row inside a section; `vertical` is meant for the classic style
// and scaled for the others.
Item {
    id: pad
    default property alias content: body.data
    property real vertical: 12

    readonly property real padTop: Theme.tollo.rowPadVertical(pad.vertical)
    readonly property real padLeft: Theme.tollo.rowPadLeft()
    readonly property real padRight: Theme.tollo.rowPadRight()

    width: parent ? parent.width : implicitWidth
    implicitWidth: body.implicitWidth + padLeft + padRight
    implicitHeight: body.implicitHeight + 2 * padTop

    Column {
        id: body
        x: pad.padLeft
        y: pad.padTop
        width: pad.width - pad.padLeft - pad.padRight
    }
}
