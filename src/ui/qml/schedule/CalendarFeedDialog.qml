import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// The calendar file Tollo keeps up to date: the switch, the address a
// calendar subscribes to (with Copy), the desktop's own calendar where its
// service is installed, and the few steps for the calendars students use.
TolloDialog {
    id: dialog
    objectName: "calendarFeedDialog"
    title: qsTr("Keep a calendar file up to date")
    width: Math.min(560, parent.width - 32)
    height: Math.min(implicitHeight, parent.height - 32)
    topPadding: 8
    background: Rectangle {
        color: Theme.background
        radius: 28
    }

    CalendarFeedModel {
        id: feed
        scope: AppScope
    }

    onOpened: feedSwitch.forceActiveFocus()

    header: TolloText {
        text: dialog.title
        padding: 24
        bottomPadding: 0
        wrapMode: Text.Wrap
        font: Theme.type.font("titleLarge")
        color: Theme.tollo.plainText
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    contentItem: Flickable {
        id: flick
        implicitHeight: content.implicitHeight
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: TolloScrollBar {}

        Column {
            id: content
            width: flick.width
            spacing: 12

            TolloText {
                objectName: "feedIntro"
                width: parent.width
                text: qsTr("After every refresh that changes something, Tollo rewrites this file: this week and the next three with their exams, and your open deadlines. A calendar that subscribes to it follows every change, with nothing to import again.")
                wrapMode: Text.Wrap
                font: Theme.type.font("bodyMedium")
                color: Theme.tollo.secondaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            SwitchRow {
                id: feedSwitch
                objectName: "feedSwitch"
                leftPadding: 0
                rightPadding: 0
                enabled: feed.available
                title: qsTr("Keep a calendar file up to date")
                subtitle: feed.available ? "" : qsTr("Sign in with your school account to turn this on.")
                on: feed.on
                onChangeRequested: on => feed.setOn(on)
            }

            TolloText {
                objectName: "feedProblem"
                visible: text.length > 0
                width: parent.width
                text: feed.problem
                wrapMode: Text.Wrap
                font: Theme.type.font("bodyMedium", 500)
                color: Theme.tollo.exam
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Item {
                visible: feed.on && feed.address.length > 0
                width: parent.width
                implicitHeight: Math.max(address.implicitHeight, copyButton.implicitHeight)
                TextField {
                    id: address
                    objectName: "feedAddress"
                    anchors.left: parent.left
                    anchors.right: copyButton.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    readOnly: true
                    selectByMouse: true
                    text: feed.address
                    Accessible.name: qsTr("Address of the calendar file")
                }
                OutlinedButton {
                    id: copyButton
                    objectName: "feedCopy"
                    property bool copied: false
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: copied ? qsTr("Copied") : qsTr("Copy")
                    onClicked: {
                        feed.copyAddress()
                        copied = true
                        copiedTimer.restart()
                    }
                    Timer {
                        id: copiedTimer
                        interval: 2000
                        onTriggered: copyButton.copied = false
                    }
                }
            }

            SwitchRow {
                objectName: "feedDesktopSwitch"
                visible: feed.on && feed.desktopAvailable
                leftPadding: 0
                rightPadding: 0
                title: qsTr("Add to the desktop's calendar")
                subtitle: qsTr("GNOME Calendar and Evolution show it with no further step.")
                on: feed.onDesktop
                onChangeRequested: on => feed.setOnDesktop(on)
            }

            TolloText {
                width: parent.width
                topPadding: 4
                text: qsTr("In your calendar")
                font: Theme.type.font("titleSmall", 600)
                color: Theme.tollo.plainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Repeater {
                model: [
                    qsTr("GNOME Calendar and Evolution: turn on “Add to the desktop's calendar” above. Or, in Evolution, choose File ▸ New ▸ Calendar, type “On This Computer”, tick “Use an existing iCalendar (ics) file” and choose this file."),
                    qsTr("Thunderbird: choose New Calendar ▸ On the Network, paste the address as its location and pick iCalendar (ICS)."),
                    qsTr("KOrganizer: choose Add Calendar ▸ iCal Calendar File, pick this file and keep it read-only.")
                ]
                delegate: TolloText {
                    objectName: "feedStep"
                    width: content.width
                    text: "• " + modelData
                    wrapMode: Text.Wrap
                    font: Theme.type.font("bodyMedium")
                    color: Theme.tollo.secondaryText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData
                }
            }
        }
    }

    footer: DialogButtonBox {
        background: null
        Button {
            id: doneButton
            objectName: "feedDone"
            flat: true
            text: qsTr("Done")
            Material.foreground: Theme.tollo.readableAccent
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            Accessible.name: text
            Accessible.onPressAction: clicked()
            FocusRing { shown: doneButton.visualFocus; radius: height / 2 }
        }
    }
}
