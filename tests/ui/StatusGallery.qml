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
    property alias banner: banner
    property alias issueCard: issueCard
    property alias statusLine: statusLine
    property alias row: row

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
                DeadlineRow {
                    id: row
                    objectName: "row"
                    title: "Essay on the Romantic poets"
                    course: "Polish"
                    homeworkState: "upcoming"
                    deadlineLine: "Today, 23:59"
                    isTest: true
                    typeLabel: "Test"
                    onTapped: window.rowTaps++
                }
                DeadlineRow {
                    objectName: "rowSubmitted"
                    title: "Lab report: pendulum"
                    course: "Physics"
                    homeworkState: "submitted"
                    grade: "8"
                    submittedWhen: "Mon 10 Mar, 18:02"
                    isNew: true
                }
                DeadlineRow {
                    objectName: "rowLate"
                    title: "Worksheet 7"
                    course: "Mathematics"
                    homeworkState: "overdue"
                    deadlineLine: "Yesterday, 08:00"
                    awaitingHandIn: true
                    extended: true
                }
            }
        }
    }
}
