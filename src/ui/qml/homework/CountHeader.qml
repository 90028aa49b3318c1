import QtQuick
import Tollo

// A section's header: an optional icon, the title and how many are in it.
Row {
    id: header
    property string icon
    property color tone: Theme.tollo.secondaryText
    property string title
    property string countText
    // Past-deadline work reads "Past deadline · 3 assignments", all in one weight.
    property bool plainCount: false

    objectName: "countHeader"
    spacing: 6
    Accessible.role: Accessible.Heading
    Accessible.name: plainCount ? title + " · " + countText : title + " " + countText

    Icon {
        visible: header.icon.length > 0
        anchors.verticalCenter: parent.verticalCenter
        name: header.icon
        size: 16
        color: header.tone
    }
    TolloText {
        objectName: "countHeaderText"
        width: Math.min(implicitWidth, header.width - (header.icon.length > 0 ? 22 : 0))
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.StyledText
        wrapMode: Text.Wrap
        text: header.plainCount
              ? header.title + " · " + header.countText
              : header.title + "&nbsp;&nbsp;<span style=\"font-weight:400; color:" + Theme.tollo.tertiaryText + "\">"
                + header.countText.replace(/ /g, "&nbsp;") + "</span>"
        font: Theme.type.font("titleSmall", 600)
        color: header.tone
        Accessible.ignored: true
    }
}
