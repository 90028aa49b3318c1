import QtQuick
import Tollo

// The line under the date: refreshing, a failed refresh, or how old the data
// is once it is at least 16 minutes old (TodayModel decides which, each minute).
Item {
    id: line
    property int status: TodayModel.None
    // When the data was last loaded, as shown.
    property string updatedText

    readonly property bool refreshing: status === TodayModel.Refreshing
    readonly property bool failed: status === TodayModel.Failed
    readonly property string shownText: refreshing ? qsTr("Refreshing…")
        : failed ? qsTr("Couldn't refresh. Pull down to try again.")
        : status === TodayModel.Stale ? qsTr("Updated %1. Pull down to refresh.").arg(updatedText)
        : ""

    visible: shownText.length > 0
    width: parent ? parent.width : 0
    implicitHeight: row.implicitHeight

    Row {
        id: row
        spacing: 6

        SpinningIcon {
            objectName: "statusIcon"
            visible: line.refreshing || line.failed
            anchors.verticalCenter: parent.verticalCenter
            name: line.refreshing ? "refresh" : "error_outline"
            spinning: line.refreshing
            size: 14
            color: line.failed ? Theme.tollo.exam : Theme.tollo.secondaryText
        }
        TolloText {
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
