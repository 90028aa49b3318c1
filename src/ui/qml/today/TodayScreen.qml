import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// The first tab: what comes now, what is due today, what changed, today's
// lessons and the next exam. Pull down (or F5, or the refresh button) to refresh.
Page {
    id: screen
    objectName: "todayScreen"
    property Item shell

    readonly property bool original: Theme.tollo.style === "original"
    readonly property real available: flick.width - 32
    readonly property bool wide: available >= 720 && original

    function refresh() {
        AppScope.refresh()
    }
    function openTab(index) {
        if (screen.shell)
            screen.shell.select(index)
    }
    function openNews(kind) {
        openTab(kind === "cancellation" ? 1 : kind === "homework" ? 2 : 3)
    }

    TodayModel {
        id: today
        state: AppScope.state
        language: AppScope.language
    }

    // Day boundaries, "updated" lines and deadlines move on with the clock.
    Timer {
        interval: 60 * 1000
        repeat: true
        running: screen.visible
        onTriggered: today.rebuild()
    }

    background: ScreenBackground {}

    header: TitleBar {
        title: screen.original ? qsTr("Today") : ""
        onAccountRequested: screen.shell.showAccount()

        ToolButton {
            objectName: "refreshButton"
            enabled: !today.refreshing
            contentItem: Icon {
                name: "refresh"
                color: Theme.onSurface
                opacity: parent.enabled ? 1 : 0.4
            }
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Refresh")
            Accessible.name: qsTr("Refresh")
            Accessible.onPressAction: clicked()
            onClicked: screen.refresh()
        }
    }

    Flickable {
        id: flick
        objectName: "todayList"
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.implicitHeight + 40
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}

        readonly property bool pulled: contentY < -72
        onDragEnded: if (pulled) screen.refresh()

        // The pull indicator above the list.
        Icon {
            visible: flick.contentY < -8 || today.refreshing && flick.contentY < 0
            x: (flick.width - width) / 2
            y: -flick.contentY / 2 - height / 2 + flick.contentY
            name: "refresh"
            size: 24
            rotation: -flick.contentY * 3
            color: flick.pulled ? Theme.tollo.readableAccent : Theme.tollo.secondaryText
        }

        Column {
            id: body
            y: 12
            width: flick.width
            spacing: 16

            StatusBanner {
                objectName: "statusBanner"
                visible: today.hasBanner
                x: 16
                width: parent.width - 32
                kind: today.bannerKind
                text: today.bannerText
                onHide: AppScope.dismissBanner()
            }

            Item {
                width: parent.width
                height: content.implicitHeight

                Column {
                    id: content
                    width: Math.min(screen.available, screen.wide ? 1040 : 760)
                    x: (parent.width - width) / 2
                    spacing: 20

                    DayHeader {
                        model: today
                    }

                    // Only the layout in use is built.
                    Loader {
                        width: parent.width
                        sourceComponent: screen.wide ? wideLayout : narrowLayout
                    }
                }
            }
        }
    }

    Component {
        id: narrowLayout
        Column {
            spacing: 20

            NowNextBlock {
                model: today
                onOpenLesson: screen.openTab(1)
            }
            NewsCard {
                visible: today.news.length > 0
                items: today.news
                more: today.moreNews
                onHideAll: AppScope.dismissChanges()
                onOpen: kind => screen.openNews(kind)
            }
            DeadlinesSection {
                model: today
                onOpenHomework: screen.openTab(2)
                onOpenAssignment: screen.openTab(2)
            }
            LessonsSection {
                model: today
                onOpenLesson: screen.openTab(1)
                onRefresh: screen.refresh()
            }
            ExamCard {
                visible: today.exam.subject !== undefined
                info: today.exam
            }
        }
    }

    Component {
        id: wideLayout
        Row {
            id: columns
            spacing: 24
            readonly property real column: (width - spacing) / 2

            Column {
                width: columns.column
                spacing: 20
                NowNextBlock {
                    model: today
                    onOpenLesson: screen.openTab(1)
                }
                LessonsSection {
                    model: today
                    onOpenLesson: screen.openTab(1)
                    onRefresh: screen.refresh()
                }
                ExamCard {
                    visible: today.exam.subject !== undefined
                    info: today.exam
                }
            }
            Column {
                width: columns.column
                spacing: 20
                NewsCard {
                    visible: today.news.length > 0
                    items: today.news
                    more: today.moreNews
                    onHideAll: AppScope.dismissChanges()
                    onOpen: kind => screen.openNews(kind)
                }
                DeadlinesSection {
                    model: today
                    onOpenHomework: screen.openTab(2)
                    onOpenAssignment: screen.openTab(2)
                }
            }
        }
    }
}
