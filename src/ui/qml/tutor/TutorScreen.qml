import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// The Tutor tab: the chat history beside the conversation in wide windows,
// in a drawer behind the menu button in narrow ones. Every new chat gets a
// fresh id; switching chats builds a new conversation view (and session).
Page {
    id: screen
    objectName: "tutorScreen"
    property Item shell
    property int tabIndex
    property string conversationId: history.newId()
    readonly property bool wide: width >= 900
    readonly property var chatView: chats.count > 0 ? chats.itemAt(0) : null
    readonly property TutorChatModel chat: chatView ? chatView.chat : null

    title: chat && chat.title.length > 0 ? chat.title : qsTr("New chat")
    readonly property bool compactBar: width < 480
    readonly property bool canExport: chat !== null && chat.messageCount > 0
    Accessible.name: title
    background: ScreenBackground {}

    function newChat() {
        screen.conversationId = history.newId()
        drawer.close()
        Qt.callLater(() => {
            if (screen.chatView)
                screen.chatView.focusComposer()
        })
    }

    function openChat(id) {
        screen.conversationId = id
        drawer.close()
    }

    function showSettings() {
        drawer.close()
        const stack = screen.shell ? screen.shell.rootStack : null
        if (stack)
            stack.push(settingsPage, { rootStack: stack })
    }

    function focusSearch() {
        if (!screen.wide)
            drawer.open()
        history.searchField.forceActiveFocus(Qt.ShortcutFocusReason)
        history.searchField.selectAll()
    }

    // Escape stops an answer that is being written, then closes the drawer.
    function takeEscape() {
        if (screen.chat && screen.chat.busy) {
            screen.chat.stop()
            return true
        }
        if (drawer.opened) {
            drawer.close()
            return true
        }
        return false
    }

    onWideChanged: if (wide) drawer.close()
    onVisibleChanged: if (!visible) drawer.close()

    header: TitleBar {
        title: screen.title
        showMenu: !screen.wide
        menuLabel: qsTr("Chat history")
        onMenuRequested: drawer.open()
        onAccountRequested: screen.shell.showAccount()

        IconButton {
            objectName: "newChatButton"
            iconName: "add_comment"
            label: qsTr("New chat")
            onClicked: screen.newChat()
        }
        IconButton {
            objectName: "exportChatButton"
            visible: !screen.compactBar && screen.canExport
            iconName: "file_download"
            label: qsTr("Export conversation…")
            onClicked: screen.chatView.exportConversation()
        }
        IconButton {
            objectName: "tutorSettingsButton"
            visible: !screen.compactBar
            iconName: "tune"
            label: qsTr("Tutor settings")
            onClicked: screen.showSettings()
        }
        // In a narrow window the title keeps its room: the rarer actions wait in a menu.
        IconButton {
            id: moreButton
            objectName: "tutorMoreButton"
            visible: screen.compactBar
            iconName: "more_vert"
            label: qsTr("More")
            onClicked: moreMenu.opened ? moreMenu.close() : moreMenu.open()
            TolloMenu {
                id: moreMenu
                objectName: "tutorMoreMenu"
                x: moreButton.width - width
                y: moreButton.height
                MenuItem {
                    objectName: "exportChatItem"
                    enabled: screen.canExport
                    text: qsTr("Export conversation…")
                    Accessible.name: text
                    onTriggered: screen.chatView.exportConversation()
                    Accessible.onPressAction: if (enabled) triggered()
                }
                MenuItem {
                    objectName: "tutorSettingsItem"
                    text: qsTr("Tutor settings")
                    Accessible.name: text
                    onTriggered: screen.showSettings()
                    Accessible.onPressAction: triggered()
                }
            }
        }
    }

    Item {
        id: sidePanel
        objectName: "historyPanel"
        visible: screen.wide
        width: 300
        height: parent.height
    }
    Rectangle {
        visible: screen.wide
        x: sidePanel.width
        width: 1
        height: parent.height
        color: Theme.dividerColor
    }

    Item {
        id: chatArea
        x: screen.wide ? sidePanel.width + 1 : 0
        width: parent.width - x
        height: parent.height
        // What became of the chats on disk: a save that failed, until one
        // succeeds, and where an unreadable history was kept, once.
        Column {
            id: storeNotes
            readonly property var store: AppScope.chats
            // The failure the student hid; shown again once it changes.
            property string hiddenFailure
            readonly property bool failing: !!store && store.saveFailure.length > 0
            x: 12
            y: height > 0 ? 8 : 0
            width: parent.width - 24
            spacing: 8
            onFailingChanged: if (!failing) hiddenFailure = ""

            StatusBanner {
                objectName: "chatsNotSavedBanner"
                visible: storeNotes.failing && storeNotes.store.saveFailure !== storeNotes.hiddenFailure
                kind: "chatsNotSaved"
                text: storeNotes.store ? qsTr("Chats can't be saved right now: %1").arg(storeNotes.store.saveFailure) : ""
                onHide: storeNotes.hiddenFailure = storeNotes.store.saveFailure
            }
            StatusBanner {
                objectName: "keptAsideBanner"
                visible: !!storeNotes.store && storeNotes.store.keptAsidePath.length > 0
                kind: "keptAside"
                text: storeNotes.store ? qsTr("Earlier chats could not be read, so they were kept aside in %1").arg(storeNotes.store.keptAsidePath) : ""
                onHide: storeNotes.store.dismissKeptAside()
            }
        }

        // One view per conversation id: a new id builds a new view.
        Repeater {
            id: chats
            model: [screen.conversationId]
            delegate: ChatView {
                required property string modelData
                objectName: "chatView"
                y: storeNotes.height > 0 ? storeNotes.y + storeNotes.height : 0
                width: chatArea.width
                height: chatArea.height - y
                conversationId: modelData
                onSettingsRequested: screen.showSettings()
            }
        }
    }

    ChatHistory {
        id: history
        objectName: "chatHistory"
        parent: screen.wide ? sidePanel : drawerBox
        anchors.fill: parent
        currentId: screen.conversationId
        onOpenRequested: id => screen.openChat(id)
        onNewChatRequested: screen.newChat()
        onSettingsRequested: screen.showSettings()
    }

    Drawer {
        id: drawer
        objectName: "historyDrawer"
        edge: Qt.LeftEdge
        width: Math.min(320, screen.width * 0.85)
        height: screen.Window.height
        dragMargin: 0
        modal: true
        Overlay.modal: Scrim {}
        background: Rectangle {
            color: Theme.sheetBackground
        }
        Item {
            id: drawerBox
            anchors.fill: parent
        }
    }

    // A deleted chat can be brought back for a few seconds, as homework
    // actions can; reopened when it was the open one.
    UndoBar {
        objectName: "chatUndo"
        parent: chatArea
        // Above the composer, not over its model picker.
        anchors.bottomMargin: 16 + (screen.chatView ? screen.chatView.composerHeight : 0)
        text: history.model.undoText
        onUndo: {
            const id = history.model.undo()
            if (id.length > 0)
                screen.openChat(id)
        }
        onDismissed: history.model.forgetUndo()
    }

    Component {
        id: settingsPage
        TutorSettingsScreen {}
    }

    Shortcut {
        sequences: [StandardKey.New]
        enabled: screen.visible
        onActivated: screen.newChat()
    }
    Shortcut {
        sequences: [StandardKey.Find]
        enabled: screen.visible
        onActivated: screen.focusSearch()
    }
}
