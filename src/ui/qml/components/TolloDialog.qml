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
    // One surface from the title to the buttons: the toolkit's title band
    // has a colour of its own.
    background: Rectangle {
        color: Theme.dialogBackground
        radius: 28
    }
    // The wrapped title sits in an item without a width of its own: a text
    // that wraps to the dialog's width would feed the dialog's size back.
    header: Item {
        visible: dialog.title.length > 0
        implicitHeight: titleText.implicitHeight
        TolloText {
            id: titleText
            objectName: "dialogTitle"
            width: parent.width
            text: dialog.title
            padding: 24
            bottomPadding: 0
            wrapMode: Text.Wrap
            font: Theme.type.font("titleLarge")
            color: Theme.tollo.plainText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }
    // The keyboard goes back where it was when the dialog opened.
    property var _returnFocus: null
    onAboutToShow: {
        const item = parent ? parent.Window.activeFocusItem : null
        _returnFocus = item ? { item: item, visual: item.visualFocus === true } : null
    }
    onClosed: {
        const back = _returnFocus
        _returnFocus = null
        // Unless another dialog or menu has the keyboard now.
        for (let i = parent ? parent.Window.activeFocusItem : null; i; i = i.parent) {
            if (i === Overlay.overlay)
                return
        }
        if (back && back.item && back.item.visible)
            back.item.forceActiveFocus(back.visual ? Qt.TabFocusReason : Qt.OtherFocusReason)
    }
    // Screen readers name the dialog from its title only when it is set after they start.
    Component.onCompleted: {
        dialog.background.parent.Accessible.name = Qt.binding(() => dialog.title)
        // The buttons' own band would square off the rounded bottom corners.
        if (dialog.footer && dialog.footer.background)
            dialog.footer.background.visible = false
    }
}
