import QtQuick
import Tollo

// "Room A 12 · 08:00–08:45": the room in the primary colour, the times secondary.
TolloText {
    id: line
    property list<spanRow> spans
    property string plainText

    function escaped(s) {
        return s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    width: parent ? parent.width : implicitWidth
    textFormat: Text.StyledText
    wrapMode: Text.Wrap
    font: Theme.type.font("bodyMedium")
    color: Theme.tollo.secondaryText
    text: {
        let out = ""
        for (const s of spans) {
            let t = escaped(s.text)
            if (s.strong)
                t = "<b>" + t + "</b>"
            if (s.primary)
                t = "<font color=\"" + Theme.tollo.plainText + "\">" + t + "</font>"
            out += t
        }
        return out
    }
    Accessible.role: Accessible.StaticText
    Accessible.name: plainText
}
