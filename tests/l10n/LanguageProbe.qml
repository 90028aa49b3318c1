import QtQuick

// qsTranslate names the catalogue's own contexts; qsTr in a screen does the
// same with the file's name as the context.
Item {
    width: 240
    height: 80
    property int count: 5

    Text {
        objectName: "day"
        text: qsTranslate("Fmt", "Tomorrow")
    }
    Text {
        objectName: "count"
        y: 40
        text: qsTranslate("L", "%n assignments", "", count)
    }
}
