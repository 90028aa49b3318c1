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
    property int current: 0
    readonly property bool wide: width >= 840
    readonly property int tabCount: 5
    readonly property var icons: ["wb_sunny", "calendar_month", "checklist", "emoji_events", "auto_awesome"]

    // A binding that calls qsTr directly, so the labels follow a language switch.
    readonly property var titles: [qsTr("Today"), qsTr("Schedule"), qsTr("Homework"), qsTr("Grades"), qsTr("Tutor")]

    // The tab a route names; anything else is Today.
    function tabForRoute(route) {
        return Math.max(0, ["today", "schedule", "homework", "grades", "tutor"].indexOf(route))
    }

    function stackOf(index) {
        const tab = tabs.itemAt(index)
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

    // Opens a tab at its first screen, closing whatever is open above the shellRoot.
    function openRoute(route) {
        if (rootStack && rootStack.depth > 1)
            rootStack.pop(null)
        const index = tabForRoute(route)
        const stack = stackOf(index)
        if (stack && stack.depth > 1)
            stack.pop(null)
        current = index
    }

    // Back: the tab's own stack first, then Today, then the app closes.
    // Escape stops at Today: on a desktop a stray key press must not quit.
    function back(mayClose) {
        if (rootStack && rootStack.depth > 1) {
            rootStack.pop()
            return
        }
        const stack = stackOf(current)
        if (stack && stack.depth > 1)
            stack.pop()
        else if (current !== 0)
            current = 0
        else if (mayClose)
            Qt.quit()
    }

    function showAccount() {
        account.show()
    }

    function showSettings() {
        if (rootStack)
            rootStack.push(settingsPage, { rootStack: rootStack })
    }

    // The refresh of the desktop (F5, Ctrl+R and the screens' refresh buttons).
    function refresh() {
        AppScope.refresh()
    }

    Component {
        id: settingsPage
        SettingsPlaceholder {}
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
                    iconName: shellRoot.icons[index]
                    label: shellRoot.titles[index]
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
            id: tabs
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
                        objectName: "tabStack" + tab.index
                        initialItem: tab.index === 0 ? todayRoot : placeholderRoot
                    }
                }

                Component {
                    id: todayRoot
                    TodayScreen {
                        shell: shellRoot
                    }
                }
                Component {
                    id: placeholderRoot
                    TabPlaceholder {
                        shell: shellRoot
                        tabTitle: shellRoot.titles[tab.index]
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
                    iconName: shellRoot.icons[index]
                    label: shellRoot.titles[index]
                    selected: shellRoot.current === index
                    onClicked: shellRoot.select(index)
                }
            }
        }
    }

    AccountSheet {
        id: account
        shell: shellRoot
    }

    Shortcut { sequence: "Ctrl+1"; onActivated: shellRoot.select(0) }
    Shortcut { sequence: "Ctrl+2"; onActivated: shellRoot.select(1) }
    Shortcut { sequence: "Ctrl+3"; onActivated: shellRoot.select(2) }
    Shortcut { sequence: "Ctrl+4"; onActivated: shellRoot.select(3) }
    Shortcut { sequence: "Ctrl+5"; onActivated: shellRoot.select(4) }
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
