import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// What every dialog of the app shares: modal over the scrim, centred in the
// window, focus inside, the theme's dialog colours, and named by its title.
Dialog {
    id: dialog

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    Overlay.modal: Scrim {}
    Material.background: Theme.dialogBackground
    Material.foreground: Theme.onSurface
    // Screen readers name the dialog from its title only when it is set after they start.
    Component.onCompleted: dialog.background.parent.Accessible.name = Qt.binding(() => dialog.title)
}
