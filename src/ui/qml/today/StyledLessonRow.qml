import QtQuick
import Tollo

// One lesson in the styled lists: the time, the subject and its room; struck
// through and marked when cancelled. In the Timeline style a bar in the
// lesson's colour stands between the time and the subject.
Item {
    id: row
    required property int index
    required property string eventId
    required property string startTime
    required property string subject
    required property string kindName
    required property bool cancelled
    required property string roomLabel
    required property string spokenName
    property bool timeline: false
    property real sideInset: 0

    signal tapped()

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(line.implicitHeight, row.timeline ? 64 : 0) + 32

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: row.spokenName
    Accessible.description: qsTr("Show timetable details")
    Accessible.focusable: true
    Accessible.onPressAction: row.tapped()
    Keys.onSpacePressed: row.tapped()
    Keys.onReturnPressed: row.tapped()
    Keys.onEnterPressed: row.tapped()

    Divider {
        visible: row.index > 0
        inset: row.sideInset
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.tapped()
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: 4
        radius: 10
        color: Theme.tollo.quietFill
        visible: mouse.containsMouse
    }
    FocusRing {
        shown: row.activeFocus
        inset: 4
    }

    Row {
        id: line
        x: row.sideInset
        y: 16
        width: row.width - 2 * row.sideInset
        spacing: 0

        TabularText {
            objectName: "lessonTime"
            width: 56
            text: row.startTime
            readonly property font body: Theme.type.font("bodyMedium")
            font: row.timeline ? Qt.font({ family: "Consolas", pixelSize: body.pixelSize }) : body
            color: Theme.tollo.secondaryText
            Accessible.ignored: true
        }
        Rectangle {
            visible: row.timeline
            width: 3
            height: 64
            radius: 2
            color: Theme.tollo.eventColor(row.kindName, row.subject)
        }
        Item { visible: row.timeline; width: 14; height: 1 }
        Column {
            width: line.width - 56 - (row.timeline ? 17 : 0) - 26
            spacing: 6
            TolloText {
                objectName: "lessonSubject"
                width: parent.width
                readonly property string escaped: row.subject.replace(/&/g, "&amp;").replace(/</g, "&lt;")
                text: row.cancelled ? "<s>" + escaped + "</s>" : row.subject
                textFormat: row.cancelled ? Text.StyledText : Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.type.font("titleMedium", 600)
                color: row.cancelled ? Theme.tollo.secondaryText : Theme.tollo.plainText
                Accessible.ignored: true
            }
            Row {
                visible: row.roomLabel.length > 0
                width: parent.width
                spacing: 4
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "place"
                    size: 15
                    color: Theme.tollo.secondaryText
                }
                TolloText {
                    width: parent.width - 19
                    text: row.roomLabel
                    wrapMode: Text.Wrap
                    font: Theme.type.font("bodyMedium")
                    color: Theme.tollo.secondaryText
                    Accessible.ignored: true
                }
            }
            TolloText {
                visible: row.cancelled
                text: qsTr("Cancelled")
                font: Theme.type.font("bodySmall", 500)
                color: Theme.tollo.cancelled
                Accessible.ignored: true
            }
        }
        Icon {
            width: 26
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_right"
            size: 18
            color: Theme.tollo.tertiaryText
        }
    }
}
