import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import Tollo

// Where the student writes: the hints-first chip, the files waiting to go,
// the growing text field, and the row with attach, model and send or stop.
// Enter sends, Shift+Enter starts a new line; Up in an empty field brings
// back the last question.
Column {
    id: composer
    required property TutorChatModel chat
    property alias text: field.text
    readonly property bool canSend: {
        // What the answer depends on, so the binding follows it.
        chat.busy; chat.canChat; chat.attachments.count
        return chat.canSend(field.text)
    }

    signal sent()
    signal settingsRequested()
    signal notice(int kind)

    spacing: 6

    function focusField() {
        field.forceActiveFocus()
    }

    function send() {
        if (!composer.chat.canSend(field.text))
            return
        const sentText = field.text
        composer.chat.send(sentText)
        // A field the student already changed again keeps its new text.
        if (field.text === sentText)
            field.text = ""
        composer.sent()
    }

    function attach(urls) {
        const kind = composer.chat.addFiles(urls)
        if (kind !== TutorChatModel.None)
            composer.notice(kind)
    }

    // Hints first, when on for this chat.
    AbstractButton {
        id: hintsChip
        objectName: "hintsFirstChip"
        visible: composer.chat.hintsFirst
        focusPolicy: Qt.StrongFocus
        implicitHeight: 32
        implicitWidth: hintsRow.implicitWidth + 24
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Hints first is on")
        Accessible.onPressAction: clicked()
        onClicked: hintsMenu.open()
        background: Rectangle {
            radius: 16
            color: Theme.tollo.withAlpha(Theme.tollo.accent, 0.16)
            border.width: hintsChip.visualFocus ? 2 : 0
            border.color: Theme.tollo.readableAccent
        }
        contentItem: Item {
            Row {
                id: hintsRow
                anchors.centerIn: parent
                spacing: 6
                Icon {
                    name: "lightbulb"
                    size: 18
                    color: Theme.tollo.readableAccent
                    anchors.verticalCenter: parent.verticalCenter
                }
                TolloText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Hints first")
                    font: Theme.type.font("labelLarge", 600)
                    color: Theme.tollo.readableAccent
                    Accessible.ignored: true
                }
            }
        }
        Menu {
            id: hintsMenu
            objectName: "hintsMenu"
            y: -height - 4
            width: Math.min(320, composer.width)
            MenuItem {
                enabled: false
                contentItem: TolloText {
                    text: qsTr("The tutor guides you with hints and questions before giving answers.")
                    wrapMode: Text.Wrap
                    font: Theme.type.font("bodyMedium")
                    color: Theme.tollo.secondaryText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            MenuItem {
                objectName: "turnOffHintsFirst"
                text: qsTr("Turn off Hints first")
                onTriggered: composer.chat.turnOffHintsFirst()
                Accessible.onPressAction: triggered()
            }
        }
    }

    Rectangle {
        id: box
        width: parent.width
        height: boxColumn.implicitHeight + 16
        radius: 24
        color: Theme.tollo.card
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? Theme.tollo.readableAccent : Theme.tollo.withAlpha(Theme.onSurfaceVariant, 0.5)

        Column {
            id: boxColumn
            x: 12
            y: 8
            width: box.width - 24
            spacing: 4

            // Files waiting to go.
            Flow {
                objectName: "pendingAttachments"
                visible: composer.chat.attachments.count > 0
                width: parent.width
                spacing: 6
                Repeater {
                    model: composer.chat.attachments
                    delegate: Rectangle {
                        id: chip
                        required property int index
                        required property string fileName
                        required property bool image
                        objectName: "pendingChip"
                        height: 36
                        width: chipRow.implicitWidth + 12
                        radius: 10
                        color: Theme.tollo.quietFill
                        Row {
                            id: chipRow
                            x: 8
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 4
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: chip.image ? "image" : "description"
                                size: 18
                                color: Theme.tollo.secondaryText
                            }
                            TolloText {
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, 180)
                                text: chip.fileName
                                elide: Text.ElideMiddle
                                font: Theme.type.font("bodyMedium")
                                color: Theme.tollo.plainText
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                            IconButton {
                                objectName: "removeAttachment"
                                anchors.verticalCenter: parent.verticalCenter
                                width: 32
                                height: 32
                                iconName: "close"
                                iconSize: 16
                                label: chip.image ? qsTr("Remove photo") : qsTr("Remove attachment")
                                onClicked: composer.chat.removeAttachment(chip.index)
                            }
                        }
                    }
                }
            }

            ScrollView {
                id: fieldScroll
                width: parent.width
                // One line to six, then it scrolls.
                height: Math.min(field.implicitHeight, field.lineHeight * 6 + field.topPadding + field.bottomPadding)
                TextArea {
                    id: field
                    objectName: "composerField"
                    readonly property real lineHeight: fontMetrics.lineSpacing
                    placeholderText: qsTr("Ask your tutor")
                    wrapMode: TextArea.Wrap
                    selectByMouse: true
                    font: Theme.type.font("bodyLarge")
                    color: Theme.tollo.plainText
                    placeholderTextColor: Theme.tollo.secondaryText
                    background: null
                    leftPadding: 6
                    rightPadding: 6
                    topPadding: 8
                    bottomPadding: 8
                    Accessible.name: qsTr("Ask your tutor")
                    FontMetrics {
                        id: fontMetrics
                        font: field.font
                    }
                    // Tab moves on, as in every other field of the app.
                    Keys.onTabPressed: event => {
                        event.accepted = true
                        field.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                    }
                    Keys.onBacktabPressed: event => {
                        event.accepted = true
                        field.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                    }
                    Keys.onPressed: event => {
                        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                            if (event.modifiers & Qt.ShiftModifier)
                                return
                            event.accepted = true
                            composer.send()
                        } else if (event.key === Qt.Key_Up && field.text.length === 0 && composer.chat.lastQuestion.length > 0) {
                            event.accepted = true
                            field.text = composer.chat.lastQuestion
                            field.cursorPosition = field.length
                        }
                    }
                }
            }

            Item {
                width: parent.width
                height: 44
                IconButton {
                    id: addButton
                    objectName: "addAttachment"
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "add"
                    label: qsTr("Add attachment")
                    enabled: !composer.chat.busy
                    onClicked: addMenu.open()
                    Menu {
                        id: addMenu
                        objectName: "addMenu"
                        y: -height - 4
                        MenuItem {
                            objectName: "addPhotos"
                            Accessible.onPressAction: triggered()
                            text: qsTr("Photos")
                            onTriggered: {
                                picker.nameFilters = [qsTr("Photos") + " (*.png *.jpg *.jpeg *.gif *.webp *.heic)"]
                                picker.open()
                            }
                        }
                        MenuItem {
                            objectName: "addFiles"
                            Accessible.onPressAction: triggered()
                            text: qsTr("Files")
                            onTriggered: {
                                picker.nameFilters = [qsTr("Files") + " (*.pdf *.txt *.md *.csv)"]
                                picker.open()
                            }
                        }
                    }
                }
                ModelPill {
                    anchors.left: addButton.right
                    anchors.leftMargin: 4
                    anchors.right: sendArea.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    chat: composer.chat
                    onSettingsRequested: composer.settingsRequested()
                }
                Item {
                    id: sendArea
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 44
                    height: 44
                    RoundButton {
                        id: stopButton
                        objectName: "stopButton"
                        anchors.fill: parent
                        visible: composer.chat.busy
                        focusPolicy: Qt.StrongFocus
                        Material.background: Theme.onSurface
                        contentItem: Icon {
                            name: "stop"
                            color: Theme.background
                        }
                        Accessible.name: qsTr("Stop")
                        Accessible.onPressAction: clicked()
                        onClicked: composer.chat.stop()
                        FocusRing {
                            shown: stopButton.visualFocus
                            radius: height / 2
                        }
                    }
                    RoundButton {
                        id: sendButton
                        objectName: "sendButton"
                        anchors.fill: parent
                        visible: !composer.chat.busy
                        enabled: composer.canSend
                        focusPolicy: Qt.StrongFocus
                        Material.background: enabled ? Theme.primary : Theme.tollo.quietFill
                        contentItem: Icon {
                            name: "arrow_upward"
                            color: sendButton.enabled ? Theme.onPrimary : Theme.tollo.secondaryText
                        }
                        Accessible.name: qsTr("Send message")
                        Accessible.onPressAction: if (enabled) clicked()
                        onClicked: composer.send()
                        FocusRing {
                            shown: sendButton.visualFocus
                            radius: height / 2
                        }
                    }
                }
            }
        }
    }

    DesktopSaveDialog {
        id: places
    }

    FileDialog {
        id: picker
        objectName: "filePicker"
        fileMode: FileDialog.OpenFiles
        // Not the folder the app happened to start in.
        currentFolder: places.homeFolder()
        onAccepted: composer.attach(selectedFiles)
    }
}
