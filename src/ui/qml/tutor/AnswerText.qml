import QtQuick
import Tollo

// An answer as the student reads it: its markdown drawn block by block,
// selectable. The one place an answer is drawn.
MarkdownView {
    objectName: "answerText"
    // False while the reply is still being written.
    property bool finished: true
    // The chat already redraws a growing reply at a steady pace.
    updateInterval: 0
    // The last words of a reply show as soon as it ends.
    onFinishedChanged: if (finished) flush()
}
