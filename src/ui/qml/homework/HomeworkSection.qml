import QtQuick
import Tollo

// One section of the homework list: its header, its rows on one card and its footnote.
Column {
    id: section
    required property int kind
    required property string title
    required property string countText
    required property string footer
    required property var rows

    signal open(string id)
    signal toggleStar(string id)
    signal toggleFinished(string id)
    signal menuRequested(string id, bool finished, bool canFinish, bool starred, Item item, real x, real y)

    readonly property bool pastDeadline: kind === HomeworkModel.PastDeadline

    objectName: "homeworkSection"
    width: parent ? parent.width : implicitWidth
    spacing: 8

    CountHeader {
        x: Theme.tollo.flat ? 0 : 4
        width: parent.width - x
        title: section.title
        countText: section.countText
        plainCount: section.pastDeadline
        icon: section.kind === HomeworkModel.Starred ? "star"
            : section.kind === HomeworkModel.Overdue ? "warning"
            : section.pastDeadline ? "schedule" : ""
        tone: section.kind === HomeworkModel.Overdue ? Theme.tollo.exam : Theme.tollo.secondaryText
    }

    TolloCard {
        objectName: "homeworkRows"
        padding: 0
        Column {
            width: parent.width
            Repeater {
                model: section.rows
                delegate: HomeworkRow {
                    rowGroup: section.kind
                    onOpen: section.open(homeworkId)
                    onToggleStar: section.toggleStar(homeworkId)
                    onToggleFinished: section.toggleFinished(homeworkId)
                    onMenuRequested: (item, x, y) => section.menuRequested(homeworkId, finished, canFinish, starred, item, x, y)
                }
            }
        }
    }

    TolloText {
        objectName: "sectionFooter"
        visible: section.footer.length > 0
        x: Theme.tollo.flat ? 0 : 16
        width: parent.width - 2 * x
        text: section.footer
        wrapMode: Text.Wrap
        font: Theme.type.font("bodySmall")
        color: Theme.tollo.secondaryText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Item { width: 1; height: 8 }
}
