import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// One subject: its average and recent marks, the target the student sets and
// what it takes, a try-out of the next mark, and every grade.
Page {
    id: screen
    objectName: "subjectGradesScreen"
    property Item shell
    // The raw course text the page was opened for.
    property string course

    readonly property real columnWidth: Math.min(flick.width - 32, 760)

    title: subject.title
    Accessible.name: title

    SubjectGradesModel {
        id: subject
        state: AppScope.state
        language: AppScope.language
        course: screen.course
    }

    background: ScreenBackground {}

    header: TitleBar {
        title: screen.title
        alignWidth: screen.columnWidth
        showBack: true
        showAccount: false
        onBackRequested: screen.StackView.view.pop()
    }

    Flickable {
        id: flick
        objectName: "subjectGradesList"
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.implicitHeight + 12 + 32
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: TolloScrollBar {}

        Column {
            id: body
            objectName: "subjectGradesContent"
            x: (parent.width - width) / 2
            y: 12
            width: screen.columnWidth
            spacing: 0

            // Summary: read as one line.
            Row {
                id: summaryRow
                objectName: "subjectSummary"
                width: parent.width
                spacing: 18
                Accessible.role: Accessible.StaticText
                Accessible.name: subject.summarySpoken

                RingGauge {
                    id: ring
                    objectName: "subjectRing"
                    size: 92
                    stroke: 10
                    fraction: subject.fraction
                    color: subject.hasAverage ? Theme.tollo.gradeValue(subject.colourGrade) : Theme.tollo.secondaryText
                    // The line beside it says the same.
                    Accessible.ignored: true

                    Column {
                        TolloText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.min(implicitWidth, ring.size - 2 * ring.stroke - 4)
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: subject.hasAverage ? subject.average : qsTr("No grade yet")
                            font: subject.hasAverage ? Theme.type.font("titleLarge", 700, 22) : Theme.type.font("bodySmall", 700, 12)
                            color: Theme.tollo.plainText
                        }
                        TolloText {
                            visible: subject.hasAverage
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: qsTr("of 9")
                            font: Theme.type.font("bodySmall", -1, 11)
                            color: Theme.tollo.secondaryText
                        }
                    }
                }

                Column {
                    anchors.verticalCenter: ring.verticalCenter
                    width: parent.width - ring.width - parent.spacing

                    TolloText {
                        objectName: "subjectAverageLine"
                        visible: text.length > 0
                        width: parent.width
                        text: subject.averageLine
                        wrapMode: Text.Wrap
                        font: Theme.type.font("titleMedium", 600)
                        color: Theme.tollo.plainText
                    }
                    Item { width: 1; height: 4; visible: subject.hasAverage }
                    Row {
                        spacing: 8
                        TolloText {
                            objectName: "subjectGradesCount"
                            anchors.verticalCenter: parent.verticalCenter
                            text: subject.gradesCount
                            font: Theme.type.font("bodyMedium")
                            color: Theme.tollo.secondaryText
                        }
                        TrendBadge {
                            anchors.verticalCenter: parent.verticalCenter
                            trend: subject.trend
                            Accessible.ignored: true
                        }
                    }
                    Item { width: 1; height: 6; visible: chart.visible }
                    Sparkline {
                        id: chart
                        objectName: "subjectSparkline"
                        width: parent.width
                        values: subject.sparkline
                        color: Theme.tollo.subject(subject.title)
                    }
                }
            }
            Item { width: 1; height: 24 }

            ListSection {
                objectName: "goalSection"
                title: qsTr("Goal")
                footer: subject.footnote

                RowPad {
                    vertical: 12
                    Flow {
                        width: parent.width
                        spacing: 12
                        Row {
                            height: targetBox.height
                            spacing: 8
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "track_changes"
                                size: 20
                                color: Theme.tollo.secondaryText
                            }
                            TolloText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr("Target grade")
                                font: Theme.type.font("bodyLarge", 500)
                                color: Theme.tollo.plainText
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                        }
                        ComboBox {
                            id: targetBox
                            objectName: "targetChoice"
                            model: subject.targetChoices
                            currentIndex: subject.targetChoice
                            implicitWidth: 160
                            Accessible.name: qsTr("Target grade")
                            Accessible.description: displayText
                            // Plain text: the toolkit's field would be a second, unnamed control.
                            contentItem: TolloText {
                                leftPadding: 12
                                text: targetBox.displayText
                                font: targetBox.font
                                color: Theme.onSurface
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                            }
                            onActivated: index => subject.chooseTarget(index)
                        }
                    }
                    Item { width: 1; height: 10; visible: waiting.visible || goal.visible }
                    TolloText {
                        id: waiting
                        objectName: "goalWaiting"
                        visible: text.length > 0
                        width: parent.width
                        text: subject.waitingText
                        wrapMode: Text.Wrap
                        font: Theme.type.font("bodySmall")
                        color: Theme.tollo.secondaryText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    GoalSummary {
                        id: goal
                        visible: subject.goal.valid
                        goal: subject.goal
                        onFewer: subject.fewerMarks()
                        onMore: subject.moreMarks()
                    }
                }
            }

            ListSection {
                objectName: "whatIfSection"
                visible: subject.whatIf.valid
                title: qsTr("What if")

                RowPad {
                    vertical: 12
                    Item {
                        width: parent.width
                        height: Math.max(scoreLabel.implicitHeight, scoreValue.implicitHeight)
                        TolloText {
                            id: scoreLabel
                            width: parent.width - scoreValue.width - 12
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Score on next assessment")
                            wrapMode: Text.Wrap
                            font: Theme.type.font("bodyLarge")
                            color: Theme.tollo.plainText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        TolloText {
                            id: scoreValue
                            objectName: "whatIfScore"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: subject.whatIf.scoreText
                            font: Theme.type.font("titleMedium", 700)
                            color: Theme.tollo.plainText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                    // The scale's ends sit inside the slider, so they are read with it.
                    Slider {
                        id: slider
                        objectName: "whatIfSlider"
                        width: parent.width
                        leftPadding: 26
                        rightPadding: 26
                        from: 1
                        to: 9
                        stepSize: 1
                        snapMode: Slider.SnapAlways
                        value: subject.whatIf.score
                        Accessible.name: subject.whatIf.spokenScore
                        Accessible.description: qsTr("From 1 to 9")
                        onMoved: subject.nextScore = Math.round(value)

                        TolloText {
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            text: "1"
                            font: Theme.type.font("bodyMedium")
                            color: Theme.tollo.secondaryText
                        }
                        TolloText {
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: "9"
                            font: Theme.type.font("bodyMedium")
                            color: Theme.tollo.secondaryText
                        }

                        // The handle shows the score it stands at.
                        handle: Rectangle {
                            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                            y: slider.topPadding + (slider.availableHeight - height) / 2
                            implicitWidth: 26
                            implicitHeight: 26
                            radius: 13
                            color: Theme.tollo.readableAccent
                            border.width: slider.visualFocus ? 3 : 0
                            border.color: Theme.tollo.withAlpha(Theme.tollo.readableAccent, 0.4)
                            TolloText {
                                objectName: "whatIfHandle"
                                anchors.centerIn: parent
                                text: subject.whatIf.score
                                font: Theme.type.font("labelLarge", 700, 12)
                                color: Theme.tollo.foregroundOn(Theme.tollo.readableAccent)
                            }
                        }
                    }
                    Item {
                        width: parent.width
                        height: Math.max(projectionLabel.implicitHeight, projectionValue.implicitHeight)
                        TolloText {
                            id: projectionLabel
                            width: parent.width - projectionValue.width - 12
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Projected average")
                            wrapMode: Text.Wrap
                            font: Theme.type.font("bodyLarge")
                            color: Theme.tollo.plainText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        Row {
                            id: projectionValue
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            TolloText {
                                objectName: "whatIfChange"
                                visible: text.length > 0
                                anchors.verticalCenter: parent.verticalCenter
                                text: subject.whatIf.change
                                font: Theme.type.font("bodySmall", 600)
                                color: Theme.tollo.secondaryText
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                            TolloText {
                                objectName: "whatIfProjection"
                                anchors.verticalCenter: parent.verticalCenter
                                text: subject.whatIf.projection
                                font: Theme.type.font("titleMedium", 700)
                                color: Theme.tollo.plainText
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                        }
                    }
                    Item { width: 1; height: 8; visible: advice.visible }
                    TolloText {
                        id: advice
                        objectName: "whatIfAdvice"
                        visible: text.length > 0
                        width: parent.width
                        text: subject.whatIf.advice
                        wrapMode: Text.Wrap
                        font: Theme.type.font("bodySmall")
                        color: Theme.tollo.secondaryText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }

            ListSection {
                objectName: "allGradesSection"
                title: qsTr("All grades")
                Repeater {
                    model: subject.grades
                    delegate: GradeRow {}
                }
            }
        }
    }

    ScrollIntoView {
        flickable: flick
    }
}
