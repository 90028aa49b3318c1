import QtQuick
import QtQuick.Shapes
import Tollo

// A ring that fills clockwise from the top: a quiet full circle and, over it,
// an arc of `fraction` of a turn in `color`, with rounded ends. What it holds
// goes in the middle. A screen reader hears `accessibleName` with the value.
Item {
    id: ring
    default property alias content: centre.data
    property real size: 116
    property real stroke: 12
    property real fraction: 0
    property color color: Theme.tollo.readableAccent
    property string accessibleName

    readonly property real shownFraction: Math.max(0, Math.min(1, fraction))
    readonly property real radius: Math.max(0, (size - stroke) / 2)

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size

    Accessible.role: Accessible.ProgressBar
    Accessible.name: accessibleName
    Accessible.description: Math.round(shownFraction * 100) + "%"

    Shape {
        anchors.fill: parent
        // Multisampled so the curves stay smooth at any scale.
        layer.enabled: true
        layer.samples: 4
        layer.smooth: true

        ShapePath {
            strokeColor: Theme.tollo.quietFill
            strokeWidth: ring.stroke
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: ring.size / 2
                centerY: ring.size / 2
                radiusX: ring.radius
                radiusY: ring.radius
                startAngle: -90
                sweepAngle: 360
            }
        }
        ShapePath {
            objectName: "ringArc"
            // Nothing at all for 0: a round cap alone would draw a dot.
            strokeColor: ring.shownFraction > 0 ? ring.color : "transparent"
            strokeWidth: ring.stroke
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: ring.size / 2
                centerY: ring.size / 2
                radiusX: ring.radius
                radiusY: ring.radius
                startAngle: -90
                sweepAngle: 360 * ring.shownFraction
            }
        }
    }

    Item {
        id: centre
        anchors.centerIn: parent
        width: childrenRect.width
        height: childrenRect.height
    }
}
