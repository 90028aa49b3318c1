import QtQuick
import QtQuick.Controls.Material

// A label in the controls' font that shows what it is given as it stands (see TolloText).
Label {
    textFormat: Text.PlainText
}
