import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// Every tutor setting on one page: earlier chats, the service and its key,
// the model, how the tutor answers, web search, a custom model id and a
// connection test. A saved key is never read back into the page: only
// whether one is saved shows.
Page {
    id: page
    objectName: "tutorSettingsScreen"
    property StackView rootStack
    // The typed key shows only while the student asks for it.
    property bool showKey: false

    readonly property real columnWidth: Math.min(flick.width - 32, 760)

    title: qsTr("Tutor settings")
    Accessible.name: title

    TutorSettingsModel {
        id: tutor
        scope: AppScope
        onModelsFound: (ids, current) => modelsDialog.show(ids, current)
    }

    // The custom-model field follows choices made elsewhere unless it is being edited.
    Connections {
        target: tutor
        function onChanged() {
            if (!modelField.activeFocus && modelField.text !== tutor.model)
                modelField.text = tutor.model
            if (!serverField.activeFocus && tutor.serverError.length === 0 && serverField.text !== tutor.serverAddress)
                serverField.text = tutor.serverAddress
        }
    }

    background: ScreenBackground {}
    header: TitleBar {
        title: page.title
        alignWidth: page.columnWidth
        showAccount: false
        showBack: true
        onBackRequested: page.rootStack.pop()
    }

    component Note: TolloText {
        width: parent ? parent.width - x - Theme.tollo.rowPadRight() : 0
        x: Theme.tollo.rowPadLeft()
        wrapMode: Text.Wrap
        // Error texts may quote a server.
        textFormat: Text.PlainText
        font: Theme.type.font("bodySmall")
        color: Theme.tollo.secondaryText
        bottomPadding: 8
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Flickable {
        id: flick
        objectName: "tutorSettingsList"
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.implicitHeight + 12 + 32
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: TolloScrollBar {}

        Column {
            id: body
            x: (parent.width - width) / 2
            y: 12
            width: page.columnWidth

            ListSection {
                objectName: "personalisationSection"
                title: qsTr("Personalisation")
                SwitchRow {
                    objectName: "previousChatsSwitch"
                    title: qsTr("Use previous chats")
                    on: tutor.usesPreviousChats
                    onChangeRequested: on => tutor.setUsesPreviousChats(on)
                }
                Column {
                    width: parent ? parent.width : 0
                    spacing: 4
                    Note {
                        text: qsTr("Tutor can use relevant text from this account's saved chats. Selected excerpts go to the model you choose; old photos and files are not included. Turn this off to stop using other chats, or delete a chat to stop using it in future questions.")
                    }
                    Note {
                        text: tutor.missedDeadlineIsLate
                              ? qsTr("Your brief and Tutor use relevant schoolwork, starred tasks, grade goals, lesson topics, teacher feedback and recent practice. Overdue work you've hidden stays out. No private notes, email or attendance totals are added automatically.")
                              : qsTr("Your brief and Tutor use relevant schoolwork, starred tasks, grade goals, lesson topics, teacher feedback and recent practice. Past-deadline work you've hidden stays out. No private notes, email or attendance totals are added automatically.")
                    }
                    Note {
                        text: qsTr("Cloud models receive the context included with your question. Your school's AI policy still applies.")
                    }
                }
            }

            ListSection {
                objectName: "serviceSection"
                title: qsTr("Service")
                Repeater {
                    model: tutor.providers
                    delegate: RadioDelegate {
                        id: providerRow
                        required property int index
                        required property string name
                        required property string displayName
                        required property string detail
                        required property bool selected
                        required property bool hasKey
                        objectName: "provider_" + name
                        width: parent ? parent.width : 0
                        text: displayName
                        checked: selected
                        autoExclusive: false
                        focusPolicy: Qt.StrongFocus
                        leftPadding: Theme.tollo.rowPadLeft()
                        rightPadding: Theme.tollo.rowPadRight()
                        topPadding: Theme.tollo.rowPadVertical(12)
                        bottomPadding: Theme.tollo.rowPadVertical(12)
                        Accessible.name: displayName
                        Accessible.description: [detail, hasKey ? qsTr("API key saved") : ""].filter(t => t.length > 0).join(". ")
                        Accessible.onPressAction: clicked()
                        onClicked: {
                            checked = Qt.binding(() => providerRow.selected)
                            tutor.chooseProvider(index)
                            modelField.text = tutor.model
                        }
                        background: Rectangle {
                            anchors.fill: parent
                            anchors.margins: 4
                            radius: 12
                            color: providerRow.hovered ? Theme.tollo.quietFill : "transparent"
                            FocusRing {
                                shown: providerRow.visualFocus
                                radius: parent.radius
                            }
                        }
                        contentItem: Column {
                            rightPadding: 40
                            TolloText {
                                text: providerRow.displayName
                                font: Theme.type.font("bodyLarge")
                                color: Theme.tollo.plainText
                                Accessible.ignored: true
                            }
                            TolloText {
                                objectName: "providerDetail"
                                visible: providerRow.detail.length > 0
                                text: providerRow.detail
                                font: Theme.type.font("bodySmall")
                                color: Theme.tollo.secondaryText
                                Accessible.ignored: true
                            }
                            TolloText {
                                objectName: "keySavedLine"
                                visible: providerRow.hasKey
                                text: qsTr("API key saved")
                                font: Theme.type.font("bodySmall", 600)
                                color: Theme.tollo.good
                                Accessible.ignored: true
                            }
                        }
                    }
                }
                Note {
                    objectName: "demoTutorNote"
                    visible: tutor.demo
                    topPadding: 4
                    text: qsTr("In the demo the tutor gives sample replies written for the sample school. Nothing is sent anywhere. Add your own key below to talk to a real model.")
                }
            }

            ListSection {
                objectName: "serverSection"
                visible: tutor.local
                title: qsTr("Server address")
                footer: qsTr("The address of the program that runs models on this computer. With this computer's address, your questions never leave it.")
                Column {
                    x: Theme.tollo.rowPadLeft()
                    width: (parent ? parent.width : 0) - x - Theme.tollo.rowPadRight()
                    topPadding: 8
                    bottomPadding: 8
                    spacing: 8
                    TextField {
                        id: serverField
                        objectName: "serverField"
                        width: parent.width
                        placeholderText: qsTr("Server address")
                        placeholderTextColor: Theme.tollo.secondaryText
                        Accessible.name: placeholderText
                        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhUrlCharactersOnly
                        selectByMouse: true
                        Component.onCompleted: text = tutor.serverAddress
                        onEditingFinished: {
                            const kept = tutor.setServerAddress(text)
                            if (kept.length > 0)
                                text = kept
                        }
                    }
                    TolloText {
                        objectName: "serverError"
                        visible: tutor.serverError.length > 0
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: tutor.serverError
                        textFormat: Text.PlainText
                        font: Theme.type.font("bodySmall", 500)
                        color: Theme.tollo.exam
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    TolloText {
                        objectName: "serverKeyNote"
                        visible: tutor.hasKey
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: qsTr("Changing the address removes the saved key, so it never goes to another server.")
                        font: Theme.type.font("bodySmall")
                        color: Theme.tollo.secondaryText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }

            ListSection {
                objectName: "keySection"
                title: tutor.local ? qsTr("Key (optional)") : qsTr("API key")
                footer: tutor.local ? qsTr("Stored only in this device's secure storage, and sent only to the server address above.")
                                    : qsTr("Stored only in this device's secure storage, and never sent anywhere except %1.").arg(tutor.providerName)
                Note {
                    topPadding: 8
                    text: tutor.local ? qsTr("Only needed when your server asks for one.")
                                      : qsTr("With your own key, you use the service on your own account, under its terms.")
                }
                Item {
                    objectName: "savedKeyRow"
                    visible: tutor.hasKey
                    width: parent ? parent.width : 0
                    implicitHeight: 56
                    Row {
                        x: Theme.tollo.rowPadLeft()
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "verified"
                            size: 22
                            color: Theme.tollo.good
                        }
                        TolloText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("API key saved")
                            font: Theme.type.font("bodyLarge", 500)
                            color: Theme.tollo.good
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                    Button {
                        id: removeKey
                        objectName: "removeKeyButton"
                        anchors.right: parent.right
                        anchors.rightMargin: Theme.tollo.rowPadRight()
                        anchors.verticalCenter: parent.verticalCenter
                        flat: true
                        text: qsTr("Remove key")
                        Material.foreground: Theme.tollo.exam
                        focusPolicy: Qt.StrongFocus
                        Accessible.name: text
                        Accessible.onPressAction: clicked()
                        onClicked: tutor.removeKey()
                        FocusRing {
                            shown: removeKey.visualFocus
                            radius: height / 2
                        }
                    }
                }
                Item {
                    objectName: "keyEntry"
                    visible: !tutor.hasKey
                    width: parent ? parent.width : 0
                    implicitHeight: keyColumn.implicitHeight + 16
                    Column {
                        id: keyColumn
                        x: Theme.tollo.rowPadLeft()
                        y: 8
                        width: parent.width - x - Theme.tollo.rowPadRight()
                        spacing: 8
                        Row {
                            width: parent.width
                            spacing: 4
                            TextField {
                                id: keyField
                                objectName: "keyField"
                                width: parent.width - eye.width - 4
                                placeholderText: tutor.local ? qsTr("Paste the server's key") : qsTr("Paste your %1 API key").arg(tutor.providerName)
                                placeholderTextColor: Theme.tollo.secondaryText
                                // Qt withholds the name of a password field: the description says what it is.
                                Accessible.name: placeholderText
                                Accessible.description: placeholderText
                                echoMode: page.showKey ? TextInput.Normal : TextInput.Password
                                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData | Qt.ImhHiddenText
                                selectByMouse: true
                                onAccepted: saveKey.clicked()
                            }
                            IconButton {
                                id: eye
                                objectName: "showKeyButton"
                                y: (keyField.height - height) / 2
                                iconName: page.showKey ? "visibility_off" : "visibility"
                                label: page.showKey ? qsTr("Hide") : qsTr("API key")
                                onClicked: page.showKey = !page.showKey
                            }
                        }
                        FilledButton {
                            id: saveKey
                            objectName: "saveKeyButton"
                            text: qsTr("Save key")
                            enabled: tutor.canSaveKey(keyField.text, tutor.minimumKeyLength) && !tutor.savingKey
                            onClicked: {
                                if (!enabled)
                                    return
                                tutor.saveKey(keyField.text)
                                keyField.clear()
                                page.showKey = false
                            }
                        }
                    }
                }
                TextLink {
                    objectName: "keyPageLink"
                    visible: !tutor.local
                    x: Theme.tollo.rowPadLeft() - 8
                    text: qsTr("Get a key: ") + tutor.keyLinkText
                    iconName: "open_in_new"
                    onClicked: tutor.openKeyPage()
                }
            }

            ListSection {
                objectName: "modelSection"
                visible: tutor.canDiscover
                title: qsTr("Model")
                footer: tutor.local ? qsTr("“Find available models” lists every model on the server; choose the one the tutor uses.")
                                    : qsTr("Choose the model in the tutor's box, beside the plus. “Find available models” lists every model your key can use, to pick one that is not there.")
                SettingsRow {
                    objectName: "discoverRow"
                    iconName: "travel_explore"
                    title: tutor.discovering ? qsTr("Loading models…") : qsTr("Find available models")
                    enabled: !tutor.discovering
                    onClicked: tutor.discover()
                    SpinningIcon {
                        objectName: "discoverSpinner"
                        visible: tutor.discovering
                        spinning: visible
                        anchors.right: parent.right
                        anchors.rightMargin: Theme.tollo.rowPadRight()
                        anchors.verticalCenter: parent.verticalCenter
                        name: "progress_activity"
                        size: 20
                        color: Theme.tollo.secondaryText
                    }
                }
                Note {
                    objectName: "discoverError"
                    visible: tutor.discoverError.length > 0
                    text: tutor.discoverError
                    color: Theme.tollo.exam
                }
                Note {
                    objectName: "modelInUse"
                    visible: tutor.model.length > 0
                    text: qsTr("Model in use: %1").arg(tutor.model)
                }
            }

            ListSection {
                objectName: "answeringSection"
                title: qsTr("Answering style")
                footer: tutor.answerMode ? qsTr("On: the tutor gives full worked answers directly.")
                                         : qsTr("Off: start with guidance. You can still ask for a complete answer at any time.")
                SwitchRow {
                    objectName: "answerModeSwitch"
                    title: qsTr("Answer mode")
                    on: tutor.answerMode
                    onChangeRequested: on => tutor.setAnswerMode(on)
                }
            }

            ListSection {
                objectName: "hintsSection"
                footer: qsTr("New chats start with hints and questions before answers, for working things out yourself. Turn it off in a chat with the Hints first label above the box.")
                SwitchRow {
                    objectName: "hintsFirstSwitch"
                    title: qsTr("Hints first")
                    on: tutor.hintsFirstByDefault
                    onChangeRequested: on => tutor.setHintsFirstByDefault(on)
                }
            }

            ListSection {
                objectName: "webSearchSection"
                footer: tutor.local ? qsTr("A model on this computer can't search the web.")
                                    : qsTr("The tutor searches the web when a question needs up-to-date facts, and shows its sources.")
                SwitchRow {
                    objectName: "webSearchSwitch"
                    title: qsTr("Automatic web search")
                    enabled: !tutor.local
                    on: tutor.automaticWebSearch && !tutor.local
                    onChangeRequested: on => tutor.setAutomaticWebSearch(on)
                }
            }

            ListSection {
                objectName: "advancedSection"
                SettingsRow {
                    id: advancedRow
                    objectName: "advancedRow"
                    property bool expanded: false
                    iconName: expanded ? "expand_less" : "expand_more"
                    title: qsTr("Advanced")
                    Accessible.description: expanded ? qsTr("Expanded") : qsTr("Collapsed")
                    onClicked: expanded = !expanded
                }
                Column {
                    visible: advancedRow.expanded
                    x: Theme.tollo.rowPadLeft()
                    width: (parent ? parent.width : 0) - x - Theme.tollo.rowPadRight()
                    spacing: 8
                    bottomPadding: 12
                    TextField {
                        id: modelField
                        objectName: "customModelField"
                        width: parent.width
                        placeholderText: qsTr("Custom model id")
                        placeholderTextColor: Theme.tollo.secondaryText
                        Accessible.name: placeholderText
                        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                        selectByMouse: true
                        Component.onCompleted: text = tutor.model
                        onEditingFinished: tutor.setModel(text)
                    }
                    OutlinedButton {
                        objectName: "resetModelButton"
                        visible: tutor.defaultModel.length > 0
                        text: qsTr("Reset to default (%1)").arg(tutor.defaultModel)
                        onClicked: {
                            tutor.resetModel()
                            modelField.text = tutor.model
                        }
                    }
                }
            }

            ListSection {
                objectName: "testSection"
                visible: tutor.canTest
                SettingsRow {
                    id: testRow
                    objectName: "testRow"
                    iconName: "network_check"
                    title: qsTr("Test connection")
                    enabled: tutor.testState !== TutorSettingsModel.Running
                    done: tutor.testState === TutorSettingsModel.Passed
                    onClicked: tutor.test()
                    SpinningIcon {
                        visible: tutor.testState === TutorSettingsModel.Running
                        spinning: visible
                        anchors.right: parent.right
                        anchors.rightMargin: Theme.tollo.rowPadRight()
                        anchors.verticalCenter: parent.verticalCenter
                        name: "progress_activity"
                        size: 20
                        color: Theme.tollo.secondaryText
                    }
                    Icon {
                        objectName: "testFailedMark"
                        visible: tutor.testState === TutorSettingsModel.Failed
                        anchors.right: parent.right
                        anchors.rightMargin: Theme.tollo.rowPadRight()
                        anchors.verticalCenter: parent.verticalCenter
                        name: "close"
                        size: 22
                        color: Theme.tollo.exam
                    }
                }
                Note {
                    objectName: "testResult"
                    visible: tutor.testState === TutorSettingsModel.Passed || tutor.testState === TutorSettingsModel.Failed
                    text: tutor.testState !== TutorSettingsModel.Passed ? tutor.testError
                          : tutor.model.length > 0 ? qsTr("Working! Your tutor is ready.")
                          : qsTr("The server answers. Choose one of its models with “Find available models”.")
                    color: tutor.testState === TutorSettingsModel.Passed ? Theme.tollo.good : Theme.tollo.exam
                    font: Theme.type.font("bodyMedium", 500)
                }
            }

            Note {
                objectName: "closingNote"
                text: tutor.local ? qsTr("When you chat, Tollo sends your school context (courses, deadlines, grades) to the model at the address above so it can help. It's set up to tutor, not to do graded work for you.")
                                  : qsTr("When you chat, Tollo sends your school context (courses, deadlines, grades) to %1 so it can help. It's set up to tutor, not to do graded work for you.").arg(tutor.providerName)
            }
        }
    }

    ScrollIntoView {
        flickable: flick
    }

    // The models the key can use; choosing one sets it.
    TolloDialog {
        id: modelsDialog
        objectName: "modelsDialog"
        property var ids: []
        property string current
        function show(list, now) {
            modelsDialog.ids = list
            modelsDialog.current = now
            open()
        }
        title: tutor.local ? qsTr("Models on the server") : qsTr("%1 models").arg(tutor.providerName)
        width: Math.min(420, parent.width - 32)
        height: Math.min(parent.height - 48, 520)
        Component.onCompleted: modelsDialog.background.parent.Accessible.name = Qt.binding(() => modelsDialog.title)
        contentItem: ListView {
            clip: true
            model: modelsDialog.ids
            ScrollBar.vertical: TolloScrollBar {}
            delegate: ItemDelegate {
                id: idRow
                required property string modelData
                objectName: "modelId"
                width: ListView.view.width
                text: modelData
                focusPolicy: Qt.StrongFocus
                Accessible.name: modelData
                Accessible.onPressAction: clicked()
                onClicked: {
                    modelsDialog.close()
                    tutor.setModel(modelData)
                    modelField.text = tutor.model
                }
                contentItem: Row {
                    spacing: 8
                    Icon {
                        name: "check"
                        size: 20
                        color: Theme.tollo.readableAccent
                        opacity: idRow.modelData === modelsDialog.current ? 1 : 0
                    }
                    TolloText {
                        text: idRow.modelData
                        textFormat: Text.PlainText
                        font: Theme.type.font("bodyLarge")
                        color: Theme.tollo.plainText
                        Accessible.ignored: true
                    }
                }
                FocusRing {
                    shown: idRow.visualFocus
                    radius: 8
                }
            }
        }
    }
}
