import QtQuick
import Tollo

// One day of the week strip: weekday, day number and a dot when something is on.
Rectangle {
    id: pill
    required property date day
    required property string weekday
    required property string dayNumber
    required property string longDay
    required property bool selected
    required property bool today
    required property bool hasEvents

    signal tapped()

    readonly property color ink: selected ? Theme.tollo.foregroundOn(Theme.tollo.readableAccent)
                               : today ? Theme.tollo.readableAccent : Theme.tollo.plainText

    objectName: "dayPill"
    implicitHeight: 56
    radius: 10
    color: selected ? Theme.tollo.readableAccent : Theme.tollo.card
    border.width: today && !selected ? 1.5 : 0
    border.color: Theme.tollo.readableAccent
    Behavior on color { ColorAnimation { duration: 200 } }

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: longDay
    // The short form drawn, where it is not a part of the long one ("pon.").
    Accessible.description: weekday + " " + dayNumber
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.focusable: true
    Accessible.onPressAction: tapped()
    Keys.onSpacePressed: tapped()
    Keys.onReturnPressed: tapped()
    Keys.onEnterPressed: tapped()

    Column {
        anchors.centerIn: parent
        spacing: 2
        TolloText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: pill.weekday
            font.family: Theme.type.font("labelSmall").family
            font.pixelSize: Math.round(11 * Theme.textScale)
            color: pill.ink
            Accessible.ignored: true
        }
        TolloText {
            objectName: "pillDay"
            anchors.horizontalCenter: parent.horizontalCenter
            text: pill.dayNumber
            font.family: Theme.type.font("titleMedium").family
            font.pixelSize: Math.round(16 * Theme.textScale)
            font.weight: Font.DemiBold
            color: pill.ink
            Accessible.ignored: true
        }
        Rectangle {
            objectName: "pillDot"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 4
            height: 4
            radius: 2
            visible: pill.hasEvents
            color: pill.selected ? pill.ink : Theme.tollo.readableAccent
        }
    }

    FocusRing {
        shown: pill.activeFocus
        inset: -3
        radius: 12
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: pill.tapped()
    }
}
