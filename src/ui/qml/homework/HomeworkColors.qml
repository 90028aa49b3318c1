pragma Singleton
import QtQuick

// The fixed colours of the homework row actions.
QtObject {
    readonly property color star: "#B89968"
    readonly property color grey: "#9E9E9E"
}
