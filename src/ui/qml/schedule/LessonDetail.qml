import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tollo

// One timetable entry: a dialog in wide windows, a bottom sheet otherwise.
Dialog {
    id: sheet
    property var lesson: ({})
    readonly property bool wide: parent ? parent.width >= 840 : false

    function show(detail) {
        lesson = detail
        open()
    }

    objectName: "lessonDetail"
    parent: Overlay.overlay
    modal: true
    focus: true
    Overlay.modal: Scrim {}
    title: lesson.title ?? ""
    header: null
    padding: 0
    topPadding: 0
    x: wide ? (parent.width - width) / 2 : 0
    y: wide ? (parent.height - height) / 2 : parent.height - height
    width: wide ? Math.min(520, parent.width - 48) : parent.width
    height: wide ? Math.min(640, parent.height - 48, heading.y + heading.height + 12 + flick.contentHeight) : parent.height * 0.75
    background: Rectangle {
        color: sheet.wide ? Theme.background : Theme.sheetBackground
        radius: 28
        Rectangle {
            visible: !sheet.wide
            anchors.bottom: parent.bottom
            width: parent.width
            height: 28
            color: parent.color
        }
    }
    Component.onCompleted: sheet.background.parent.Accessible.name = Qt.binding(() => sheet.title)

    contentItem: Item {
        Row {
            id: heading
            x: 24
            y: 20
            width: parent.width - 40
            spacing: 8
            TolloText {
                objectName: "lessonTitle"
                width: parent.width - done.width - 8
                anchors.verticalCenter: parent.verticalCenter
                text: sheet.lesson.title ?? ""
                wrapMode: Text.Wrap
                font: Theme.type.font("titleLarge", 700)
                color: Theme.tollo.plainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Button {
                id: done
                objectName: "lessonDone"
                flat: true
                text: qsTr("Done")
                Material.foreground: Theme.tollo.readableAccent
                Accessible.name: text
                Accessible.onPressAction: sheet.close()
                onClicked: sheet.close()
                FocusRing { shown: done.visualFocus; radius: height / 2 }
            }
        }

        Flickable {
            id: flick
            anchors.fill: parent
            anchors.topMargin: heading.y + heading.height + 12
            contentHeight: body.implicitHeight + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: TolloScrollBar {}

            Column {
                id: body
                x: 24
                width: flick.width - 48
                spacing: 16

                TolloCard {
                    Column {
                        width: parent.width
                        spacing: 10
                        Row {
                            visible: sheet.lesson.cancelled === true || (sheet.lesson.kindLine ?? "").length > 0
                            spacing: 8
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: sheet.lesson.cancelled ? "cancel" : sheet.lesson.exam ? "edit" : "event"
                                size: 18
                                color: sheet.lesson.cancelled ? Theme.tollo.exam : Theme.tollo.secondaryText
                            }
                            TolloText {
                                objectName: "lessonKind"
                                anchors.verticalCenter: parent.verticalCenter
                                text: sheet.lesson.cancelled ? qsTr("Cancelled by school") : (sheet.lesson.kindLine ?? "")
                                font: Theme.type.font("bodyLarge", sheet.lesson.cancelled ? 600 : 500)
                                color: sheet.lesson.cancelled ? Theme.tollo.exam : Theme.tollo.secondaryText
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                        }
                        TolloText {
                            objectName: "lessonTime"
                            width: parent.width
                            text: sheet.lesson.timeLine ?? ""
                            wrapMode: Text.Wrap
                            font: Theme.type.font("bodyLarge", 500)
                            color: Theme.tollo.plainText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        TolloText {
                            objectName: "lessonEnd"
                            visible: text.length > 0
                            width: parent.width
                            text: sheet.lesson.endLine ?? ""
                            wrapMode: Text.Wrap
                            font: Theme.type.font("bodyLarge", 500)
                            color: Theme.tollo.plainText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }

                DetailSection {
                    visible: (sheet.lesson.topic ?? "").length > 0
                    title: qsTr("Topic")
                    TextEdit {
                        objectName: "lessonTopic"
                        width: parent.width
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        text: sheet.lesson.topic ?? ""
                        font: Theme.type.font("bodyLarge")
                        color: Theme.tollo.plainText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }

                DetailSection {
                    visible: (sheet.lesson.teacher ?? "").length > 0 || (sheet.lesson.room ?? "").length > 0
                    title: qsTr("Lesson information")
                    InfoLine { label: qsTr("Teacher"); value: sheet.lesson.teacher ?? "" }
                    InfoLine { label: qsTr("Room"); value: sheet.lesson.room ?? "" }
                }

                DetailSection {
                    visible: (sheet.lesson.schoolStatus ?? "").length > 0 || (sheet.lesson.mode ?? "").length > 0
                    title: qsTr("From your school")
                    footer: qsTr("These details come from the timetable data received from your school connection.")
                    InfoLine { label: qsTr("School status"); value: sheet.lesson.schoolStatus ?? "" }
                    InfoLine { label: qsTr("Lesson mode"); value: sheet.lesson.mode ?? "" }
                }
            }
        }
    }

    component InfoLine: Row {
        id: line
        property string label
        property string value
        visible: value.length > 0
        width: parent ? parent.width : 0
        spacing: 12
        TolloText {
            id: labelText
            text: line.label
            font: Theme.type.font("bodyLarge")
            color: Theme.tollo.plainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        TextEdit {
            width: line.width - labelText.width - 12
            readOnly: true
            selectByMouse: true
            horizontalAlignment: TextEdit.AlignRight
            wrapMode: TextEdit.Wrap
            text: line.value
            font: Theme.type.font("bodyLarge")
            color: Theme.tollo.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
