import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// The cited sources of one answer, as a sheet from the bottom: each row
// opens its page in the system browser.
Dialog {
    id: sheet
    property list<sourceChip> sources
    signal openRequested(string url)

    function show(list) {
        sheet.sources = list
        open()
    }

    objectName: "sourcesSheet"
    title: qsTr("Sources")
    header: null
    parent: Overlay.overlay
    modal: true
    focus: true
    Overlay.modal: Scrim {}
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    width: parent ? Math.min(parent.width, 640) : 0
    height: parent ? Math.min(parent.height * 0.7, list.contentHeight + 88) : 0
    padding: 0
    enter: Transition {
        NumberAnimation {
            property: "y"
            from: sheet.parent ? sheet.parent.height : 0
            to: sheet.parent ? sheet.parent.height - sheet.height : 0
            duration: 180
            easing.type: Easing.OutCubic
        }
    }
    background: Rectangle {
        color: Theme.sheetBackground
        radius: 28
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }
    }
    Component.onCompleted: sheet.background.parent.Accessible.name = Qt.binding(() => sheet.title)

    contentItem: Item {
        TolloText {
            id: heading
            x: 24
            y: 24
            text: qsTr("Sources")
            font: Theme.type.font("titleLarge", 600)
            color: Theme.tollo.plainText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        ListView {
            id: list
            objectName: "sourcesList"
            anchors.top: heading.bottom
            anchors.topMargin: 12
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            model: sheet.sources
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: TolloScrollBar {}
            delegate: ItemDelegate {
                id: sourceRow
                required property sourceChip modelData
                objectName: "sourceRow"
                width: ListView.view.width
                leftPadding: 24
                rightPadding: 24
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Link
                Accessible.name: modelData.title + ", " + modelData.host
                Accessible.description: qsTr("Open source in browser")
                Accessible.onPressAction: clicked()
                onClicked: sheet.openRequested(modelData.url)
                background: Rectangle {
                    color: sourceRow.hovered ? Theme.tollo.quietFill : "transparent"
                    FocusRing {
                        shown: sourceRow.visualFocus
                        radius: 12
                    }
                }
                contentItem: Row {
                    spacing: 16
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 36
                        height: 36
                        radius: 18
                        color: Theme.tollo.withAlpha(Theme.tollo.accent, 0.2)
                        Accessible.role: Accessible.Graphic
                        TolloText {
                            anchors.centerIn: parent
                            text: sourceRow.modelData.letter
                            font: Theme.type.font("titleMedium", 700)
                            color: Theme.tollo.readableAccent
                        }
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: sourceRow.availableWidth - 36 - 24 - 32
                        TolloText {
                            width: parent.width
                            text: sourceRow.modelData.title
                            elide: Text.ElideRight
                            font: Theme.type.font("bodyLarge", 500)
                            color: Theme.tollo.plainText
                            Accessible.ignored: true
                        }
                        TolloText {
                            width: parent.width
                            text: sourceRow.modelData.host
                            elide: Text.ElideRight
                            font: Theme.type.font("bodyMedium")
                            color: Theme.tollo.secondaryText
                            Accessible.ignored: true
                        }
                    }
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "open_in_new"
                        size: 20
                        color: Theme.tollo.secondaryText
                    }
                }
            }
        }
    }
}
