import QtQuick
import QtQuick.Shapes
import Tollo

// The recent marks of a subject as a line: 26 pixels high, as wide as its
// parent, scaled between the lowest and highest mark with half a mark to spare
// (equal marks draw a flat line at mid-height). Nothing below two values.
Item {
    id: chart
    property list<real> values
    property color color: Theme.tollo.readableAccent

    readonly property int n: values ? values.length : 0
    readonly property real lo: n > 0 ? Math.min.apply(null, values) - 0.5 : 0
    readonly property real hi: n > 0 ? Math.max.apply(null, values) + 0.5 : 1

    visible: n >= 2
    width: parent ? parent.width : 0
    height: 26
    implicitHeight: 26

    // A picture of marks the card already reads out as its average and trend.
    Accessible.ignored: true

    function pointAt(i) {
        return Qt.point(i * chart.width / (chart.n - 1),
                        chart.height - (chart.values[i] - chart.lo) / (chart.hi - chart.lo) * chart.height)
    }

    Shape {
        anchors.fill: parent
        visible: chart.n >= 2 && chart.width > 0
        layer.enabled: true
        layer.samples: 4
        layer.smooth: true

        ShapePath {
            strokeColor: chart.color
            strokeWidth: 2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            startX: chart.n >= 2 ? chart.pointAt(0).x : 0
            startY: chart.n >= 2 ? chart.pointAt(0).y : 0
            PathPolyline {
                path: {
                    const points = []
                    for (let i = 0; i < chart.n && chart.n >= 2; ++i)
                        points.push(chart.pointAt(i))
                    return points
                }
            }
        }
    }
}
