import QtQuick
import QtQuick.Controls.Material
import Tollo

// The status parts of the Today screen, as a screen would feed them.
TolloWindow {
    id: window
    width: 420
    height: 900
    visible: true
    title: "Status"

    property int hides: 0
    property int retries: 0
    property int rowTaps: 0
    required property DeadlineListModel deadlines
    property alias banner: banner
    property alias issueCard: issueCard
    property alias statusLine: statusLine

    ScreenBackground {
        anchors.fill: parent

        Column {
            x: 16
            y: 12
            width: parent.width - 32
            spacing: 12

            StatusBanner {
                id: banner
                objectName: "banner"
                kind: "offline"
                text: "The school system could not be reached."
                onHide: window.hides++
            }

            StatusLine {
                id: statusLine
                objectName: "statusLine"
            }

            LoadIssueCard {
                id: issueCard
                objectName: "issueCard"
                title: "Couldn't load homework"
                issueText: "No connection to the school system."
                onRetry: window.retries++
            }

            TolloCard {
                padding: 0
                Column {
                    width: parent.width
                    // Rows as a DeadlineListModel hands them over.
                    Repeater {
                        model: window.deadlines
                        delegate: DeadlineRow {
                            objectName: ["row", "rowSubmitted", "rowLate"][index]
                            onTapped: if (index === 0) window.rowTaps++
                        }
                    }
                }
            }
        }
    }
}
