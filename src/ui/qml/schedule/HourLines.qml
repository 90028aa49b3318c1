import QtQuick
import Tollo

// The hour labels and their hairlines behind a timeline.
Item {
    id: lines
    property list<hourRow> hours
    property real gutter: 44

    Repeater {
        model: lines.hours
        delegate: Item {
            required property hourRow modelData
            y: modelData.y
            width: lines.width
            height: 14
            TolloText {
                width: lines.gutter - 8
                text: modelData.label
                font.family: Theme.type.font("labelSmall").family
                font.pixelSize: Math.round(11 * Theme.textScale)
                color: Theme.tollo.tertiaryText
                horizontalAlignment: Text.AlignRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Rectangle {
                x: lines.gutter
                y: 7
                width: lines.width - lines.gutter
                height: 0.5
                color: Theme.tollo.hairline
            }
        }
    }
}
