import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// Work that is no longer open: handed in, archived, ticked off, or hidden
// when missed. Ticked-off work the school still lists as open can be brought back.
Page {
    id: screen
    objectName: "pastHomeworkScreen"
    property Item shell
    property string query

    title: qsTr("Past homework")
    Accessible.name: title
    background: ScreenBackground {}

    PastHomeworkModel {
        id: past
        state: AppScope.state
        language: AppScope.language
        query: screen.query
    }

    header: TitleBar {
        title: screen.title
        showBack: true
        showAccount: false
        onBackRequested: if (screen.StackView.view) screen.StackView.view.pop()
    }

    function openAssignment(id) {
        past.open(id)
        if (screen.StackView.view)
            screen.StackView.view.push(detailPage, { homeworkId: id, shell: screen.shell })
    }

    ListView {
        id: list
        objectName: "pastHomeworkList"
        anchors.fill: parent
        topMargin: 12
        bottomMargin: 32
        clip: true
        model: past.rows
        ScrollBar.vertical: TolloScrollBar {}
        keyNavigationEnabled: false

        header: Column {
            x: 16
            width: list.width - 32
            spacing: 12
            bottomPadding: 12
            SearchField {
                id: search
                objectName: "pastSearch"
                width: parent.width
                clearable: false
                label: qsTr("Search past homework")
                onTextChanged: screen.query = text
            }
            EmptyState {
                objectName: "pastEmpty"
                visible: list.count === 0
                icon: search.text.length > 0 ? "search" : "inventory_2"
                title: search.text.length > 0 ? qsTr("No matches") : qsTr("No past homework")
                message: search.text.length > 0 ? "" : past.emptyMessage
            }
        }

        delegate: Item {
            id: entry
            required property int index
            required property deadlineRow deadline
            readonly property string homeworkId: deadline.homeworkId
            required property bool finishedButOpen

            x: 16
            width: list.width - 32
            height: card.height

            Rectangle {
                id: card
                width: parent.width
                height: column.implicitHeight
                color: Theme.tollo.card
                radius: entry.index === 0 ? Math.min(12, Theme.tollo.cardRadius) : 0

                Column {
                    id: column
                    width: parent.width
                    DeadlineRow {
                        objectName: "pastRow"
                        index: entry.index
                        deadline: entry.deadline
                        onTapped: Qt.callLater(screen.openAssignment, entry.homeworkId)
                    }
                    Row {
                        visible: entry.finishedButOpen
                        x: 32
                        spacing: 8
                        bottomPadding: 8
                        TolloText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Finished in Tollo · awaiting submission")
                            font: Theme.type.font("bodySmall")
                            color: Theme.tollo.secondaryText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        OutlinedButton {
                            objectName: "pastUnmark"
                            text: qsTr("Mark unfinished")
                            onClicked: Qt.callLater(past.unmark, entry.homeworkId)
                        }
                    }
                }
            }
        }

        footer: TolloText {
            x: 16
            width: list.width - 32
            visible: list.count > 0
            topPadding: 8
            text: qsTr("Finished in Tollo is your personal marker. Only your school can confirm submission. You can mark an assignment unfinished to bring it back.")
            wrapMode: Text.Wrap
            font: Theme.type.font("bodySmall")
            color: Theme.tollo.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Component {
        id: detailPage
        HomeworkDetailScreen {}
    }
}
