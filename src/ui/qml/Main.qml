import QtQuick
import QtQuick.Controls.Material
import Tollo

TolloWindow {
    id: window
    title: "Tollo"
    width: 1024
    height: 720
    minimumWidth: 360
    minimumHeight: 560
    // Shown by the app once it is placed where the student left it.
    visible: false

    Root {
        anchors.fill: parent
    }

    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }
}
