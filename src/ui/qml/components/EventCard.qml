import QtQuick
import QtQuick.Layouts
import Tollo

// One timetable entry: subject (struck through when cancelled), its tags,
// where and when, teacher. Its fields are the roles of EventListModel.
TolloCard {
    id: card
    required property string eventId
    required property string subject
    required property string kindName
    required property bool cancelled
    required property bool exam
    required property list<spanRow> where
    required property string wherePlain
    required property string teacher
    required property string spokenName

    objectName: "eventCard"
    tappable: true
    accessibleLabel: card.spokenName
    accessibleHint: qsTr("Show timetable details")

    RowLayout {
        width: parent.width
        spacing: 12

        SubjectDot {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 7
            color: Theme.tollo.eventColor(card.kindName, card.subject)
            diameter: 8
        }
        Column {
            Layout.fillWidth: true
            spacing: 5
            TolloText {
                objectName: "eventSubject"
                width: parent.width
                readonly property string subject: card.subject
                text: card.cancelled ? "<s>" + subject.replace(/&/g, "&amp;").replace(/</g, "&lt;") + "</s>" : subject
                textFormat: card.cancelled ? Text.StyledText : Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.type.font("titleMedium", 600)
                color: card.cancelled ? Theme.tollo.secondaryText : Theme.tollo.plainText
                Accessible.ignored: true
            }
            Row {
                visible: card.exam || card.cancelled
                spacing: 8
                Tag {
                    visible: card.exam
                    text: qsTr("Exam")
                    tagColor: Theme.tollo.exam
                }
                Tag {
                    visible: card.cancelled
                    text: qsTr("Cancelled")
                    tagColor: Theme.tollo.cancelled
                }
            }
            WhereAndWhen {
                spans: card.where
                plainText: card.wherePlain
            }
            TolloText {
                visible: text.length > 0
                width: parent.width
                text: card.teacher
                wrapMode: Text.Wrap
                font: Theme.type.font("bodyMedium")
                color: Theme.tollo.secondaryText
                Accessible.ignored: true
            }
        }
    }
}
