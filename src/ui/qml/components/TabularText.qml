import QtQuick
import Tollo

// A line whose digits sit in cells of one width, so a countdown does not
// jitter as its digits change (the toolkit has no tabular-figures switch).
Row {
    id: line
    property string text
    property font font
    property color color

    readonly property real cell: metrics.advanceWidth

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    TextMetrics {
        id: metrics
        font: line.font
        text: "0"
    }

    Repeater {
        model: line.text.length
        delegate: TolloText {
            required property int index
            readonly property string ch: line.text.charAt(index)
            readonly property bool digit: ch >= "0" && ch <= "9"
            width: digit ? line.cell : implicitWidth
            horizontalAlignment: Text.AlignHCenter
            text: ch
            font: line.font
            color: line.color
            textFormat: Text.PlainText
            Accessible.ignored: true
        }
    }
}
