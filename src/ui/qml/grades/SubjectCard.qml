import QtQuick
import Tollo

// One subject on the Grades tab: its dot, name and trend, how many grades and
// a line of the recent marks; on the right the average, the target and a
// chevron. Tapping opens the subject. Its fields are the roles of SubjectCardListModel.
TolloCard {
    id: card
    required property string course
    required property string name
    required property bool hasAverage
    required property string average
    required property string colourGrade
    required property string targetText
    required property int trend
    required property string gradesCount
    required property list<real> sparkline
    required property string spoken

    readonly property color subjectColour: Theme.tollo.subject(name)

    objectName: "subjectCard"
    padding: 0
    tappable: true
    accessibleLabel: name
    accessibleHint: spoken

    Item {
        width: parent.width
        implicitHeight: Math.max(middle.implicitHeight, right.implicitHeight) + 21

        SubjectDot {
            x: card.flat ? 0 : 14
            y: 11 + (nameRow.height - height) / 2
            diameter: 8
            color: card.subjectColour
        }

        Column {
            id: middle
            x: (card.flat ? 0 : 14) + 8 + 10
            y: 11
            width: right.x - x - 12
            spacing: 0

            Row {
                id: nameRow
                width: parent.width
                spacing: 6
                TolloText {
                    objectName: "subjectName"
                    width: Math.min(implicitWidth, nameRow.width - (badge.visible ? badge.width + 6 : 0))
                    text: card.name
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font: Theme.type.font("bodyLarge", 600)
                    color: Theme.tollo.plainText
                }
                TrendBadge {
                    id: badge
                    objectName: "trendBadge"
                    anchors.verticalCenter: parent.verticalCenter
                    trend: card.trend
                }
            }
            Item { width: 1; height: 4 }
            TolloText {
                objectName: "subjectCount"
                width: parent.width
                text: card.gradesCount
                wrapMode: Text.Wrap
                font: Theme.type.font("bodySmall", -1, 11.5)
                color: Theme.tollo.secondaryText
            }
            Item { width: 1; height: 6; visible: sparkline.visible }
            Sparkline {
                id: sparkline
                objectName: "sparkline"
                width: parent.width
                values: card.sparkline
                color: card.subjectColour
            }
        }

        Row {
            id: right
            x: parent.width - width - (card.flat ? 0 : 14)
            y: 11
            spacing: 6

            Column {
                anchors.verticalCenter: parent.verticalCenter
                TolloText {
                    objectName: "noAverage"
                    visible: !card.hasAverage
                    anchors.right: parent.right
                    text: qsTr("No average yet")
                    font: Theme.type.font("bodySmall", 600, 12)
                    color: Theme.tollo.secondaryText
                }
                TolloText {
                    objectName: "subjectAverage"
                    visible: card.hasAverage
                    anchors.right: parent.right
                    text: card.average
                    font: Theme.type.font("titleLarge", 700, 22)
                    color: Theme.tollo.gradeValue(card.colourGrade)
                }
                TolloText {
                    visible: card.hasAverage
                    anchors.right: parent.right
                    text: qsTr("of 9")
                    font: Theme.type.font("bodySmall", -1, 11)
                    color: Theme.tollo.secondaryText
                }
                TolloText {
                    objectName: "subjectTarget"
                    visible: text.length > 0
                    anchors.right: parent.right
                    text: card.targetText
                    font: Theme.type.font("bodySmall", 600, 11)
                    color: Theme.tollo.secondaryText
                }
            }
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron_right"
                size: 20
                color: Theme.tollo.tertiaryText
            }
        }
    }
}
