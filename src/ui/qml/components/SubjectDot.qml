import QtQuick

// A filled circle in a subject's colour; hidden from screen readers.
Rectangle {
    property real diameter: 8

    implicitWidth: diameter
    implicitHeight: diameter
    width: diameter
    height: diameter
    radius: diameter / 2
    Accessible.ignored: true
}
