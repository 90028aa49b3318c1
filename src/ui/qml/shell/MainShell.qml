import QtQuick
import QtQuick.Controls.Material
import Tollo

// The five tabs, each with its own navigation stack: a bottom bar in narrow
// windows, a side rail from 840 pixels on. Every tab keeps its stack (scroll
// position, open sub-screens) while another one is shown; a tab is built the
// first time it is shown.
Item {
    id: shellRoot
    objectName: "mainShell"

    property StackView rootStack
    property int current: TabTable.Today
    readonly property bool wide: width >= 840
    readonly property int tabCount: tabs.length

    // Each tab once: its title, its icon and its first screen. The order and
    // the route names are TabTable's. A binding that calls qsTr directly, so
    // the titles follow a language switch.
    // The screens behind Today are named by their files, so that a start
    // compiles only what its first frame shows; each compiles on first use.
    readonly property var tabs: [
        { tab: TabTable.Today, title: qsTr("Today"), icon: "wb_sunny", screen: todayRoot },
        { tab: TabTable.Schedule, title: qsTr("Schedule"), icon: "calendar_month", screen: Qt.resolvedUrl("../schedule/ScheduleScreen.qml") },
        { tab: TabTable.Homework, title: qsTr("Homework"), icon: "checklist", screen: Qt.resolvedUrl("../homework/HomeworkScreen.qml") },
        { tab: TabTable.Grades, title: qsTr("Grades"), icon: "emoji_events", screen: Qt.resolvedUrl("../grades/GradesScreen.qml") },
        { tab: TabTable.Tutor, title: qsTr("Tutor"), icon: "auto_awesome", screen: Qt.resolvedUrl("../tutor/TutorScreen.qml") },
    ]
    readonly property var titles: tabs.map(t => t.title)

    function stackOf(index) {
        const tab = tabPages.itemAt(index)
        return tab ? tab.stack : null
    }

    // Choosing the tab already shown returns it to its first screen.
    function select(index) {
        if (index < 0 || index >= tabCount)
            return
        if (index === current) {
            const stack = stackOf(index)
            if (stack && stack.depth > 1)
                stack.pop(null)
        }
        current = index
    }

    // A tab at its first screen, with nothing open above the shell.
    function openTab(index) {
        if (rootStack && rootStack.depth > 1)
            rootStack.pop(null)
        const stack = stackOf(index)
        if (stack && stack.depth > 1)
            stack.pop(null)
        current = index
        return stack ? stack.currentItem : null
    }

    // One lesson of the timetable, one assignment: the tab's first screen
    // shows that item (its detail page will open on the tab's stack).
    function openLesson(id) {
        openItem(TabTable.Schedule, id)
    }
    function openAssignment(id) {
        openItem(TabTable.Homework, id)
    }
    function openItem(index, id) {
        // Built on first show, so open the tab before asking its screen.
        openTab(index)
        const stack = stackOf(index)
        if (stack && stack.currentItem && typeof stack.currentItem.showItem === "function")
            stack.currentItem.showItem(id)
    }

    // A notification's route opens its tab at its first screen.
    function openRoute(route) {
        openTab(TabTable.tabForRoute(route))
    }

    // A clicked notification leaves its route in the scope; the shell takes
    // it whenever it is shown, and once after the first frame for a note
    // that started the app.
    function takePendingRoute() {
        if (!visible || AppScope.pendingRoute === "")
            return
        const route = AppScope.takeRoute()
        if (route !== "")
            openRoute(route)
    }
    Connections {
        target: AppScope
        function onPendingRouteChanged() { shellRoot.takePendingRoute() }
    }
    onVisibleChanged: takePendingRoute()
    Component.onCompleted: Qt.callLater(takePendingRoute)

    // Back: the tab's own stack first, then Today, then the app closes.
    // Escape stops at Today: on a desktop a stray key press must not quit.
    function back(mayClose) {
        // A field with something to undo on Escape (a search with text) takes it first.
        const focused = shellRoot.Window.activeFocusItem
        if (!mayClose && focused && typeof focused.clearOnEscape === "function" && focused.clearOnEscape())
            return
        // The page on top may take Escape for itself (the tutor stops an answer).
        const tabStack = stackOf(current)
        const topPage = rootStack && rootStack.depth > 1 ? rootStack.currentItem : tabStack ? tabStack.currentItem : null
        if (!mayClose && topPage && typeof topPage.takeEscape === "function" && topPage.takeEscape())
            return
        if (rootStack && rootStack.depth > 1) {
            rootStack.pop()
            return
        }
        const stack = stackOf(current)
        if (stack && stack.depth > 1)
            stack.pop()
        else if (current !== TabTable.Today)
            current = TabTable.Today
        else if (mayClose)
            Qt.quit()
    }

    function showAccount() {
        account.show()
    }

    function showSettings() {
        if (rootStack)
            rootStack.push(Qt.resolvedUrl("../settings/SettingsScreen.qml"), { rootStack: rootStack })
    }

    // A tutor chat of its own above the shell, which sends `message` (with
    // its hidden context for the model) as soon as it opens.
    function openTutorChat(message, aiContext) {
        if (rootStack)
            rootStack.push(Qt.resolvedUrl("../tutor/TutorChatPage.qml"), { rootStack: rootStack, message: message, aiContext: aiContext })
    }

    function showTutorSettings() {
        if (rootStack)
            rootStack.push(Qt.resolvedUrl("../tutor/TutorSettingsScreen.qml"), { rootStack: rootStack })
    }

    // The refresh of the desktop (F5, Ctrl+R and the screens' refresh buttons).
    function refresh() {
        AppScope.refresh()
    }

    Rectangle {
        id: rail
        objectName: "navigationRail"
        visible: shellRoot.wide
        width: 88
        height: parent.height
        color: Theme.navigationBackground
        Accessible.role: Accessible.PageTabList
        Accessible.name: qsTr("Tabs")

        Column {
            y: 12
            width: parent.width
            spacing: 12
            Repeater {
                model: shellRoot.tabCount
                delegate: NavDestination {
                    required property int index
                    objectName: "railTab" + index
                    width: rail.width
                    labelSize: 13
                    iconName: shellRoot.tabs[index].icon
                    label: shellRoot.tabs[index].title
                    selected: shellRoot.current === index
                    onClicked: shellRoot.select(index)
                }
            }
        }
    }

    Rectangle {
        id: railDivider
        visible: shellRoot.wide
        x: rail.width
        width: 1
        height: parent.height
        color: Theme.dividerColor
    }

    Item {
        id: content
        objectName: "tabContent"
        x: shellRoot.wide ? rail.width + railDivider.width : 0
        width: parent.width - x
        height: parent.height - (shellRoot.wide ? 0 : bar.height)

        Repeater {
            id: tabPages
            model: shellRoot.tabCount
            delegate: Item {
                id: tab
                required property int index
                readonly property bool shown: shellRoot.current === index
                readonly property StackView stack: loader.item
                property bool built: false
                objectName: "tab" + index
                width: content.width
                height: content.height
                visible: shown
                onShownChanged: if (shown) built = true
                Component.onCompleted: built = shown

                Loader {
                    id: loader
                    anchors.fill: parent
                    active: tab.built
                    sourceComponent: StackView {
                        id: tabStack
                        objectName: "tabStack" + tab.index
                        Component.onCompleted: push(shellRoot.tabs[tab.index].screen, { shell: shellRoot, tabIndex: tab.index },
                                                    StackView.Immediate)
                        FocusTrail { stack: tabStack }
                    }
                }
            }
        }
    }

    Rectangle {
        id: bar
        objectName: "navigationBar"
        visible: !shellRoot.wide
        anchors.bottom: parent.bottom
        width: parent.width
        height: visible ? 80 : 0
        color: Theme.navigationBackground
        Accessible.role: Accessible.PageTabList
        Accessible.name: qsTr("Tabs")

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.dividerColor
        }
        Row {
            anchors.fill: parent
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            Repeater {
                model: shellRoot.tabCount
                delegate: NavDestination {
                    required property int index
                    objectName: "barTab" + index
                    width: bar.width / shellRoot.tabCount
                    height: parent.height
                    labelSize: 12
                    iconName: shellRoot.tabs[index].icon
                    label: shellRoot.tabs[index].title
                    selected: shellRoot.current === index
                    onClicked: shellRoot.select(index)
                }
            }
        }
    }

    Component {
        id: todayRoot
        TodayScreen {
            property int tabIndex
        }
    }

    AccountSheet {
        id: account
        shell: shellRoot
    }

    Shortcut { sequence: "Ctrl+1"; onActivated: shellRoot.select(TabTable.Today) }
    Shortcut { sequence: "Ctrl+2"; onActivated: shellRoot.select(TabTable.Schedule) }
    Shortcut { sequence: "Ctrl+3"; onActivated: shellRoot.select(TabTable.Homework) }
    Shortcut { sequence: "Ctrl+4"; onActivated: shellRoot.select(TabTable.Grades) }
    Shortcut { sequence: "Ctrl+5"; onActivated: shellRoot.select(TabTable.Tutor) }
    Shortcut { sequences: ["F5", "Ctrl+R"]; onActivated: shellRoot.refresh() }
    Shortcut {
        // While the account sheet is open, Escape closes the sheet instead.
        enabled: !account.opened
        sequences: ["Esc", "Alt+Left"]
        onActivated: shellRoot.back(false)
    }
    Shortcut {
        enabled: !account.opened
        sequence: "Back"
        onActivated: shellRoot.back(true)
    }
}
