import QtQuick
import QtQuick.Controls.Material
import Tollo

// A tab whose screen is not part of the app yet: its title bar and nothing else.
Page {
    id: page
    property Item shell
    property string tabTitle

    background: ScreenBackground {}
    header: TitleBar {
        title: page.tabTitle
        onAccountRequested: page.shell.showAccount()
    }
}
