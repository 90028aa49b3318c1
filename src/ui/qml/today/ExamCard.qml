import QtQuick
import QtQuick.Layouts
import Tollo

// The nearest exam within three weeks.
TolloCard {
    id: card
    objectName: "examCard"
    property var info: ({})

    Accessible.role: Accessible.StaticText
    Accessible.name: examLine.text + ", " + day.text + ", " + away.text

    RowLayout {
        width: parent.width
        spacing: 12
        Icon {
            Layout.alignment: Qt.AlignTop
            name: "flag"
            size: 22
            color: Theme.tollo.exam
        }
        Column {
            Layout.fillWidth: true
            spacing: 3
            Text {
                id: examLine
                objectName: "examLine"
                width: parent.width
                text: qsTr("Next exam · %1").arg(card.info.subject || "")
                wrapMode: Text.Wrap
                font: Theme.type.font("titleSmall", 600)
                color: Theme.tollo.plainText
                Accessible.ignored: true
            }
            Text {
                id: day
                width: parent.width
                text: card.info.day || ""
                wrapMode: Text.Wrap
                font: Theme.type.font("bodyMedium")
                color: Theme.tollo.secondaryText
                Accessible.ignored: true
            }
        }
        Text {
            id: away
            objectName: "examAway"
            Layout.alignment: Qt.AlignTop
            text: card.info.away || ""
            font: Theme.type.font("labelLarge", 700)
            color: Theme.tollo.exam
            Accessible.ignored: true
        }
    }
}
