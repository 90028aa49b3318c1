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
                Column {
                    width: parent.width
                    // Rows as DeadlineListModel hands them over.
                    DeadlineRow {
                        id: row
                        objectName: "row"
                        index: 0
                        homeworkId: "h1"
                        title: "Essay on the Romantic poets"
                        course: "Polish"
                        homeworkState: DeadlineListModel.Upcoming
                        late: false
                        showCourse: false
                        isNew: false
                        openLine: "Polish · Today, 23:59"
                        awaitingHandIn: false
                        isTest: true
                        typeLabel: "Test"
                        grade: ""
                        submittedWhen: ""
                        extended: false
                        spokenStatus: "Polish · Today, 23:59, Test"
                        onTapped: window.rowTaps++
                    }
                    DeadlineRow {
                        objectName: "rowSubmitted"
                        index: 1
                        homeworkId: "h2"
                        title: "Lab report: pendulum"
                        course: "Physics"
                        homeworkState: DeadlineListModel.Submitted
                        late: false
                        showCourse: true
                        isNew: true
                        openLine: ""
                        awaitingHandIn: false
                        isTest: false
                        typeLabel: "Homework"
                        grade: "8"
                        submittedWhen: "Submitted Mon 10 Mar, 18:02"
                        extended: false
                        spokenStatus: "Physics, Submitted, 8, Submitted Mon 10 Mar, 18:02"
                    }
                    DeadlineRow {
                        objectName: "rowLate"
                        index: 2
                        homeworkId: "h3"
                        title: "Worksheet 7"
                        course: "Mathematics"
                        homeworkState: DeadlineListModel.Overdue
                        late: true
                        showCourse: true
                        isNew: false
                        openLine: "Yesterday, 08:00"
                        awaitingHandIn: true
                        isTest: false
                        typeLabel: "Homework"
                        grade: ""
                        submittedWhen: ""
                        extended: true
                        spokenStatus: "Mathematics, Yesterday, 08:00, Awaiting submission, extended"
                    }
                }
            }
        }
    }
}
