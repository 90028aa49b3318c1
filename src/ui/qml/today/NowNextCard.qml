import QtQuick
import Tollo

// The lesson in progress or the next one, with its countdown and progress.
TolloCard {
    id: card
    objectName: "nowNextCard"
    // TodayModel.nowNext: follows the clock every second.
    property nowNextRow info

    readonly property bool isNow: info.isNow
    readonly property bool isBreak: info.isBreak
    readonly property color accentColor: isBreak ? Theme.tollo.good : Theme.tollo.eventColor(info.kindName, info.subject)
    readonly property bool oneRow: width > 380 && Theme.textScale < 1.4
    readonly property string label: card.isNow ? qsTr("Now") : card.isBreak ? qsTr("Break") : qsTr("Next up")

    tappable: true
    accessibleLabel: card.label + ": " + card.info.subject
    accessibleHint: qsTr("Show timetable details")

    Column {
        width: parent.width
        spacing: 8

        Item {
            width: parent.width
            height: card.oneRow ? Math.max(labelRow.height, countdownWide.height) : labelRow.height

            Row {
                id: labelRow
                spacing: 8
                anchors.verticalCenter: parent.verticalCenter
                Icon {
                    visible: card.isBreak
                    anchors.verticalCenter: parent.verticalCenter
                    name: "free_breakfast"
                    size: 16
                    color: card.accentColor
                }
                SubjectDot {
                    visible: !card.isBreak
                    anchors.verticalCenter: parent.verticalCenter
                    color: card.accentColor
                    diameter: 7
                }
                TolloText {
                    objectName: "nowNextLabel"
                    text: card.label
                    font: Theme.type.font("labelLarge", 600)
                    color: Theme.tollo.secondaryText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            TabularText {
                id: countdownWide
                objectName: "nowNextCountdown"
                visible: card.oneRow
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: card.info.countdown
                font: Theme.type.font("titleSmall", 600)
                color: card.isBreak ? Theme.tollo.good : Theme.tollo.readableAccent
            }
        }

        TolloText {
            objectName: "nowNextHeadline"
            width: parent.width
            text: card.isBreak ? qsTr("Break") : card.info.subject
            wrapMode: Text.Wrap
            font: Theme.type.font("headlineSmall", 700)
            color: Theme.tollo.plainText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        TolloText {
            objectName: "nowNextNextSubject"
            visible: card.isBreak
            width: parent.width
            text: qsTr("Next: %1").arg(card.info.subject)
            wrapMode: Text.Wrap
            font: Theme.type.font("titleMedium", 600)
            color: Theme.tollo.plainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        TabularText {
            objectName: "nowNextCountdownStacked"
            visible: !card.oneRow
            text: card.info.countdown
            font: Theme.type.font("titleSmall", 600)
            color: card.isBreak ? Theme.tollo.good : Theme.tollo.readableAccent
        }
        WhereAndWhen {
            spans: card.info.where
            plainText: card.info.wherePlain
        }
        TolloText {
            visible: text.length > 0
            width: parent.width
            text: card.info.teacher
            wrapMode: Text.Wrap
            font: Theme.type.font("bodyMedium")
            color: Theme.tollo.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        LessonProgress {
            visible: card.info.hasProgress
            fraction: card.info.fraction
            elapsed: card.info.elapsed
            minutes: card.info.minutes
            isBreak: card.isBreak
            accent: card.accentColor
        }

        Column {
            readonly property bool showDue: card.info.dueText.length > 0
            readonly property bool showAfter: card.info.afterText.length > 0
            visible: showDue || showAfter
            width: parent.width
            spacing: 6
            Divider {}
            FollowUp {
                objectName: "nowNextDue"
                visible: parent.showDue
                label: qsTr("Due today")
                value: card.info.dueText
            }
            FollowUp {
                objectName: "nowNextAfter"
                visible: parent.showAfter
                label: qsTr("Next")
                value: card.info.afterText
            }
        }
    }
}
