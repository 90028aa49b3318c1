import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// The Grades tab: the overall average with the strongest and weakest subjects,
// then one card per subject; typing a search lists the matching grades by
// course instead. Pull down to reload the grades; Ctrl+F focuses the search.
Page {
    id: screen
    objectName: "gradesScreen"
    property Item shell
    property int tabIndex

    readonly property real available: flick.width - 32
    readonly property real columnWidth: Math.min(available, 1040)

    title: qsTr("Grades")
    Accessible.name: title

    function openSubject(course) {
        screen.StackView.view.push(subjectPage, { shell: screen.shell, course: course })
    }

    Component {
        id: subjectPage
        SubjectGradesScreen {}
    }

    GradesModel {
        id: grades
        state: AppScope.state
        language: AppScope.language
        search: searchField.text
    }

    background: ScreenBackground {}

    header: TitleBar {
        title: screen.title
        alignWidth: screen.columnWidth
        onAccountRequested: screen.shell.showAccount()
    }

    Shortcut {
        enabled: screen.visible && grades.hasGrades
        sequences: [StandardKey.Find]
        onActivated: {
            searchField.forceActiveFocus(Qt.ShortcutFocusReason)
            searchField.selectAll()
        }
    }

    RefreshFlickable {
        id: flick
        objectName: "gradesList"
        anchors.fill: parent
        contentHeight: body.implicitHeight + 40
        refreshing: grades.refreshing
        onRefreshRequested: grades.reload()

        Column {
            id: body
            width: flick.width
            spacing: 0

            Item { width: 1; height: 4 }

            StatusBanner {
                objectName: "statusBanner"
                visible: grades.hasBanner
                x: (parent.width - width) / 2
                width: screen.columnWidth
                kind: grades.bannerKind
                text: grades.bannerText
                onHide: AppScope.dismissBanner()
            }
            Item { width: 1; height: 12; visible: grades.hasBanner }

            Column {
                id: content
                objectName: "gradesContent"
                x: (parent.width - width) / 2
                width: screen.columnWidth
                spacing: 0

                SearchField {
                    id: searchField
                    objectName: "gradeSearch"
                    label: qsTr("Search grades")
                    visible: grades.hasGrades
                    width: parent.width
                }
                Item { width: 1; height: 16; visible: searchField.visible }

                BusyIndicator {
                    objectName: "gradesLoading"
                    visible: grades.content === GradesModel.Loading
                    running: visible
                    anchors.horizontalCenter: parent.horizontalCenter
                    Accessible.name: qsTr("Loading")
                }

                LoadIssueCard {
                    objectName: "gradesIssue"
                    visible: grades.content === GradesModel.LoadIssue
                    title: qsTr("Couldn't load your grades")
                    issueText: grades.issueText
                    offline: grades.offline
                    onRetry: AppScope.refresh()
                }

                EmptyState {
                    objectName: "gradesEmpty"
                    visible: grades.content === GradesModel.Empty
                    icon: "emoji_events"
                    title: qsTr("No grades yet")
                    message: qsTr("Grades appear here as teachers post them.")
                }

                EmptyState {
                    objectName: "gradesNoMatches"
                    visible: grades.content === GradesModel.NoMatches
                    icon: "search"
                    title: qsTr("No matches")
                }

                // Search results: the matching grades under their course.
                Column {
                    objectName: "gradeResults"
                    visible: grades.content === GradesModel.Results
                    width: parent.width
                    Repeater {
                        model: grades.resultTitles
                        delegate: ListSection {
                            required property int index
                            required property string modelData
                            objectName: "resultSection"
                            title: modelData
                            Repeater {
                                model: grades.resultGrades(index)
                                delegate: GradeRow {}
                            }
                        }
                    }
                }

                // The overview: the hero, then the subject cards.
                Column {
                    objectName: "gradesOverview"
                    visible: grades.content === GradesModel.Overview
                    width: parent.width

                    Hero {
                        visible: grades.hero.valid
                        info: grades.hero
                    }
                    Item { width: 1; height: 18; visible: grades.hero.valid }
                    SectionTitle {
                        objectName: "subjectsTitle"
                        title: qsTr("Subjects")
                    }
                    Item { width: 1; height: 10 }

                    Flow {
                        id: cards
                        objectName: "subjectCards"
                        readonly property bool twoColumns: width >= 700
                        width: parent.width
                        spacing: twoColumns ? 16 : 14
                        Repeater {
                            model: grades.subjects
                            delegate: SubjectCard {
                                width: cards.twoColumns ? (cards.width - 16) / 2 : cards.width
                                onTapped: screen.openSubject(course)
                            }
                        }
                    }
                    Item { width: 1; height: 14 }

                    Ticker {
                        id: updatedTicker
                        period: 60000
                        TolloText {
                            objectName: "gradesUpdated"
                            width: parent.width
                            visible: text.length > 0
                            horizontalAlignment: Text.AlignHCenter
                            // Again on every rebuild: a download changes the time too.
                            text: grades.revision >= 0 ? grades.updatedLine(updatedTicker.now) : ""
                            wrapMode: Text.Wrap
                            font: Theme.type.font("bodySmall", -1, 11)
                            color: Theme.tollo.tertiaryText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }
            }
        }
    }

    ScrollIntoView {
        flickable: flick
    }
}
