import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tollo

// A screen with one page of the school's website (opened through WebPages.push).
Page {
    id: page

    property string pageTitle
    property url url

    objectName: "webPage"
    title: pageTitle
    background: Rectangle { color: Theme.background }

    header: ToolBar {
        Material.background: Theme.appBarBackground
        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: "backButton"
                text: "\u2190"
                onClicked: if (page.StackView.view) page.StackView.view.pop()
                Accessible.name: qsTr("Back")
                Accessible.onPressAction: clicked()
            }
            TolloLabel {
                Layout.fillWidth: true
                text: page.pageTitle
                elide: Text.ElideRight
                font.pixelSize: 20
                color: Theme.onSurface
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }
    }

    Loader {
        id: viewLoader
        objectName: "schoolViewLoader"
        anchors.fill: parent
        Component.onCompleted: if (SchoolWeb.profile) setSource("SchoolWebView.qml", { startUrl: page.url })
    }
}
