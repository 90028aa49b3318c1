import QtQuick
import Tollo

// A grade in a pill: quiet for the middle marks, otherwise in the grade's colour.
Rectangle {
    id: chip
    property string text

    readonly property bool neutral: Theme.tollo.isNeutralGrade(text)
    readonly property color fill: neutral ? Theme.tollo.quietFill : Theme.tollo.gradeValue(text)

    implicitWidth: label.implicitWidth + 18
    implicitHeight: label.implicitHeight + 6
    width: implicitWidth
    height: implicitHeight
    radius: 20
    color: fill

    TolloText {
        id: label
        objectName: "gradeChipText"
        anchors.centerIn: parent
        text: chip.text
        font: Theme.type.font("labelLarge", 700, 12)
        color: chip.neutral ? Theme.tollo.plainText : Theme.tollo.foregroundOn(chip.fill)
        Accessible.ignored: true
    }
}
