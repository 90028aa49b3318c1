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
        TolloCard {
            x: 16
            y: 16
            width: parent.width - 32
            MarkdownView {
                id: reply
                objectName: "markdown"
            }
        }
    }
}
