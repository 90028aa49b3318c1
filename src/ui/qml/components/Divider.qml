import QtQuick
import Tollo

// A hairline between rows or blocks, indented by `inset` on the left.
Rectangle {
    property real inset: 0
    x: inset
    width: (parent ? parent.width : 0) - inset
    // A whole pixel: half pixels vanish at some positions.
    height: 1
    color: Theme.tollo.hairline
}
