import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tollo

// A screen's top bar: the title, the screen's own actions, then the account button.
ToolBar {
    id: bar
    property string title
    // Screens that are not a tab's root get a back arrow instead of the account button.
    property bool showAccount: true
    property bool showBack: false
    default property alias actions: actionRow.data

    signal accountRequested()
    signal backRequested()

    Material.background: Theme.appBarBackground
    Material.foreground: Theme.onSurface
    Material.elevation: 0
    implicitHeight: 56

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: bar.showBack ? 4 : 16
        anchors.rightMargin: 8
        spacing: 4

        ToolButton {
            objectName: "backButton"
            visible: bar.showBack
            contentItem: Icon {
                name: "arrow_back"
                color: Theme.onSurface
            }
            Accessible.name: qsTr("Back")
            Accessible.onPressAction: clicked()
            onClicked: bar.backRequested()
        }
        Text {
            objectName: "titleBarTitle"
            Layout.fillWidth: true
            text: bar.title
            elide: Text.ElideRight
            font: Theme.type.appBarTitle
            color: Theme.onSurface
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Row {
            id: actionRow
            Layout.alignment: Qt.AlignVCenter
            spacing: 4
        }
        AccountButton {
            visible: bar.showAccount
            onClicked: bar.accountRequested()
        }
    }
}
