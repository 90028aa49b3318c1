import QtQuick
import QtQuick.Controls.Material
import Tollo

// One tutor reply in a card, as the conversation shows it.
TolloWindow {
    id: window
    width: 420
    height: 1100
    visible: true
    title: "Markdown"

    property alias markdown: reply

    ScreenBackground {
        anchors.fill: parent
        Flickable {
            id: scroller
            objectName: "scroller"
            anchors.fill: parent
            contentHeight: card.height + 32
            TolloCard {
                id: card
                x: 16
                y: 16
                width: scroller.width - 32
                MarkdownView {
                    id: reply
                    objectName: "markdown"
                }
            }
        }
    }
}
