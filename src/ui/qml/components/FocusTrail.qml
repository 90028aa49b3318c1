import QtQuick
import QtQuick.Controls

// Gives the keyboard back to the control that opened a page once the page
// closes (Back, Escape, the tab chosen again), so a student on the keyboard
// goes on where they were instead of at the top of the window.
QtObject {
    id: trail
    property StackView stack

    // For each page above the first: what held the keyboard when it opened.
    property var _openers: []
    property var _pending: null

    function _follow() {
        const above = Math.max(0, stack.depth - 1)
        while (_openers.length > above)
            _pending = _openers.pop()
        while (_openers.length < above) {
            const item = stack.Window.activeFocusItem
            _openers.push(item ? { item: item, visual: item.visualFocus === true } : null)
        }
        _settle()
    }

    // After the page has slid away: the stack hands focus to the page below first.
    function _settle() {
        if (!_pending || stack.busy)
            return
        const opener = _pending
        _pending = null
        // A dialog or menu that opened meanwhile keeps the keyboard.
        for (let i = stack.Window.activeFocusItem; i; i = i.parent) {
            if (i === stack.Overlay.overlay)
                return
        }
        if (opener.item && opener.item.visible)
            opener.item.forceActiveFocus(opener.visual ? Qt.TabFocusReason : Qt.OtherFocusReason)
    }

    readonly property Connections _watch: Connections {
        target: trail.stack
        function onDepthChanged() { trail._follow() }
        function onBusyChanged() { trail._settle() }
    }
}
