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
    // A leading button that opens the screen's side drawer, named by `menuLabel`.
    property bool showMenu: false
    property string menuLabel
    // The width of the screen's centred content, so the title lines up with it; 0 for full width.
    property real alignWidth: 0
    default property alias actions: actionRow.data

    signal accountRequested()
    signal backRequested()
    signal menuRequested()

    Material.background: Theme.appBarBackground
    Material.foreground: Theme.onSurface
    Material.elevation: 0
    implicitHeight: 56

    RowLayout {
        anchors.fill: parent
        readonly property real inset: bar.alignWidth > 0 ? Math.max(0, (bar.width - bar.alignWidth) / 2 - 16) : 0
        anchors.leftMargin: (bar.showBack || bar.showMenu ? 4 : 16) + inset
        anchors.rightMargin: 8 + inset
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
        IconButton {
            objectName: "menuButton"
            visible: bar.showMenu
            iconName: "menu"
            label: bar.menuLabel
            onClicked: bar.menuRequested()
        }
        TolloText {
            objectName: "titleBarTitle"
            Layout.fillWidth: true
            text: bar.title
            elide: Text.ElideRight
            font: Theme.type.appBarTitle
            color: Theme.onSurface
            Accessible.role: Accessible.Heading
            Accessible.name: text
            // Some screens draw their own heading instead.
            Accessible.ignored: text.length === 0
        }
        Row {
            id: actionRow
            Layout.alignment: Qt.AlignVCenter
            spacing: 4
        }
        AccountButton {
            visible: bar.showAccount
            compact: bar.width < 480
            onClicked: bar.accountRequested()
        }
    }
}
