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

    StackView.onActivated: Qt.callLater(focusKeeper.restore)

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

    // A star or tick-off on a row: the keyboard stays on the row, or on the
    // one that took its place when it left its section.
    function act(action, id, group) {
        focusKeeper.remember(id, group, false)
        screen.lastAction = { id: id, group: group }
        action(id)
        focusKeeper.restore()
    }

    // Undo brings the row back to where it was, and the keyboard with it.
    function undo() {
        const back = screen.lastAction
        const w = screen.Window.window
        const focus = w ? w.activeFocusItem : null
        // Where the undone row took the focus along, or the bar's button had it.
        const keyboardHere = !focus || !focus.activeFocusOnTab || focusKeeper.holdsFocus(undoBar)
            || focusKeeper.rows().some(r => focusKeeper.holdsFocus(r))
        if (back && keyboardHere)
            focusKeeper.follow(back.id, back.group, homework.undo)
        else
            homework.undo()
    }

    property var lastAction: null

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

        RefreshFlickable {
            id: flick
            objectName: "homeworkList"
            anchors.fill: parent
            contentHeight: body.implicitHeight + 32 + 12
            // The last rows can be scrolled out from under the undo bar.
            bottomMargin: undoBar.shown ? undoBar.height + 16 : 0
            refreshing: homework.refreshing
            onRefreshRequested: screen.pullRefresh()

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

                    TolloMenu {
                        id: optionsMenu
                        objectName: "optionsMenu"
                        y: options.height + 4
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
                        onOpen: id => {
                            // The keyboard comes back to the row when its page closes.
                            if (!screen.wide)
                                focusKeeper.remember(id, kind, false)
                            Qt.callLater(screen.openAssignment, id)
                        }
                        onToggleStar: id => Qt.callLater(screen.act, homework.toggleStar, id, kind)
                        onToggleFinished: id => Qt.callLater(screen.act, homework.toggleFinished, id, kind)
                        onMenuRequested: (id, finished, canFinish, starred, item, x, y) => rowMenu.show(id, kind, finished, canFinish, starred, item, x, y)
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
                        onOpen: id => {
                            // The keyboard comes back to the row when its page closes.
                            if (!screen.wide)
                                focusKeeper.remember(id, kind, false)
                            Qt.callLater(screen.openAssignment, id)
                        }
                        onToggleStar: id => Qt.callLater(screen.act, homework.toggleStar, id, kind)
                        onToggleFinished: id => Qt.callLater(screen.act, homework.toggleFinished, id, kind)
                        onMenuRequested: (id, finished, canFinish, starred, item, x, y) => rowMenu.show(id, kind, finished, canFinish, starred, item, x, y)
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

        FocusKeeper {
            id: focusKeeper
            container: body
            rowName: "homeworkRow"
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
        id: undoBar
        objectName: "homeworkUndo"
        text: homework.undoText
        onUndo: screen.undo()
        onDismissed: homework.forgetUndo()
    }

    // The row menu: tick off or bring back, star or unstar.
    TolloMenu {
        id: rowMenu
        objectName: "homeworkRowMenu"
        property string homeworkId
        property int group
        property bool finished
        property bool canFinish
        property bool starred

        function show(id, group, finished, canFinish, starred, item, x, y) {
            homeworkId = id
            rowMenu.group = group
            // Opened from the keyboard: the focus goes back to the row (or the
            // one in its place) when the menu closes, whatever was chosen.
            focusKeeper.remember(id, group, false)
            rowMenu.finished = finished
            rowMenu.canFinish = canFinish
            rowMenu.starred = starred
            popup(item, x, y)
        }

        function act(action) {
            screen.lastAction = { id: rowMenu.homeworkId, group: rowMenu.group }
            action(rowMenu.homeworkId)
        }

        onClosed: Qt.callLater(focusKeeper.restore)

        MenuItem {
            objectName: "finishMenuItem"
            visible: rowMenu.canFinish
            height: visible ? implicitHeight : 0
            text: rowMenu.finished ? qsTr("Mark unfinished") : qsTr("Mark finished")
            Accessible.name: text
            onTriggered: rowMenu.act(homework.toggleFinished)
            Accessible.onPressAction: triggered()
        }
        MenuItem {
            objectName: "starMenuItem"
            text: rowMenu.starred ? qsTr("Unstar") : qsTr("Star")
            Accessible.name: text
            onTriggered: rowMenu.act(homework.toggleStar)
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
