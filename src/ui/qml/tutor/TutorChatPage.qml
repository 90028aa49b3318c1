import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// A chat of its own, opened from an assignment: it sends the question with
// the assignment's context as soon as it opens. Its title is the chat's.
Page {
    id: page
    objectName: "tutorChatPage"
    property StackView rootStack
    property string message
    property string aiContext
    readonly property TutorChatModel chat: view.chat

    title: chat.title.length > 0 ? chat.title : qsTr("New chat")
    Accessible.name: title
    background: ScreenBackground {}

    function takeEscape() {
        if (page.chat.busy) {
            page.chat.stop()
            return true
        }
        return false
    }

    header: TitleBar {
        title: page.title
        showBack: true
        showAccount: false
        onBackRequested: if (page.rootStack) page.rootStack.pop()
    }

    ChatView {
        id: view
        anchors.fill: parent
        conversationId: historyIds.newId()
        initialMessage: page.message
        initialContext: page.aiContext
        onSettingsRequested: {
            if (page.rootStack)
                page.rootStack.push(settingsPage, { rootStack: page.rootStack })
        }
    }

    ChatHistoryModel {
        id: historyIds
    }

    Component {
        id: settingsPage
        TutorSettingsScreen {}
    }
}
