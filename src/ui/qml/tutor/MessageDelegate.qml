import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// One message: the student's as a bubble on the right, an answer as text
// (with its sources when it came from the web) and, once written, Copy.
Item {
    id: row
    required property int index
    required property string messageId
    required property bool fromStudent
    required property string messageText
    required property list<attachmentChip> attachmentList
    required property bool sourced
    required property list<sourcedBlock> blocks
    required property list<suggestionChip> suggestions
    required property list<sourceChip> cited
    required property bool finished
    required property string reasoning

    property real columnWidth: 600
    signal copyRequested(int index)
    signal openRequested(string url)
    signal sourcesRequested(var sources)

    objectName: fromStudent ? "studentMessage" : "answerMessage"
    width: ListView.view ? ListView.view.width : columnWidth
    implicitHeight: body.implicitHeight + 16

    Item {
        id: body
        x: (row.width - width) / 2
        y: 8
        width: row.columnWidth
        implicitHeight: row.fromStudent ? bubble.height : answer.implicitHeight

        // The student's message.
        Rectangle {
            id: bubble
            visible: row.fromStudent
            anchors.right: parent.right
            width: Math.min(parent.width * 0.85, bubbleColumn.implicitWidth + 32)
            height: bubbleColumn.implicitHeight + 20
            radius: 18
            color: Theme.tollo.withAlpha(Theme.tollo.accent, Theme.tollo.dark ? 0.28 : 0.16)
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("You")
            Accessible.description: row.messageText + " " + row.attachmentList.map(a => a.lost ? qsTr("%1 (couldn't be saved on this computer)").arg(a.name) : a.name).join(", ")

            Column {
                id: bubbleColumn
                x: 16
                y: 10
                width: bubble.width - 32
                spacing: 6
                Repeater {
                    model: row.fromStudent ? row.attachmentList : []
                    delegate: Row {
                        required property attachmentChip modelData
                        spacing: 6
                        Icon {
                            name: parent.modelData.image ? "image" : "description"
                            size: 18
                            color: Theme.tollo.secondaryText
                        }
                        TolloText {
                            objectName: "attachmentLine"
                            width: Math.min(implicitWidth, body.width * 0.85 - 56)
                            text: parent.modelData.lost ? qsTr("%1 (couldn't be saved on this computer)").arg(parent.modelData.name) : parent.modelData.name
                            elide: Text.ElideMiddle
                            font: Theme.type.font("bodyMedium", 500)
                            color: Theme.tollo.plainText
                        }
                    }
                }
                TextEdit {
                    objectName: "questionText"
                    visible: text.length > 0
                    width: Math.min(implicitWidth, body.width * 0.85 - 32)
                    text: row.fromStudent ? row.messageText : ""
                    readOnly: true
                    selectByMouse: true
                    activeFocusOnPress: false
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    font: Theme.type.font("bodyLarge")
                    color: Theme.tollo.plainText
                    selectionColor: Theme.tollo.withAlpha(Theme.tollo.readableAccent, 0.35)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        // An answer.
        Column {
            id: answer
            visible: !row.fromStudent
            width: parent.width
            spacing: 8
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("Tutor")

            // What a reasoning model thought first: folded, above the answer.
            TextLink {
                id: thinkingToggle
                objectName: "thinkingToggle"
                property bool expanded: false
                visible: row.reasoning.length > 0
                leftPadding: 0
                text: qsTr("Thinking…")
                iconName: expanded ? "expand_less" : "expand_more"
                tone: Theme.tollo.secondaryText
                weight: 500
                Accessible.description: expanded ? qsTr("Expanded") : qsTr("Collapsed")
                onClicked: expanded = !expanded
            }
            Rectangle {
                visible: thinkingToggle.visible && thinkingToggle.expanded
                width: answer.width
                height: reasoningText.implicitHeight + 16
                radius: 10
                color: Theme.tollo.withAlpha(Theme.tollo.secondaryText, Theme.tollo.dark ? 0.14 : 0.08)
                TextEdit {
                    id: reasoningText
                    objectName: "reasoningText"
                    x: 12
                    y: 8
                    width: parent.width - 24
                    text: thinkingToggle.expanded ? row.reasoning : ""
                    readOnly: true
                    selectByMouse: true
                    activeFocusOnPress: false
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    font: Theme.type.font("bodyMedium")
                    color: Theme.tollo.secondaryText
                    selectionColor: Theme.tollo.withAlpha(Theme.tollo.readableAccent, 0.35)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            AnswerText {
                visible: !row.sourced
                viewport: row.ListView.view
                finished: row.finished
                text: row.sourced || row.fromStudent ? "" : row.messageText
            }
            Repeater {
                model: row.sourced ? row.blocks : []
                delegate: Column {
                    required property sourcedBlock modelData
                    width: answer.width
                    spacing: 6
                    AnswerText {
                        viewport: row.ListView.view
                        finished: row.finished
                        text: parent.modelData.text
                    }
                    SourcePills {
                        width: parent.width
                        visible: parent.modelData.sources.length > 0
                        sources: parent.modelData.sources
                        onOpenRequested: url => row.openRequested(url)
                    }
                }
            }
            TolloText {
                visible: row.suggestions.length > 0
                text: qsTr("Google Search suggestions")
                font: Theme.type.font("labelMedium", 700)
                color: Theme.tollo.secondaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Flow {
                visible: row.suggestions.length > 0
                width: parent.width
                spacing: 6
                Repeater {
                    model: row.suggestions
                    delegate: TextLink {
                        required property suggestionChip modelData
                        objectName: "suggestionChip"
                        text: modelData.query
                        iconName: "search"
                        iconFirst: true
                        onClicked: row.openRequested(modelData.url)
                    }
                }
            }
            Row {
                spacing: 4
                TextLink {
                    objectName: "sourcesButton"
                    visible: row.cited.length > 0
                    text: qsTr("Sources") + " (" + row.cited.length + ")"
                    iconName: "link"
                    iconFirst: true
                    onClicked: row.sourcesRequested(row.cited)
                }
                IconButton {
                    objectName: "copyButton"
                    visible: row.finished
                    iconName: "content_copy"
                    iconSize: 18
                    tone: Theme.tollo.secondaryText
                    label: qsTr("Copy reply")
                    onClicked: row.copyRequested(row.index)
                }
            }
        }
    }
}
