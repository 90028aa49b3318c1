import QtQuick

// Keeps the keyboard on a list whose rows come and go with the student's
// actions. Before an action on a row, remember() notes the row and its
// neighbours; restore() after it puts the focus back on the row if it stayed
// in its group, else on the neighbour that took its place, and scrolls so
// that the focused row stays where the row was on screen. Nothing moves
// unless the row held the focus.
// Rows are the items named `rowName` under `container` (in the order they
// show), each with `rowKey`, `rowGroup` and the `focusItem` that takes the keys.
QtObject {
    id: keeper
    property Item container
    property string rowName
    property Flickable flickable

    property var _wanted: []
    property bool _keepPlace: false
    property real _anchorY: 0
    property Item _anchor: null

    function rows() {
        const out = []
        const walk = item => {
            for (let i = 0; i < item.children.length; ++i) {
                const c = item.children[i]
                if (!c.visible)
                    continue
                if (c.objectName === keeper.rowName)
                    out.push(c)
                else
                    walk(c)
            }
        }
        if (keeper.container)
            walk(keeper.container)
        return out
    }

    function holdsFocus(item) {
        const w = item ? item.Window.window : null
        for (let f = w ? w.activeFocusItem : null; f; f = f.parent) {
            if (f === item)
                return true
        }
        return false
    }

    // `always`: the row is worked on from outside it (its menu), so it gets
    // the focus back even though the menu holds it now.
    function remember(key, group, always) {
        const list = rows()
        const at = list.findIndex(r => r.rowKey === key && r.rowGroup === group)
        if (at < 0 || !(always || holdsFocus(list[at]))) {
            _wanted = []
            return
        }
        const wanted = [list[at]]
        if (at + 1 < list.length)
            wanted.push(list[at + 1])
        if (at > 0)
            wanted.push(list[at - 1])
        _wanted = wanted.map(r => ({ key: r.rowKey, group: r.rowGroup }))
        _keepPlace = keeper.flickable !== null
        if (_keepPlace)
            _anchorY = list[at].mapToItem(keeper.flickable, 0, 0).y
    }

    // After `action` (an undo that brings the row back) the focus goes to
    // the row of `key` in `group`, at the place of the row that has it now.
    function follow(key, group, action) {
        const focused = rows().find(r => holdsFocus(r))
        _keepPlace = keeper.flickable !== null && focused !== undefined
        if (_keepPlace)
            _anchorY = focused.mapToItem(keeper.flickable, 0, 0).y
        action()
        _wanted = [{ key: key, group: group }]
        restore()
    }

    function restore() {
        const wanted = _wanted
        _wanted = []
        if (!wanted.length)
            return
        const list = rows()
        for (const w of wanted) {
            const r = list.find(x => x.rowKey === w.key && x.rowGroup === w.group)
            if (!r)
                continue
            // A row just put back sits at the top of its column until the
            // column is laid out; laid out now, the focus shows it where it is.
            for (let p = r.parent; p && p !== keeper.container.parent; p = p.parent) {
                if (typeof p.forceLayout === "function")
                    p.forceLayout()
            }
            if (!holdsFocus(r))
                r.focusItem.forceActiveFocus(Qt.TabFocusReason)
            keeper._anchor = keeper.flickable ? r : null
            return
        }
    }

    // Rows take their places when the frame is laid out; the list is moved
    // then, before it is drawn.
    readonly property Connections _frame: Connections {
        target: keeper._anchor ? keeper._anchor.Window.window : null
        function onAfterAnimating() {
            const f = keeper.flickable
            const r = keeper._anchor
            keeper._anchor = null
            if (!f || !r)
                return
            const y = r.mapToItem(f, 0, 0).y
            const maxY = Math.max(0, f.contentHeight - f.height)
            if (keeper._keepPlace) {
                f.contentY = Math.max(0, Math.min(maxY, f.contentY + y - keeper._anchorY))
            } else if (y < 0 || y + r.height > f.height) {
                // Elsewhere (back from an undo): in view, with a margin.
                const top = f.contentY + y - 16
                f.contentY = Math.max(0, Math.min(maxY, y < 0 ? top : top + 32 + r.height - f.height))
            }
        }
    }
}
