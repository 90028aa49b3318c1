/*
 * Drives the real app window through the four Today styles and checks, at a fixed Monday 11:20,
 * the heading texts in English and Polish, the hero countdown, taps that switch tabs, the Timeline
 * day picker, keyboard focus order, screen-reader names, contrast and screenshots. Each test
 * begins with setLook, which sets the style, size, theme and language, returns to tab 0, waits for
 * the styled Today and parks its list at the top, at rest. Controls are found by object name
 * through the fixture. tap scrolls a control into view, waits a frame and clicks it. After a tab
 * switch, backToToday waits until nothing is shown in an overlay, so the next tap is not
 * swallowed.
 */
#include "accessibility_check.h"
#include "app_fixture.h"
#include "contrast_check.h"
#include "view_main.h"

#include <QQuickItem>
#include <QSignalSpy>

// Today in the Plain, Magazine, Timeline and Focus styles, in the real app over
// the sample school on a Monday at 11:20: Physics (11:00-11:55, Lab 2) in
// progress, History at 13:15 next.
class TestStyledToday : public QObject
{
    Q_OBJECT

    AppFixture m_app;

    // Looks the item up by its objectName through the fixture; the text and page helpers below
    // handle an item that is not there.
    QQuickItem *item(const char *name) const { return m_app.item(QLatin1String(name)); }
    QString text(const char *name) const
    {
        // A missing item yields "<no name>" instead of a null dereference, so a QCOMPARE fails
        // with a message naming what was not found.
        QQuickItem *i = item(name);
        return i ? i->property("text").toString() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    QObject *shell() const { return item("mainShell"); }
    // Tab numbers as the tests use them: 0 is Today, 1 selects lessons by event id, 2 selects
    // homework by id.
    int currentTab() const { return shell()->property("current").toInt(); }
    // Calls the shell's QML select method; the argument goes as a QVariant, so the QML function
    // must take an untyped parameter.
    void selectTab(int tab) { QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, tab)); }
    QString selectedIn(int tab) const
    {
        // Each tab has a stack named tabStack<N>; the page on top reports what it has open through
        // selectedId.
        QObject *stack = item(qPrintable(QStringLiteral("tabStack%1").arg(tab)));
        QObject *page = stack ? stack->property("currentItem").value<QObject *>() : nullptr;
        return page ? page->property("selectedId").toString() : QStringLiteral("<no page>");
    }
    bool overlayInUse() const
    {
        // Popups live as children of the window's QQuickOverlay layer; any visible child there,
        // such as a closing dialog's scrim, still takes taps.
        for (QQuickItem *layer : m_app.window()->contentItem()->childItems())
            if (layer->inherits("QQuickOverlay"))
                for (QQuickItem *shown : layer->childItems())
                    if (shown->isVisible())
                        return true;
        return false;
    }
    // Leaving a tab closes what it opened over the window (the lesson's dialog);
    // its scrim takes taps until it has gone.
    void backToToday()
    {
        selectTab(0);
        QTRY_VERIFY(AppFixture::shown(item("styledToday")));
        // Without this wait a tap made right after the switch could land on the fading scrim
        // rather than on Today.
        QTRY_VERIFY(!overlayInUse());
    }

    void setLook(TolloStyle style, int width, bool dark, LanguageChoice language, int height = 900)
    {
        // The style goes into the app settings first, then the fixture applies width, theme,
        // language and height.
        m_app.app->settings().setStyle(style);
        m_app.setLook(width, dark, language, height);
        selectTab(0);
        QTRY_VERIFY(AppFixture::shown(item("todayScreen")));
        QTRY_VERIFY(AppFixture::shown(item("styledToday")));
        // At the top and at rest: a click on a list still moving only stops it.
        QQuickItem *list = item("todayList");
        // Resetting contentY can leave the list settling; waiting for moving to be false means the
        // first click presses a control instead of stopping the list.
        list->setProperty("contentY", 0);
        QTRY_VERIFY(!list->property("moving").toBool());
        nextFrame();
    }

    // Positioners lay out their items just before a frame: a student never
    // clicks before one, so neither does the test.
    void nextFrame()
    {
        // The spy is attached before update() is requested, so the frame that update triggers
        // cannot be missed.
        QSignalSpy frames(m_app.window(), &QQuickWindow::frameSwapped);
        m_app.window()->update();
        QTRY_VERIFY(!frames.isEmpty());
    }

    // Scrolls Today so that `target` is in view, then clicks it.
    void tap(QQuickItem *target)
    {
        QVERIFY2(target, "nothing to tap");
        QQuickItem *list = item("todayList");
        // Mapping into the list's contentItem gives the target's position in content coordinates,
        // which do not depend on the current scroll.
        const QRectF r = target->mapRectToItem(list->property("contentItem").value<QQuickItem *>(),
                                               QRectF(0, 0, target->width(), target->height()));
        // Centres the target in the list, clamped to [0, contentHeight - height]: with
        // contentHeight 1500 and height 560, maxY is 940, and a target centred at 1400 asks for
        // 1120, which is clamped to 940.
        const qreal maxY = qMax<qreal>(0, list->property("contentHeight").toReal() - list->height());
        list->setProperty("contentY", qBound<qreal>(0, r.center().y() - list->height() / 2, maxY));
        nextFrame();
        AppFixture::click(target);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Activated before the app starts, so accessible interfaces exist for every item the later
        // tests query.
        AccessibilityCheck::activate();
        // Signed out: the sample school is the way in.
        m_app.startInSampleSchool(SchoolTime::fromWall(2025, 3, 10, 11, 20));
        // A failed check inside the fixture returns only from its own function; this makes
        // initTestCase fail, and QtTest then skips the remaining tests.
        QVERIFY(!QTest::currentTestFailed());
    }

    void cleanupTestCase()
    {
        // Restores the original style before the app is stopped.
        m_app.app->settings().setStyle(TolloStyle::original);
        m_app.stop();
    }

    // Each style has its own heading; the classic parts of Today give way to it,
    // and the news and exam cards stay below.
    void headingByStyle_data()
    {
        // Styles travel as int, so the data column needs no metatype registration for TolloStyle.
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("polish");
        QTest::newRow("plain") << int(TolloStyle::native) << "Today" << "Dzisiaj";
        QTest::newRow("magazine") << int(TolloStyle::editorial) << "A good day starts here." << QString::fromUtf8("Tu zaczyna się dobry dzień.");
        QTest::newRow("timeline") << int(TolloStyle::timeline) << "Your day" << QString::fromUtf8("Twój dzień");
        QTest::newRow("focus") << int(TolloStyle::focus) << "Today" << "Dzisiaj";
    }

    void headingByStyle()
    {
        QFETCH(int, style);
        QFETCH(QString, title);
        QFETCH(QString, polish);
        // 1024 wide, light theme, English; 10 March 2025 is the Monday the app starts on.
        setLook(TolloStyle(style), 1024, false, LanguageChoice::en);
        QCOMPARE(text("styledTitle"), title);
        QCOMPARE(text("styledDate"), QStringLiteral("Monday 10 March"));
        QCOMPARE(text("greeting"), QStringLiteral("Good morning, Alex"));
        // The classic title bar title, now/next card and sections are gone.
        QCOMPARE(AppFixture::find(item("todayScreen"), QStringLiteral("titleBarTitle"))->property("text").toString(), QString());
        for (const char *classic : {"nowNextCard", "deadlinesSection", "lessonsSection", "longDate"})
            QVERIFY2(!AppFixture::shown(item(classic)), classic);
        QVERIFY(AppFixture::shown(item("examCard")));
        // The language changes without calling setLook again, so the texts must update in place.
        m_app.app->settings().setLanguage(LanguageChoice::pl);
        QCOMPARE(text("styledTitle"), polish);
        QCOMPARE(text("greeting"), QString::fromUtf8("Dzień dobry, Alex"));
        QCOMPARE(text("styledDate"), QString::fromUtf8("poniedziałek, 10 marca"));
    }

    // Focus counts the minutes of the lesson in progress, big; the others show the countdown line.
    void heroInFocusAndPlain()
    {
        // 35 minutes is the rest of Physics: from 11:20 to its 11:55 end.
        setLook(TolloStyle::focus, 1024, false, LanguageChoice::en);
        QVERIFY(AppFixture::shown(item("heroMinutes")));
        QCOMPARE(item("heroMinutes")->property("text").toString(), QStringLiteral("35"));
        QCOMPARE(text("heroBigLabel"), QStringLiteral("CURRENT LESSON ENDS IN"));
        QVERIFY(!AppFixture::shown(item("heroCountdown")));
        // The card's accessible name names its action; the description starts with the big label
        // and the spoken minutes, then the subject.
        QAccessibleInterface *card = QAccessible::queryAccessibleInterface(item("heroCard"));
        QCOMPARE(card->text(QAccessible::Name), QStringLiteral("Show timetable details"));
        QVERIFY2(card->text(QAccessible::Description).startsWith(QStringLiteral("CURRENT LESSON ENDS IN 35 minutes, Physics")),
                 qPrintable(card->text(QAccessible::Description)));

        setLook(TolloStyle::native, 1024, false, LanguageChoice::en);
        QVERIFY(!AppFixture::shown(item("heroMinutes")));
        QCOMPARE(text("heroLabel"), QStringLiteral("Happening now"));
        // At exactly 11:20:00 the countdown shows whole minutes; QTRY allows the text time to
        // catch up with the clock.
        QTRY_COMPARE(item("heroCountdown")->property("text").toString(), QStringLiteral("Ends in 35 min"));
        QCOMPARE(text("heroSubject"), QStringLiteral("Physics"));
        // No-break spaces keep "Room Lab 2" together on one line.
        QCOMPARE(text("heroRoom"), QStringLiteral("Room\u00A0Lab\u00A02"));
        // It counts down every second.
        m_app.setClock(m_app.now.addSecs(1));
        QTRY_COMPARE(item("heroCountdown")->property("text").toString(), QStringLiteral("Ends in 34 min 59 s"));
        // Puts the clock back to 11:20 so the later tests see the same moment.
        m_app.setClock(m_app.now.addSecs(-1));
    }

    // The hero, a lesson row, a deadline row and the links open what they show.
    void tapsOpenTheirItem()
    {
        setLook(TolloStyle::editorial, 1024, false, LanguageChoice::en);
        tap(item("heroCard"));
        QTRY_COMPARE(currentTab(), 1);
        // The hero opens the ongoing Physics lesson; its id is kept to show that the first row
        // below opens a different lesson.
        const QString physics = selectedIn(1);
        QVERIFY(!physics.isEmpty());
        backToToday();

        const QList<QQuickItem *> lessons = AppFixture::shownItems(item("styledLessons"), QStringLiteral("styledLesson"));
        // Today's sample schedule shows four lesson rows in the Magazine style.
        QCOMPARE(lessons.size(), 4);
        tap(lessons[0]);
        QTRY_COMPARE(currentTab(), 1);
        QCOMPARE(selectedIn(1), lessons[0]->property("eventId").toString());
        QVERIFY(selectedIn(1) != physics);
        backToToday();

        // QList::value(0) gives nullptr on an empty list, so a missing deadline row fails the
        // QVERIFY below instead of crashing.
        QQuickItem *row = AppFixture::shownItems(item("styledDeadlines"), QStringLiteral("deadlineRow")).value(0);
        QVERIFY(row);
        const QString assignment = row->property("homeworkId").toString();
        tap(row);
        QTRY_COMPARE(currentTab(), 2);
        QCOMPARE(selectedIn(2), assignment);
        backToToday();

        // The overdue line is a link as well; it and "all homework" both lead to tab 2 with no
        // particular item checked.
        QCOMPARE(text("styledOverdue"), QStringLiteral("1 assignment overdue"));
        tap(item("styledOverdue"));
        QTRY_COMPARE(currentTab(), 2);
        backToToday();
        tap(item("allHomework"));
        QTRY_COMPARE(currentTab(), 2);
        backToToday();
    }

    // Timeline: this week's days; another day shows its lessons and the way back to today.
    void timelineChoosesADay()
    {
        setLook(TolloStyle::timeline, 1024, false, LanguageChoice::en);
        // Timeline replaces the hero and the lesson list with its own day strip and timeline rows.
        QVERIFY(!AppFixture::shown(item("styledHero")));
        QVERIFY(!AppFixture::shown(item("styledLessons")));
        // day0 is Monday, the current day, and starts out selected.
        QVERIFY(AppFixture::shown(item("day0")));
        QVERIFY(item("day0")->property("selected").toBool());
        QCOMPARE(AppFixture::shownItems(item("timelineLessons"), QStringLiteral("timelineLesson")).size(), 4);
        QVERIFY(!AppFixture::shown(item("backToToday")));

        // Each click waits a frame first, so the day strip's positioner has placed the chip before
        // it is pressed.
        nextFrame();
        AppFixture::click(item("day1"));
        QTRY_COMPARE(text("styledDate"), QStringLiteral("Tuesday 11 March"));
        QVERIFY(item("day1")->property("selected").toBool());
        QVERIFY(!item("day0")->property("selected").toBool());
        QVERIFY(AppFixture::shown(item("backToToday")));
        const QList<QQuickItem *> tuesday = AppFixture::shownItems(item("timelineLessons"), QStringLiteral("timelineLesson"));
        QVERIFY(!tuesday.isEmpty());
        // The Tuesday rows must match the app state's schedule for 11 March one to one.
        QCOMPARE(tuesday.size(), m_app.app->state().scheduleOn(SchoolTime::fromWall(2025, 3, 11)).size());
        // The chip is announced by its long date and reports itself selected to assistive
        // technology.
        QCOMPARE(QAccessible::queryAccessibleInterface(item("day1"))->text(QAccessible::Name), QStringLiteral("Tuesday 11 March"));
        QVERIFY(QAccessible::queryAccessibleInterface(item("day1"))->state().selected);

        nextFrame();
        // day6 is Sunday 16 March, which has no lessons in the sample school.
        AppFixture::click(item("day6"));
        QTRY_COMPARE(text("timelineNote"), QStringLiteral("No lessons scheduled."));
        QVERIFY(AppFixture::shownItems(item("timelineLessons"), QStringLiteral("timelineLesson")).isEmpty());

        nextFrame();
        AppFixture::click(item("backToToday"));
        QTRY_COMPARE(text("styledDate"), QStringLiteral("Monday 10 March"));
        QVERIFY(!AppFixture::shown(item("backToToday")));
        // openSchedule leads to the timetable in tab 1.
        tap(item("openSchedule"));
        QTRY_COMPARE(currentTab(), 1);
        backToToday();
    }

    // Tab reaches every control of the styled Today; Enter presses it.
    void keyboardReachesEveryControl_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("controls");
        // Object names the Tab key must reach inside the Today list; several rows share a name, so
        // each name counts once.
        QTest::newRow("plain") << int(TolloStyle::native)
                               << QStringList{"heroCard", "styledOverdue", "deadlineRow", "allHomework", "styledLesson"};
        QTest::newRow("timeline") << int(TolloStyle::timeline)
                                  << QStringList{"day0", "day6", "timelineLesson", "openSchedule", "deadlineRow", "allHomework"};
    }

    void keyboardReachesEveryControl()
    {
        QFETCH(int, style);
        QFETCH(QStringList, controls);
        // A small 360 × 560 window makes the list taller than its view, so keyboard focus has to
        // scroll it.
        setLook(TolloStyle(style), 360, false, LanguageChoice::en, 560);
        // Key clicks reach only the active window, hence the wait for activation.
        m_app.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_app.window()));
        QQuickItem *list = item("todayList");
        // Focus starts at the account button, and Tab moves on from there.
        item("accountButton")->forceActiveFocus(Qt::TabFocusReason);
        QSet<QString> reached;
        // A fixed 40 presses; focus that lands outside the list is skipped and not checked.
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(m_app.window(), Qt::Key_Tab);
            QQuickItem *focus = m_app.window()->activeFocusItem();
            QVERIFY(focus);
            if (!list->isAncestorOf(focus))
                continue;
            reached << focus->objectName();
            // Every focused control must end up wholly inside the list's visible area; QTRY gives
            // the scroll time to follow the focus.
            const QRectF seen = focus->mapRectToItem(list, QRectF(0, 0, focus->width(), focus->height()));
            QTRY_VERIFY2(seen.top() >= 0 && seen.bottom() <= list->height(),
                         qPrintable(QStringLiteral("%1 out of view").arg(focus->objectName())));
        }
        for (const QString &name : controls)
            QVERIFY2(reached.contains(name), qPrintable(name));
        // Return on a focused link must act like a click.
        item("allHomework")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_app.window(), Qt::Key_Return);
        QTRY_COMPARE(currentTab(), 2);
        backToToday();
    }

    // A screen reader gets a name for every control and every text, in each style.
    void screenReaderGetsEverything_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("language");
        // Eight rows: each style narrow in English and wide in Polish.
        for (TolloStyle style : {TolloStyle::native, TolloStyle::editorial, TolloStyle::timeline, TolloStyle::focus}) {
            QTest::addRow("%s narrow en", qPrintable(tolloStyleName(style))) << int(style) << 360 << int(LanguageChoice::en);
            QTest::addRow("%s wide pl", qPrintable(tolloStyleName(style))) << int(style) << 1280 << int(LanguageChoice::pl);
        }
    }

    void screenReaderGetsEverything()
    {
        QFETCH(int, style);
        QFETCH(int, width);
        QFETCH(int, language);
        setLook(TolloStyle(style), width, false, LanguageChoice(language));
        // The macro checks the whole window, failing on any control or text left without an
        // accessible name.
        TOLLO_VERIFY_ACCESSIBLE(m_app.window());
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("language");
        // 4 styles × 2 widths × 2 themes × 2 languages = 32 rows, tagged for example
        // today-<style>-narrow-dark-<language>.
        for (TolloStyle style : {TolloStyle::native, TolloStyle::editorial, TolloStyle::timeline, TolloStyle::focus})
            for (int width : {360, 1280})
                for (bool dark : {false, true})
                    for (LanguageChoice language : {LanguageChoice::en, LanguageChoice::pl})
                        QTest::addRow("today-%s-%s-%s-%s", qPrintable(tolloStyleName(style)), width < 840 ? "narrow" : "wide",
                                      dark ? "dark" : "light", qPrintable(languageChoiceName(language)))
                            << int(style) << width << dark << int(language);
    }

    void screenshots()
    {
        QFETCH(int, style);
        QFETCH(int, width);
        QFETCH(bool, dark);
        QFETCH(int, language);
        // Narrow shots use a 560 high window, wide ones 900; 840 is the width that separates the
        // two.
        setLook(TolloStyle(style), width, dark, LanguageChoice(language), width < 840 ? 560 : 900);
        item("todayList")->forceActiveFocus();
        // The pointer rests on the title bar, not on a row it would highlight.
        QTest::mouseMove(m_app.window(), QPoint(width / 2, 4));
        // Contrast is checked on exactly what each screenshot captures.
        TOLLO_VERIFY_CONTRAST(m_app.window()->contentItem(), dark);
        AppFixture::screenshot(m_app.window(), QString::fromLatin1(QTest::currentDataTag()));
        // In narrow windows the list is scrolled to its end for a second shot tagged "-end", with
        // contrast checked again.
        if (width < 840) {
            QQuickItem *list = item("todayList");
            list->setProperty("contentY", qMax<qreal>(0, list->property("contentHeight").toReal() - list->height()));
            TOLLO_VERIFY_CONTRAST(m_app.window()->contentItem(), dark);
            AppFixture::screenshot(m_app.window(), QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral("-end"));
        }
    }
};

// Builds the test's main from this class.
TOLLO_VIEW_TEST_MAIN(TestStyledToday)
#include "tst_styled_today.moc"
