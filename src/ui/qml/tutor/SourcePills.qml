import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// One pill per source of a block: its host, opening the page in the system browser.
Flow {
    id: pills
    property list<sourceChip> sources
    signal openRequested(string url)

    spacing: 6
    Repeater {
        model: pills.sources
        delegate: AbstractButton {
            id: pill
            required property sourceChip modelData
            objectName: "sourcePill"
            focusPolicy: Qt.StrongFocus
            implicitHeight: 44
            implicitWidth: Math.min(220, hostText.implicitWidth + 24)
            text: modelData.host
            Accessible.role: Accessible.Link
            Accessible.name: modelData.title + ", " + modelData.host
            Accessible.description: qsTr("Open source in browser")
            Accessible.onPressAction: clicked()
            onClicked: pills.openRequested(modelData.url)
            background: Item {
                Rectangle {
                    anchors.centerIn: parent
                    width: parent.width
                    height: 28
                    radius: 14
                    color: pill.hovered ? Theme.tollo.withAlpha(Theme.tollo.readableAccent, 0.16) : Theme.tollo.quietFill
                    border.width: pill.visualFocus ? 2 : 0
                    border.color: Theme.tollo.readableAccent
                }
            }
            contentItem: TolloText {
                id: hostText
                text: pill.modelData.host
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font: Theme.type.font("labelMedium", 600)
                color: Theme.tollo.secondaryText
                Accessible.ignored: true
            }
            TolloToolTip {
                visible: pill.hovered
                text: pill.modelData.title
            }
        }
    }
}
