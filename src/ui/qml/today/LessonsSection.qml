import QtQuick
import QtQuick.Controls.Material
import Tollo

// Today's lessons, cancelled ones included, or why there are none.
Column {
    id: section
    objectName: "lessonsSection"
    property TodayModel model
    signal openLesson(string id)
    signal refresh()

    width: parent ? parent.width : implicitWidth
    spacing: 10

    SectionTitle {
        title: qsTr("Today\u2019s lessons")
    }

    Repeater {
        model: section.model.lessons
        delegate: EventCard {
            objectName: "lessonCard"
            onTapped: section.openLesson(eventId)
        }
    }

    TolloText {
        objectName: "lessonsNote"
        visible: section.model.lessons.count === 0 && section.model.lessonsNote !== TodayModel.NoLessons
        width: parent.width
        text: section.model.lessonsNote === TodayModel.Loading ? qsTr("Loading today's schedule…") : qsTr("Refresh to check today's schedule.")
        wrapMode: Text.Wrap
        font: Theme.type.font("bodyMedium")
        color: Theme.tollo.secondaryText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    OutlinedButton {
        objectName: "lessonsRefresh"
        visible: section.model.lessons.count === 0 && section.model.lessonsNote === TodayModel.RefreshForLessons
        text: qsTr("Refresh")
        onClicked: section.refresh()
    }
    EmptyState {
        objectName: "noLessons"
        visible: section.model.lessons.count === 0 && section.model.lessonsNote === TodayModel.NoLessons
        compact: true
        icon: "wb_sunny"
        title: qsTr("No lessons today")
    }
    NextLessonCard {
        objectName: "nextLessonBelow"
        visible: section.model.lessons.count === 0 && section.model.nextLessonBelow.valid
        info: section.model.nextLessonBelow
        onTapped: section.openLesson(section.model.nextLessonBelow.eventId)
    }
}
