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
    readonly property bool wide: available >= 720 && Theme.textScale < 1.6 && original

    // The page's name for screen readers; the title bar shows it only in the classic style.
    title: qsTr("Today")
    Accessible.name: title

    function refresh() {
        AppScope.refresh()
    }

    TodayModel {
        id: today
        state: AppScope.state
        language: AppScope.language
        // Follows the clock only while shown; shown again, it catches up at once.
        active: screen.visible
    }

    background: ScreenBackground {}

    header: TitleBar {
        title: screen.original ? screen.title : ""
        alignWidth: content.width
        onAccountRequested: screen.shell.showAccount()

        RefreshButton {
            objectName: "refreshButton"
            refreshing: today.refreshing
            onClicked: screen.refresh()
        }
    }

    RefreshFlickable {
        id: flick
        objectName: "todayList"
        anchors.fill: parent
        contentHeight: body.implicitHeight + 40
        refreshing: today.refreshing
        onRefreshRequested: screen.refresh()

        Column {
            id: body
            y: 12
            width: flick.width
            spacing: 16

            StatusBanner {
                objectName: "statusBanner"
                visible: today.hasBanner
                x: (parent.width - width) / 2
                width: Math.min(screen.available, screen.wide ? 1040 : 760)
                kind: today.bannerKind
                text: today.bannerText
                onHide: AppScope.dismissBanner()
            }

            Item {
                width: parent.width
                height: content.implicitHeight

                Column {
                    id: content
                    objectName: "todayContent"
                    width: Math.min(screen.available, screen.wide ? 1040 : 760)
                    x: (parent.width - width) / 2
                    spacing: 20

                    DayHeader {
                        visible: screen.original
                        model: today
                    }

                    // One set of sections: stacked when narrow, in two columns when wide.
                    Row {
                        id: columns
                        width: parent.width
                        spacing: screen.wide ? 24 : 0
                        readonly property real columnWidth: screen.wide ? (width - spacing) / 2 : width

                        Column {
                            id: leftColumn
                            width: columns.columnWidth
                            spacing: 20
                        }
                        Column {
                            id: rightColumn
                            width: screen.wide ? columns.columnWidth : 0
                            spacing: 20
                        }
                    }
                }
            }
        }
    }

    ScrollIntoView {
        flickable: flick
    }

    // Narrow: now/next, news, deadlines, lessons, exam. Wide: now/next,
    // lessons and exam on the left; news and deadlines on the right. The other
    // styles draw their own top (heading, lesson, homework, lessons), then news and exam.
    function placeSections() {
        const order = !screen.original ? [[styled, leftColumn], [news, leftColumn], [exam, leftColumn]]
                    : screen.wide ? [[nowNext, leftColumn], [lessons, leftColumn], [exam, leftColumn], [news, rightColumn], [deadlines, rightColumn]]
                    : [[nowNext, leftColumn], [news, leftColumn], [deadlines, leftColumn], [lessons, leftColumn], [exam, leftColumn]]
        for (const section of [styled, nowNext, news, deadlines, lessons, exam])
            section.parent = null
        for (const placed of order)
            placed[0].parent = placed[1]
    }
    onWideChanged: placeSections()
    onOriginalChanged: placeSections()
    Component.onCompleted: placeSections()

    // Made only while a style other than the classic one is in use, and
    // named by its file so that the classic Today does not compile it.
    Loader {
        id: styled
        objectName: "styledTodayLoader"
        width: parent ? parent.width : 0
        active: !screen.original
        source: "StyledToday.qml"
        onLoaded: {
            item.shell = Qt.binding(() => screen.shell)
            item.active = Qt.binding(() => screen.visible)
        }
    }

    NowNextBlock {
        id: nowNext
        model: today
        onOpenLesson: id => screen.shell.openLesson(id)
    }
    NewsCard {
        id: news
        visible: today.news.count > 0
        items: today.news
        more: today.moreNews
        onHideAll: AppScope.dismissChanges()
        onOpen: tab => screen.shell.openTab(tab)
    }
    DeadlinesSection {
        id: deadlines
        model: today
        onOpenHomework: screen.shell.openTab(TabTable.Homework)
        onOpenAssignment: id => screen.shell.openAssignment(id)
    }
    LessonsSection {
        id: lessons
        model: today
        onOpenLesson: id => screen.shell.openLesson(id)
        onRefresh: screen.refresh()
    }
    ExamCard {
        id: exam
        visible: today.exam.valid
        info: today.exam
    }
}
