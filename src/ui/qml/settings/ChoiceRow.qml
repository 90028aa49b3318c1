import QtQuick
import QtQuick.Controls.Material
import Tollo

// One of a few choices under a title, the current one marked: each choice is
// a radio button a screen reader announces with its state.
Item {
    id: row
    property string title
    property var options: []
    property int current: -1
    // Names the choices for tests and for the focus chain: prefix + index.
    property string choicePrefix: "choice"

    signal chosen(int index)

    readonly property real padTop: Theme.tollo.rowPadVertical(12)
    width: parent ? parent.width : implicitWidth
    implicitHeight: column.implicitHeight + 2 * padTop

    Column {
        id: column
        x: Theme.tollo.rowPadLeft()
        y: row.padTop
        width: row.width - x - Theme.tollo.rowPadRight()
        spacing: 10

        TolloText {
            width: parent.width
            text: row.title
            wrapMode: Text.Wrap
            font: Theme.type.font("bodyLarge")
            color: Theme.tollo.plainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                // By count: a change of language gives new texts to the same
                // chips, so the one with the keyboard focus keeps it.
                model: row.options.length
                delegate: RadioButton {
                    id: chip
                    required property int index
                    readonly property bool marked: row.current === index
                    objectName: row.choicePrefix + index
                    text: row.options[index]
                    // The setting decides which one is marked, not the click.
                    autoExclusive: false
                    checked: marked
                    focusPolicy: Qt.StrongFocus
                    leftPadding: marked ? 12 : 16
                    rightPadding: 16
                    topPadding: 8
                    bottomPadding: 8
                    indicator: null
                    Accessible.name: text
                    Accessible.onPressAction: chip.clicked()
                    onClicked: {
                        chip.checked = Qt.binding(() => chip.marked)
                        row.chosen(index)
                    }

                    background: Rectangle {
                        implicitHeight: 36
                        radius: height / 2
                        color: chip.marked ? Theme.tollo.withAlpha(Theme.tollo.accent, Theme.tollo.dark ? 0.24 : 0.16)
                             : chip.hovered ? Theme.tollo.quietFill : "transparent"
                        border.width: chip.visualFocus ? 2 : 1
                        border.color: chip.visualFocus ? Theme.tollo.readableAccent
                                    : chip.marked ? Theme.tollo.withAlpha(Theme.tollo.accent, 0.6) : Theme.tollo.hairline
                    }
                    contentItem: Row {
                        spacing: 6
                        Icon {
                            visible: chip.marked
                            anchors.verticalCenter: parent.verticalCenter
                            name: "check"
                            size: 18
                            color: Theme.tollo.readableAccent
                        }
                        TolloText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.text
                            font: Theme.type.font("labelLarge", chip.marked ? 600 : 500)
                            color: chip.marked ? Theme.tollo.readableAccent : Theme.tollo.plainText
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }
    }
}
