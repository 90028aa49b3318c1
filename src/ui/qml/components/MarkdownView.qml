import QtQuick
import QtQuick.Controls.Material
import Tollo

// A tutor reply's markdown as a column of blocks: paragraphs with bold,
// italic and code, headings, list items, code blocks, rules and tables, math
// shown as plain text. The reply's own text is never markup: tags, links and
// images in it show as the characters they are.
//
//   text            the markdown. Set it again as a reply streams in (or call
//                   append()): only its unfinished end is parsed again, at
//                   most every updateInterval ms.
//   append(more)    adds to the text.
//   flush()         shows a pending change now (a reply that just ended).
//   copyMarkdown()  puts the text, as written, on the clipboard.
//   blockCount      how many blocks it shows.
//   viewport        the Flickable or ListView it scrolls in, if any: blocks
//                   outside it are not drawn, so a long reply costs what its
//                   visible part costs.
//
// Each block's text can be selected and copied (Ctrl+C); a right click offers
// copying the selection or the whole text as markdown.
Item {
    id: view
    property alias text: blocks.text
    property alias updateInterval: blocks.updateInterval
    readonly property alias blockCount: blocks.count
    property Item viewport: null
    // The blocks drawn while a viewport hides the others.
    property var shownBlocks: []
    readonly property font baseFont: Theme.type.font("bodyLarge")

    function append(more) { blocks.append(more) }
    function flush() { blocks.flush() }

    // Draws the blocks inside the viewport (and a screen above and below it) and hides the rest.
    function cull() {
        const n = repeater.count
        if (!viewport) {
            for (let i = 0; i < n; ++i) {
                const item = repeater.itemAt(i)
                if (item)
                    item.shown = true
            }
            shownBlocks = []
            return
        }
        const top = column.mapFromItem(viewport, 0, 0).y - viewport.height
        const bottom = top + 3 * viewport.height
        let lo = 0, hi = n
        while (lo < hi) {
            const mid = (lo + hi) >> 1
            const item = repeater.itemAt(mid)
            if (item && item.y + item.height < top)
                lo = mid + 1
            else
                hi = mid
        }
        const shown = []
        for (let i = lo; i < n; ++i) {
            const item = repeater.itemAt(i)
            if (!item || item.y > bottom)
                break
            shown.push(item)
        }
        for (const item of shownBlocks) {
            if (shown.indexOf(item) < 0)
                item.shown = false
        }
        for (const item of shown)
            item.shown = true
        shownBlocks = shown
    }
    // Any block may be drawn when the viewport changes: look at all of them once.
    function cullAll() {
        const all = []
        for (let i = 0; i < repeater.count; ++i) {
            const item = repeater.itemAt(i)
            if (item && item.shown)
                all.push(item)
        }
        shownBlocks = all
        cull()
    }
    // Deferred by timers of the view's own: a call queued for later would
    // still run after a view that went away with its message.
    Timer {
        id: cullSoon
        interval: 0
        onTriggered: view.cull()
    }
    Timer {
        id: cullAllSoon
        interval: 0
        onTriggered: view.cullAll()
    }
    onViewportChanged: cullAllSoon.restart()
    onHeightChanged: if (viewport) cullSoon.restart()
    Connections {
        target: view.viewport
        ignoreUnknownSignals: true
        function onContentYChanged() { cullSoon.restart() }
        function onHeightChanged() { cullSoon.restart() }
    }
    function copyMarkdown() { blocks.copyMarkdown() }

    implicitWidth: 320
    implicitHeight: column.height
    width: parent ? parent.width : implicitWidth

    MarkdownBlockModel {
        id: blocks
        codeBackground: Theme.tollo.quietFill
        codePixelSize: Math.max(1, view.baseFont.pixelSize - 1)
    }

    // Each block sits under the one before it. Not a Column: that would place
    // every block again whenever the last one grows, and could not leave
    // hidden blocks in their places.
    Item {
        id: column
        objectName: "markdownBlocks"
        width: view.width
        height: repeater.count > 0 && repeater.lastItem ? repeater.lastItem.y + repeater.lastItem.height : 0

        Repeater {
            id: repeater
            property Item lastItem: null
            model: blocks
            onItemAdded: (index, item) => {
                item.above = index > 0 ? itemAt(index - 1) : null
                const below = itemAt(index + 1)
                if (below)
                    below.above = item
                lastItem = itemAt(count - 1)
                if (view.viewport) {
                    // New blocks start drawn; the next pass hides those out of view.
                    view.shownBlocks.push(item)
                    cullSoon.restart()
                }
            }
            onItemRemoved: (index, item) => {
                const below = itemAt(index)
                if (below)
                    below.above = index > 0 ? itemAt(index - 1) : null
                lastItem = count > 0 ? itemAt(count - 1) : null
            }
            delegate: Item {
                id: block
                required property int index
                required property int kind
                required property string html
                required property string plain
                required property int level
                required property string marker
                required property int gap
                required property int columnCount
                required property var cells

                // Off in a viewport's hidden part it unloads and keeps its place.
                property bool shown: true
                property real contentHeight: 0
                property Item above: null

                objectName: "markdownBlock" + index
                y: above ? above.y + above.height : 0
                width: column.width
                height: gap + contentHeight
                visible: shown
                // New content is measured before it may be hidden again.
                onHtmlChanged: reveal()
                onPlainChanged: reveal()
                onCellsChanged: reveal()
                onWidthChanged: reveal()
                function reveal() {
                    if (!shown) {
                        shown = true
                        cullSoon.restart()
                    }
                }

                Loader {
                    id: loader
                    active: block.shown
                    y: block.gap
                    width: block.width
                    sourceComponent: {
                        switch (block.kind) {
                        case MarkdownBlockModel.Heading: return heading
                        case MarkdownBlockModel.Bullet:
                        case MarkdownBlockModel.Numbered: return listItem
                        case MarkdownBlockModel.Code: return codeBlock
                        case MarkdownBlockModel.Rule: return rule
                        case MarkdownBlockModel.Table: return table
                        default: return paragraph
                        }
                    }
                    // The height stays when the block unloads.
                    onLoaded: block.contentHeight = item.height
                    Connections {
                        target: loader.item
                        // Not while it unloads: its parts go first.
                        function onHeightChanged() {
                            if (block.shown)
                                block.contentHeight = loader.item.height
                        }
                    }
                }

                Component {
                    id: paragraph
                    BlockText {
                        objectName: "markdownParagraph"
                        width: block.width
                        text: "<div style=\"line-height:140%\">" + block.html + "</div>"
                        Accessible.name: block.plain
                    }
                }
                Component {
                    id: heading
                    BlockText {
                        objectName: "markdownHeading"
                        width: block.width
                        font.weight: 700
                        font.pixelSize: Math.round((block.level <= 2 ? 19 : 17) * Theme.textScale)
                        text: "<div style=\"line-height:140%\">" + block.html + "</div>"
                        Accessible.role: Accessible.Heading
                        Accessible.name: block.plain
                    }
                }
                Component {
                    id: listItem
                    Item {
                        objectName: "markdownListItem"
                        width: block.width
                        height: Math.max(markerText.height, itemText.height)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: block.marker + " " + block.plain
                        TolloText {
                            id: markerText
                            x: 18 * block.level + 4
                            width: block.kind === MarkdownBlockModel.Bullet ? 16 : 26
                            text: block.marker
                            font: view.baseFont
                            color: Theme.tollo.plainText
                            lineHeight: 1.4
                            Accessible.ignored: true
                        }
                        BlockText {
                            id: itemText
                            x: markerText.x + markerText.width
                            width: block.width - x
                            text: "<div style=\"line-height:140%\">" + block.html + "</div>"
                            Accessible.ignored: true
                        }
                    }
                }
                Component {
                    id: codeBlock
                    Rectangle {
                        objectName: "markdownCode"
                        width: block.width
                        height: codeScroll.height + 24
                        radius: 10
                        color: Theme.tollo.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.05)
                        Flickable {
                            id: codeScroll
                            x: 12
                            y: 12
                            width: parent.width - 24
                            height: code.height + (codeBar.visible ? codeBar.height : 0)
                            contentWidth: code.width
                            contentHeight: code.height
                            flickableDirection: Flickable.HorizontalFlick
                            boundsBehavior: Flickable.StopAtBounds
                            clip: true
                            // Always shown where it scrolls, so that the hidden end is not missed.
                            ScrollBar.horizontal: TolloScrollBar { id: codeBar; policy: ScrollBar.AlwaysOn; visible: codeScroll.contentWidth > codeScroll.width }
                            BlockText {
                                id: code
                                objectName: "markdownCodeText"
                                width: Math.max(implicitWidth, codeScroll.width)
                                textFormat: TextEdit.PlainText
                                wrapMode: TextEdit.NoWrap
                                font.family: blocks.monospaceFamily
                                font.pixelSize: Math.round(14 * Theme.textScale)
                                text: block.plain
                                Accessible.name: block.plain
                            }
                        }
                    }
                }
                Component {
                    id: rule
                    Item {
                        objectName: "markdownRule"
                        width: block.width
                        height: 9
                        Divider { y: 4 }
                        Accessible.ignored: true
                    }
                }
                Component {
                    id: table
                    Rectangle {
                        id: tableBox
                        objectName: "markdownTable"
                        // Past three columns each gets 150 and the table scrolls sideways.
                        readonly property bool scrolls: block.columnCount > 3
                        readonly property real columnWidth: scrolls ? 150 : (width - 14) / Math.max(1, block.columnCount)
                        width: block.width
                        height: tableScroll.height + 14
                        radius: 14
                        color: Theme.tollo.quietFill
                        Flickable {
                            id: tableScroll
                            objectName: "markdownTableScroll"
                            x: 7
                            y: 7
                            width: parent.width - 14
                            height: rows.height + (tableBar.visible ? tableBar.height : 0)
                            contentWidth: rows.width
                            contentHeight: rows.height
                            flickableDirection: Flickable.HorizontalFlick
                            boundsBehavior: Flickable.StopAtBounds
                            interactive: tableBox.scrolls
                            clip: true
                            ScrollBar.horizontal: TolloScrollBar { id: tableBar; policy: ScrollBar.AlwaysOn; visible: tableScroll.contentWidth > tableScroll.width }
                            Column {
                                id: rows
                                width: tableBox.columnWidth * block.columnCount
                                Repeater {
                                    model: block.cells
                                    delegate: Column {
                                        id: tableRow
                                        required property markdownTableRow modelData
                                        required property int index
                                        width: rows.width
                                        Divider { visible: tableRow.index > 0 }
                                        Row {
                                            Repeater {
                                                model: tableRow.modelData.cells
                                                delegate: BlockText {
                                                    required property markdownCell modelData
                                                    objectName: tableRow.index === 0 ? "markdownHeaderCell" : "markdownCell"
                                                    width: tableBox.columnWidth
                                                    leftPadding: 7
                                                    rightPadding: 7
                                                    topPadding: 8
                                                    bottomPadding: 8
                                                    font: Theme.type.font("bodyMedium", tableRow.index === 0 ? 600 : -1)
                                                    text: "<div style=\"line-height:130%\">" + modelData.html + "</div>"
                                                    Accessible.role: tableRow.index === 0 ? Accessible.ColumnHeader : Accessible.Cell
                                                    Accessible.name: modelData.plain
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // Text of one block: selectable, read-only, never a link.
    component BlockText: TextEdit {
        readOnly: true
        selectByMouse: true
        selectByKeyboard: true
        activeFocusOnTab: false
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.RichText
        font: Theme.type.font("bodyLarge")
        color: Theme.tollo.plainText
        selectionColor: Theme.tollo.withAlpha(Theme.tollo.readableAccent, 0.35)
        selectedTextColor: Theme.tollo.plainText
        Accessible.role: Accessible.StaticText
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: mouse => {
            // The selection is read before the menu takes the focus from it.
            const focused = view.Window.activeFocusItem
            menu.selection = focused && view.contains(view.mapFromItem(focused, 0, 0)) && focused.selectedText !== undefined
                ? focused.selectedText : ""
            menu.popup(mouse.x, mouse.y)
        }
    }

    Menu {
        id: menu
        objectName: "markdownMenu"
        property string selection
        margins: 8
        MenuItem {
            objectName: "markdownCopySelection"
            text: qsTr("Copy")
            enabled: menu.selection.length > 0
            Accessible.name: text
            onTriggered: blocks.copyText(menu.selection)
            Accessible.onPressAction: triggered()
        }
        MenuItem {
            objectName: "markdownCopyAll"
            text: qsTr("Copy as Markdown")
            Accessible.name: text
            onTriggered: blocks.copyMarkdown()
            Accessible.onPressAction: triggered()
        }
    }
}
