import QtQuick
import Tollo

// One grade: the assessment with its group, teacher and comment, and the mark
// in a chip on the right. Read as one line. Its fields are the roles of GradeListModel.
Item {
    id: row
    required property string title
    required property string details
    required property string comment
    required property string chip
    required property string spoken

    readonly property real padLeft: Theme.tollo.rowPadLeft()
    readonly property real padRight: Theme.tollo.rowPadRight()
    readonly property real padTop: Theme.tollo.rowPadVertical(8)

    objectName: "gradeRow"
    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(texts.implicitHeight, gradeChip.height) + 2 * padTop

    Accessible.role: Accessible.StaticText
    Accessible.name: spoken

    Column {
        id: texts
        x: row.padLeft
        y: row.padTop
        width: row.width - row.padLeft - row.padRight - gradeChip.width - 8
        spacing: 3

        TolloText {
            objectName: "gradeTitle"
            width: parent.width
            text: row.title
            wrapMode: Text.Wrap
            font: Theme.type.font("bodyLarge", 500)
            color: Theme.tollo.plainText
        }
        TolloText {
            objectName: "gradeDetails"
            visible: text.length > 0
            width: parent.width
            text: row.details
            wrapMode: Text.Wrap
            font: Theme.type.font("bodySmall")
            color: Theme.tollo.secondaryText
        }
        TolloText {
            objectName: "gradeComment"
            visible: text.length > 0
            width: parent.width
            text: row.comment
            wrapMode: Text.Wrap
            font: Theme.type.font("bodySmall", -1, 11.5)
            color: Theme.tollo.secondaryText
        }
    }

    GradeChip {
        id: gradeChip
        objectName: "gradeChip"
        x: row.width - row.padRight - width
        y: row.padTop
        text: row.chip
    }
}
