import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// The Schedule tab: one week at a time, a day under the week strip in narrow
// windows, the whole week as a grid in wide ones. Left and Right move the
// day, Page Up and Page Down the week, Home returns to today.
Page {
    id: screen
    objectName: "scheduleScreen"
    property Item shell
    property int tabIndex
    // The entry last asked for by another screen.
    property string selectedId

    readonly property real textScale: Theme.textScale
    readonly property bool wide: body.width >= 760 && textScale < 1.6

    title: qsTr("Schedule")
    Accessible.name: title

    // Another screen asks for one entry: its day, and its detail.
    function showItem(id) {
        screen.selectedId = id
        const day = schedule.dayOf(id)
        if (!isNaN(day.getTime()))
            schedule.select(day)
        openLesson(id)
    }

    function openLesson(id) {
        const detail = schedule.lesson(id)
        if (!detail.valid)
            return
        const w = screen.Window.window
        if (!lessonDetail.visible)
            lessonOpener = w ? w.activeFocusItem : null
        lessonDetail.show(detail)
    }

    // What had the keyboard when a lesson opened: it has it again once the lesson closes.
    property Item lessonOpener: null

    ScheduleModel {
        id: schedule
        state: AppScope.state
        language: AppScope.language
        active: screen.visible
        textScale: screen.textScale
    }

    // The week of the first frame is fetched once the screen is up.
    Component.onCompleted: Qt.callLater(schedule.ensure, false)
    onVisibleChanged: if (!visible) lessonDetail.close()

    background: ScreenBackground {}

    header: TitleBar {
        title: screen.title
        onAccountRequested: screen.shell.showAccount()

        Button {
            id: todayButton
            objectName: "todayButton"
            flat: true
            enabled: !schedule.selectedIsToday
            text: qsTr("Today")
            Material.foreground: Theme.tollo.readableAccent
            Accessible.name: text
            Accessible.onPressAction: if (enabled) clicked()
            onClicked: schedule.goToday()
            FocusRing { shown: todayButton.visualFocus; radius: height / 2 }
        }
        ToolButton {
            id: exportButton
            objectName: "exportCalendar"
            contentItem: Icon { name: "file_download"; color: Theme.onSurface }
            Accessible.name: qsTr("Calendar")
            Accessible.role: Accessible.ButtonMenu
            Accessible.onPressAction: clicked()
            onClicked: exportMenu.opened ? exportMenu.close() : exportMenu.open()
            FocusRing { shown: exportButton.visualFocus; radius: height / 2 }
            TolloToolTip {
                visible: (exportButton.hovered || exportButton.visualFocus) && !exportMenu.opened
                text: exportButton.Accessible.name
            }

            // Menus stay inside the window: it opens toward the left of the button.
            Menu {
                id: exportMenu
                objectName: "exportMenu"
                x: exportButton.width - width
                y: exportButton.height + 4
                margins: 8
                MenuItem {
                    objectName: "keepCalendarFile"
                    text: qsTr("Keep a calendar file up to date…")
                    Accessible.name: text
                    onTriggered: feedDialog.open()
                    Accessible.onPressAction: triggered()
                }
                MenuItem {
                    objectName: "exportCalendarOnce"
                    text: qsTr("Export to calendar…")
                    Accessible.name: text
                    onTriggered: {
                        exportDialog.suggestion = schedule.exportSuggestion()
                        exportDialog.start()
                    }
                    Accessible.onPressAction: triggered()
                }
            }
        }
    }

    FocusScope {
        id: body
        objectName: "scheduleBody"
        anchors.fill: parent
        focus: true

        Keys.onPressed: event => {
            if (event.modifiers !== Qt.NoModifier)
                return
            switch (event.key) {
            case Qt.Key_Left: schedule.shiftDays(-1); break
            case Qt.Key_Right: schedule.shiftDays(1); break
            case Qt.Key_PageUp: schedule.shift(-1); break
            case Qt.Key_PageDown: schedule.shift(1); break
            case Qt.Key_Home: schedule.goToday(); break
            default: return
            }
            event.accepted = true
        }

        Column {
            id: heading
            x: 16
            y: 8
            width: parent.width - 32
            spacing: 8

            StatusBanner {
                objectName: "statusBanner"
                visible: schedule.hasBanner
                width: parent.width
                kind: schedule.bannerKind
                text: schedule.bannerText
                onHide: AppScope.dismissBanner()
            }

            // Previous week, the month, next week. The month stays centred;
            // the buttons carry their long labels, the short ones or the
            // chevrons alone, whichever leaves it room, in any language and style.
            Item {
                id: weekRow
                width: parent.width
                height: Math.max(44, monthYear.implicitHeight)
                readonly property real gap: 8
                // Beside a centred month each button has half of what is left.
                readonly property real side: (width - monthText.advanceWidth) / 2 - gap
                // The chevron, its spacing and the button's padding around a label.
                readonly property real chrome: 20 + 4 + 16
                readonly property int labels: Math.max(previousLong.advanceWidth, nextLong.advanceWidth) + chrome <= side ? 2
                    : Math.max(previousShort.advanceWidth, nextShort.advanceWidth) + chrome <= side ? 1 : 0

                TextMetrics { id: monthText; font: monthYear.font; text: monthYear.text }
                TextMetrics { id: previousLong; font: Theme.type.font("labelLarge", 600); text: qsTr("Previous week") }
                TextMetrics { id: nextLong; font: previousLong.font; text: qsTr("Next week") }
                TextMetrics { id: previousShort; font: previousLong.font; text: qsTr("Previous") }
                TextMetrics { id: nextShort; font: previousLong.font; text: qsTr("Next") }

                WeekButton {
                    id: previousWeek
                    objectName: "previousWeek"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "chevron_left"
                    showLabel: weekRow.labels > 0
                    text: weekRow.labels === 2 ? qsTr("Previous week") : qsTr("Previous")
                    spoken: qsTr("Previous week")
                    onClicked: schedule.shift(-1)
                }
                TolloText {
                    id: monthYear
                    objectName: "monthYear"
                    anchors.centerIn: parent
                    // Never under the buttons: a month too long for the room wraps.
                    width: Math.min(implicitWidth, parent.width - 2 * (Math.max(previousWeek.width, nextWeek.width) + weekRow.gap))
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: schedule.monthYear
                    font: Theme.type.font("titleMedium", 700)
                    color: Theme.tollo.plainText
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                WeekButton {
                    id: nextWeek
                    objectName: "nextWeek"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "chevron_right"
                    iconAfter: true
                    showLabel: weekRow.labels > 0
                    text: weekRow.labels === 2 ? qsTr("Next week") : qsTr("Next")
                    spoken: qsTr("Next week")
                    onClicked: schedule.shift(1)
                }
            }

            Row {
                objectName: "weekStrip"
                visible: !screen.wide
                width: parent.width
                spacing: 4
                Repeater {
                    model: schedule.days
                    delegate: DayPill {
                        width: (heading.width - 6 * 4) / 7
                        onTapped: schedule.select(day)
                    }
                }
            }
        }

        Rectangle {
            id: divider
            y: heading.y + heading.height + 8
            width: parent.width
            height: 1
            color: Theme.dividerColor
        }

        RefreshFlickable {
            id: flick
            objectName: "scheduleList"
            anchors.fill: parent
            anchors.topMargin: divider.y + 1
            contentHeight: Math.max(height + 1, content.implicitHeight + 32)
            // The last rows can be scrolled out from under the note.
            bottomMargin: exportNote.shown ? exportNote.height + 16 : 0
            clip: true
            onRefreshRequested: schedule.ensure(true)

            // The day slides with a sideways drag and springs back; a drag
            // that ends faster than 300 px/s turns the week: toward the right
            // one week back, toward the left one ahead.
            DragHandler {
                id: weekSwipe
                objectName: "weekSwipe"
                enabled: !screen.wide
                target: null
                yAxis.enabled: false
                dragThreshold: 12
                property real speed: 0
                onCentroidChanged: if (active) speed = centroid.velocity.x
                onActiveChanged: {
                    if (active) {
                        speed = 0
                        return
                    }
                    if (speed > 300)
                        schedule.shift(-1)
                    else if (speed < -300)
                        schedule.shift(1)
                }
            }

            Column {
                id: content
                x: 16 + (weekSwipe.active ? weekSwipe.translation.x : 0)
                Behavior on x {
                    enabled: !weekSwipe.active
                    NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
                }
                y: 16
                width: flick.width - 32
                spacing: 12

                // Narrow: one day.
                BusyIndicator {
                    objectName: "dayLoading"
                    visible: !screen.wide && schedule.dayView === ScheduleModel.Loading
                    running: visible
                    anchors.horizontalCenter: parent.horizontalCenter
                    topPadding: 50
                    Accessible.name: qsTr("Loading")
                }
                DayTimeline {
                    visible: !screen.wide && schedule.dayView === ScheduleModel.Entries
                    width: parent.width
                    model: schedule
                    onOpen: id => screen.openLesson(id)
                }
                TolloText {
                    objectName: "updatedLine"
                    visible: !screen.wide && schedule.dayView === ScheduleModel.Entries && text.length > 0
                    text: schedule.updatedText
                    font: Theme.type.font("labelSmall")
                    color: Theme.tollo.tertiaryText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                EmptyState {
                    objectName: "dayEmpty"
                    visible: !screen.wide && schedule.dayView === ScheduleModel.Empty
                    icon: "event_available"
                    title: qsTr("Nothing scheduled")
                    message: schedule.selectedLongDay
                }
                LoadIssueCard {
                    objectName: "dayFailed"
                    visible: !screen.wide && schedule.dayView === ScheduleModel.Failed
                    title: qsTr("Couldn't load this day")
                    issueText: schedule.issueText
                    offline: schedule.offline
                    onRetry: schedule.ensure(true)
                }

                // Wide: the week.
                Item {
                    visible: screen.wide
                    width: parent.width
                    height: grid.implicitHeight

                    WeekGrid {
                        id: grid
                        width: parent.width
                        model: schedule
                        onOpen: id => screen.openLesson(id)
                        onSelectDay: day => schedule.select(day)
                    }

                    Item {
                        objectName: "weekOverlay"
                        visible: schedule.weekView !== ScheduleModel.Entries
                        anchors.fill: parent
                        BusyIndicator {
                            objectName: "weekLoading"
                            anchors.centerIn: parent
                            visible: schedule.weekView === ScheduleModel.Loading
                            running: visible
                            Accessible.name: qsTr("Loading")
                        }
                        TolloCard {
                            objectName: "weekEmpty"
                            visible: schedule.weekView === ScheduleModel.Empty
                            anchors.centerIn: parent
                            width: Math.min(420, parent.width - 32)
                            TolloText {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                text: qsTr("Nothing scheduled this week")
                                font: Theme.type.font("bodyLarge")
                                color: Theme.tollo.secondaryText
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                        }
                        LoadIssueCard {
                            objectName: "weekFailed"
                            visible: schedule.weekView === ScheduleModel.Failed
                            anchors.centerIn: parent
                            width: Math.min(420, parent.width - 32)
                            title: qsTr("Couldn't load this week")
                            issueText: schedule.issueText
                            offline: schedule.offline
                            onRetry: schedule.ensure(true)
                        }
                    }
                }
            }
        }

        ScrollIntoView {
            flickable: flick
        }
    }

    LessonDetail {
        id: lessonDetail
        onClosed: Qt.callLater(() => {
            // Not when another lesson opened meanwhile: the keyboard is in that one.
            if (lessonDetail.visible)
                return
            if (screen.lessonOpener && screen.lessonOpener.visible)
                screen.lessonOpener.forceActiveFocus(Qt.TabFocusReason)
            screen.lessonOpener = null
        })
    }

    // The loaded weeks, exams and open deadlines, for the desktop's calendar.
    ExportDialog {
        id: exportDialog
        title: qsTr("Export to calendar…")
        description: qsTr("This week and the next three, any other week you have opened, exams and open deadlines, as a file to import into a new calendar. Calendars skip the entries they already hold, so importing a newer file later does not change them: to keep a calendar in step, use “Keep a calendar file up to date” instead.")
        // Cleared first: the note's seconds start again when a second save reads like the first.
        onSaveRequested: path => {
            exportNote.text = ""
            exportNote.text = schedule.exportCalendar(path)
        }
    }

    CalendarFeedDialog {
        id: feedDialog
    }

    UndoBar {
        id: exportNote
        objectName: "exportNote"
        canUndo: false
        onDismissed: text = ""
    }
}
