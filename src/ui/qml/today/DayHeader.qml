import QtQuick
import Tollo

// Today's date and, under it, the status line.
Column {
    id: header
    property TodayModel model

    width: parent ? parent.width : implicitWidth
    spacing: 4

    TolloText {
        objectName: "longDate"
        width: parent.width
        text: header.model.longDate
        wrapMode: Text.Wrap
        font: Theme.type.font("titleMedium", 500)
        color: Theme.tollo.secondaryText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    StatusLine {
        objectName: "statusLine"
        width: parent.width
        status: header.model.status
        updatedText: header.model.updatedText
    }
}
