import QtQuick
import Tollo

// One assignment of the homework lists: its deadline row, highlighted while
// the detail pane shows it. Swiping toward the end stars it; toward the start
// ticks it off (or brings it back), only for work the school still expects.
// The same actions come from the keyboard (S, D, the menu key) and the row menu.
Item {
    id: row
    required property int index
    required property deadlineRow deadline
    required property bool starred
    required property bool finished
    required property bool canFinish
    required property bool highlighted

    signal open()
    signal toggleStar()
    signal toggleFinished()
    // The row menu, at a point of `item`.
    signal menuRequested(Item item, real x, real y)

    readonly property real threshold: Math.min(120, width * 0.3)
    readonly property alias line: line
    // What keeps the keyboard on the list while rows come and go.
    readonly property string homeworkId: deadline.homeworkId
    readonly property string rowKey: homeworkId
    property int rowGroup: -1
    readonly property Item focusItem: line

    objectName: "homeworkRow"
    width: parent ? parent.width : implicitWidth
    implicitHeight: line.implicitHeight
    clip: true

    // Behind the row while it is swiped: star at the start, tick off at the end.
    Rectangle {
        objectName: "starSwipe"
        anchors.fill: parent
        visible: line.x > 0
        color: HomeworkColors.star
        Row {
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Icon { name: row.starred ? "star_border" : "star"; size: 22; color: "white"; anchors.verticalCenter: parent.verticalCenter }
            TolloText {
                anchors.verticalCenter: parent.verticalCenter
                text: row.starred ? qsTr("Unstar") : qsTr("Star")
                font: Theme.type.font("labelLarge", 600)
                color: "white"
                Accessible.ignored: true
            }
        }
    }
    Rectangle {
        objectName: "finishSwipe"
        anchors.fill: parent
        visible: line.x < 0
        color: row.finished ? HomeworkColors.grey : Theme.tollo.good
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            TolloText {
                anchors.verticalCenter: parent.verticalCenter
                text: row.finished ? qsTr("Mark unfinished") : qsTr("Finished")
                font: Theme.type.font("labelLarge", 600)
                color: "white"
                Accessible.ignored: true
            }
            Icon { name: row.finished ? "undo" : "check"; size: 22; color: "white"; anchors.verticalCenter: parent.verticalCenter }
        }
    }

    // The row itself, opaque while it slides.
    Rectangle {
        x: line.x
        width: row.width
        height: row.height
        color: line.x !== 0 ? Theme.tollo.card : "transparent"
        Rectangle {
            anchors.fill: parent
            color: Theme.tollo.withAlpha(Theme.tollo.readableAccent, row.highlighted ? 0.12 : 0)
            Behavior on color { ColorAnimation { duration: 200 } }
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: 4
            radius: 10
            color: Theme.tollo.quietFill
            visible: touch.containsMouse && !row.highlighted
        }
    }

    DeadlineRow {
        id: line
        objectName: "deadlineRow"
        width: row.width
        index: row.index
        deadline: row.deadline
        onTapped: row.open()
        Accessible.description: row.starred ? row.deadline.spokenStatus + (row.deadline.spokenStatus.length > 0 ? ", " : "") + qsTr("Starred")
                                            : row.deadline.spokenStatus
        Accessible.selected: row.highlighted
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
                row.menuRequested(line, 24, line.height / 2)
                event.accepted = true
            } else if (event.key === Qt.Key_S && event.modifiers === Qt.NoModifier) {
                row.toggleStar()
                event.accepted = true
            } else if (event.key === Qt.Key_D && event.modifiers === Qt.NoModifier && row.canFinish) {
                row.toggleFinished()
                event.accepted = true
            }
        }
        Behavior on x {
            enabled: !touch.drag.active
            NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
        }
    }

    // Taps, the right button, a long press and the swipe.
    MouseArea {
        id: touch
        objectName: "rowTouch"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        drag.target: line
        drag.axis: Drag.XAxis
        drag.minimumX: row.canFinish ? -row.width : 0
        drag.maximumX: row.width
        drag.threshold: 12
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton)
                row.menuRequested(touch, mouse.x, mouse.y)
            else if (line.x === 0)
                row.open()
        }
        onPressAndHold: mouse => row.menuRequested(touch, mouse.x, mouse.y)
        onReleased: {
            const moved = line.x
            line.x = 0
            if (moved >= row.threshold)
                row.toggleStar()
            else if (moved <= -row.threshold && row.canFinish)
                row.toggleFinished()
        }
    }
}
