import QtQuick
import Tollo

// Rebuilds its content on a fixed period while shown: the content binds to `now`,
// which is read afresh on every tick and every time the ticker is shown again.
// The period is read once, when the ticker is first shown.
Item {
    id: ticker
    default property alias content: body.data
    property int period: 1000
    property date now: SchoolClock.now()

    property int _period: 0

    implicitWidth: body.implicitWidth
    implicitHeight: body.implicitHeight
    width: parent ? parent.width : implicitWidth

    onVisibleChanged: {
        if (!ticker.visible)
            return
        if (ticker._period === 0)
            ticker._period = Math.max(1, ticker.period)
        ticker.now = SchoolClock.now()
    }
    Component.onCompleted: if (ticker.visible) ticker._period = Math.max(1, ticker.period)

    Timer {
        interval: Math.max(1, ticker._period)
        repeat: true
        running: ticker._period > 0 && ticker.visible
        onTriggered: ticker.now = SchoolClock.now()
    }

    Column {
        id: body
        width: ticker.width
    }
}
