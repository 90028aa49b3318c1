import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tollo

// What changed since the last look: up to three rows, the rest counted.
TolloCard {
    id: card
    objectName: "newsCard"
    property NewsListModel items
    property int more: 0

    signal hideAll()
    // The tab a row leads to (TabTable.Tab).
    signal open(int tab)

    padding: 0

    Column {
        width: parent.width

        RowLayout {
            x: 16
            width: parent.width - 24
            height: 48
            TolloText {
                Layout.fillWidth: true
                text: qsTr("What's new")
                font: Theme.type.font("titleMedium", 600)
                color: Theme.tollo.plainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Button {
                objectName: "newsHide"
                flat: true
                text: qsTr("Hide")
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: card.hideAll()
            }
        }

        Repeater {
            model: card.items
            delegate: ItemDelegate {
                id: row
                required property int kind
                required property string title
                required property string detail
                required property int tab
                readonly property string label: kind === NewsListModel.Grade ? qsTr("New grade")
                    : kind === NewsListModel.Homework ? qsTr("New homework") : qsTr("Cancelled")
                objectName: "newsRow"
                width: card.width
                focusPolicy: Qt.StrongFocus
                leftPadding: 16
                rightPadding: 12
                topPadding: 10
                bottomPadding: 10
                Accessible.role: Accessible.Button
                Accessible.name: label + " · " + title
                Accessible.description: detail
                Accessible.onPressAction: clicked()
                onClicked: card.open(tab)
                background: Rectangle {
                    anchors.fill: parent
                    anchors.margins: 4
                    radius: 10
                    color: row.down ? Theme.tollo.withAlpha(Theme.onSurface, 0.12)
                         : row.hovered ? Theme.tollo.quietFill : "transparent"
                    FocusRing {
                        shown: row.visualFocus
                        radius: parent.radius
                    }
                }

                contentItem: RowLayout {
                    spacing: 12
                    Icon {
                        Layout.alignment: Qt.AlignTop
                        name: row.kind === NewsListModel.Grade ? "emoji_events" : row.kind === NewsListModel.Homework ? "assignment" : "event_busy"
                        size: 20
                        color: row.kind === NewsListModel.Grade ? Theme.tollo.good : row.kind === NewsListModel.Homework ? Theme.tollo.secondaryText : Theme.tollo.exam
                    }
                    Column {
                        Layout.fillWidth: true
                        spacing: 2
                        TolloText {
                            width: parent.width
                            text: row.label + " · " + row.title
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: Theme.type.font("bodyMedium", 600)
                            color: Theme.tollo.plainText
                            Accessible.ignored: true
                        }
                        TolloText {
                            width: parent.width
                            visible: text.length > 0
                            text: row.detail
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            maximumLineCount: 2
                            font: Theme.type.font("bodySmall")
                            color: Theme.tollo.secondaryText
                            Accessible.ignored: true
                        }
                    }
                    Icon {
                        name: "chevron_right"
                        size: 20
                        color: Theme.tollo.tertiaryText
                    }
                }
            }
        }

        TolloText {
            objectName: "newsMore"
            visible: card.more > 0
            x: 16
            bottomPadding: 12
            text: qsTr("%1 more").arg(card.more)
            font: Theme.type.font("bodySmall")
            color: Theme.tollo.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
