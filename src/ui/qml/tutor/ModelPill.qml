import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// The model in use, as a button whose menu offers the provider's two models
// and the way to the tutor settings.
Item {
    id: pill
    required property TutorChatModel chat
    readonly property string shownName: chat.demo ? qsTr("Sample replies (demo)") : chat.modelName
    signal settingsRequested()

    implicitHeight: 40

    Button {
        id: button
        objectName: "modelPill"
        flat: true
        width: Math.min(implicitWidth, pill.width)
        anchors.verticalCenter: parent.verticalCenter
        leftPadding: 10
        rightPadding: 6
        focusPolicy: Qt.StrongFocus
        Accessible.name: qsTr("Model") + ": " + pill.shownName
        Accessible.onPressAction: clicked()
        onClicked: menu.open()
        contentItem: Row {
            spacing: 2
            TolloText {
                objectName: "modelPillText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, pill.width - 44)
                text: pill.shownName
                elide: Text.ElideRight
                font: Theme.type.font("labelLarge", 600)
                color: Theme.tollo.secondaryText
                Accessible.ignored: true
            }
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "arrow_drop_down"
                size: 20
                color: Theme.tollo.secondaryText
            }
        }
        background: Rectangle {
            implicitHeight: 36
            radius: 18
            color: button.hovered ? Theme.tollo.quietFill : "transparent"
            border.width: button.visualFocus ? 2 : 0
            border.color: Theme.tollo.readableAccent
        }
        TolloToolTip {
            // Not over the menu it opened.
            visible: button.hovered && !menu.visible
            text: qsTr("Choose model")
        }

        Menu {
            id: menu
            objectName: "modelMenu"
            y: -height - 4
            width: Math.min(320, pill.Window.width - 16)
            Repeater {
                model: pill.chat.modelOptions
                delegate: MenuItem {
                    required property modelOptionRow modelData
                    objectName: "modelOption"
                    text: modelData.label
                    Accessible.name: modelData.label + ", " + modelData.tier
                    checkable: true
                    checked: modelData.current
                    Accessible.onPressAction: triggered()
                    // Closed first: the new choice rebuilds these items.
                    onTriggered: {
                        const id = modelData.id
                        menu.close()
                        pill.chat.setModel(id)
                    }
                    contentItem: Column {
                        leftPadding: 28
                        TolloText {
                            text: modelData.label
                            font: Theme.type.font("bodyLarge", 500)
                            color: Theme.tollo.plainText
                            Accessible.ignored: true
                        }
                        TolloText {
                            text: modelData.tier
                            font: Theme.type.font("bodySmall")
                            color: Theme.tollo.secondaryText
                            Accessible.ignored: true
                        }
                    }
                }
            }
            MenuItem {
                objectName: "modelMenuSettings"
                text: qsTr("Tutor settings")
                onTriggered: pill.settingsRequested()
                Accessible.onPressAction: triggered()
            }
        }
    }
}
