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
        visible: block.model.nextLessonAbove.subject !== undefined
        info: block.model.nextLessonAbove
        onTapped: block.openLesson(block.model.nextLessonAbove.eventId || "")
    }

    Ticker {
        id: ticker
        period: 1000
        // The revision ties the card to every rebuild (a new load, a language switch).
        readonly property var info: block.model.nowNext(ticker.now, block.model.revision)
        visible: info.subject !== undefined

        NowNextCard {
            width: ticker.width
            info: ticker.info
            onTapped: block.openLesson(ticker.info.eventId || "")
        }
    }
}
