/*
 * Tests the main shell in a second window built from the app's own engine, with a StackView whose
 * first page is MainShell, while the fixture runs the app at a fixed school time. The helpers look
 * items up by objectName in that window and read QML properties such as the shell's current tab
 * and each tab stack's depth. The tests push throwaway pages, resize the window and press keys.
 * init puts each test back on tab 0 in English, and most tests that change language, width or
 * popups undo that themselves. Qt runs the test functions in declaration order, and some tests
 * depend on that order.
 */
#include "accessibility_check.h"
#include "app_fixture.h"
#include "notifier.h"
#include "theme.h"
#include "view_main.h"

#include <QJSValue>
#include <QQmlEngine>
#include <QSignalSpy>

// The main shell in the real window of the app: tabs and their stacks, the
// rail and the bottom bar, back navigation, shortcuts and the language switch.
class TestShell : public QObject
{
    Q_OBJECT

    AppFixture m_app;
    // Created in initTestCase and reset in cleanupTestCase before m_app stops, so the window is
    // destroyed before the engine it was built in.
    std::unique_ptr<QQuickWindow> m_shellWindow;

    // Searches the shell window only, unlike m_app.item, which searches the app's own window;
    // names must match objectName exactly.
    QQuickItem *shellItem(const char *name) const { return AppFixture::findIn(m_shellWindow.get(), QLatin1String(name)); }
    QObject *shell() const { return shellItem("mainShell"); }
    int current() const { return shell()->property("current").toInt(); }

    // Looks up "tabStack<n>". It returns null for a tab whose stack has not been built yet, which
    // tabsAreBuiltWhenFirstShown relies on.
    QObject *stack(int tab) const { return shellItem(qPrintable(QStringLiteral("tabStack%1").arg(tab))); }
    // Returns -1 when the stack does not exist, so a comparison with 1 or 2 fails instead of
    // dereferencing null.
    int depth(int tab) const { return stack(tab) ? stack(tab)->property("depth").toInt() : -1; }

    // Opens a screen above a tab's first screen, as a detail page would.
    void pushPage(int tab)
    {
        // Built in the app's engine so that the page object and the StackView it is pushed onto
        // share one JS engine.
        QQmlComponent page(&m_app.app->engine());
        page.setData("import QtQuick\nItem { objectName: \"detailPage\" }", QUrl());
        QObject *pageObject = page.create();
        QVERIFY(pageObject);
        QJSEngine &js = m_app.app->engine();
        // Calls the StackView's QML push function through the JS engine, with the stack as `this`
        // and the page as its argument. Callers wait for depth 2 with QTRY_COMPARE because the
        // push need not finish at once.
        QJSValue stackValue = js.toScriptValue(stack(tab));
        QJSValue result = stackValue.property(QStringLiteral("push")).callWithInstance(stackValue, {js.toScriptValue(pageObject)});
        // A JS error from push fails the test and shows the error text.
        QVERIFY2(!result.isError(), qPrintable(result.toString()));
    }

    // Layout follows a resize asynchronously, so the shell's own width and height are awaited. The
    // default height of 720 matches the window's starting height.
    void setWidth(int width, int height = 720)
    {
        m_shellWindow->resize(width, height);
        QTRY_COMPARE(shell()->property("width").toInt(), width);
        QTRY_COMPARE(shell()->property("height").toInt(), height);
    }

    // The shell's wide property picks the popup: the dialog when wide, the drawer when narrow.
    // Returns null if the popup is missing or has not opened within qWaitFor's default timeout.
    QObject *openAccount()
    {
        QMetaObject::invokeMethod(shell(), "showAccount");
        const bool wide = shell()->property("wide").toBool();
        QObject *popup = m_shellWindow->findChild<QObject *>(wide ? QStringLiteral("accountDialog") : QStringLiteral("accountDrawer"));
        if (popup)
            QTest::qWaitFor([popup] { return popup->property("opened").toBool(); });
        return popup && popup->property("opened").toBool() ? popup : nullptr;
    }

    // Waits for visible to turn false, because close may animate before the popup is really gone.
    static void closePopup(QObject *popup)
    {
        QMetaObject::invokeMethod(popup, "close");
        QTRY_VERIFY(!popup->property("visible").toBool());
    }

private Q_SLOTS:
    // The accessibility check is activated before anything is built, so every later window can be
    // inspected.
    void initTestCase()
    {
        AccessibilityCheck::activate();
        QVERIFY(m_app.start(SchoolTime::fromWall(2025, 3, 12, 10, 20)));
        // The shell in a window of the app's own engine, theme and language.
        QQmlComponent component(&m_app.app->engine());
        // A width of 839 is one pixel below the 840 breakpoint used by the tests, so the shell
        // starts with the bottom bar. rootStack hands the shell the outer StackView, onto which it
        // pushes screens such as settings.
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport Tollo\n"
                          "TolloWindow { width: 839; height: 720; visible: true\n"
                          "  StackView { id: s; anchors.fill: parent; initialItem: MainShell { rootStack: s } } }",
                          QUrl());
        m_shellWindow.reset(qobject_cast<QQuickWindow *>(component.create()));
        // On failure the component's error string explains why the QML did not build.
        QVERIFY2(m_shellWindow, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(m_shellWindow.get()));
        // Shortcuts act in the active window.
        m_shellWindow->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_shellWindow.get()));
        QVERIFY(shell());
    }

    void cleanupTestCase()
    {
        m_shellWindow.reset();
        m_app.stop();
    }

    // Puts each test on tab 0 in English. Arguments go as QVariant because the QML functions take
    // untyped parameters.
    void init()
    {
        QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, 0));
        m_app.app->settings().setLanguage(LanguageChoice::en);
    }

    // Checks m_app.window(), the app's own main window, not the shell window under test.
    void windowOfTheApp()
    {
        QQuickWindow *w = m_app.window();
        QCOMPARE(w->title(), QStringLiteral("Tollo"));
        QVERIFY(w->minimumWidth() >= 320 && w->minimumWidth() <= 400);
        QVERIFY(w->minimumHeight() >= 480);
        QVERIFY(w->width() >= 900 && w->height() >= 600);
        QVERIFY(!QGuiApplication::windowIcon().isNull());
        // The desktop file name must equal the build's app id.
        QCOMPARE(QGuiApplication::desktopFileName(), QLatin1String(BuildConfig::appId));
    }

    // Signed out, the window shows the school's sign-in page; with the school
    // out of reach it says so, and the sample school is still a way in.
    void signedOutStartShowsTheSignInScreen()
    {
        // Looks in the app's own window, which is signed out, so mainShell is absent there. The
        // shell tests use the separate window.
        QVERIFY(AppFixture::shown(m_app.item(QStringLiteral("loginScreen"))));
        QVERIFY(!m_app.item(QStringLiteral("mainShell")));
        QQuickItem *demo = m_app.item(QStringLiteral("demoButton"));
        QVERIFY(AppFixture::shown(demo));
        QCOMPARE(demo->property("text").toString(), QStringLiteral("Try a demo"));
        // Allows up to 20 seconds, since the notice only appears once the sign-in page has failed
        // to load.
        QTRY_VERIFY_WITH_TIMEOUT(AppFixture::shown(m_app.item(QStringLiteral("noticeBar"))), 20000);
        QCOMPARE(m_app.item(QStringLiteral("noticeText"))->property("text").toString(),
                 QStringLiteral("The sign-in page could not finish loading. Check your connection, then choose Reload."));
        AppFixture::screenshot(m_app.window(), QStringLiteral("app_signed_out_school_unreachable"));
    }

    void tappingATabSwitchesStacks()
    {
        // 839 is narrow, so the bar tabs are on screen and can be clicked.
        setWidth(839);
        AppFixture::click(shellItem("barTab2"));
        QCOMPARE(current(), 2);
        QVERIFY(AppFixture::shown(shellItem("tab2")));
        QVERIFY(!shellItem("tab0")->isVisible());
        // Depth 1 means only the tab's first screen is on the stack.
        QCOMPARE(depth(2), 1);

        // A detail stays open while another tab is shown...
        pushPage(2);
        QTRY_COMPARE(depth(2), 2);
        AppFixture::click(shellItem("barTab3"));
        QCOMPARE(current(), 3);
        AppFixture::click(shellItem("barTab2"));
        QCOMPARE(current(), 2);
        QCOMPARE(depth(2), 2);
        // ...and tapping the tab already shown returns to its first screen.
        AppFixture::click(shellItem("barTab2"));
        // Popping back to the first screen may animate, hence the retrying compare.
        QTRY_COMPARE(depth(2), 1);
        QCOMPARE(current(), 2);
    }

    void tabsAreBuiltWhenFirstShown()
    {
        // Tab 0 exists from the start. Tab 4 must not exist yet, which holds only because this
        // test runs before the other tests that select tab 4.
        QVERIFY(stack(0));
        QVERIFY(!stack(4));
        QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, 4));
        // Checked without retrying, so selecting a tab builds its stack at once.
        QVERIFY(stack(4));
        // The tutor tab opens on a new chat.
        QVERIFY(AppFixture::find(shellItem("tab4"), QStringLiteral("tutorScreen")));
        QCOMPARE(AppFixture::find(shellItem("tab4"), QStringLiteral("titleBarTitle"))->property("text").toString(),
                 QStringLiteral("New chat"));
    }

    // The rows straddle the 840 breakpoint by a single pixel in each direction.
    void railAndBarSwapAtTheBreakpoint_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("narrow to wide") << 839 << 840;
        QTest::newRow("wide to narrow") << 840 << 839;
    }

    void railAndBarSwapAtTheBreakpoint()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        setWidth(from);
        QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, 3));
        pushPage(3);
        QTRY_COMPARE(depth(3), 2);

        setWidth(to);
        // Uses the same 840 breakpoint as the shell's layout switch.
        const bool wide = to >= 840;
        QCOMPARE(shellItem("navigationRail")->isVisible(), wide);
        QCOMPARE(shellItem("navigationBar")->isVisible(), !wide);
        QCOMPARE(current(), 3);
        QCOMPARE(depth(3), 2);
        QVERIFY(AppFixture::shown(shellItem("tab3")));
        const char *selected = wide ? "railTab3" : "barTab3";
        QVERIFY(shellItem(selected)->property("selected").toBool());
        // The content sits beside the rail or above the bar, never under it.
        QQuickItem *content = shellItem("tabContent");
        if (wide)
            QCOMPARE(content->x(), shellItem("navigationRail")->width() + 1);
        else
            QCOMPARE(content->y() + content->height(), shellItem("navigationBar")->y());
        // Selecting the tab already shown pops its stack to depth 1, so the next data row starts
        // from a clean tab 3.
        QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, 3));
        QTRY_COMPARE(depth(3), 1);
    }

    void backGoesUpThenToTodayThenCloses()
    {
        QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, 3));
        pushPage(3);
        QTRY_COMPARE(depth(3), 2);
        // Re-activated because key clicks reach only the active window.
        m_shellWindow->requestActivate();
        QTest::keyClick(m_shellWindow.get(), Qt::Key_Escape);
        QTRY_COMPARE(depth(3), 1);
        QCOMPARE(current(), 3);
        QTest::keyClick(m_shellWindow.get(), Qt::Key_Escape);
        // From a non-Today tab already at its first screen, Escape switches to Today at once, with
        // no pop to wait for.
        QCOMPARE(current(), 0);

        // Escape at Today keeps the app open; only the back button closes it.
        QSignalSpy quit(&m_app.app->engine(), &QQmlEngine::quit);
        QTest::keyClick(m_shellWindow.get(), Qt::Key_Escape);
        QCOMPARE(quit.count(), 0);
        QCOMPARE(current(), 0);
        QTest::keyClick(m_shellWindow.get(), Qt::Key_Back);
        QCOMPARE(quit.count(), 1);
    }

    // Ctrl plus the digit n selects tab n-1; for example, Key_5 gives tab 4.
    void shortcutsSelectTabs_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("tab");
        QTest::newRow("Ctrl+2") << int(Qt::Key_2) << 1;
        QTest::newRow("Ctrl+5") << int(Qt::Key_5) << 4;
        QTest::newRow("Ctrl+1") << int(Qt::Key_1) << 0;
    }

    void shortcutsSelectTabs()
    {
        QFETCH(int, key);
        QFETCH(int, tab);
        // Starts on tab 2, which no row expects, so each row sees a real change of tab.
        QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, 2));
        QTest::keyClick(m_shellWindow.get(), Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(current(), tab);
    }

    // A route the shell does not know falls back to tab 0.
    void routesOpenTheirTab_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("tab");
        QTest::newRow("grades") << QStringLiteral("grades") << 3;
        QTest::newRow("schedule") << QStringLiteral("schedule") << 1;
        QTest::newRow("unknown") << QStringLiteral("nowhere") << 0;
    }

    void routesOpenTheirTab()
    {
        QFETCH(QString, route);
        QFETCH(int, tab);
        // Pushes a detail onto the target tab, then leaves that tab and opens settings on the
        // outer stack. openRoute must then undo all three: the settings page, the tab selection
        // and the detail.
        QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, tab));
        pushPage(tab);
        QTRY_COMPARE(depth(tab), 2);
        // Moves to a tab other than the target: 2 when the target is 0, otherwise 0.
        QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, tab == 0 ? 2 : 0));
        QMetaObject::invokeMethod(shell(), "showSettings");
        // rootStack is the outer StackView from initTestCase; depth 2 there means settings sits
        // above the shell.
        QObject *root = shellItem("mainShell")->property("rootStack").value<QObject *>();
        QTRY_COMPARE(root->property("depth").toInt(), 2);

        QMetaObject::invokeMethod(shell(), "openRoute", Q_ARG(QVariant, route));
        QTRY_COMPARE(root->property("depth").toInt(), 1);
        QCOMPARE(current(), tab);
        QTRY_COMPARE(depth(tab), 1);
    }

    // A clicked notification leaves its route with the notifier; the shell
    // takes it once, closes what is open above it and shows the tab.
    void clickedNoteOpensItsTab()
    {
        QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, 2));
        pushPage(2);
        QTRY_COMPARE(depth(2), 2);
        QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, 0));
        QMetaObject::invokeMethod(shell(), "showSettings");
        QObject *root = shellItem("mainShell")->property("rootStack").value<QObject *>();
        QTRY_COMPARE(root->property("depth").toInt(), 2);

        Notifier::instance().setRoute(QStringLiteral("homework"));
        QTRY_COMPARE(current(), 2);
        QTRY_COMPARE(root->property("depth").toInt(), 1);
        QCOMPARE(depth(2), 1);
        // The route is cleared once taken, so the same note is not handled twice.
        QVERIFY(!Notifier::instance().route());

        QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, 0));
        Notifier::instance().setRoute(QStringLiteral("nowhere"));
        // An unknown route is cleared as well, and the tab stays at Today.
        QTRY_VERIFY(!Notifier::instance().route());
        QCOMPARE(current(), 0);

        // The click brought the app's own window forward; the keyboard tests need this one.
        QTRY_VERIFY(m_app.window()->isActive());
        m_shellWindow->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_shellWindow.get()));
    }

    void tabLabelsFollowTheLanguageAtOnce()
    {
        setWidth(840);
        // The list order follows tab indices 0 to 4.
        const QStringList en{"Today", "Schedule", "Homework", "Grades", "Tutor"};
        const QStringList pl{"Dzisiaj", "Plan lekcji", "Zadania", "Oceny", "Korepetytor"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(shellItem(qPrintable(QStringLiteral("railTab%1").arg(i)))->property("label").toString(), en[i]);
        // Compared without retrying, so the labels change as soon as the language is set.
        m_app.app->settings().setLanguage(LanguageChoice::pl);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(shellItem(qPrintable(QStringLiteral("railTab%1").arg(i)))->property("label").toString(), pl[i]);
            QCOMPARE(shellItem(qPrintable(QStringLiteral("barTab%1").arg(i)))->property("label").toString(), pl[i]);
        }
        QCOMPARE(AppFixture::find(shellItem("tab0"), QStringLiteral("titleBarTitle"))->property("text").toString(),
                 QStringLiteral("Dzisiaj"));
        // Switching back to English must also take effect immediately.
        m_app.app->settings().setLanguage(LanguageChoice::en);
        QCOMPARE(shellItem("railTab1")->property("label").toString(), QStringLiteral("Schedule"));
    }

    // The selected tab in the accent colour, semi-bold, with a filled icon;
    // rail labels at 13 pixels, bar labels at 12; at 360 wide no label is cut.
    void selectedTabStandsOut_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("language");
        QTest::newRow("rail en") << 1000 << int(LanguageChoice::en);
        QTest::newRow("bar 360 pl") << 360 << int(LanguageChoice::pl);
        QTest::newRow("bar 360 en") << 360 << int(LanguageChoice::en);
    }

    void selectedTabStandsOut()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        m_app.app->settings().setLanguage(LanguageChoice(language));
        // A height of 560 is used for every row of this test.
        setWidth(width, 560);
        QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, 2));
        const bool wide = width >= 840;
        // The expected colours come from the theme attached to the app's engine.
        ThemeColors *colors = CurrentTheme::of(&m_app.app->engine())->tollo();
        const QColor accent = colors->readableAccent();
        const QColor grey = colors->secondaryText();
        for (int i = 0; i < 5; ++i) {
            QQuickItem *tab = shellItem(qPrintable(QStringLiteral("%1%2").arg(wide ? "railTab" : "barTab").arg(i)));
            QQuickItem *label = AppFixture::find(tab, QStringLiteral("navLabel"));
            QQuickItem *icon = AppFixture::find(tab, QStringLiteral("navIcon"));
            const bool selected = i == 2;
            const QFont font = label->property("font").value<QFont>();
            QCOMPARE(font.pixelSize(), wide ? 13 : 12);
            // The selected tab is DemiBold and every other tab is Medium.
            QCOMPARE(font.weight(), selected ? QFont::DemiBold : QFont::Medium);
            QCOMPARE(label->property("color").value<QColor>().rgba(), (selected ? accent : grey).rgba());
            QCOMPARE(icon->property("styleColor").value<QColor>().rgba(), (selected ? accent : grey).rgba());
            // Filled when selected, an outline otherwise.
            QCOMPARE(icon->property("style").toInt(), selected ? 0 : 1);
            // The whole word shows: nothing is cut, whatever shrinking it takes.
            QVERIFY2(label->property("truncated").toBool() == false, qPrintable(label->property("text").toString()));
            // A half-pixel tolerance allows for fractional text widths.
            QVERIFY2(label->property("contentWidth").toReal() <= label->width() + 0.5, qPrintable(label->property("text").toString()));
        }
        // The file name comes from the data tag with spaces turned into hyphens; for example, "bar
        // 360 pl" gives "shell-bar-360-pl".
        AppFixture::screenshot(m_shellWindow.get(), QStringLiteral("shell-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
        m_app.app->settings().setLanguage(LanguageChoice::en);
    }

    // Enter presses what has the focus, as Space does: a tab, the account button.
    void enterPressesButtons()
    {
        // 600 is below 840, so the bar is shown and the account opens as a drawer.
        setWidth(600);
        QQuickItem *tab = shellItem("barTab3");
        tab->forceActiveFocus(Qt::TabFocusReason);
        // Return is pressed on the tab here, and Enter is pressed on the account button below, so
        // both keys are covered.
        QTest::keyClick(m_shellWindow.get(), Qt::Key_Return);
        QCOMPARE(current(), 3);
        QQuickItem *account = AppFixture::find(shellItem("tab3"), QStringLiteral("accountButton"));
        account->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_shellWindow.get(), Qt::Key_Enter);
        // The drawer is expected because the width is narrow.
        QObject *drawer = m_shellWindow->findChild<QObject *>(QStringLiteral("accountDrawer"));
        QTRY_VERIFY(drawer->property("opened").toBool());
        closePopup(drawer);
    }

    // In the smallest window the sheet scrolls, and Tab reaches every row of
    // it, each scrolled into view; a screen reader gets a name for everything.
    void accountSheetByKeyboard_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("language");
        QTest::newRow("narrow en") << 360 << int(LanguageChoice::en);
        QTest::newRow("narrow pl") << 360 << int(LanguageChoice::pl);
        QTest::newRow("wide en") << 1000 << int(LanguageChoice::en);
    }

    void accountSheetByKeyboard()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        m_app.app->settings().setLanguage(LanguageChoice(language));
        setWidth(width, 560);
        // Opens the dialog or the drawer, depending on the shell's wide property at this width.
        QObject *popup = openAccount();
        QVERIFY(popup);
        QQuickItem *panel = AppFixture::findIn(m_shellWindow.get(), QStringLiteral("accountPanel"));
        QVERIFY(panel);
        QTRY_VERIFY(m_shellWindow->activeFocusItem());
        // On screen, every time it opens (the sheet slid out of view once already).
        QTRY_VERIFY(panel->mapToScene(QPointF(0, panel->height())).y() <= m_shellWindow->height() + 0.5);
        QVERIFY(panel->mapToScene(QPointF(0, 0)).y() >= 0);
        QSet<QString> reached;
        // Eight Tab presses must each land inside the panel, so focus never leaves the sheet. The
        // names reached are collected and checked against the four controls that must be among
        // them.
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(m_shellWindow.get(), Qt::Key_Tab);
            QQuickItem *focus = m_shellWindow->activeFocusItem();
            // On failure the message names the focused item's class and objectName, or "none".
            QVERIFY2(focus && panel->isAncestorOf(focus), focus ? qPrintable(QString::fromLatin1(focus->metaObject()->className()) + focus->objectName()) : "none");
            reached << focus->objectName();
            const QRectF seen = focus->mapRectToItem(panel, QRectF(0, 0, focus->width(), focus->height()));
            // The focused item's rectangle in panel coordinates must fit within the panel's
            // height. A retrying check is used because scrolling it into view may take time.
            QTRY_VERIFY2(seen.top() >= 0 && seen.bottom() <= panel->height(), qPrintable(focus->objectName()));
        }
        for (const char *name : {"accountDone", "accountRefresh", "accountSettings", "accountSignOut"})
            QVERIFY2(reached.contains(QLatin1String(name)), name);
        // Runs the accessibility check on the whole window while the sheet is open.
        TOLLO_VERIFY_ACCESSIBLE(m_shellWindow.get());
        AppFixture::screenshot(m_shellWindow.get(), QStringLiteral("account-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
        closePopup(popup);
        m_app.app->settings().setLanguage(LanguageChoice::en);
    }

    void shellIsAccessible_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("language");
        QTest::newRow("bar en") << 600 << int(LanguageChoice::en);
        QTest::newRow("rail pl") << 1000 << int(LanguageChoice::pl);
    }

    void shellIsAccessible()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        m_app.app->settings().setLanguage(LanguageChoice(language));
        setWidth(width);
        // Selects tab 4, the tutor, before running the check.
        QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, 4));
        TOLLO_VERIFY_ACCESSIBLE(m_shellWindow.get());
        m_app.app->settings().setLanguage(LanguageChoice::en);
    }

    // Other screens open a lesson or an assignment through the shell, on its own tab.
    void openLessonAndAssignment()
    {
        QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, 2));
        pushPage(2);
        QTRY_COMPARE(depth(2), 2);
        // The switch to tab 1 and the lesson's id on its current item are checked without
        // retrying, so both happen at once.
        QMetaObject::invokeMethod(shell(), "openLesson", Q_ARG(QVariant, QStringLiteral("lesson-7")));
        QCOMPARE(current(), 1);
        QCOMPARE(stack(1)->property("currentItem").value<QObject *>()->property("selectedId").toString(), QStringLiteral("lesson-7"));
        QMetaObject::invokeMethod(shell(), "openAssignment", Q_ARG(QVariant, QStringLiteral("hw-3")));
        QCOMPARE(current(), 2);
        // The detail pushed onto tab 2 is popped, which leaves the first screen holding the
        // assignment id on top.
        QTRY_COMPARE(depth(2), 1);
        QCOMPARE(stack(2)->property("currentItem").value<QObject *>()->property("selectedId").toString(), QStringLiteral("hw-3"));
    }

    void accountSheetIsADialogWhenWideAndASheetWhenNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 600;
        QTest::newRow("wide") << 1000;
    }

    void accountSheetIsADialogWhenWideAndASheetWhenNarrow()
    {
        QFETCH(int, width);
        setWidth(width);
        QQuickItem *button = AppFixture::find(shellItem("tab0"), QStringLiteral("accountButton"));
        QVERIFY(AppFixture::shown(button));
        QMetaObject::invokeMethod(shell(), "showAccount");
        const bool wide = width >= 840;
        // Chooses the popup from the test width against 840 instead of reading the shell's wide
        // property.
        QObject *popup = m_shellWindow->findChild<QObject *>(wide ? QStringLiteral("accountDialog") : QStringLiteral("accountDrawer"));
        QVERIFY(popup);
        QTRY_VERIFY(popup->property("visible").toBool());
        const qreal h = popup->property("height").toReal();
        if (wide)
            QVERIFY(h <= 640 && popup->property("width").toReal() <= 480);
        else
            QCOMPARE(h, m_shellWindow->height() * 0.7);
        QMetaObject::invokeMethod(popup, "close");
        QTRY_VERIFY(!popup->property("visible").toBool());
    }
};

TOLLO_VIEW_TEST_MAIN(TestShell)
#include "tst_shell.moc"
