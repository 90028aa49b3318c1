import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// One assignment: what it is and when it is due, how it is handed in, the
// instructions, the teacher's feedback and the saved answer. Used as its own
// page and inside the wide homework screen (`embedded`).
Item {
    id: body
    property alias homeworkId: detail.homeworkId
    property bool embedded: false
    // Where the school's page opens.
    property StackView stack
    // Opens the tutor's pages above the shell.
    property Item shell
    readonly property alias model: detail

    HomeworkDetailModel {
        id: detail
        state: AppScope.state
        ai: AppScope.ai
        language: AppScope.language
    }

    RefreshFlickable {
        id: flick
        objectName: "homeworkDetail"
        anchors.fill: parent
        contentHeight: column.implicitHeight + 12 + 32
        onRefreshRequested: detail.load(true)

        Column {
            id: column
            y: 12
            width: Math.min(760, flick.width - 32)
            x: (flick.width - width) / 2
            spacing: 16

            // The summary.
            TolloCard {
                Column {
                    width: parent.width
                    spacing: 8

                    StarButton {
                        visible: body.embedded
                        anchors.right: parent.right
                        starred: detail.starred
                        onClicked: detail.toggleStar()
                    }
                    ReadableText {
                        objectName: "detailTitle"
                        text: detail.title
                        font: Theme.type.font("headlineSmall", 600)
                    }
                    TolloText {
                        objectName: "detailCourse"
                        width: parent.width
                        text: detail.course
                        wrapMode: Text.Wrap
                        font: Theme.type.font("bodyMedium")
                        color: Theme.tollo.secondaryText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Row {
                        width: parent.width
                        spacing: 6
                        Icon {
                            name: detail.late ? "error" : "schedule"
                            size: 18
                            color: detail.late ? Theme.tollo.exam : Theme.tollo.secondaryText
                        }
                        TolloText {
                            objectName: "detailDue"
                            width: parent.width - 24
                            text: detail.dueLine
                            wrapMode: Text.Wrap
                            font: Theme.type.font("bodyMedium", detail.late ? 500 : -1)
                            color: detail.late ? Theme.tollo.exam : Theme.tollo.secondaryText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                    TolloText {
                        objectName: "detailExtended"
                        visible: text.length > 0
                        width: parent.width
                        text: detail.extendedText
                        wrapMode: Text.Wrap
                        font: Theme.type.font("bodySmall")
                        color: Theme.tollo.secondaryText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Row {
                        visible: detail.isTest || detail.grade.length > 0
                        spacing: 8
                        Tag {
                            visible: detail.isTest
                            text: detail.typeLabel
                            tagColor: Theme.tollo.exam
                        }
                        Tag {
                            objectName: "detailGrade"
                            visible: detail.grade.length > 0
                            text: detail.grade
                            tagColor: Theme.tollo.isNeutralGrade(detail.grade) ? Theme.tollo.secondaryText : Theme.tollo.gradeValue(detail.grade)
                        }
                    }
                    CheckBox {
                        id: finishBox
                        objectName: "finishCheck"
                        visible: detail.canFinish
                        checked: detail.finished
                        text: detail.finished ? qsTr("Finished") : qsTr("Mark finished")
                        implicitHeight: Math.max(48, implicitContentHeight)
                        Material.accent: Theme.tollo.readableAccent
                        Accessible.name: text
                        // Every way in asks the model; the box shows what the state then says.
                        Accessible.onPressAction: detail.toggleFinished()
                        Accessible.onToggleAction: detail.toggleFinished()
                        onToggled: detail.toggleFinished()
                        Keys.onReturnPressed: detail.toggleFinished()
                        Keys.onEnterPressed: detail.toggleFinished()
                        FocusRing { shown: finishBox.visualFocus }
                    }
                    OutlinedButton {
                        id: askTutor
                        objectName: "askTutorButton"
                        visible: detail.tutorAvailable && body.shell !== null
                        text: qsTr("Ask tutor")
                        onClicked: body.shell.openTutorChat(detail.askLine, detail.askContext)
                        contentItem: Row {
                            spacing: 8
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "auto_awesome"
                                size: 18
                                color: Theme.tollo.readableAccent
                            }
                            TolloText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: askTutor.text
                                font: Theme.type.font("labelLarge", 600)
                                color: Theme.tollo.readableAccent
                                Accessible.ignored: true
                            }
                        }
                    }
                }
            }

            DetailSection {
                objectName: "handInSection"
                title: qsTr("Hand in")
                TolloText {
                    objectName: "detailStatus"
                    width: parent.width
                    text: detail.schoolStatus
                    wrapMode: Text.Wrap
                    font: Theme.type.font("bodyLarge", 500)
                    color: Theme.tollo.plainText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                TolloText {
                    visible: text.length > 0
                    width: parent.width
                    text: detail.firstSubmitted
                    wrapMode: Text.Wrap
                    font: Theme.type.font("bodyMedium")
                    color: Theme.tollo.secondaryText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Button {
                    id: schoolLink
                    objectName: "schoolLink"
                    visible: detail.schoolLinkText.length > 0
                    flat: true
                    leftPadding: 4
                    text: detail.schoolLinkText
                    contentItem: Row {
                        spacing: 8
                        Icon { name: "open_in_new"; size: 18; color: Theme.tollo.readableAccent; anchors.verticalCenter: parent.verticalCenter }
                        TolloText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: schoolLink.text
                            font: Theme.type.font("labelLarge", 600)
                            color: Theme.tollo.readableAccent
                            Accessible.ignored: true
                        }
                    }
                    FocusRing { shown: schoolLink.visualFocus; radius: height / 2 }
                    Accessible.name: text
                    Accessible.onPressAction: clicked()
                    onClicked: WebPages.push(body.stack, qsTr("Homework"), detail.schoolPage)
                }
                TolloText {
                    objectName: "handInNote"
                    width: parent.width
                    text: detail.handInNote
                    wrapMode: Text.Wrap
                    font: Theme.type.font("bodySmall")
                    color: Theme.tollo.secondaryText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            DetailSection {
                objectName: "instructionsSection"
                title: qsTr("Instructions")
                Row {
                    objectName: "detailError"
                    visible: detail.errorText.length > 0
                    width: parent.width
                    spacing: 8
                    Icon { name: "error"; size: 20; color: Theme.tollo.exam }
                    Column {
                        width: parent.width - 28
                        spacing: 6
                        TolloText {
                            objectName: "detailErrorText"
                            width: parent.width
                            text: detail.errorText
                            wrapMode: Text.Wrap
                            font: Theme.type.font("bodySmall")
                            color: Theme.tollo.plainText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        OutlinedButton {
                            objectName: "detailRetry"
                            text: qsTr("Try again")
                            onClicked: detail.load(false)
                        }
                    }
                }
                BusyIndicator {
                    objectName: "detailLoading"
                    visible: detail.loading
                    running: visible
                    Accessible.name: qsTr("Loading")
                }
                ReadableText {
                    objectName: "detailDescription"
                    visible: !detail.loading && text.length > 0
                    text: detail.description
                }
                TolloText {
                    objectName: "detailDescriptionNote"
                    visible: !detail.loading && text.length > 0
                    width: parent.width
                    text: detail.descriptionNote
                    wrapMode: Text.Wrap
                    font: Theme.type.font("bodyMedium")
                    color: Theme.tollo.secondaryText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Row {
                    visible: !detail.loading && detail.author.length > 0
                    spacing: 6
                    Icon { name: "person"; size: 16; color: Theme.tollo.secondaryText; anchors.verticalCenter: parent.verticalCenter }
                    TolloText {
                        objectName: "detailAuthor"
                        anchors.verticalCenter: parent.verticalCenter
                        text: detail.author
                        font: Theme.type.font("bodySmall")
                        color: Theme.tollo.secondaryText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }

            DetailSection {
                objectName: "feedbackSection"
                visible: detail.feedback.length > 0
                title: qsTr("Teacher feedback")
                ReadableText {
                    objectName: "detailFeedback"
                    text: detail.feedback
                }
            }

            DetailSection {
                objectName: "answerSection"
                visible: detail.answer.length > 0
                title: qsTr("Your saved answer")
                ReadableText {
                    objectName: "detailAnswer"
                    text: detail.answer
                }
                TolloText {
                    width: parent.width
                    text: qsTr("Your answer as saved in ESKRA.")
                    wrapMode: Text.Wrap
                    font: Theme.type.font("bodySmall")
                    color: Theme.tollo.secondaryText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            DetailSection {
                objectName: "studyHelpSection"
                visible: !detail.tutorAvailable && body.shell !== null
                title: qsTr("Study help")
                TextLink {
                    objectName: "openTutorSettings"
                    text: qsTr("Open Tutor settings")
                    iconName: "settings"
                    iconFirst: true
                    weight: 500
                    onClicked: body.shell.showTutorSettings()
                }
            }
        }
    }

    ScrollIntoView {
        flickable: flick
    }
}
