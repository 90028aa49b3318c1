import QtQuick
import QtQuick.Layouts
import Tollo

// One timetable entry: subject (struck through when cancelled), its tags, where and when, teacher.
TolloCard {
    id: card
    // subject, kind, cancelled, exam, where, wherePlain, teacher
    property var info: ({})

    tappable: true
    accessibleLabel: qsTr("Show timetable details")

    RowLayout {
        width: parent.width
        spacing: 12

        SubjectDot {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 7
            color: Theme.tollo.eventColor(card.info.kind || "lesson", card.info.subject || "")
            diameter: 8
        }
        Column {
            Layout.fillWidth: true
            spacing: 5
            Text {
                objectName: "eventSubject"
                width: parent.width
                readonly property string subject: card.info.subject || ""
                text: card.info.cancelled ? "<s>" + subject.replace(/&/g, "&amp;").replace(/</g, "&lt;") + "</s>" : subject
                textFormat: card.info.cancelled ? Text.StyledText : Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.type.font("titleMedium", 600)
                color: card.info.cancelled ? Theme.tollo.secondaryText : Theme.tollo.plainText
                Accessible.role: Accessible.StaticText
                Accessible.name: subject
            }
            Row {
                visible: !!card.info.exam || !!card.info.cancelled
                spacing: 8
                Tag {
                    visible: !!card.info.exam
                    text: qsTr("Exam")
                    tagColor: Theme.tollo.exam
                }
                Tag {
                    visible: !!card.info.cancelled
                    text: qsTr("Cancelled")
                    tagColor: Theme.tollo.cancelled
                }
            }
            WhereAndWhen {
                spans: card.info.where || []
                plainText: card.info.wherePlain || ""
            }
            Text {
                visible: text.length > 0
                width: parent.width
                text: card.info.teacher || ""
                wrapMode: Text.Wrap
                font: Theme.type.font("bodyMedium")
                color: Theme.tollo.secondaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
