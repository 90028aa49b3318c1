import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// The top of Today in the Plain, Magazine, Timeline and Focus styles: the
// heading with a greeting, the lesson now or next (or, in the Timeline style,
// a day of this week), the homework due and today's lessons.
Column {
    id: styled
    objectName: "styledToday"
    property Item shell
    property bool active: false

    readonly property string styleName: Theme.tollo.style
    readonly property bool timeline: styleName === "timeline"
    readonly property bool roomy: styleName === "editorial" || styleName === "focus"

    width: parent ? parent.width : implicitWidth
    spacing: roomy ? 28 : 22

    StyledTodayModel {
        id: today
        state: AppScope.state
        language: AppScope.language
        style: styled.styleName
        active: styled.active
    }

    function openLesson(id) {
        styled.shell.openLesson(id)
    }

    // The heading: the date, the title, the greeting and the status line.
    Column {
        objectName: "styledHeading"
        width: parent.width
        spacing: 0

        Item {
            width: parent.width
            implicitHeight: Math.max(date.implicitHeight, backToToday.visible ? backToToday.implicitHeight : 0)
            TolloText {
                id: date
                objectName: "styledDate"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - (backToToday.visible ? backToToday.width + 8 : 0)
                text: today.longDate
                wrapMode: Text.Wrap
                font: Theme.type.font("titleMedium", 500)
                color: Theme.tollo.secondaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Button {
                id: backToToday
                objectName: "backToToday"
                visible: !today.selectedIsToday
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                flat: true
                text: qsTr("Today")
                Material.foreground: Theme.tollo.readableAccent
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: today.showToday()
                FocusRing {
                    shown: backToToday.visualFocus
                    radius: height / 2
                }
            }
        }
        Item { width: 1; height: 10 }
        TolloText {
            objectName: "styledTitle"
            width: parent.width
            text: styled.styleName === "editorial" ? qsTr("A good day starts here.")
                : styled.timeline ? qsTr("Your day") : qsTr("Today")
            wrapMode: Text.Wrap
            font: styled.styleName === "editorial" ? Qt.font({ family: "Georgia", pixelSize: Theme.type.font("displaySmall").pixelSize, weight: 400 })
                                                   : Theme.type.font("headlineMedium", 700)
            color: Theme.tollo.plainText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item { width: 1; height: 10 }
        TolloText {
            objectName: "greeting"
            width: parent.width
            text: today.greeting
            wrapMode: Text.Wrap
            font: Theme.type.font("bodyLarge")
            color: Theme.tollo.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item { width: 1; height: 6; visible: status.visible }
        StatusLine {
            id: status
            objectName: "statusLine"
            width: parent.width
            status: today.status
            updatedText: today.updatedText
        }
    }

    StyledHero {
        visible: !styled.timeline
        model: today
        onOpenLesson: id => styled.openLesson(id)
    }

    // The Timeline style: this week's days, then the lessons of the day chosen.
    Column {
        objectName: "timelineBlock"
        visible: styled.timeline
        width: parent.width
        spacing: 12

        ListView {
            id: days
            objectName: "dayPicker"
            width: parent.width
            height: 70
            orientation: ListView.Horizontal
            spacing: 7
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: today.days
            activeFocusOnTab: false
            currentIndex: today.selectedDayIndex
            delegate: AbstractButton {
                id: day
                required property int index
                required property string weekday
                required property string dayNumber
                required property string longDate
                required property bool selected
                objectName: "day" + index
                width: Math.max(52, dayColumn.implicitWidth + 16)
                height: 68
                y: 1
                focusPolicy: Qt.StrongFocus
                text: longDate
                Accessible.role: Accessible.Button
                Accessible.name: longDate
                // What the button shows, as a short form of its name.
                Accessible.description: weekday + " " + dayNumber
                Accessible.selectable: true
                Accessible.selected: selected
                Accessible.onPressAction: clicked()
                onClicked: today.selectDay(index)
                onActiveFocusChanged: if (activeFocus) days.positionViewAtIndex(index, ListView.Contain)

                background: Rectangle {
                    radius: 18
                    color: day.selected ? Theme.tollo.withAlpha(Theme.tollo.accent, 0.18)
                         : day.hovered ? Theme.tollo.quietFill : "transparent"
                    border.width: day.visualFocus ? 2 : 1
                    border.color: day.visualFocus ? Theme.tollo.readableAccent
                                : day.selected ? Theme.tollo.withAlpha(Theme.tollo.accent, 0.5) : "transparent"
                    Behavior on color { ColorAnimation { duration: 200 } }
                    Behavior on border.color { ColorAnimation { duration: 200 } }
                }
                contentItem: Item {
                    Column {
                        id: dayColumn
                        anchors.centerIn: parent
                        spacing: 2
                        TolloText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: day.weekday
                            font: Qt.font({ family: "Consolas", pixelSize: 12 })
                            color: day.selected ? Theme.tollo.readableAccent : Theme.tollo.secondaryText
                            Accessible.ignored: true
                        }
                        TolloText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: day.dayNumber
                            font: Qt.font({ pixelSize: 20, weight: 600 })
                            color: day.selected ? Theme.tollo.readableAccent : Theme.tollo.plainText
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }

        Row {
            objectName: "timelineLoading"
            visible: today.timelineNote === StyledTodayModel.TimelineLoading
            spacing: 8
            SpinningIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "refresh"
                spinning: parent.visible
                size: 18
                color: Theme.tollo.secondaryText
            }
            TolloText {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Loading schedule…")
                font: Theme.type.font("bodyMedium")
                color: Theme.tollo.secondaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        TolloText {
            objectName: "timelineNote"
            visible: today.timelineNote === StyledTodayModel.TimelineRefresh || today.timelineNote === StyledTodayModel.TimelineEmpty
            width: parent.width
            text: today.timelineNote === StyledTodayModel.TimelineRefresh ? qsTr("Refresh to check this day’s schedule.")
                                                                      : qsTr("No lessons scheduled.")
            wrapMode: Text.Wrap
            font: Theme.type.font("bodyMedium")
            color: Theme.tollo.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Column {
            objectName: "timelineLessons"
            width: parent.width
            Repeater {
                model: today.timeline
                delegate: StyledLessonRow {
                    objectName: "timelineLesson"
                    timeline: true
                    onTapped: styled.openLesson(eventId)
                }
            }
        }
        TextLink {
            objectName: "openSchedule"
            iconName: "calendar_month"
            iconFirst: true
            text: qsTr("Open full schedule")
            onClicked: styled.shell.openTab(TabTable.Schedule)
        }
    }

    // Homework: the overdue count, today's deadlines, and the way to all of it.
    Column {
        objectName: "styledHomework"
        width: parent.width
        spacing: 0

        TolloText {
            width: parent.width
            text: qsTr("Homework")
            wrapMode: Text.Wrap
            font: styled.styleName === "editorial" ? Theme.type.font("titleLarge", 400) : Theme.type.font("titleMedium", 600)
            color: styled.roomy ? Theme.tollo.secondaryText : Theme.tollo.plainText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item { width: 1; height: 12 }
        TextLink {
            objectName: "styledOverdue"
            visible: today.overdueText.length > 0
            iconName: "warning"
            iconFirst: true
            tone: Theme.tollo.exam
            weight: 500
            text: today.overdueText
            hint: qsTr("Show overdue homework")
            onClicked: styled.shell.openTab(TabTable.Homework)
        }
        Item { width: 1; height: 8; visible: today.overdueText.length > 0 }
        TolloCard {
            objectName: "styledDeadlines"
            visible: today.deadlines.count > 0
            padding: 8
            horizontalPadding: 14
            Column {
                width: parent.width
                Repeater {
                    model: today.deadlines
                    delegate: DeadlineRow {
                        objectName: "deadlineRow"
                        onTapped: styled.shell.openAssignment(homeworkId)
                    }
                }
            }
        }
        TolloText {
            objectName: "styledDeadlinesNote"
            visible: today.deadlines.count === 0
            width: parent.width
            text: today.deadlinesNeedRefresh ? qsTr("Refresh to check your deadlines.") : qsTr("Nothing due")
            wrapMode: Text.Wrap
            font: Theme.type.font("bodyMedium")
            color: Theme.tollo.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item { width: 1; height: 8 }
        TextLink {
            objectName: "allHomework"
            iconName: "arrow_forward"
            text: qsTr("All homework")
            onClicked: styled.shell.openTab(TabTable.Homework)
        }
    }

    // Today's lessons, but for the Timeline style, which shows them above.
    Column {
        objectName: "styledLessons"
        visible: !styled.timeline
        width: parent.width
        spacing: 0

        TolloText {
            width: parent.width
            text: qsTr("Today’s lessons")
            wrapMode: Text.Wrap
            font: styled.styleName === "editorial" ? Theme.type.font("titleLarge", 400) : Theme.type.font("titleMedium", 600)
            color: Theme.tollo.plainText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item { width: 1; height: 12 }
        TolloCard {
            objectName: "styledLessonCard"
            visible: today.lessons.count > 0
            padding: 0
            horizontalPadding: 16
            Column {
                width: parent.width
                Repeater {
                    model: today.lessons
                    delegate: StyledLessonRow {
                        objectName: "styledLesson"
                        onTapped: styled.openLesson(eventId)
                    }
                }
            }
        }
        TolloText {
            objectName: "styledLessonsNote"
            visible: today.lessons.count === 0
            width: parent.width
            text: today.lessonsNeedRefresh ? qsTr("Refresh to check today's schedule.") : qsTr("No lessons today")
            wrapMode: Text.Wrap
            font: Theme.type.font("bodyMedium")
            color: Theme.tollo.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
