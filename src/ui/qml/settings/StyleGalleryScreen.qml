import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tollo

// The five styles side by side. Choosing one previews it; the button at the
// bottom makes it the app's style and closes the gallery.
Page {
    id: page
    objectName: "styleGallery"
    property StackView rootStack

    readonly property real bodyWidth: Math.min(flick.width - 40, 1080)
    readonly property int columns: Math.max(1, Math.min(3, Math.floor(bodyWidth / 276)))
    readonly property real cardWidth: (bodyWidth - (columns - 1) * 16) / columns
    // Every card as tall as the tallest, so that the rows line up.
    readonly property real cardHeight: {
        let tallest = 0
        for (let i = 0; i < cards.count; ++i) {
            const card = cards.itemAt(i)
            if (card)
                tallest = Math.max(tallest, card.implicitHeight)
        }
        return tallest
    }

    title: qsTr("App style")
    Accessible.name: title

    StyleGalleryModel {
        id: gallery
        scope: AppScope
    }

    // Brings a card fully into view, gently.
    function reveal(index) {
        const card = cards.itemAt(index)
        if (!card)
            return
        const top = card.mapToItem(flick.contentItem, 0, 0).y - 20
        const bottom = top + card.height + 40
        let y = flick.contentY
        if (top < y)
            y = top
        else if (bottom > y + flick.height)
            y = bottom - flick.height
        scroll.to = Math.max(0, Math.min(y, flick.contentHeight - flick.height))
        scroll.restart()
    }

    background: ScreenBackground {}
    header: Column {
        TitleBar {
            width: parent.width
            title: page.title
            alignWidth: page.bodyWidth
            showAccount: false
            showBack: true
            onBackRequested: page.rootStack.pop()
        }
        Rectangle {
            width: parent.width
            height: Math.max(52, previewRow.implicitHeight + 8)
            color: Theme.tollo.background
            RowLayout {
                id: previewRow
                x: (parent.width - width) / 2
                width: page.bodyWidth
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                TolloText {
                    Layout.fillWidth: true
                    text: qsTr("Preview")
                    elide: Text.ElideRight
                    font: Theme.type.font("bodyLarge")
                    color: Theme.tollo.secondaryText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                ComboBox {
                    id: styleChoice
                    objectName: "styleChoice"
                    model: gallery.titles
                    currentIndex: gallery.selectionIndex
                    implicitWidth: 170
                    Accessible.name: qsTr("Preview")
                    Accessible.description: displayText
                    // Plain text: the toolkit's field would be a second, unnamed control.
                    contentItem: TolloText {
                        leftPadding: 12
                        text: styleChoice.displayText
                        font: styleChoice.font
                        color: Theme.onSurface
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }
                    onActivated: index => {
                        gallery.selectIndex(index)
                        page.reveal(index)
                    }
                }
            }
        }
    }

    NumberAnimation {
        id: scroll
        target: flick
        property: "contentY"
        duration: 250
        easing.type: Easing.InOutQuad
    }

    Flickable {
        id: flick
        objectName: "styleGalleryList"
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: TolloScrollBar {}

        Column {
            id: body
            x: (parent.width - width) / 2
            y: 20
            width: page.bodyWidth

            TolloText {
                width: parent.width
                text: qsTr("Choose a style. Your accent colour, light or dark mode, and school information stay yours.")
                wrapMode: Text.Wrap
                font: Theme.type.font("bodyMedium")
                color: Theme.tollo.secondaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { width: 1; height: 22 }

            Flow {
                objectName: "styleCards"
                width: parent.width
                spacing: 16
                Repeater {
                    id: cards
                    model: gallery.cards
                    delegate: AbstractButton {
                        id: card
                        required property int index
                        required property string styleName
                        required property string title
                        required property string summary
                        required property bool current
                        required property bool selected
                        required property string stateText
                        objectName: "styleCard_" + styleName
                        width: page.cardWidth
                        // 18 between rows: the flow's 16 and two more under each card.
                        height: page.cardHeight + 2
                        focusPolicy: Qt.StrongFocus
                        padding: 14
                        bottomPadding: 16
                        text: title
                        Accessible.role: Accessible.Button
                        Accessible.name: title
                        Accessible.description: summary + ". " + stateText
                        Accessible.selectable: true
                        Accessible.selected: selected
                        Accessible.onPressAction: gallery.selectIndex(index)
                        onClicked: gallery.selectIndex(index)

                        background: Rectangle {
                            anchors.fill: parent
                            anchors.bottomMargin: 2
                            radius: 24
                            color: Theme.tollo.card
                            border.width: card.selected ? 2 : 1
                            border.color: card.selected ? Theme.tollo.accent : Theme.tollo.withAlpha(Theme.tollo.plainText, 0.1)
                            Rectangle {
                                anchors.fill: parent
                                anchors.margins: -4
                                radius: 28
                                visible: card.visualFocus
                                color: "transparent"
                                border.width: 2
                                border.color: Theme.tollo.readableAccent
                            }
                        }
                        contentItem: Column {
                            spacing: 0
                            StyleMiniature {
                                width: parent.width
                                styleName: card.styleName
                            }
                            Item { width: 1; height: 12 }
                            Row {
                                width: parent.width
                                spacing: 8
                                TolloText {
                                    objectName: "styleTitle"
                                    width: Math.min(implicitWidth, parent.width - (check.visible ? 30 : 0))
                                    text: card.title
                                    elide: Text.ElideRight
                                    font: Theme.type.font("titleMedium", 600)
                                    color: Theme.tollo.plainText
                                    Accessible.ignored: true
                                }
                                Icon {
                                    id: check
                                    visible: card.selected
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "check_circle"
                                    size: 20
                                    color: Theme.tollo.readableAccent
                                }
                            }
                            Item { width: 1; height: 4 }
                            TolloText {
                                width: parent.width
                                text: card.summary
                                wrapMode: Text.Wrap
                                font: Theme.type.font("bodyMedium")
                                color: Theme.tollo.secondaryText
                                Accessible.ignored: true
                            }
                        }
                    }
                }
            }
            Item { width: 1; height: 22 }
            TolloText {
                width: parent.width
                text: qsTr("Changes how Today and your lists look.")
                wrapMode: Text.Wrap
                font: Theme.type.font("bodySmall")
                color: Theme.tollo.secondaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { width: 1; height: 6 }
            TolloText {
                width: parent.width
                text: qsTr("All five tabs stay in the same place, including Tutor. The timetable keeps its familiar hourly grid.")
                wrapMode: Text.Wrap
                font: Theme.type.font("bodySmall")
                color: Theme.tollo.secondaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    ScrollIntoView {
        flickable: flick
    }

    footer: Rectangle {
        implicitHeight: bottom.implicitHeight + 20
        color: Theme.tollo.background
        Item {
            id: bottom
            x: 20
            y: 10
            width: parent.width - 40
            implicitHeight: Math.max(48, gallery.selectionIsCurrent ? currentLine.implicitHeight : useButton.implicitHeight)

            Row {
                id: currentLine
                objectName: "currentStyleLine"
                visible: gallery.selectionIsCurrent
                anchors.centerIn: parent
                spacing: 8
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "check_circle"
                    size: 20
                    color: Theme.tollo.secondaryText
                }
                TolloText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("This is your current style")
                    font: Theme.type.font("bodyLarge", 500)
                    color: Theme.tollo.secondaryText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            FilledButton {
                id: useButton
                objectName: "useStyleButton"
                visible: !gallery.selectionIsCurrent
                anchors.centerIn: parent
                width: Math.min(parent.width, Math.max(implicitWidth, 240))
                implicitHeight: 48
                cornerRadius: gallery.buttonRadius
                labelFont: Theme.type.font("bodyLarge", 600, 16)
                text: qsTr("Use %1").arg(gallery.selectionTitle)
                onClicked: {
                    gallery.apply()
                    page.rootStack.pop()
                }
            }
        }
    }
}
