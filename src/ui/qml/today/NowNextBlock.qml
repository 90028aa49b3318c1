import QtQuick
import Tollo

// The lesson now or next, counting down every second; or, once today's lessons
// are over, the next lesson on a later day.
Column {
    id: block
    objectName: "nowNextBlock"
    property TodayModel model
    signal openLesson(string id)

    width: parent ? parent.width : implicitWidth
    spacing: 12

    NextLessonCard {
        objectName: "nextLessonAbove"
        visible: block.model.nextLessonAbove.valid
        info: block.model.nextLessonAbove
        onTapped: block.openLesson(block.model.nextLessonAbove.eventId)
    }

    NowNextCard {
        visible: block.model.nowNext.valid
        info: block.model.nowNext
        onTapped: block.openLesson(block.model.nowNext.eventId)
    }
}
