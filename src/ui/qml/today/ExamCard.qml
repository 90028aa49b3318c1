import QtQuick
import QtQuick.Layouts
import Tollo

// The nearest exam within three weeks.
TolloCard {
    id: card
    objectName: "examCard"
    property examRow info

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
            TolloText {
                objectName: "examLine"
                width: parent.width
                text: card.info.line
                wrapMode: Text.Wrap
                font: Theme.type.font("titleSmall", 600)
                color: Theme.tollo.plainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            TolloText {
                objectName: "examDay"
                width: parent.width
                text: card.info.day
                wrapMode: Text.Wrap
                font: Theme.type.font("bodyMedium")
                color: Theme.tollo.secondaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        TolloText {
            objectName: "examAway"
            Layout.alignment: Qt.AlignTop
            text: card.info.away
            font: Theme.type.font("labelLarge", 700)
            color: Theme.tollo.exam
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
