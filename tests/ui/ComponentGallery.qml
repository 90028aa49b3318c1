import QtQuick
import QtQuick.Controls.Material
import Tollo

// Every shared component once, as a screen would use them.
TolloWindow {
    id: window
    width: 420
    height: 1180
    visible: true
    title: "Components"

    property alias tickerItem: ticker
    property int taps: 0

    ScreenBackground {
        anchors.fill: parent

        Column {
            x: 16
            y: 12
            width: parent.width - 32
            spacing: 12

            SectionTitle {
                objectName: "sectionTitle"
                title: "Today"
            }

            TolloCard {
                objectName: "plainCard"
                Text {
                    width: parent.width
                    text: "Mathematics · Room 12"
                    font: Theme.type.font("titleMedium", 600)
                    color: Theme.tollo.plainText
                }
                Text {
                    width: parent.width
                    text: "08:00–08:45 · Ms Novak"
                    font: Theme.type.font("bodyMedium")
                    color: Theme.tollo.secondaryText
                }
            }

            TolloCard {
                objectName: "tappableCard"
                tappable: true
                accessibleLabel: "Show timetable details"
                tint: Theme.tollo.subject("Physics")
                onTapped: window.taps++
                Row {
                    spacing: 8
                    SubjectDot {
                        objectName: "dot"
                        anchors.verticalCenter: parent.verticalCenter
                        color: Theme.tollo.subject("Physics")
                    }
                    Text {
                        text: "Physics"
                        font: Theme.type.font("titleMedium", 600)
                        color: Theme.tollo.plainText
                    }
                    Tag {
                        objectName: "testTag"
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Test"
                        tagColor: Theme.tollo.exam
                    }
                }
            }

            TolloCard {
                objectName: "roundedCard"
                cornerRadius: 12
                padding: 12
                Ticker {
                    id: ticker
                    objectName: "ticker"
                    period: 1000
                    Text {
                        objectName: "tickerText"
                        text: "Seconds: " + ticker.now.getUTCSeconds()
                        color: Theme.tollo.readableAccent
                    }
                }
            }

            ListSection {
                objectName: "section"
                title: "School"
                footer: "Updated 10:20"
                RowPad {
                    objectName: "pad12"
                    vertical: 12
                    Text { text: "Refresh school information"; color: Theme.tollo.plainText }
                }
                RowPad {
                    vertical: 12
                    Text { text: "Settings"; color: Theme.tollo.plainText }
                }
                RowPad {
                    vertical: 12
                    Text { text: "Sign out"; color: Theme.tollo.exam }
                }
            }

            ListSection {
                objectName: "emptySection"
                title: "Preferences"
                footer: "Nothing here yet"
            }

            // Rows that come from a model, after the section is shown.
            ListSection {
                id: repeatedSection
                objectName: "repeatedSection"
                property int marks: 0
                title: "Marks"
                Repeater {
                    model: repeatedSection.marks
                    delegate: Text {
                        required property int index
                        height: 40
                        text: "Mark " + index
                    }
                }
            }

            TolloCard {
                padding: 0
                EmptyState {
                    objectName: "emptyState"
                    icon: "event_available"
                    title: "No lessons today"
                    message: "Enjoy the free day."
                }
            }

            EmptyState {
                objectName: "compactEmptyState"
                compact: true
                icon: "verified"
                title: "Nothing due"
            }
        }
    }
}
