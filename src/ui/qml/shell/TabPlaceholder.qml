import QtQuick
import QtQuick.Controls.Material
import Tollo

// A tab whose screen is not part of the app yet: its title bar, and the item
// another screen asked it to show (a lesson, an assignment) kept for its detail page.
Page {
    id: page
    property Item shell
    property int tabIndex
    property string tabTitle
    // The id of the item last asked for.
    property string selectedId

    function showItem(id) {
        page.selectedId = id
    }

    title: tabTitle
    Accessible.name: title
    background: ScreenBackground {}
    header: TitleBar {
        title: page.tabTitle
        onAccountRequested: page.shell.showAccount()
    }
}
