import QtQuick
import Tollo

// The line under the date: refreshing, a failed refresh, or how old the data is
// once it is at least 16 minutes old. Rebuilt every minute.
Ticker {
    id: line
    property bool refreshing: false
    property bool failed: false
    // When the data was last loaded (undefined before the first load), and that time as shown.
    property var updatedAt
    property string updatedText

    readonly property bool stale: updatedAt !== undefined && updatedAt !== null
        && (line.now.getTime() - updatedAt.getTime()) >= 16 * 60 * 1000
    readonly property string shownText: refreshing ? qsTr("Refreshing…")
        : failed ? qsTr("Couldn't refresh. Pull down to try again.")
        : stale ? qsTr("Updated %1. Pull down to refresh.").arg(updatedText)
        : ""

    period: 60000

    // The ticker itself stays shown so that the line appears once the data turns 16 minutes old.
    Row {
        visible: line.shownText.length > 0
        spacing: 6

        Icon {
            objectName: "statusIcon"
            visible: line.refreshing || line.failed
            anchors.verticalCenter: parent.verticalCenter
            name: line.refreshing ? "refresh" : "error_outline"
            size: 14
            color: line.failed && !line.refreshing ? Theme.tollo.exam : Theme.tollo.secondaryText
        }
        Text {
            objectName: "statusText"
            width: Math.min(implicitWidth, line.width - 20)
            text: line.shownText
            wrapMode: Text.Wrap
            font: Theme.type.font("bodySmall")
            color: Theme.tollo.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
