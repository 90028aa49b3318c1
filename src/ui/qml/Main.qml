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
    visible: true

    Label {
        anchors.centerIn: parent
        text: "Tollo"
        font.pixelSize: 32
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
