import QtQuick
import QtQuick.Controls.Material
import Tollo

// The app's window: the toolkit's Material controls take their colours from the theme in force.
ApplicationWindow {
    id: window
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.accent: Theme.primary
    Material.primary: Theme.appBarBackground
    Material.background: Theme.background
    Material.foreground: Theme.onSurface
    color: Theme.background
    // Button labels as written, not in capitals.
    font.capitalization: Font.MixedCase

    ButtonKeys {
        window: window
    }
}
