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
        text: qsTr("Today\u2019s lessons")
    }

    Repeater {
        model: section.model.lessons
        delegate: EventCard {
            required property var modelData
            objectName: "lessonCard"
            info: modelData
            onTapped: section.openLesson(modelData.eventId)
        }
    }

    Text {
        objectName: "lessonsNote"
        visible: section.model.lessons.length === 0 && section.model.lessonsEmpty !== "noLessons"
        width: parent.width
        text: section.model.lessonsEmpty === "loading" ? qsTr("Loading today's schedule…") : qsTr("Refresh to check today's schedule.")
        wrapMode: Text.Wrap
        font: Theme.type.font("bodyMedium")
        color: Theme.tollo.secondaryText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Button {
        visible: section.model.lessons.length === 0 && section.model.lessonsEmpty === "refresh"
        text: qsTr("Refresh")
        flat: false
        Material.background: "transparent"
        Material.elevation: 0
        Accessible.name: text
        Accessible.onPressAction: clicked()
        onClicked: section.refresh()
    }
    EmptyState {
        objectName: "noLessons"
        visible: section.model.lessons.length === 0 && section.model.lessonsEmpty === "noLessons"
        compact: true
        icon: "wb_sunny"
        title: qsTr("No lessons today")
    }
    NextLessonCard {
        objectName: "nextLessonBelow"
        visible: section.model.lessons.length === 0 && section.model.nextLessonBelow.subject !== undefined
        info: section.model.nextLessonBelow
        onTapped: section.openLesson(section.model.nextLessonBelow.eventId || "")
    }
}
