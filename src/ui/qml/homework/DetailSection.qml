import QtQuick
import Tollo

// A titled block of the homework detail: a heading over a card.
Column {
    id: section
    default property alias content: inner.data
    property string title

    width: parent ? parent.width : implicitWidth
    spacing: 8

    TolloText {
        visible: section.title.length > 0
        x: Theme.tollo.flat ? 0 : 4
        width: parent.width - x
        text: Theme.tollo.style === "timeline" ? section.title.toUpperCase() : section.title
        wrapMode: Text.Wrap
        font: Theme.type.sectionHeader
        color: Theme.tollo.secondaryText
        Accessible.role: Accessible.Heading
        Accessible.name: section.title
    }
    TolloCard {
        Column {
            id: inner
            width: parent.width
            spacing: 10
        }
    }
}
