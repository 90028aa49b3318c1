import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// One conversation: the starters (or the card that explains how to connect)
// while it is empty, then its messages in a list that builds only the rows
// in view, the thinking row or the error with Try again, and the composer.
// Files dropped onto it are attached.
FocusScope {
    id: view
    property string conversationId
    property string initialMessage
    property string initialContext
    readonly property TutorChatModel chat: chatModel
    // What the composer takes at the bottom: notes over the chat stay above it.
    readonly property real composerHeight: bottomArea.height
    readonly property real columnWidth: Math.max(0, Math.min(list.width - 32, 760))

    signal settingsRequested()

    function focusComposer() {
        if (composerLoader.item)
            composerLoader.item.focusField()
    }

    // After the next frame, so new rows are laid out first.
    function scrollToEnd() {
        Qt.callLater(() => {
            list.positionViewAtEnd()
        })
    }

    function showNotice(text) {
        notice.text = text
        noticeTimer.restart()
    }

    // Asks where to write the conversation as a Markdown file.
    function exportConversation() {
        exportDialog.suggestion = chatModel.exportSuggestion()
        exportDialog.start()
    }

    function attach(urls) {
        if (!chatModel.canChat || chatModel.busy)
            return
        const kind = chatModel.addFiles(urls)
        view.noticeFor(kind)
    }

    function noticeFor(kind) {
        if (kind === TutorChatModel.TooLarge)
            view.showNotice(qsTr("This file is larger than 20 MB."))
        else if (kind === TutorChatModel.Unsupported)
            view.showNotice(qsTr("Tollo can attach photos, PDFs and text files."))
    }

    TutorChatModel {
        id: chatModel
        scope: AppScope
        conversationId: view.conversationId
        initialMessage: view.initialMessage
        initialContext: view.initialContext
        onTurnFinished: view.scrollToEnd()
    }

    Component.onCompleted: {
        if (view.initialMessage.length > 0)
            Qt.callLater(() => {
                chatModel.sendInitial()
                view.scrollToEnd()
            })
    }

    DropArea {
        id: drop
        objectName: "chatDropArea"
        anchors.fill: parent
        keys: ["text/uri-list"]
        onDropped: dropEvent => {
            if (dropEvent.hasUrls) {
                view.attach(dropEvent.urls)
                dropEvent.acceptProposedAction()
            }
        }
    }

    ListView {
        id: list
        objectName: "chatList"
        anchors.top: parent.top
        anchors.bottom: bottomArea.top
        anchors.bottomMargin: 4
        width: parent.width
        clip: true
        model: chatModel.messages
        boundsBehavior: Flickable.StopAtBounds
        // The list keeps to its end while the student leaves it there: as an
        // answer streams in, and as its last rows take their final size once
        // it is done (the copy button comes then).
        property bool following: true
        onMovementStarted: following = false
        onMovementEnded: following = atYEnd
        onContentHeightChanged: if (following && !scrollBar.pressed) positionViewAtEnd()
        onHeightChanged: if (following && !scrollBar.pressed) positionViewAtEnd()
        ScrollBar.vertical: TolloScrollBar {
            id: scrollBar
            onPressedChanged: if (!pressed) list.following = list.atYEnd
        }
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Conversation")

        header: Column {
            width: list.width
            topPadding: 16
            // The starters, or how to connect a tutor.
            Loader {
                x: (parent.width - width) / 2
                width: view.columnWidth
                active: chatModel.home
                visible: active
                sourceComponent: chatModel.canChat ? startersComponent : unavailableComponent
            }
        }

        delegate: MessageDelegate {
            columnWidth: view.columnWidth
            onCopyRequested: i => {
                chatModel.copyMessage(i)
                view.showNotice(qsTr("Copied"))
            }
            onOpenRequested: url => chatModel.openLink(url)
            onSourcesRequested: sources => sourcesSheet.show(sources)
        }

        footer: Column {
            width: list.width
            bottomPadding: 8
            Row {
                objectName: "thinkingRow"
                visible: chatModel.thinking
                x: (parent.width - view.columnWidth) / 2
                height: 40
                spacing: 10
                SpinningIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "progress_activity"
                    spinning: parent.visible
                    size: 18
                    color: Theme.tollo.secondaryText
                }
                TolloText {
                    objectName: "thinkingText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: chatModel.searching ? qsTr("Searching the web…") : qsTr("Thinking")
                    font: Theme.type.font("bodyMedium", 500)
                    color: Theme.tollo.secondaryText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            // A model on this computer may first have to load from disk.
            TolloText {
                id: loadingLine
                objectName: "loadingText"
                property bool late: false
                visible: late && chatModel.thinking && chatModel.onThisComputer && !chatModel.searching
                x: (parent.width - view.columnWidth) / 2 + 28
                width: view.columnWidth - 28
                bottomPadding: 8
                text: qsTr("The model may still be loading. On this computer that can take a few minutes.")
                wrapMode: Text.Wrap
                font: Theme.type.font("bodySmall")
                color: Theme.tollo.secondaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Timer {
                    interval: 15000
                    running: chatModel.thinking
                    // A single shot stops itself when it fires: only a new wait starts afresh.
                    onRunningChanged: if (running) loadingLine.late = false
                    onTriggered: loadingLine.late = true
                }
            }
            TolloCard {
                objectName: "errorCard"
                visible: chatModel.hasError
                x: (parent.width - width) / 2
                width: view.columnWidth
                tint: Theme.tollo.exam
                Column {
                    width: parent.width
                    spacing: 12
                    Row {
                        width: parent.width
                        spacing: 10
                        Icon {
                            name: "error_outline"
                            size: 22
                            color: Theme.tollo.exam
                        }
                        TolloText {
                            objectName: "errorText"
                            width: parent.width - 32
                            text: chatModel.errorText
                            wrapMode: Text.Wrap
                            font: Theme.type.font("bodyMedium")
                            color: Theme.tollo.plainText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                    OutlinedButton {
                        objectName: "retryButton"
                        text: qsTr("Try again")
                        onClicked: {
                            chatModel.retry()
                            view.scrollToEnd()
                        }
                    }
                }
            }
        }
    }

    Item {
        id: bottomArea
        anchors.bottom: parent.bottom
        width: parent.width
        height: composerLoader.active ? composerLoader.height + 12
              : connectButton.visible ? connectButton.height + 24 : 0

        Loader {
            id: composerLoader
            objectName: "composerArea"
            active: chatModel.canChat
            x: (parent.width - width) / 2
            width: Math.max(0, Math.min(parent.width - 24, 780))
            sourceComponent: Composer {
                chat: chatModel
                onSent: {
                    list.following = true
                    view.scrollToEnd()
                }
                onSettingsRequested: view.settingsRequested()
                onNotice: kind => view.noticeFor(kind)
            }
        }
        FilledButton {
            id: connectButton
            objectName: "connectButton"
            visible: !chatModel.canChat && !chatModel.home
            anchors.centerIn: parent
            text: qsTr("Connect AI to continue")
            onClicked: view.settingsRequested()
        }
    }

    // A short notice over the composer ("Copied", a refused file).
    Rectangle {
        id: notice
        property string text
        objectName: "chatNotice"
        visible: noticeTimer.running && text.length > 0
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: bottomArea.top
        anchors.bottomMargin: 12
        width: Math.min(parent.width - 32, noticeText.implicitWidth + 32)
        height: noticeText.implicitHeight + 20
        radius: 8
        color: Theme.dark ? "#E6E1E5" : "#313033"
        z: 10
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
        TolloText {
            id: noticeText
            objectName: "chatNoticeText"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.parent.width - 64)
            text: notice.text
            wrapMode: Text.Wrap
            font: Theme.type.font("bodyMedium")
            color: Theme.dark ? "#1C1B1F" : "#F4EFF4"
            Accessible.ignored: true
        }
    }
    Timer {
        id: noticeTimer
        // "Copied" for a second; a refused file a little longer to read.
        interval: notice.text === qsTr("Copied") ? 1000 : 4000
    }

    ExportDialog {
        id: exportDialog
        objectName: "exportChatDialog"
        title: qsTr("Export conversation…")
        description: qsTr("This chat as a Markdown file: your questions, the answers as they stand, their sources as links and your files by name.")
        onSaveRequested: path => view.showNotice(chatModel.exportConversation(path))
    }

    // A starter reached by Tab comes out from behind the composer.
    ScrollIntoView {
        flickable: list
    }

    SourcesSheet {
        id: sourcesSheet
        onOpenRequested: url => chatModel.openLink(url)
    }

    Component {
        id: startersComponent
        Column {
            objectName: "starters"
            spacing: 12
            TolloText {
                objectName: "startersHeader"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: chatModel.firstName.length > 0 ? qsTr("What are we working on, %1?").arg(chatModel.firstName)
                                                      : qsTr("What are we working on?")
                wrapMode: Text.Wrap
                font: Theme.type.font("headlineSmall", 600)
                color: Theme.tollo.plainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            TolloText {
                objectName: "demoNote"
                visible: chatModel.demo
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("In the demo the tutor gives sample replies written for the sample school. Nothing is sent anywhere. Add your own key in Tutor settings to talk to a real model.")
                wrapMode: Text.Wrap
                font: Theme.type.font("bodyMedium")
                color: Theme.tollo.secondaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { width: 1; height: 4 }
            Repeater {
                model: chatModel.starters
                delegate: TolloCard {
                    id: starter
                    required property int index
                    required property string starterTitle
                    required property string starterSubtitle
                    objectName: "starter" + index
                    width: parent.width
                    tappable: true
                    accessibleLabel: starterTitle
                    accessibleHint: qsTr("Sends this to your tutor")
                    // The starters go once the chat has a message: scroll first.
                    onTapped: {
                        view.scrollToEnd()
                        chatModel.sendStarter(index)
                    }
                    Column {
                        width: parent.width
                        spacing: 4
                        TolloText {
                            width: parent.width
                            text: starter.starterTitle
                            wrapMode: Text.Wrap
                            font: Theme.type.font("bodyLarge", 700)
                            color: Theme.tollo.plainText
                            Accessible.ignored: true
                        }
                        TolloText {
                            visible: text.length > 0
                            width: parent.width
                            text: starter.starterSubtitle
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font: Theme.type.font("bodyMedium")
                            color: Theme.tollo.secondaryText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }
            }
        }
    }

    Component {
        id: unavailableComponent
        TolloCard {
            objectName: "unavailableCard"
            Column {
                width: parent.width
                spacing: 12
                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "auto_awesome"
                    size: 40
                    color: Theme.tollo.readableAccent
                }
                TolloText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Your AI study tutor")
                    wrapMode: Text.Wrap
                    font: Theme.type.font("titleLarge", 600)
                    color: Theme.tollo.plainText
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                TolloText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Add your own key for Gemini, Claude or ChatGPT in Tutor settings to start.")
                    wrapMode: Text.Wrap
                    font: Theme.type.font("bodyLarge")
                    color: Theme.tollo.plainText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                TolloText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("AI study help is optional. Review your provider and privacy settings before connecting. Cloud providers receive your questions and the school context included with them.")
                    wrapMode: Text.Wrap
                    font: Theme.type.font("bodySmall")
                    color: Theme.tollo.secondaryText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                FilledButton {
                    objectName: "unavailableSettings"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Tutor settings")
                    onClicked: view.settingsRequested()
                }
            }
        }
    }
}
