import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// Every setting on one page: the look and the language, the overdue filter,
// the notification switches, the way to the tutor settings, the local data,
// the account and the app.
Page {
    id: page
    objectName: "settingsScreen"
    property StackView rootStack

    // The cached chat photos were deleted while the page was open.
    property bool photosCleared: false

    readonly property real columnWidth: Math.min(flick.width - 32, 760)

    title: qsTr("Settings")
    Accessible.name: title

    SettingsModel {
        id: screenModel
        scope: AppScope
    }

    function showStyleGallery() {
        if (page.rootStack)
            page.rootStack.push(galleryPage, { rootStack: page.rootStack })
    }

    background: ScreenBackground {}
    header: TitleBar {
        title: page.title
        alignWidth: page.columnWidth
        showAccount: false
        showBack: true
        onBackRequested: page.rootStack.pop()
    }

    Flickable {
        id: flick
        objectName: "settingsList"
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.implicitHeight + 12 + 32
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: TolloScrollBar {}

        Column {
            id: body
            objectName: "settingsContent"
            x: (parent.width - width) / 2
            y: 12
            width: page.columnWidth

            ListSection {
                objectName: "appearanceSection"
                title: qsTr("Appearance")

                SettingsRow {
                    objectName: "styleRow"
                    title: qsTr("App style")
                    subtitle: screenModel.styleTitle
                    chevron: true
                    onClicked: page.showStyleGallery()
                }
                ChoiceRow {
                    objectName: "modeChoice"
                    choicePrefix: "mode"
                    title: qsTr("Mode")
                    options: [qsTr("Match system"), qsTr("Light"), qsTr("Dark")]
                    current: screenModel.appearance
                    onChosen: index => screenModel.setAppearance(index)
                }
                ChoiceRow {
                    objectName: "languageChoice"
                    choicePrefix: "language"
                    title: qsTr("Language")
                    // The two languages are written in their own way in both.
                    options: [qsTr("System"), "English", "Polski"]
                    current: screenModel.languageChoice
                    onChosen: index => screenModel.setLanguageChoice(index)
                }
                Item {
                    id: accent
                    objectName: "accentRow"
                    readonly property real padTop: Theme.tollo.rowPadVertical(12)
                    width: parent ? parent.width : 0
                    implicitHeight: accentColumn.implicitHeight + 2 * padTop

                    Column {
                        id: accentColumn
                        x: Theme.tollo.rowPadLeft()
                        y: accent.padTop
                        width: accent.width - x - Theme.tollo.rowPadRight()
                        spacing: 10

                        Item {
                            width: parent.width
                            height: Math.max(accentTitle.implicitHeight, accentName.implicitHeight)
                            TolloText {
                                id: accentTitle
                                width: parent.width - accentName.width - 12
                                text: qsTr("Accent")
                                wrapMode: Text.Wrap
                                font: Theme.type.font("bodyLarge")
                                color: Theme.tollo.plainText
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                            TolloText {
                                id: accentName
                                objectName: "accentName"
                                anchors.right: parent.right
                                text: screenModel.accentName
                                font: Theme.type.font("bodyLarge")
                                color: Theme.tollo.secondaryText
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                        }
                        Flow {
                            objectName: "swatches"
                            width: parent.width
                            spacing: 8
                            Repeater {
                                model: screenModel.swatches
                                delegate: Swatch {
                                    required property int index
                                    required property var model
                                    objectName: model.custom ? "customSwatch" : "swatch" + index
                                    swatchColor: model.swatchColor
                                    label: model.label
                                    selected: model.selected
                                    custom: model.custom
                                    onClicked: {
                                        if (custom)
                                            picker.openOn(screenModel.customAccent)
                                        else
                                            screenModel.choosePreset(index)
                                    }
                                }
                            }
                        }
                    }
                }
            }

            ListSection {
                objectName: "homeworkSection"
                title: qsTr("Homework")
                footer: screenModel.missedDeadlineIsLate
                        ? qsTr("When off, overdue work moves out of Today and Homework into Past homework. Handed-in work is kept there too.")
                        : qsTr("When off, work past its deadline moves out of Homework into Past homework. Handed-in work is kept there too.")
                SwitchRow {
                    objectName: "showOverdueSwitch"
                    title: screenModel.missedDeadlineIsLate ? qsTr("Show overdue homework") : qsTr("Show past-deadline homework")
                    on: screenModel.showOverdue
                    onChangeRequested: on => screenModel.setShowOverdue(on)
                }
            }

            // The sample school never plans notifications.
            ListSection {
                objectName: "demoNotificationsSection"
                visible: screenModel.demo
                title: qsTr("Notifications & Calendar")
                footer: qsTr("Sample lessons and deadlines are never scheduled as notifications or written to your calendar. Sign in with your school account to turn these on.")
                Item {
                    readonly property real padTop: Theme.tollo.rowPadVertical(12)
                    width: parent ? parent.width : 0
                    implicitHeight: offRow.implicitHeight + 2 * padTop
                    Row {
                        id: offRow
                        x: Theme.tollo.rowPadLeft()
                        y: parent.padTop
                        spacing: 16
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "notifications_off"
                            size: 22
                            color: Theme.tollo.secondaryText
                        }
                        TolloText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Off in the demo")
                            font: Theme.type.font("bodyLarge")
                            color: Theme.tollo.plainText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }
            }
            ListSection {
                objectName: "notificationsSection"
                visible: !screenModel.demo
                title: qsTr("Notifications")
                footer: Qt.platform.os === "windows"
                        ? qsTr("On Windows, Tollo sends these while it is open, including when it is minimised.")
                        : screenModel.remindWhileClosed
                          ? qsTr("Tollo sends these while it is open, and while it is closed from the moment you log in to your computer.")
                          : qsTr("Tollo sends these while it is open.")
                SwitchRow {
                    objectName: "changeAlertsSwitch"
                    title: qsTr("School updates")
                    subtitle: screenModel.remindWhileClosed
                              ? qsTr("Get alerted when a new grade is posted, homework is added, or a lesson is cancelled. Changes are checked while Tollo is open and every half hour while it is closed.")
                              : qsTr("Get alerted when a new grade is posted, homework is added, or a lesson is cancelled. Changes are checked while Tollo is open.")
                    on: screenModel.changeAlerts
                    onChangeRequested: on => screenModel.setChangeAlerts(on)
                }
                SwitchRow {
                    objectName: "remindersSwitch"
                    title: qsTr("Reminders")
                    subtitle: qsTr("The evening before a deadline, a few minutes before each lesson, and an hour before an exam.")
                    on: screenModel.reminders
                    onChangeRequested: on => screenModel.setReminders(on)
                }
                SwitchRow {
                    objectName: "dailyDigestSwitch"
                    title: qsTr("Daily digest")
                    subtitle: qsTr("A morning summary of your day at about 07:00 and an evening reminder to pack your bag at about 20:00.")
                    on: screenModel.dailyDigest
                    onChangeRequested: on => screenModel.setDailyDigest(on)
                }
                SwitchRow {
                    objectName: "remindWhileClosedSwitch"
                    visible: screenModel.keeperAvailable
                    title: qsTr("Remind me while Tollo is closed")
                    subtitle: qsTr("A small helper starts when you log in and shows these at their time, also when Tollo's window is closed.")
                    on: screenModel.remindWhileClosed
                    onChangeRequested: on => screenModel.setRemindWhileClosed(on)
                }
                Item {
                    id: hintItem
                    objectName: "permissionHint"
                    readonly property bool warning: screenModel.notificationHint === SettingsModel.NoService
                    visible: screenModel.notificationHint !== SettingsModel.None
                    readonly property real padTop: Theme.tollo.rowPadVertical(12)
                    width: parent ? parent.width : 0
                    implicitHeight: hint.implicitHeight + 2 * padTop
                    Row {
                        id: hint
                        x: Theme.tollo.rowPadLeft()
                        y: parent.padTop
                        width: parent.width - x - Theme.tollo.rowPadRight()
                        spacing: 12
                        Icon {
                            name: hintItem.warning ? "notifications_off" : "info"
                            size: 20
                            color: hintItem.warning ? Theme.tollo.exam : Theme.tollo.secondaryText
                        }
                        TolloText {
                            objectName: "permissionHintText"
                            width: parent.width - 32
                            text: !hintItem.warning
                                  ? qsTr("Nothing appears? Check that your desktop allows notifications from Tollo and is not set to do not disturb.")
                                  : Qt.platform.os === "windows"
                                    ? qsTr("Notifications are off for Tollo. Allow them in the system settings, then turn this on again.")
                                    : qsTr("No notification service answers on this desktop, so Tollo can't show notifications. Start one, then turn this on again.")
                            wrapMode: Text.Wrap
                            font: Theme.type.font("bodyMedium", hintItem.warning ? 500 : 400)
                            color: hintItem.warning ? Theme.tollo.exam : Theme.tollo.secondaryText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }
            }

            ListSection {
                objectName: "calendarSection"
                visible: !screenModel.demo
                title: qsTr("Calendar")
                SettingsRow {
                    objectName: "calendarFileRow"
                    iconName: "event"
                    title: qsTr("Keep a calendar file up to date")
                    subtitle: calendarFeed.on ? qsTr("On: your calendar follows every change") : qsTr("Off")
                    chevron: true
                    onClicked: calendarFeedDialog.open()
                }
            }

            ListSection {
                objectName: "tutorSection"
                title: qsTr("AI Tutor")
                SettingsRow {
                    objectName: "tutorSettingsRow"
                    iconName: "auto_awesome"
                    title: qsTr("Tutor settings")
                    chevron: true
                    onClicked: {
                        if (page.rootStack)
                            page.rootStack.push(tutorSettingsPage, { rootStack: page.rootStack })
                    }
                }
            }

            ListSection {
                objectName: "dataSection"
                title: qsTr("Data & storage")
                SettingsRow {
                    objectName: "clearPhotosRow"
                    iconName: page.photosCleared ? "" : "photo_library"
                    title: page.photosCleared ? qsTr("Cleared cached photos") : qsTr("Clear cached chat photos")
                    done: page.photosCleared
                    enabled: !page.photosCleared
                    onClicked: {
                        screenModel.clearChatPhotos()
                        page.photosCleared = true
                    }
                }
                SettingsRow {
                    objectName: "clearChatsRow"
                    iconName: "delete_sweep"
                    title: qsTr("Clear tutor chat history")
                    tone: Theme.tollo.exam
                    onClicked: clearChatsDialog.open()
                }
                SettingsRow {
                    objectName: "eraseRow"
                    visible: !screenModel.demo
                    iconName: "delete_outline"
                    title: qsTr("Remove local data and sign out")
                    tone: Theme.tollo.exam
                    enabled: !(AppScope.signOut && AppScope.signOut.running)
                    onClicked: eraseDialog.open()
                }
            }

            ListSection {
                objectName: "accountSection"
                title: qsTr("Account")
                Item {
                    objectName: "profileRow"
                    visible: AppScope.hasUser
                    readonly property real padTop: Theme.tollo.rowPadVertical(12)
                    width: parent ? parent.width : 0
                    implicitHeight: profile.implicitHeight + 2 * padTop
                    Column {
                        id: profile
                        x: Theme.tollo.rowPadLeft()
                        y: parent.padTop
                        width: parent.width - x - Theme.tollo.rowPadRight()
                        spacing: 2
                        TolloText {
                            objectName: "profileName"
                            width: parent.width
                            text: AppScope.userFullName
                            wrapMode: Text.Wrap
                            font: Theme.type.font("bodyLarge", 500)
                            color: Theme.tollo.plainText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        TolloText {
                            visible: text.length > 0
                            width: parent.width
                            text: AppScope.userEmail
                            elide: Text.ElideMiddle
                            font: Theme.type.font("bodyMedium")
                            color: Theme.tollo.secondaryText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }
                Item {
                    visible: screenModel.demo
                    readonly property real padTop: Theme.tollo.rowPadVertical(12)
                    width: parent ? parent.width : 0
                    implicitHeight: demoLine.implicitHeight + 2 * padTop
                    TolloText {
                        id: demoLine
                        objectName: "demoLine"
                        x: Theme.tollo.rowPadLeft()
                        y: parent.padTop
                        width: parent.width - x - Theme.tollo.rowPadRight()
                        text: qsTr("Demo: sample data, not a real account")
                        wrapMode: Text.Wrap
                        font: Theme.type.font("bodyMedium")
                        color: Theme.tollo.secondaryText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
                SettingsRow {
                    objectName: "leaveDemoRow"
                    visible: screenModel.demo
                    iconName: "logout"
                    title: qsTr("Leave demo and sign in")
                    onClicked: {
                        if (page.rootStack && page.rootStack.depth > 1)
                            page.rootStack.pop(null)
                        AppScope.exitDemo()
                    }
                }
                SettingsRow {
                    objectName: "signOutRow"
                    visible: !screenModel.demo
                    iconName: "logout"
                    title: qsTr("Sign out")
                    tone: Theme.tollo.exam
                    enabled: !(AppScope.signOut && AppScope.signOut.running)
                    onClicked: signOutDialog.open()
                }
            }

            ListSection {
                objectName: "aboutSection"
                title: qsTr("About")
                Item {
                    objectName: "versionRow"
                    readonly property real padTop: Theme.tollo.rowPadVertical(12)
                    width: parent ? parent.width : 0
                    implicitHeight: versionTitle.implicitHeight + 2 * padTop
                    // Read as one line: "Version 0.2.0".
                    Accessible.role: Accessible.StaticText
                    Accessible.name: versionTitle.text + " " + versionText.text
                    TolloText {
                        id: versionTitle
                        x: Theme.tollo.rowPadLeft()
                        y: parent.padTop
                        text: qsTr("Version")
                        font: Theme.type.font("bodyLarge")
                        color: Theme.tollo.plainText
                        Accessible.ignored: true
                    }
                    TolloText {
                        id: versionText
                        objectName: "versionText"
                        anchors.right: parent.right
                        anchors.rightMargin: Theme.tollo.rowPadRight()
                        y: parent.padTop
                        text: screenModel.version
                        font: Theme.type.font("bodyLarge")
                        color: Theme.tollo.secondaryText
                        Accessible.ignored: true
                    }
                }
                SettingsRow {
                    objectName: "portalRow"
                    visible: !screenModel.demo
                    iconName: "open_in_new"
                    title: qsTr("Open ESKRA portal")
                    onClicked: screenModel.openPortal()
                }
                SettingsRow {
                    objectName: "privacyRow"
                    iconName: "privacy_tip"
                    title: qsTr("Privacy notice")
                    onClicked: screenModel.openPrivacyNotice()
                }
                SettingsRow {
                    objectName: "supportRow"
                    iconName: "mail_outline"
                    title: qsTr("Contact support")
                    subtitle: screenModel.supportEmail
                    onClicked: screenModel.contactSupport()
                }
                SettingsRow {
                    objectName: "releaseNotesRow"
                    iconName: "new_releases"
                    title: qsTr("What's new")
                    onClicked: screenModel.openReleaseNotes()
                }
            }
        }
    }

    // Tab through the rows: the one with the focus is always in view.
    ScrollIntoView {
        flickable: flick
    }

    CalendarFeedModel {
        id: calendarFeed
        scope: AppScope
    }

    CalendarFeedDialog {
        id: calendarFeedDialog
    }

    AccentPickerDialog {
        id: picker
        parent: Overlay.overlay
        onPicked: color => screenModel.setCustomAccent(color)
    }

    ConfirmDialog {
        id: eraseDialog
        objectName: "eraseDialog"
        parent: Overlay.overlay
        title: qsTr("Remove this account's local data?")
        text: qsTr("This deletes this account's saved chats and downloaded school data from this device. School records are unchanged.")
        confirmText: qsTr("Remove local data and sign out")
        // Only while the page that asked is still shown.
        onAccepted: {
            if (!page.visible || !AppScope.signOut || AppScope.signOut.running)
                return
            if (page.rootStack && page.rootStack.depth > 1)
                page.rootStack.pop(null)
            AppScope.signOut.start(true)
        }
    }

    ConfirmDialog {
        id: clearChatsDialog
        objectName: "clearChatsDialog"
        parent: Overlay.overlay
        title: qsTr("Clear all tutor chats?")
        text: qsTr("Deletes the conversations on this device.")
        confirmText: qsTr("Clear chat history")
        onAccepted: if (AppScope.chats) AppScope.chats.clearAll()
    }

    SignOutDialog {
        id: signOutDialog
        objectName: "signOutDialog"
        parent: Overlay.overlay
        stack: page.rootStack
        opener: page
    }

    Component {
        id: galleryPage
        StyleGalleryScreen {}
    }
    Component {
        id: tutorSettingsPage
        TutorSettingsScreen {}
    }
}
