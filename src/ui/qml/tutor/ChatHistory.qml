import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// The stored chats, newest first: New chat, a search over titles and
// messages, one row per chat (open, rename, delete), and the way to the
// tutor settings.
FocusScope {
    id: history
    property string currentId
    readonly property alias searchField: search
    readonly property alias model: historyModel

    signal openRequested(string id)
    signal newChatRequested()
    signal settingsRequested()

    function newId() {
        return historyModel.newId()
    }

    ChatHistoryModel {
        id: historyModel
        chats: AppScope.chats
        currentId: history.currentId
        search: search.text
        language: AppScope.language
    }

    Column {
        id: top
        width: parent.width
        topPadding: 12
        spacing: 10
        Button {
            id: newChat
            objectName: "historyNewChat"
            x: 16
            width: parent.width - 32
            text: qsTr("New chat")
            focusPolicy: Qt.StrongFocus
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: history.newChatRequested()
            contentItem: Row {
                spacing: 8
                leftPadding: (newChat.availableWidth - implicitWidth) / 2
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "add"
                    size: 20
                    color: Theme.tollo.readableAccent
                }
                TolloText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: newChat.text
                    font: Theme.type.font("labelLarge", 600)
                    color: Theme.tollo.readableAccent
                    Accessible.ignored: true
                }
            }
            background: Rectangle {
                implicitHeight: 40
                radius: 20
                color: Theme.tollo.withAlpha(Theme.tollo.accent, newChat.down ? 0.3 : newChat.hovered ? 0.22 : 0.16)
                FocusRing {
                    shown: newChat.visualFocus
                    radius: height / 2
                }
            }
        }
        SearchField {
            id: search
            objectName: "historySearch"
            x: 16
            width: parent.width - 32
            label: qsTr("Search chats")
            placeholderTextColor: Theme.tollo.secondaryText
        }
        TolloText {
            x: 16
            text: qsTr("Recent chats")
            font: Theme.type.font("labelLarge", 600)
            color: Theme.tollo.secondaryText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    ListView {
        id: list
        objectName: "historyList"
        anchors.top: top.bottom
        anchors.topMargin: 4
        anchors.bottom: bottom.top
        width: parent.width
        clip: true
        model: historyModel
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: TolloScrollBar {}
        delegate: ItemDelegate {
            id: chatRow
            required property int index
            required property string conversationId
            required property string chatTitle
            required property string updatedText
            required property bool current
            readonly property string shownTitle: chatTitle.length > 0 ? chatTitle : qsTr("New chat")
            objectName: "historyRow" + index
            width: ListView.view.width
            leftPadding: 20
            rightPadding: 8
            highlighted: current
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.ListItem
            Accessible.name: shownTitle
            Accessible.description: updatedText
            Accessible.selected: current
            Accessible.onPressAction: clicked()
            onClicked: history.openRequested(conversationId)
            background: Rectangle {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                radius: 12
                color: chatRow.current ? Theme.tollo.withAlpha(Theme.tollo.accent, 0.18)
                     : chatRow.hovered ? Theme.tollo.quietFill : "transparent"
                FocusRing {
                    shown: chatRow.visualFocus
                    radius: parent.radius
                }
            }
            contentItem: Item {
                implicitHeight: Math.max(texts.implicitHeight, 40)
                Column {
                    id: texts
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - rename.width - remove.width
                    spacing: 2
                    TolloText {
                        objectName: "historyTitle"
                        width: parent.width
                        text: chatRow.shownTitle
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.type.font("bodyLarge", chatRow.current ? 600 : 400)
                        color: Theme.tollo.plainText
                        Accessible.ignored: true
                    }
                    TolloText {
                        width: parent.width
                        text: chatRow.updatedText
                        elide: Text.ElideRight
                        font: Theme.type.font("bodySmall")
                        color: Theme.tollo.secondaryText
                        Accessible.ignored: true
                    }
                }
                IconButton {
                    id: rename
                    objectName: "renameChat"
                    anchors.right: remove.left
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "edit"
                    iconSize: 20
                    tone: Theme.tollo.secondaryText
                    label: qsTr("Rename chat")
                    onClicked: renameDialog.openFor(chatRow.conversationId, chatRow.chatTitle)
                }
                IconButton {
                    id: remove
                    objectName: "deleteChat"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "delete_outline"
                    iconSize: 20
                    tone: Theme.tollo.secondaryText
                    label: qsTr("Delete chat")
                    onClicked: {
                        // The row goes with the chat: keep what is needed first.
                        const list = history
                        if (historyModel.remove(chatRow.conversationId))
                            list.newChatRequested()
                    }
                }
            }
        }

        EmptyState {
            objectName: "historyEmpty"
            visible: list.count === 0
            width: list.width
            compact: true
            icon: "forum"
            title: qsTr("No chats yet")
        }
    }

    Column {
        id: bottom
        anchors.bottom: parent.bottom
        width: parent.width
        Divider {
            width: parent.width
        }
        SettingsRow {
            objectName: "historySettings"
            width: parent.width
            iconName: "tune"
            title: qsTr("Tutor settings")
            onClicked: history.settingsRequested()
        }
    }

    TolloDialog {
        id: renameDialog
        objectName: "renameDialog"
        property string chatId
        title: qsTr("Rename chat")
        width: Math.min(420, parent.width - 32)
        function openFor(id, title) {
            renameDialog.chatId = id
            titleField.text = title
            open()
        }
        onAboutToShow: {
            titleField.forceActiveFocus()
            titleField.selectAll()
        }
        onAccepted: historyModel.rename(renameDialog.chatId, titleField.text)
        contentItem: TextField {
            id: titleField
            objectName: "renameField"
            selectByMouse: true
            maximumLength: 48
            placeholderText: qsTr("Chat name")
            Accessible.name: qsTr("Chat name")
            onAccepted: renameDialog.accept()
        }
        footer: DialogButtonBox {
            background: null
            Button {
                objectName: "renameCancel"
                text: qsTr("Cancel")
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                Accessible.name: text
                Accessible.onPressAction: clicked()
            }
            Button {
                objectName: "renameSave"
                text: qsTr("Rename")
                flat: true
                enabled: titleField.text.trim().length > 0
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
                Accessible.name: text
                Accessible.onPressAction: clicked()
            }
        }
        Component.onCompleted: renameDialog.background.parent.Accessible.name = Qt.binding(() => renameDialog.title)
    }
}
