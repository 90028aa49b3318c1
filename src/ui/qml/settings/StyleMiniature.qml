import QtQuick
import Tollo

// A small mock-up of Today in one style, in the current accent and mode.
// A picture: screen readers hear the card's title and summary instead.
Rectangle {
    id: mini
    property string styleName: "original"
    property color accent: Theme.tollo.accent
    property bool dark: Theme.tollo.dark

    readonly property color plain: Theme.tollo.plainText
    readonly property color ink: Theme.tollo.readableInk(mini.accent, 4.65)
    readonly property color muted: Theme.tollo.withAlpha(plain, 0.6)
    readonly property bool flatBlock: styleName === "editorial" || styleName === "focus"
    readonly property bool withTime: styleName === "timeline" || styleName === "editorial"
    // The app's own sans family, where a style asks for nothing else.
    readonly property string sans: Qt.application.font.family

    Accessible.role: Accessible.Graphic
    Accessible.ignored: true

    width: parent ? parent.width : 280
    implicitHeight: Math.max(304, column.implicitHeight + 36)
    radius: 20
    color: Theme.tollo.styleBackground(styleName)
    border.width: 0.5
    border.color: Theme.tollo.withAlpha(plain, 0.1)
    clip: true

    Column {
        id: column
        x: 18
        y: 18
        width: mini.width - 36
        spacing: 0

        Item {
            width: parent.width
            height: Math.max(dateLine.implicitHeight, styleIcon.height)
            TolloText {
                id: dateLine
                width: parent.width - styleIcon.width - 8
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("MONDAY, 7 SEPTEMBER")
                elide: Text.ElideRight
                font.pixelSize: 11
                font.weight: Font.Medium
                font.letterSpacing: 1
                color: mini.muted
            }
            Icon {
                id: styleIcon
                anchors.right: parent.right
                size: 18
                name: ({ original: "dashboard", native: "view_agenda", editorial: "article", timeline: "timeline",
                         focus: "center_focus_strong" })[mini.styleName] ?? "dashboard"
                color: mini.ink
            }
        }
        Item { width: 1; height: 10 }

        // The heading of the style.
        TolloText {
            visible: mini.styleName !== "focus"
            width: parent.width
            wrapMode: Text.Wrap
            text: mini.styleName === "editorial" ? qsTr("A good day\nstarts here.")
                : mini.styleName === "timeline" ? qsTr("Your day")
                : mini.styleName === "native" ? qsTr("Today")
                : qsTr("Good morning, Alex.")
            font.family: mini.styleName === "editorial" ? "Georgia" : mini.sans
            font.pixelSize: mini.styleName === "original" ? 22 : 26
            font.weight: mini.styleName === "editorial" ? Font.Normal : Font.Bold
            lineHeight: mini.styleName === "editorial" ? 1.15 : 1
            color: mini.plain
        }
        Row {
            visible: mini.styleName === "focus"
            spacing: 6
            TolloText {
                id: twelve
                text: "12"
                font.pixelSize: 38
                font.weight: Font.ExtraBold
                color: mini.plain
            }
            TolloText {
                y: twelve.baselineOffset - baselineOffset
                text: qsTr("minutes")
                font.pixelSize: 12
                color: mini.muted
            }
        }
        Item { width: 1; height: 10 }

        // The next lesson.
        Row {
            width: parent.width
            spacing: 10
            Column {
                visible: mini.withTime
                spacing: 4
                TolloText {
                    text: "09:00"
                    font.pixelSize: 12
                    font.family: mini.styleName === "timeline" ? "Consolas" : mini.sans
                    color: mini.ink
                }
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 2
                    height: 60
                    radius: 1
                    color: mini.accent
                }
            }
            Rectangle {
                width: parent.width - (mini.withTime ? parent.spacing + 40 : 0)
                height: Math.max(mini.flatBlock ? 80 : 100, lesson.implicitHeight + (mini.flatBlock ? 0 : 28))
                radius: mini.flatBlock ? 0 : Theme.tollo.styleCardRadius(mini.styleName)
                color: mini.flatBlock ? "transparent" : Theme.tollo.withAlpha(mini.accent, mini.dark ? 0.18 : 0.1)
                Column {
                    id: lesson
                    x: mini.flatBlock ? 0 : 14
                    y: mini.flatBlock ? 0 : 14
                    width: parent.width - 2 * x
                    spacing: 4
                    TolloText {
                        width: parent.width
                        text: qsTr("NEXT LESSON")
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: mini.ink
                    }
                    TolloText {
                        width: parent.width
                        text: qsTr("Chemistry")
                        elide: Text.ElideRight
                        font.pixelSize: 19
                        font.family: mini.styleName === "editorial" ? "Georgia" : mini.sans
                        font.weight: mini.styleName === "editorial" ? Font.Normal : Font.DemiBold
                        color: mini.plain
                    }
                    TolloText {
                        width: parent.width
                        text: qsTr("Lab 204 · 09:00–09:50")
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        color: mini.muted
                    }
                }
            }
        }
        Item { width: 1; height: 10 }
        Rectangle {
            width: parent.width
            height: 1
            color: Theme.tollo.withAlpha(mini.plain, 0.12)
        }
        Item { width: 1; height: 10 }
        Item {
            width: parent.width
            height: Math.max(task.implicitHeight, when.implicitHeight)
            TolloText {
                id: task
                width: parent.width - when.width - 8
                text: qsTr("Algebra practice")
                elide: Text.ElideRight
                font.pixelSize: 13
                font.weight: Font.Medium
                color: mini.plain
            }
            TolloText {
                id: when
                anchors.right: parent.right
                anchors.baseline: task.baseline
                text: qsTr("Tomorrow")
                font.pixelSize: 11
                color: mini.muted
            }
        }
        Item { width: 1; height: 16 }

        // The tab bar, on a pill in the classic style only.
        Rectangle {
            width: parent.width
            height: 44
            radius: mini.styleName === "original" ? 40 : 0
            color: mini.styleName === "original" ? Theme.tollo.withAlpha(mini.plain, 0.07) : "transparent"
            Row {
                x: 10
                width: parent.width - 20
                height: parent.height
                Repeater {
                    model: ["wb_sunny", "calendar_month", "checklist", "emoji_events", "auto_awesome"]
                    delegate: Item {
                        required property int index
                        required property string modelData
                        width: parent.width / 5
                        height: parent.height
                        Icon {
                            anchors.centerIn: parent
                            name: parent.modelData
                            size: 20
                            color: parent.index === 0 ? mini.ink : mini.muted
                        }
                    }
                }
            }
        }
    }
}
