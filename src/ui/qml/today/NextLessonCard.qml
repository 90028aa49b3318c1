import QtQuick
import QtQuick.Layouts
import Tollo

// The next lesson on a later day (or later today, once today's are over).
TolloCard {
    id: card
    property lessonCardRow info

    tappable: true
    accessibleLabel: qsTr("Next lesson") + ": " + card.info.subject + ", " + card.info.when + ", " + card.info.away
    accessibleHint: qsTr("Show timetable details")

    RowLayout {
        width: parent.width
        spacing: 12

        SubjectDot {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 6
            color: Theme.tollo.eventColor(card.info.kindName, card.info.subject)
            diameter: 8
        }
        Column {
            Layout.fillWidth: true
            spacing: 4
            TolloText {
                text: qsTr("Next lesson")
                font: Theme.type.font("labelLarge", 600)
                color: Theme.tollo.secondaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            TolloText {
                objectName: "nextLessonSubject"
                width: parent.width
                text: card.info.subject
                wrapMode: Text.Wrap
                font: Theme.type.font("titleMedium", 600)
                color: Theme.tollo.plainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            TolloText {
                width: parent.width
                objectName: "nextLessonWhen"
                text: card.info.when
                wrapMode: Text.Wrap
                font: Theme.type.font("bodyMedium")
                color: Theme.tollo.secondaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        TolloText {
            Layout.alignment: Qt.AlignTop
            text: card.info.away
            font: Theme.type.font("labelLarge", 600)
            color: Theme.tollo.readableAccent
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
