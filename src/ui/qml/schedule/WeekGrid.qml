import QtQuick
import Tollo

// The week as an hourly grid, one column per shown day; each entry at its
// wall-clock time. Tapping a column header selects that day.
Column {
    id: grid
    property ScheduleModel model
    signal open(string eventId)
    signal selectDay(date day)

    readonly property real columnsX: 52
    readonly property real columnWidth: model.weekDays.count > 0 ? (width - columnsX) / model.weekDays.count : 0

    objectName: "weekGrid"
    spacing: 8

    Row {
        x: grid.columnsX
        Repeater {
            model: grid.model.weekDays
            delegate: Item {
                id: header
                required property date day
                required property string weekday
                required property string dayNumber
                required property string longDay
                required property bool selected
                required property bool today
                objectName: "weekDayHeader"
                width: grid.columnWidth
                height: 48
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: longDay
                // The short form drawn, where it is not a part of the long one ("pon.").
                Accessible.description: weekday + " " + dayNumber
                Accessible.selectable: true
                Accessible.selected: selected
                Accessible.focusable: true
                Accessible.onPressAction: grid.selectDay(day)
                Keys.onSpacePressed: grid.selectDay(day)
                Keys.onReturnPressed: grid.selectDay(day)
                Keys.onEnterPressed: grid.selectDay(day)
                Column {
                    anchors.centerIn: parent
                    TolloText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: header.weekday
                        font.family: Theme.type.font("labelMedium").family
                        font.pixelSize: Math.round(12 * Theme.textScale)
                        color: header.today ? Theme.tollo.readableAccent : Theme.tollo.secondaryText
                        Accessible.ignored: true
                    }
                    TolloText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: header.dayNumber
                        font.family: Theme.type.font("titleLarge").family
                        font.pixelSize: Math.round(18 * Theme.textScale)
                        font.weight: Font.DemiBold
                        color: header.today ? Theme.tollo.readableAccent : Theme.tollo.plainText
                        Accessible.ignored: true
                    }
                }
                FocusRing { shown: header.activeFocus; inset: 2 }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: grid.selectDay(header.day)
                }
            }
        }
    }

    Item {
        id: area
        objectName: "weekArea"
        width: grid.width
        height: grid.model.weekHeight + 20

        HourLines {
            width: parent.width
            hours: grid.model.weekHours
            gutter: 44
        }

        // Under the blocks: it never strikes through the current lesson's title.
        Rectangle {
            objectName: "weekNowLine"
            visible: grid.model.weekNowColumn >= 0
            x: grid.columnsX + grid.model.weekNowColumn * grid.columnWidth + 3
            y: grid.model.weekNowY - 1
            width: grid.columnWidth - 6
            height: 2
            color: Theme.tollo.exam
        }

        Repeater {
            model: grid.model.weekBlocks
            delegate: TimelineBlock {
                required property int column
                required property real blockTop
                required property real blockHeight
                x: grid.columnsX + column * grid.columnWidth + 3
                y: blockTop
                width: grid.columnWidth - 6
                height: blockHeight
                onTapped: grid.open(eventId)
            }
        }
    }
}
