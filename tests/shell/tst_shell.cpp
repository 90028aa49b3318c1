#include "app_fixture.h"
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
    std::unique_ptr<QQuickWindow> m_shellWindow;

    QQuickItem *shellItem(const char *name) const { return AppFixture::findIn(m_shellWindow.get(), QLatin1String(name)); }
    QObject *shell() const { return shellItem("mainShell"); }
    int current() const { return shell()->property("current").toInt(); }

    QObject *stack(int tab) const { return shellItem(qPrintable(QStringLiteral("tabStack%1").arg(tab))); }
    int depth(int tab) const { return stack(tab) ? stack(tab)->property("depth").toInt() : -1; }

    // Opens a screen above a tab's first screen, as a detail page would.
    void pushPage(int tab)
    {
        QQmlComponent page(&m_app.app->engine());
        page.setData("import QtQuick\nItem { objectName: \"detailPage\" }", QUrl());
        QObject *pageObject = page.create();
        QVERIFY(pageObject);
        QJSEngine &js = m_app.app->engine();
        QJSValue stackValue = js.toScriptValue(stack(tab));
        QJSValue result = stackValue.property(QStringLiteral("push")).callWithInstance(stackValue, {js.toScriptValue(pageObject)});
        QVERIFY2(!result.isError(), qPrintable(result.toString()));
    }

    void setWidth(int width)
    {
        m_shellWindow->resize(width, 720);
        QTRY_COMPARE(shell()->property("width").toInt(), width);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_app.start(SchoolTime::fromWall(2025, 3, 12, 10, 20)));
        // The shell in a window of the app's own engine, theme and language.
        QQmlComponent component(&m_app.app->engine());
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport Tollo\n"
                          "TolloWindow { width: 839; height: 720; visible: true\n"
                          "  StackView { id: s; anchors.fill: parent; initialItem: MainShell { rootStack: s } } }",
                          QUrl());
        m_shellWindow.reset(qobject_cast<QQuickWindow *>(component.create()));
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

    void init()
    {
        QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, 0));
        m_app.app->settings().setLanguage(LanguageChoice::en);
    }

    void windowOfTheApp()
    {
        QQuickWindow *w = m_app.window();
        QCOMPARE(w->title(), QStringLiteral("Tollo"));
        QVERIFY(w->minimumWidth() >= 320 && w->minimumWidth() <= 400);
        QVERIFY(w->minimumHeight() >= 480);
        QVERIFY(w->width() >= 900 && w->height() >= 600);
        QVERIFY(!QGuiApplication::windowIcon().isNull());
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("tollo"));
    }

    // Signed out, the window shows the school's sign-in page; with the school
    // out of reach it says so, and the sample school is still a way in.
    void signedOutStartShowsTheSignInScreen()
    {
        QVERIFY(AppFixture::shown(m_app.item(QStringLiteral("loginScreen"))));
        QVERIFY(!m_app.item(QStringLiteral("mainShell")));
        QQuickItem *demo = m_app.item(QStringLiteral("demoButton"));
        QVERIFY(AppFixture::shown(demo));
        QCOMPARE(demo->property("text").toString(), QStringLiteral("Try a demo"));
        QTRY_VERIFY_WITH_TIMEOUT(AppFixture::shown(m_app.item(QStringLiteral("noticeBar"))), 20000);
        QCOMPARE(m_app.item(QStringLiteral("noticeText"))->property("text").toString(),
                 QStringLiteral("The sign-in page could not finish loading. Check your connection, then choose Reload in sign-in options."));
        AppFixture::screenshot(m_app.window(), QStringLiteral("app_signed_out_school_unreachable"));
    }

    void tappingATabSwitchesStacks()
    {
        setWidth(839);
        AppFixture::click(shellItem("barTab2"));
        QCOMPARE(current(), 2);
        QVERIFY(AppFixture::shown(shellItem("tab2")));
        QVERIFY(!shellItem("tab0")->isVisible());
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
        QTRY_COMPARE(depth(2), 1);
        QCOMPARE(current(), 2);
    }

    void tabsAreBuiltWhenFirstShown()
    {
        QVERIFY(stack(0));
        QVERIFY(!stack(4));
        QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, 4));
        QVERIFY(stack(4));
        QCOMPARE(AppFixture::find(shellItem("tab4"), QStringLiteral("titleBarTitle"))->property("text").toString(),
                 QStringLiteral("Tutor"));
    }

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
        QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, 3));
        QTRY_COMPARE(depth(3), 1);
    }

    void backGoesUpThenToTodayThenCloses()
    {
        QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, 3));
        pushPage(3);
        QTRY_COMPARE(depth(3), 2);
        m_shellWindow->requestActivate();
        QTest::keyClick(m_shellWindow.get(), Qt::Key_Escape);
        QTRY_COMPARE(depth(3), 1);
        QCOMPARE(current(), 3);
        QTest::keyClick(m_shellWindow.get(), Qt::Key_Escape);
        QCOMPARE(current(), 0);

        // Escape at Today keeps the app open; only the back button closes it.
        QSignalSpy quit(&m_app.app->engine(), &QQmlEngine::quit);
        QTest::keyClick(m_shellWindow.get(), Qt::Key_Escape);
        QCOMPARE(quit.count(), 0);
        QCOMPARE(current(), 0);
        QTest::keyClick(m_shellWindow.get(), Qt::Key_Back);
        QCOMPARE(quit.count(), 1);
    }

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
        QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, 2));
        QTest::keyClick(m_shellWindow.get(), Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(current(), tab);
    }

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
        QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, tab));
        pushPage(tab);
        QTRY_COMPARE(depth(tab), 2);
        QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, tab == 0 ? 2 : 0));
        QMetaObject::invokeMethod(shell(), "showSettings");
        QObject *root = shellItem("mainShell")->property("rootStack").value<QObject *>();
        QTRY_COMPARE(root->property("depth").toInt(), 2);

        QMetaObject::invokeMethod(shell(), "openRoute", Q_ARG(QVariant, route));
        QTRY_COMPARE(root->property("depth").toInt(), 1);
        QCOMPARE(current(), tab);
        QTRY_COMPARE(depth(tab), 1);
    }

    void tabLabelsFollowTheLanguageAtOnce()
    {
        setWidth(840);
        const QStringList en{"Today", "Schedule", "Homework", "Grades", "Tutor"};
        const QStringList pl{"Dzisiaj", "Plan lekcji", "Zadania", "Oceny", "Korepetytor"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(shellItem(qPrintable(QStringLiteral("railTab%1").arg(i)))->property("label").toString(), en[i]);
        m_app.app->settings().setLanguage(LanguageChoice::pl);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(shellItem(qPrintable(QStringLiteral("railTab%1").arg(i)))->property("label").toString(), pl[i]);
            QCOMPARE(shellItem(qPrintable(QStringLiteral("barTab%1").arg(i)))->property("label").toString(), pl[i]);
        }
        QCOMPARE(AppFixture::find(shellItem("tab0"), QStringLiteral("titleBarTitle"))->property("text").toString(),
                 QStringLiteral("Dzisiaj"));
        m_app.app->settings().setLanguage(LanguageChoice::en);
        QCOMPARE(shellItem("railTab1")->property("label").toString(), QStringLiteral("Schedule"));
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
