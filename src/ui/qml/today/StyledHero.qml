import QtQuick
import Tollo

// The lesson now or next on a card tinted with the accent, counting down each
// second; in the Focus style, under an hour and a half away, a big count of
// minutes. Without a lesson, why there is none.
Item {
    id: hero
    objectName: "styledHero"
    property StyledTodayModel model
    signal openLesson(string id)

    readonly property var info: model.hero
    readonly property string styleName: Theme.tollo.style
    readonly property bool flat: styleName === "editorial" || styleName === "focus"

    width: parent ? parent.width : implicitWidth
    implicitHeight: info.valid ? card.implicitHeight : empty.implicitHeight

    TolloCard {
        id: card
        objectName: "heroCard"
        visible: hero.info.valid
        tint: Theme.tollo.accent
        padding: 22
        topPadding: hero.flat ? 0 : 22
        bottomPadding: hero.flat ? 24 : 22
        tappable: true
        accessibleLabel: qsTr("Show timetable details")
        accessibleHint: [hero.info.bigCountdown ? bigLabel.text + " " + hero.info.minutesSpoken : label.text + ", " + hero.info.countdown,
                         hero.info.subject, hero.info.roomLabel, hero.info.timeRange, hero.info.laterDate]
                        .filter(t => t.length > 0).join(", ")
        onTapped: hero.openLesson(hero.info.eventId)

        // Focus: the minutes, big.
        Column {
            visible: hero.info.bigCountdown
            width: parent.width
            spacing: 4
            TolloText {
                id: bigLabel
                objectName: "heroBigLabel"
                width: parent.width
                text: hero.info.ongoing ? qsTr("CURRENT LESSON ENDS IN") : qsTr("YOUR NEXT LESSON STARTS IN")
                wrapMode: Text.Wrap
                font: Theme.type.font("labelMedium", 500, -1, 1)
                color: Theme.tollo.secondaryText
                Accessible.ignored: true
            }
            Row {
                spacing: 8
                TabularText {
                    id: minutes
                    objectName: "heroMinutes"
                    text: String(hero.info.minutes)
                    font: Qt.font({ pixelSize: 76, weight: 700 })
                    color: Theme.tollo.plainText
                    Accessible.ignored: true
                }
                TolloText {
                    // On the number's baseline, near the bottom of its line.
                    y: minutes.height * 0.8 - baselineOffset
                    text: "min"
                    font: Theme.type.font("titleLarge", 400)
                    color: Theme.tollo.secondaryText
                    Accessible.ignored: true
                }
            }
        }

        // The others: what it is and the countdown at the other end, wrapping when narrow.
        Item {
            id: top
            visible: !hero.info.bigCountdown
            width: parent.width
            readonly property bool fits: labelRow.implicitWidth + 12 + countdown.implicitWidth <= width
            implicitHeight: fits ? Math.max(labelRow.implicitHeight, countdown.implicitHeight)
                                 : labelRow.implicitHeight + 4 + countdown.implicitHeight
            Row {
                id: labelRow
                spacing: 6
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "wb_sunny"
                    size: 18
                    color: Theme.tollo.readableAccent
                }
                TolloText {
                    id: label
                    objectName: "heroLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: hero.info.ongoing ? qsTr("Happening now") : qsTr("Next up")
                    font: Theme.type.font("bodyLarge", 500)
                    color: Theme.tollo.secondaryText
                    Accessible.ignored: true
                }
            }
            TabularText {
                id: countdown
                objectName: "heroCountdown"
                x: top.fits ? top.width - implicitWidth : 0
                y: top.fits ? (labelRow.implicitHeight - implicitHeight) / 2 : labelRow.implicitHeight + 4
                text: hero.info.countdown
                font: Theme.type.font("bodyLarge", 500)
                color: Theme.tollo.plainText
                Accessible.ignored: true
            }
        }
        Item { width: 1; height: 16 }
        TolloText {
            objectName: "heroSubject"
            width: parent.width
            text: hero.info.subject
            wrapMode: Text.Wrap
            font: Theme.type.font("headlineLarge", hero.styleName === "editorial" ? 400 : 700)
            color: Theme.tollo.plainText
            Accessible.ignored: true
        }
        Item { width: 1; height: 16 }
        Flow {
            width: parent.width
            spacing: 12
            Row {
                visible: hero.info.roomLabel.length > 0
                spacing: 4
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "place"
                    size: 18
                    color: Theme.tollo.secondaryText
                }
                TolloText {
                    objectName: "heroRoom"
                    anchors.verticalCenter: parent.verticalCenter
                    text: hero.info.roomLabel
                    font: Theme.type.font("bodyLarge", 500)
                    color: Theme.tollo.plainText
                    Accessible.ignored: true
                }
            }
            TabularText {
                objectName: "heroTime"
                text: hero.info.timeRange
                font: Theme.type.font("bodyLarge")
                color: Theme.tollo.secondaryText
                Accessible.ignored: true
            }
        }
        Item { width: 1; height: 6; visible: hero.info.laterDate.length > 0 }
        TolloText {
            objectName: "heroLaterDate"
            visible: hero.info.laterDate.length > 0
            width: parent.width
            text: hero.info.laterDate
            wrapMode: Text.Wrap
            font: Theme.type.font("bodySmall")
            color: Theme.tollo.secondaryText
            Accessible.ignored: true
        }
    }

    // No lesson to show: loading, a calm day, or a refresh to try.
    Item {
        id: empty
        visible: !hero.info.valid
        width: parent.width
        implicitHeight: hero.model.heroNote === StyledTodayModel.HeroNoMoreLessons ? done.implicitHeight : note.implicitHeight
        EmptyState {
            id: done
            objectName: "heroNoMoreLessons"
            visible: hero.model.heroNote === StyledTodayModel.HeroNoMoreLessons
            compact: true
            icon: "wb_sunny"
            title: qsTr("No more lessons today")
        }
        TolloText {
            id: note
            objectName: "heroNote"
            visible: !done.visible
            width: parent.width
            text: hero.model.heroNote === StyledTodayModel.HeroLoading ? qsTr("Loading schedule…")
                                                                   : qsTr("Refresh to check this day’s schedule.")
            wrapMode: Text.Wrap
            font: Theme.type.font("bodyMedium")
            color: Theme.tollo.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
