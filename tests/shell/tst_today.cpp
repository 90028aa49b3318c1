#include "accessibility_check.h"
#include "app_fixture.h"
#include "view_main.h"

#include <QQuickItem>

// The Today screen of the real app over the sample school on a Monday at 11:20,
// Physics (11:00-11:55, Lab 2) in progress and History at 13:15 next.
class TestToday : public QObject
{
    Q_OBJECT

    AppFixture m_app;

    QQuickItem *item(const char *name) const { return m_app.item(QLatin1String(name)); }
    QString text(const char *name) const
    {
        QQuickItem *i = item(name);
        return i ? i->property("text").toString() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    QStringList texts() const { return AppFixture::visibleTexts(m_app.window()->contentItem()); }

    void setLook(int width, bool dark, LanguageChoice language, int height = 900)
    {
        m_app.setLook(width, dark, language, height);
        QTRY_VERIFY(AppFixture::shown(item("todayScreen")));
    }

    QObject *shell() const { return item("mainShell"); }
    bool overlayInUse() const
    {
        // Closed once nothing is left on the window's overlay, the scrim included.
        for (QQuickItem *layer : m_app.window()->contentItem()->childItems())
            if (layer->inherits("QQuickOverlay"))
                for (QQuickItem *shown : layer->childItems())
                    if (shown->isVisible())
                        return true;
        return false;
    }
    int currentTab() const { return shell()->property("current").toInt(); }
    void selectTab(int tab) { QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, tab)); }
    // What the tab's first screen was asked to show.
    QString selectedIn(int tab) const
    {
        QObject *stack = item(qPrintable(QStringLiteral("tabStack%1").arg(tab)));
        QObject *page = stack ? stack->property("currentItem").value<QObject *>() : nullptr;
        return page ? page->property("selectedId").toString() : QStringLiteral("<no page>");
    }

private Q_SLOTS:
    void initTestCase()
    {
        AccessibilityCheck::activate();
        // Signed out: the sample school is the way in.
        m_app.startInSampleSchool(SchoolTime::fromWall(2025, 3, 10, 11, 20));
        QVERIFY(!QTest::currentTestFailed());
        QTRY_VERIFY(AppFixture::shown(item("nowNextCard")));
    }

    void cleanupTestCase() { m_app.stop(); }

    void lessonInProgressCountsDown()
    {
        QCOMPARE(text("nowNextLabel"), QStringLiteral("Now"));
        QCOMPARE(text("nowNextHeadline"), QStringLiteral("Physics"));
        QTRY_COMPARE(text("nowNextCountdown"), QStringLiteral("Ends in 35 min"));
        QCOMPARE(text("progressText"), QStringLiteral("20 of 55 min"));
        QVERIFY(text("nowNextAfter").contains(QStringLiteral("History · Room\u00A0301 · 13:15")));

        // The countdown is live: a second later it shows the seconds.
        m_app.setClock(m_app.now.addSecs(1));
        QTRY_COMPARE(text("nowNextCountdown"), QStringLiteral("Ends in 34 min 59 s"));
        m_app.setClock(m_app.now.addSecs(-1));
        QTRY_COMPARE(text("nowNextCountdown"), QStringLiteral("Ends in 35 min"));
    }

    void deadlinesShowOverdueAndDueToday()
    {
        QVERIFY(AppFixture::shown(item("overdueButton")));
        QCOMPARE(text("overdueButton"), QStringLiteral("1 assignment overdue"));
        QStringList titles;
        for (QQuickItem *row : AppFixture::shownItems(item("deadlineRows"), QStringLiteral("deadlineRow")))
            titles << row->property("title").toString();
        // A number stays with its unit when the title wraps.
        QVERIFY2(titles.contains(QStringLiteral("Essay: symbolism in Macbeth (600\u00A0words)")), qPrintable(titles.join(" | ")));

        // The overdue button opens the Homework tab.
        AppFixture::click(item("overdueButton"));
        QTRY_COMPARE(item("mainShell")->property("current").toInt(), 2);
        QMetaObject::invokeMethod(item("mainShell"), "select", Q_ARG(QVariant, 0));
        QTRY_VERIFY(AppFixture::shown(item("todayScreen")));
    }

    // A lesson card opens that lesson in the timetable; a deadline row that assignment in Homework.
    void tapsOpenTheirItem()
    {
        setLook(1024, false, LanguageChoice::en);
        const QList<QQuickItem *> cards = AppFixture::shownItems(item("lessonsSection"), QStringLiteral("lessonCard"));
        QVERIFY(cards.size() >= 2);
        const QString lesson = cards[1]->property("eventId").toString();
        QVERIFY(!lesson.isEmpty());
        AppFixture::click(cards[1]);
        QTRY_COMPARE(currentTab(), 1);
        QCOMPARE(selectedIn(1), lesson);

        // Leaving the tab closes the lesson's dialog; its scrim takes taps until it has gone.
        selectTab(0);
        QTRY_VERIFY(AppFixture::shown(item("todayScreen")));
        QTRY_VERIFY(!overlayInUse());
        QQuickItem *row = AppFixture::shownItems(item("deadlineRows"), QStringLiteral("deadlineRow")).value(0);
        QVERIFY(row);
        const QString assignment = row->property("homeworkId").toString();
        AppFixture::click(row);
        QTRY_COMPARE(currentTab(), 2);
        QCOMPARE(selectedIn(2), assignment);

        // The now/next card opens its lesson too.
        selectTab(0);
        QTRY_VERIFY(AppFixture::shown(item("nowNextCard")));
        AppFixture::click(item("nowNextHeadline"));
        QTRY_COMPARE(currentTab(), 1);
        QVERIFY(!selectedIn(1).isEmpty() && selectedIn(1) != lesson);
        selectTab(0);
        QTRY_VERIFY(AppFixture::shown(item("todayScreen")));
        QTRY_VERIFY(!overlayInUse());
    }

    // The card of the lesson now or next goes when the day's lessons are over
    // and comes back when there is one again, without the screen being rebuilt.
    void nowNextFollowsTheClockPastTheSchoolDay()
    {
        const QDateTime start = m_app.now;
        m_app.setClock(SchoolTime::fromWall(2025, 3, 10, 16, 0));
        QTRY_VERIFY_WITH_TIMEOUT(!AppFixture::shown(item("nowNextCard")), 2500);
        QTRY_VERIFY(AppFixture::shown(item("nextLessonAbove")));
        m_app.setClock(start);
        QTRY_VERIFY_WITH_TIMEOUT(AppFixture::shown(item("nowNextCard")), 2500);
        QVERIFY(!AppFixture::shown(item("nextLessonAbove")));
        QTRY_COMPARE(text("nowNextLabel"), QStringLiteral("Now"));
    }

    // While another tab is shown the day ends; Today shows the new day as soon as it is shown.
    void shownAgainAfterMidnight()
    {
        const QDateTime start = m_app.now;
        QCOMPARE(text("longDate"), QStringLiteral("Monday 10 March"));
        selectTab(3);
        m_app.setClock(SchoolTime::fromWall(2025, 3, 11, 0, 5));
        QTest::qWait(1100);
        selectTab(0);
        QCOMPARE(text("longDate"), QStringLiteral("Tuesday 11 March"));
        QVERIFY(!AppFixture::shown(item("nowNextCard")) || text("nowNextLabel") == QLatin1String("Next up"));
        m_app.setClock(start);
        selectTab(3);
        selectTab(0);
        QCOMPARE(text("longDate"), QStringLiteral("Monday 10 March"));
    }

    // A screen reader gets a name for every control and every text on Today, in both languages.
    void screenReaderGetsEverything_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("language");
        QTest::newRow("narrow en") << 360 << int(LanguageChoice::en);
        QTest::newRow("wide pl") << 1280 << int(LanguageChoice::pl);
    }

    void screenReaderGetsEverything()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        setLook(width, false, LanguageChoice(language));
        TOLLO_VERIFY_ACCESSIBLE(m_app.window());
        // Qt 6.4 gives progress bars no value interface: the percentage goes with the name.
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(item("progressBar"));
        QCOMPARE(bar->role(), QAccessible::ProgressBar);
        QCOMPARE(bar->text(QAccessible::Description), QStringLiteral("36%"));
        QCOMPARE(item("progressBar")->property("value").toInt(), 36);
        // Each lesson card is told apart by its subject.
        QStringList names;
        for (QQuickItem *card : AppFixture::shownItems(item("lessonsSection"), QStringLiteral("lessonCard")))
            names << QAccessible::queryAccessibleInterface(card)->text(QAccessible::Name);
        names.removeDuplicates();
        QCOMPARE(names.size(), 4);
        m_app.app->settings().setLanguage(LanguageChoice::en);
    }

    // Tab walks through Today at the smallest window; whatever gets the focus is
    // scrolled into view, and Enter presses it as Space does.
    void keyboardWalksThroughToday()
    {
        setLook(360, false, LanguageChoice::en, 560);
        m_app.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_app.window()));
        QQuickItem *list = item("todayList");
        item("accountButton")->forceActiveFocus(Qt::TabFocusReason);
        QSet<QString> reached;
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(m_app.window(), Qt::Key_Tab);
            QQuickItem *focus = m_app.window()->activeFocusItem();
            QVERIFY(focus);
            if (!list->isAncestorOf(focus))
                continue;
            reached << focus->objectName();
            const QRectF seen = focus->mapRectToItem(list, QRectF(0, 0, focus->width(), focus->height()));
            QTRY_VERIFY2(seen.top() >= 0 && seen.bottom() <= list->height(),
                         qPrintable(QStringLiteral("%1 out of view").arg(focus->objectName())));
        }
        for (const char *name : {"nowNextCard", "overdueButton", "deadlineRow", "allHomework", "lessonCard"})
            QVERIFY2(reached.contains(QLatin1String(name)), name);

        item("allHomework")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_app.window(), Qt::Key_Return);
        QTRY_COMPARE(currentTab(), 2);
        selectTab(0);
        QTRY_VERIFY(AppFixture::shown(item("todayScreen")));
        item("nowNextCard")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_app.window(), Qt::Key_Enter);
        QTRY_COMPARE(currentTab(), 1);
        selectTab(0);
        QTRY_VERIFY(AppFixture::shown(item("todayScreen")));
        // The lesson's dialog goes with its tab; until it has, it keeps the keys.
        QTRY_VERIFY(!overlayInUse());
    }

    void nextExamIsShown()
    {
        QVERIFY(AppFixture::shown(item("examCard")));
        QCOMPARE(text("examLine"), QStringLiteral("Next exam · Physics"));
        QCOMPARE(text("examAway"), QStringLiteral("in 3 days"));
    }

    void todaysLessonsAreListed()
    {
        QStringList subjects;
        for (QQuickItem *card : AppFixture::shownItems(item("lessonsSection"), QStringLiteral("lessonCard")))
            subjects << AppFixture::find(card, QStringLiteral("eventSubject"))->property("subject").toString();
        QCOMPARE(subjects, (QStringList{"Mathematics", "English Literature", "Physics", "History"}));
    }

    void refreshFromTheKeyboardAndByPulling()
    {
        setLook(1024, false, LanguageChoice::en);
        AppState &state = m_app.app->state();
        const QDateTime start = m_app.now;

        m_app.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_app.window()));
        QTRY_VERIFY(!state.refreshing());
        // Younger than five minutes: nothing refreshes by itself.
        m_app.setClock(start.addSecs(60));
        QTest::keyClick(m_app.window(), Qt::Key_F5);
        // A loaded machine can take seconds over a refresh of the sample school.
        QTRY_COMPARE_WITH_TIMEOUT(state.lastUpdated(), std::optional<QDateTime>(m_app.now), 20000);

        // Pulling the list down far enough and letting go refreshes too.
        m_app.setClock(start.addSecs(120));
        QQuickItem *list = item("todayList");
        const QPoint from = list->mapToScene(QPointF(list->width() / 2, 40)).toPoint();
        QTest::mousePress(m_app.window(), Qt::LeftButton, Qt::NoModifier, from);
        for (int dy = 10; dy <= 300; dy += 10)
            QTest::mouseMove(m_app.window(), from + QPoint(0, dy), 10);
        QTest::mouseRelease(m_app.window(), Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 300), 10);
        QTRY_COMPARE_WITH_TIMEOUT(state.lastUpdated(), std::optional<QDateTime>(m_app.now), 20000);

        m_app.setClock(start);
        state.refresh();
        QTRY_VERIFY(!state.refreshing());
    }

    void polishChangesEveryTextAtOnce()
    {
        setLook(600, false, LanguageChoice::en);
        const QStringList english = texts();
        QCOMPARE(text("nowNextCountdown"), QStringLiteral("Ends in 35 min"));
        const QStringList labels{"Today", "Now", "Deadlines", "Today\u2019s lessons", "Next exam · Physics",
                                 "1 assignment overdue", "All homework", "Account", "in 3 days",
                                 "Schedule", "Homework", "Grades", "Tutor", "Monday 10 March"};
        for (const QString &label : labels)
            QVERIFY2(english.contains(label) || english.join('\n').contains(label), qPrintable(label));

        m_app.app->settings().setLanguage(LanguageChoice::pl);
        // No event loop turn in between: the switch is complete at once.
        const QStringList polish = texts();
        for (const QString &label : labels)
            QVERIFY2(!polish.contains(label), qPrintable(QStringLiteral("still English: ") + label));
        QCOMPARE(text("nowNextCountdown"), QString::fromUtf8("Kończy się za 35 min"));
        for (const char *expected : {"Dzisiaj", "Teraz", "Terminy", "Dzisiejsze lekcje",
                                     "Następny sprawdzian · Physics", "1 zadanie po terminie", "Wszystkie zadania", "Konto"})
            QVERIFY2(polish.contains(QString::fromUtf8(expected)), expected);
        m_app.app->settings().setLanguage(LanguageChoice::en);
        QCOMPARE(text("nowNextLabel"), QStringLiteral("Now"));
    }

    void narrowAndWideLayouts_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("twoColumns");
        QTest::newRow("narrow") << 600 << false;
        QTest::newRow("wide") << 1280 << true;
    }

    void narrowAndWideLayouts()
    {
        QFETCH(int, width);
        QFETCH(bool, twoColumns);
        setLook(width, false, LanguageChoice::en);
        QQuickItem *deadlines = item("deadlinesSection");
        QQuickItem *lessons = item("lessonsSection");
        QTRY_VERIFY(AppFixture::shown(deadlines) && AppFixture::shown(lessons));
        const QPointF d = deadlines->mapToScene(QPointF(0, 0));
        const QPointF l = lessons->mapToScene(QPointF(0, 0));
        if (twoColumns) {
            QVERIFY(d.x() > l.x() + lessons->width() / 2);
        } else {
            QCOMPARE(d.x(), l.x());
            QVERIFY(d.y() < l.y());
        }
    }

    void screenshots_data()
    {
        AppFixture::addLookRows("today-");
    }

    void screenshots()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        QFETCH(int, language);
        setLook(width, dark, LanguageChoice(language), width < 840 ? 560 : 900);
        // No focus ring left over from the keyboard tests.
        item("todayList")->forceActiveFocus();
        AppFixture::screenshot(m_app.window(), QString::fromLatin1(QTest::currentDataTag()));
    }
};

TOLLO_VIEW_TEST_MAIN(TestToday)
#include "tst_today.moc"
