import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// The Homework tab: what is starred, overdue and due by week, what was ticked
// off and what is past its deadline, searchable. From 900 pixels the detail
// of the selected assignment shows beside the list.
Page {
    id: screen
    objectName: "homeworkScreen"
    property Item shell
    property int tabIndex
    // The assignment shown beside the list (wide) or last opened.
    readonly property string selectedId: homework.selectedId
    readonly property bool wide: width >= 900

    title: qsTr("Homework")
    Accessible.name: title

    // Another screen asks for one assignment.
    function showItem(id) {
        openAssignment(id)
    }

    function openAssignment(id) {
        homework.open(id)
        if (!screen.wide)
            pushDetail(id)
    }

    function pushDetail(id) {
        const stack = screen.StackView.view
        if (stack)
            stack.push(detailPage, { homeworkId: id, shell: screen.shell })
    }

    function openPast() {
        const stack = screen.StackView.view
        if (stack)
            stack.push(pastPage, { shell: screen.shell })
    }

    function pullRefresh() {
        if (homework.content === HomeworkModel.List)
            homework.reload()
        else
            homework.refresh()
    }

    HomeworkModel {
        id: homework
        state: AppScope.state
        language: AppScope.language
        active: screen.visible
        query: search.text
        wide: screen.wide
    }

    background: ScreenBackground {}

    header: TitleBar {
        title: screen.title
        onAccountRequested: screen.shell.showAccount()
    }

    Item {
        id: listPane
        width: screen.wide ? 380 : parent.width
        height: parent.height

        Flickable {
            id: flick
            objectName: "homeworkList"
            anchors.fill: parent
            contentWidth: width
            contentHeight: body.implicitHeight + 32 + 12
            boundsBehavior: Flickable.DragOverBounds
            ScrollBar.vertical: TolloScrollBar {}

            readonly property bool pulled: contentY < -72
            onDragEnded: if (pulled) screen.pullRefresh()

            Icon {
                visible: flick.contentY < -8
                x: (flick.width - width) / 2
                y: -flick.contentY / 2 - height / 2 + flick.contentY
                name: "refresh"
                size: 24
                rotation: -flick.contentY * 3
                color: flick.pulled ? Theme.tollo.readableAccent : Theme.tollo.secondaryText
            }

            Column {
                id: body
                x: 16
                y: 12
                width: flick.width - 32
                spacing: 12

                StatusBanner {
                    objectName: "statusBanner"
                    visible: homework.hasBanner
                    width: parent.width
                    kind: homework.bannerKind
                    text: homework.bannerText
                    onHide: AppScope.dismissBanner()
                }

                // The options menu: past homework, and whether missed work is listed.
                OutlinedButton {
                    id: options
                    objectName: "optionsButton"
                    text: qsTr("Options")
                    icon.source: ""
                    contentItem: Row {
                        spacing: 8
                        Icon { name: "tune"; size: 18; color: Theme.tollo.readableAccent; anchors.verticalCenter: parent.verticalCenter }
                        TolloText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: options.text
                            font: Theme.type.font("labelLarge", 600)
                            color: Theme.tollo.readableAccent
                            Accessible.ignored: true
                        }
                    }
                    onClicked: optionsMenu.opened ? optionsMenu.close() : optionsMenu.open()

                    Menu {
                        id: optionsMenu
                        objectName: "optionsMenu"
                        y: options.height + 4
                        margins: 8
                        MenuItem {
                            objectName: "pastHomeworkOption"
                            text: qsTr("Past homework")
                            Accessible.name: text
                            onTriggered: screen.openPast()
                            Accessible.onPressAction: triggered()
                        }
                        MenuItem {
                            objectName: "showOverdueOption"
                            checkable: true
                            checked: homework.showOverdue
                            text: homework.showOverdueText
                            Accessible.name: text
                            onTriggered: homework.setShowOverdue(checked)
                            // As a click: the check flips, then the choice is made.
                            Accessible.onPressAction: { toggle(); triggered() }
                            Accessible.onToggleAction: { toggle(); triggered() }
                        }
                    }
                }

                SearchField {
                    id: search
                    objectName: "homeworkSearch"
                    visible: homework.content === HomeworkModel.List
                    width: parent.width
                    label: qsTr("Search homework")
                }

                BusyIndicator {
                    objectName: "homeworkLoading"
                    visible: homework.content === HomeworkModel.Loading
                    running: visible
                    anchors.horizontalCenter: parent.horizontalCenter
                    Accessible.name: qsTr("Loading")
                }

                LoadIssueCard {
                    objectName: "homeworkIssue"
                    visible: homework.content === HomeworkModel.LoadIssue
                    title: qsTr("Couldn't load your homework")
                    message: qsTr("Tollo hasn't reached your school yet, so it can't tell you what's due.")
                    issueText: homework.issueText
                    offline: homework.offline
                    onRetry: homework.refresh()
                }

                EmptyState {
                    objectName: "noHomework"
                    visible: homework.content === HomeworkModel.NoHomework
                    icon: "checklist"
                    title: qsTr("No homework")
                    message: qsTr("You're all clear.")
                }

                Repeater {
                    model: homework.sections
                    delegate: HomeworkSection {
                        // After the row's own handler: the action may rebuild the list and the row with it.
                        onOpen: id => Qt.callLater(screen.openAssignment, id)
                        onToggleStar: id => Qt.callLater(homework.toggleStar, id)
                        onToggleFinished: id => Qt.callLater(homework.toggleFinished, id)
                        onMenuRequested: (id, finished, canFinish, starred, item, x, y) => rowMenu.show(id, finished, canFinish, starred, item, x, y)
                    }
                }

                Row {
                    objectName: "homeworkNote"
                    visible: homework.content === HomeworkModel.List && homework.note !== HomeworkModel.None
                    spacing: 8
                    Icon {
                        visible: homework.note === HomeworkModel.NothingInView
                        name: "check_circle_outline"
                        size: 20
                        color: Theme.tollo.secondaryText
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    TolloText {
                        objectName: "homeworkNoteText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: homework.note === HomeworkModel.NoMatches ? qsTr("No matches") : qsTr("No homework in this view")
                        font: Theme.type.font("bodyMedium")
                        color: Theme.tollo.secondaryText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }

                Repeater {
                    model: homework.closingSections
                    delegate: HomeworkSection {
                        // After the row's own handler: the action may rebuild the list and the row with it.
                        onOpen: id => Qt.callLater(screen.openAssignment, id)
                        onToggleStar: id => Qt.callLater(homework.toggleStar, id)
                        onToggleFinished: id => Qt.callLater(homework.toggleFinished, id)
                        onMenuRequested: (id, finished, canFinish, starred, item, x, y) => rowMenu.show(id, finished, canFinish, starred, item, x, y)
                    }
                }

                Button {
                    id: pastLink
                    objectName: "pastHomeworkLink"
                    visible: homework.content === HomeworkModel.List && homework.showPastLink
                    flat: true
                    text: qsTr("Past homework")
                    leftPadding: 8
                    contentItem: Row {
                        spacing: 8
                        Icon { name: "inventory_2"; size: 20; color: Theme.tollo.readableAccent; anchors.verticalCenter: parent.verticalCenter }
                        TolloText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: pastLink.text
                            font: Theme.type.font("labelLarge", 500)
                            color: Theme.tollo.readableAccent
                            Accessible.ignored: true
                        }
                    }
                    FocusRing {
                        shown: pastLink.visualFocus
                        radius: height / 2
                    }
                    Accessible.name: text
                    Accessible.onPressAction: clicked()
                    onClicked: screen.openPast()
                }
            }
        }

        ScrollIntoView {
            flickable: flick
        }
    }

    Rectangle {
        visible: screen.wide
        x: listPane.width
        width: 1
        height: parent.height
        color: Theme.dividerColor
    }

    // The detail pane of wide windows.
    Item {
        id: pane
        objectName: "homeworkPane"
        visible: screen.wide
        x: listPane.width + 1
        width: parent.width - x
        height: parent.height

        EmptyState {
            objectName: "selectAssignment"
            visible: !homework.hasSelection
            y: 48
            icon: "description"
            title: qsTr("Select an assignment")
            message: qsTr("Choose homework to see its instructions, feedback and submission status.")
        }
        Loader {
            anchors.fill: parent
            active: screen.wide && homework.hasSelection
            sourceComponent: HomeworkDetailBody {
                objectName: "homeworkPaneDetail"
                homeworkId: homework.selectedId
                embedded: true
                stack: screen.StackView.view
                shell: screen.shell
            }
        }
    }

    UndoBar {
        objectName: "homeworkUndo"
        text: homework.undoText
        onUndo: homework.undo()
        onDismissed: homework.forgetUndo()
    }

    // The row menu: tick off or bring back, star or unstar.
    Menu {
        id: rowMenu
        objectName: "homeworkRowMenu"
        property string homeworkId
        property bool finished
        property bool canFinish
        property bool starred
        margins: 8

        function show(id, finished, canFinish, starred, item, x, y) {
            homeworkId = id
            rowMenu.finished = finished
            rowMenu.canFinish = canFinish
            rowMenu.starred = starred
            popup(item, x, y)
        }

        MenuItem {
            objectName: "finishMenuItem"
            visible: rowMenu.canFinish
            height: visible ? implicitHeight : 0
            text: rowMenu.finished ? qsTr("Mark unfinished") : qsTr("Mark finished")
            Accessible.name: text
            onTriggered: homework.toggleFinished(rowMenu.homeworkId)
            Accessible.onPressAction: triggered()
        }
        MenuItem {
            objectName: "starMenuItem"
            text: rowMenu.starred ? qsTr("Unstar") : qsTr("Star")
            Accessible.name: text
            onTriggered: homework.toggleStar(rowMenu.homeworkId)
            Accessible.onPressAction: triggered()
        }
    }

    Shortcut {
        sequences: [StandardKey.Find]
        enabled: screen.visible && homework.content === HomeworkModel.List
        onActivated: search.forceActiveFocus(Qt.ShortcutFocusReason)
    }

    Component {
        id: detailPage
        HomeworkDetailScreen {}
    }
    Component {
        id: pastPage
        PastHomeworkScreen {}
    }
}
