import QtQuick
import Tollo

// A titled group of rows on one card, rows separated by hairlines. Without rows
// only the header and the footer show.
Column {
    id: section
    default property alias rows: rowColumn.data
    property string title
    // Replaces the title when given.
    property Component header
    property string footer

    readonly property bool flat: Theme.tollo.flat
    readonly property string styleName: Theme.tollo.style
    readonly property real sideInset: flat ? 0 : 16
    // The rows drawn; a Repeater among them is no row.
    readonly property var rowItems: Array.prototype.filter.call(rowColumn.visibleChildren, c => c.height > 0)
    readonly property int rowCount: rowItems.length

    width: parent ? parent.width : implicitWidth
    spacing: 0

    Item {
        id: headerBox
        visible: section.header !== null || section.title.length > 0
        width: section.width
        height: visible ? (headerLoader.item ? headerLoader.item.implicitHeight : headerText.implicitHeight) + 8 : 0

        Loader {
            id: headerLoader
            x: section.sideInset
            width: section.width - section.sideInset - 16
            sourceComponent: section.header
            active: section.header !== null
        }
        TolloText {
            id: headerText
            objectName: "sectionHeader"
            visible: section.header === null
            x: section.sideInset
            width: section.width - section.sideInset - 16
            text: section.styleName === "timeline" ? section.title.toUpperCase() : section.title
            wrapMode: Text.Wrap
            font: Theme.type.sectionHeader
            color: Theme.tollo.secondaryText
            Accessible.role: Accessible.Heading
            Accessible.name: section.title
        }
    }

    // Hidden by size and opacity rather than `visible`: rows inside an invisible
    // card count as invisible themselves, so the card would never show.
    TolloCard {
        id: rowCard
        objectName: "sectionCard"
        opacity: section.rowCount > 0 ? 1 : 0
        height: section.rowCount > 0 ? implicitHeight : 0
        width: section.width
        padding: 0

        Item {
            width: rowCard.width
            height: rowColumn.implicitHeight

            Column {
                id: rowColumn
                width: parent.width
            }

            Repeater {
                model: Math.max(0, section.rowCount - 1)
                delegate: Rectangle {
                    required property int index
                    readonly property Item below: section.rowItems[index + 1] ?? null
                    x: section.sideInset
                    y: below ? below.y : 0
                    width: parent.width - section.sideInset
                    height: 0.5
                    color: Theme.tollo.hairline
                }
            }
        }
    }

    TolloText {
        objectName: "sectionFooter"
        visible: section.footer.length > 0
        x: section.sideInset
        width: section.width - section.sideInset - 16
        topPadding: 8
        text: section.footer
        wrapMode: Text.Wrap
        font: Theme.type.font("bodySmall")
        color: Theme.tollo.secondaryText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // Space below the section.
    Item {
        width: 1
        height: section.styleName === "editorial" ? 30 : section.styleName === "focus" ? 16 : 22
    }
}
