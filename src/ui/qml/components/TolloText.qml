import QtQuick

// A text that shows what it is given as it stands. What the school, a provider
// or the student wrote may look like tags; Text's own guess would style it and
// fetch an <img> from the network.
Text {
    textFormat: Text.PlainText
}
