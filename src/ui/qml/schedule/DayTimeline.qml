import QtQuick
import Tollo

// One day's entries at their hours, with the now line on today; at large
// text sizes a plain column of blocks instead.
Item {
    id: timeline
    property ScheduleModel model
    signal open(string eventId)

    readonly property real scale: model.textScale
    readonly property real gutter: 44 * Math.max(1, scale)

    objectName: "dayTimeline"
    implicitHeight: model.plainList ? plain.implicitHeight : model.dayHeight + 20

    HourLines {
        visible: !timeline.model.plainList
        width: parent.width
        hours: timeline.model.dayHours
        gutter: timeline.gutter
    }

    // The now line: not hit-testable, under the blocks, so that it never
    // strikes through the current lesson's title (its dot stays in the gutter).
    Item {
        objectName: "nowLine"
        visible: !timeline.model.plainList && timeline.model.dayNowY >= 0
        x: timeline.gutter - 4
        y: timeline.model.dayNowY - 3.5
        width: timeline.width - x
        height: 7
        Rectangle { width: 7; height: 7; radius: 3.5; color: Theme.tollo.exam }
        Rectangle { y: 2.75; width: parent.width; height: 1.5; color: Theme.tollo.exam }
    }

    Repeater {
        model: timeline.model.plainList ? null : timeline.model.dayBlocks
        delegate: TimelineBlock {
            required property real blockTop
            required property real blockHeight
            x: timeline.gutter + 8
            y: blockTop
            width: timeline.width - x
            height: blockHeight
            onTapped: timeline.open(eventId)
        }
    }

    Column {
        id: plain
        objectName: "plainDay"
        visible: timeline.model.plainList
        width: parent.width
        spacing: 8
        Repeater {
            model: timeline.model.plainList ? timeline.model.dayBlocks : null
            delegate: TimelineBlock {
                width: plain.width
                fullText: true
                onTapped: timeline.open(eventId)
            }
        }
    }
}
