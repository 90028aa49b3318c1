import QtQuick
import Tollo

// The overall picture: the average in a ring, how many grades and subjects,
// the strongest subject and the one with most to gain, and the target line.
TolloCard {
    id: hero
    property heroRow info

    readonly property color tone: Theme.tollo.gradeValue(info.colourGrade)
    readonly property bool largeText: Theme.textScale >= 1.6

    objectName: "gradesHero"
    padding: 16

    // Large text stacks the average over the facts.
    Grid {
        width: parent.width
        columns: hero.largeText ? 1 : 2
        columnSpacing: 18
        rowSpacing: 12
        verticalItemAlignment: Grid.AlignVCenter

        // Large text: the average and what it is out of, in words.
        Column {
            id: bigAverage
            visible: hero.largeText
            width: parent.width
            spacing: 4
            TolloText {
                objectName: "heroAverageLarge"
                text: hero.info.average
                font: Theme.type.font("displaySmall", 700)
                color: Theme.tollo.readableInk(hero.tone, 4.65)
                Accessible.role: Accessible.StaticText
                Accessible.name: hero.info.spoken
            }
            TolloText {
                objectName: "heroOutOf"
                width: parent.width
                text: qsTr("Overall average out of 9")
                wrapMode: Text.Wrap
                font: Theme.type.font("bodyMedium", -1, 14)
                color: Theme.tollo.secondaryText
                Accessible.ignored: true
            }
        }

        RingGauge {
            id: ring
            objectName: "heroRing"
            visible: !hero.largeText
            size: 116
            stroke: 12
            fraction: hero.info.fraction
            color: hero.tone
            accessibleName: hero.info.spoken

            Column {
                TolloText {
                    objectName: "heroAverage"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: hero.info.average
                    font: Theme.type.font("displaySmall", 700, 30)
                    color: Theme.tollo.readableInk(hero.tone, 4.65)
                }
                TolloText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("of 9")
                    font: Theme.type.font("bodySmall", -1, 11)
                    color: Theme.tollo.secondaryText
                }
            }
        }

        Column {
            id: facts
            width: hero.largeText ? parent.width : parent.width - ring.width - parent.columnSpacing
            spacing: 10

            Repeater {
                model: [
                    { name: "heroGrades", text: hero.info.gradesCount },
                    { name: "heroSubjects", text: hero.info.subjectsCount },
                    { name: "heroStrongest", text: hero.info.strongest },
                    { name: "heroMostToGain", text: hero.info.mostToGain },
                ]
                delegate: TolloText {
                    required property var modelData
                    objectName: modelData.name
                    visible: text.length > 0
                    width: facts.width
                    text: modelData.text
                    wrapMode: Text.Wrap
                    font: Theme.type.font("bodySmall", 500)
                    color: Theme.tollo.plainText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }

    Item { width: 1; height: 14; visible: targetRow.visible }
    Row {
        id: targetRow
        visible: hero.info.targetLine.length > 0
        width: parent.width
        spacing: 8
        Icon {
            name: "flag"
            size: 16
            color: Theme.tollo.secondaryText
        }
        TolloText {
            objectName: "heroTargetLine"
            width: parent.width - 24
            text: hero.info.targetLine
            wrapMode: Text.Wrap
            font: Theme.type.font("bodySmall")
            color: Theme.tollo.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
