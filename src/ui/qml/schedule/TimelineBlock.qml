import QtQuick
import Tollo

// One timetable entry on a timeline: a tinted block with a stripe in the
// entry's colour, the subject with its tags and the time and room below.
Item {
    id: block
    required property string eventId
    required property string subject
    required property string kindName
    required property bool cancelled
    required property bool exam
    required property bool isNow
    required property string info
    required property string spokenName
    property bool fullText: false

    signal tapped()

    readonly property color tone: Theme.tollo.eventColor(kindName, subject)
    readonly property bool flatTint: Theme.tollo.style === "editorial" || Theme.tollo.style === "focus"

    objectName: "timelineBlock"
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: spokenName
    Accessible.description: qsTr("Show timetable details")
    Accessible.focusable: true
    Accessible.onPressAction: tapped()
    Keys.onSpacePressed: tapped()
    Keys.onReturnPressed: tapped()
    Keys.onEnterPressed: tapped()
    implicitHeight: content.implicitHeight + 10

    Rectangle {
        id: fill
        objectName: "blockFill"
        anchors.fill: parent
        radius: Theme.tollo.style === "original" ? 10 : Math.min(12, Theme.tollo.cardRadius)
        color: Theme.tollo.blend(block.tone, block.flatTint ? 0.08 : (Theme.tollo.dark ? 0.20 : 0.12), Theme.tollo.card)
        border.width: block.isNow ? 1.5 : 1
        border.color: block.isNow ? block.tone : Theme.tollo.withAlpha(block.tone, block.exam ? 0.55 : 0.25)
        clip: true

        Rectangle {
            objectName: "blockStripe"
            x: 4
            y: 4
            width: 4
            height: parent.height - 8
            radius: 2
            color: block.cancelled ? Theme.tollo.cancelled : block.tone
        }

        Column {
            id: content
            x: 16
            y: 5
            width: parent.width - 24
            spacing: 1

            TextMetrics {
                id: subjectLine
                font: subjectText.font
                text: block.subject
            }
            Flow {
                width: parent.width
                spacing: 6
                TolloText {
                    id: subjectText
                    objectName: "blockSubject"
                    // Measured on one line: a wrapping text's own implicit width follows its width.
                    width: Math.min(Math.ceil(subjectLine.advanceWidth) + 1, parent.width)
                    text: block.subject
                    font.family: Theme.type.font("bodyMedium").family
                    font.pixelSize: Math.round(13 * Theme.textScale)
                    font.weight: Font.DemiBold
                    font.strikeout: block.cancelled
                    color: Theme.tollo.plainText
                    wrapMode: Text.Wrap
                    maximumLineCount: block.fullText ? 100 : 2
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                Tag {
                    visible: block.isNow
                    text: qsTr("Now")
                    tagColor: block.tone
                    Accessible.ignored: true
                }
                Tag {
                    objectName: "examTag"
                    visible: block.exam
                    text: qsTr("Exam")
                    tagColor: Theme.tollo.exam
                    Accessible.ignored: true
                }
                Tag {
                    objectName: "cancelledTag"
                    visible: block.cancelled
                    text: qsTr("Cancelled")
                    tagColor: Theme.tollo.cancelled
                    Accessible.ignored: true
                }
            }
            TolloText {
                objectName: "blockInfo"
                width: parent.width
                text: block.info
                font.family: Theme.type.font("bodySmall").family
                font.pixelSize: Math.round(11 * Theme.textScale)
                color: Theme.tollo.secondaryText
                wrapMode: Text.Wrap
                maximumLineCount: block.fullText ? 100 : 2
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
    }

    FocusRing {
        shown: block.activeFocus
        inset: -2
        radius: fill.radius + 2
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: block.tapped()
    }
}
