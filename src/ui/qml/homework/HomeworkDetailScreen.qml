import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// One assignment on its own page, opened from a list in a narrow window.
Page {
    id: screen
    objectName: "homeworkDetailScreen"
    property Item shell
    property string homeworkId
    // The shell asks a tab's current screen what it shows.
    readonly property string selectedId: homeworkId

    title: body.model.pageTitle
    Accessible.name: title
    background: ScreenBackground {}

    header: TitleBar {
        title: screen.title
        showBack: true
        showAccount: false
        onBackRequested: if (screen.StackView.view) screen.StackView.view.pop()

        StarButton {
            starred: body.model.starred
            onClicked: body.model.toggleStar()
        }
    }

    HomeworkDetailBody {
        id: body
        anchors.fill: parent
        homeworkId: screen.homeworkId
        stack: screen.StackView.view
        shell: screen.shell
    }
}
