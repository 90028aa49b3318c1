import QtQuick
import Tollo

// What lies behind a modal dialog or sheet: the window darkened in both modes.
// (The style's own dim is a light veil in dark mode, which washes the window out.)
Rectangle {
    color: Qt.rgba(0, 0, 0, Theme.dark ? 0.55 : 0.32)
}
