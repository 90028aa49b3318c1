import QtQuick
import Tollo

// A titled block of a detail page (an assignment, a lesson): a heading over
// a card, and a footnote under it when there is one.
Column {
    id: section
    default property alias content: inner.data
    property string title
    property string footer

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
    TolloText {
        visible: section.footer.length > 0
        x: Theme.tollo.flat ? 0 : 4
        width: parent.width - x
        text: section.footer
        wrapMode: Text.Wrap
        font: Theme.type.font("bodySmall")
        color: Theme.tollo.secondaryText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
