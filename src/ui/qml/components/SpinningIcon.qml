import QtQuick
import Tollo

// An icon that turns while `spinning`: the app's sign of a wait in progress.
Icon {
    id: icon
    property bool spinning: false

    RotationAnimator on rotation {
        running: icon.spinning && icon.visible
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
    }
    // Comes to rest upright.
    onSpinningChanged: if (!spinning) rotation = 0
}
