#include "accessibility_check.h"
#include "app_fixture.h"
#include "contrast_check.h"
#include "homework_model.h"
#include "view_main.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QScopeGuard>

// The Homework tab of the real app over the sample school on Monday 10 March
// 2025 at 11:20: one assignment overdue, five due this week, one handed in.
class TestHomework : public QObject
{
    Q_OBJECT

    AppFixture m_app;

    QQuickItem *item(const char *name) const { return m_app.item(QLatin1String(name)); }
    QStringList texts() const { return AppFixture::visibleTexts(m_app.window()->contentItem()); }
    QObject *shell() const { return item("mainShell"); }
    AppState &state() const { return m_app.app->state(); }
    QString titleOf(const QString &id) const
    {
        for (const Homework &h : state().homework())
            if (h.id == id)
                return h.title;
        return {};
    }

    void setLook(int width, bool dark, LanguageChoice language, int height = 900)
    {
        m_app.setLook(width, dark, language, height);
    }

    // The tab at its list, nothing open above it.
    void showList()
    {
        QMetaObject::invokeMethod(shell(), "openTab", Q_ARG(QVariant, 2));
        QTRY_VERIFY(AppFixture::shown(item("homeworkScreen")));
    }

    // Each shown section as "header: titles".
    QStringList sections() const
    {
        QStringList out;
        for (QQuickItem *section : AppFixture::shownItems(item("homeworkList"), QStringLiteral("homeworkSection"))) {
            QStringList titles;
            for (QQuickItem *row : AppFixture::shownItems(section, QStringLiteral("homeworkRow")))
                titles << row->property("homeworkId").toString();
            out << section->property("title").toString() + QStringLiteral(": ") + titles.join(QLatin1Char(' '));
        }
        return out;
    }

    QQuickItem *row(const QString &id) const
    {
        for (QQuickItem *r : AppFixture::shownItems(item("homeworkList"), QStringLiteral("homeworkRow")))
            if (r->property("homeworkId").toString() == id)
                return r;
        return nullptr;
    }

    void focusRow(const QString &id)
    {
        QQuickItem *r = row(id);
        QVERIFY2(r, qPrintable(id));
        AppFixture::find(r, QStringLiteral("deadlineRow"))->forceActiveFocus(Qt::TabFocusReason);
    }

    // The row holding the keyboard focus, as "section kind:id", and its top in the window.
    QString focusedRow() const
    {
        for (QQuickItem *i = m_app.window()->activeFocusItem(); i; i = i->parentItem())
            if (i->objectName() == QLatin1String("homeworkRow"))
                return QString::number(i->property("rowGroup").toInt()) + QLatin1Char(':') + i->property("homeworkId").toString();
        return QString();
    }
    qreal focusedTop() const { return m_app.window()->activeFocusItem()->mapToScene(QPointF(0, 0)).y(); }

    QString searchText() const { return item("homeworkSearch")->property("text").toString(); }
    void setSearch(const QString &text) { item("homeworkSearch")->setProperty("text", text); }

private Q_SLOTS:
    void initTestCase()
    {
        AccessibilityCheck::activate();
        // Signed out: the sample school is the way in.
        m_app.startInSampleSchool(SchoolTime::fromWall(2025, 3, 10, 11, 20));
        QVERIFY(!QTest::currentTestFailed());
        m_app.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_app.window()));
        setLook(600, false, LanguageChoice::en);
        showList();
    }

    void cleanupTestCase() { m_app.stop(); }

    void init()
    {
        setLook(600, false, LanguageChoice::en);
        showList();
        setSearch(QString());
        // A menu the last test closed takes Ctrl+F and the row keys until it has faded.
        QTRY_VERIFY(!AppFixture::popupShown(m_app.window()));
    }

    void sectionsByWeek()
    {
        QCOMPARE(sections(), (QStringList{"Overdue: d1", "This week: d2 d3 d7 d4 d5"}));
        const QStringList shown = texts();
        QVERIFY(shown.contains(QStringLiteral("Past homework")));
    }

    // D ticks the focused assignment off: it moves to its section and into the
    // stored marks; Undo brings it back. Ctrl+Z undoes too.
    void tickOffFromTheKeyboardAndUndo()
    {
        focusRow(QStringLiteral("d3"));
        QTest::keyClick(m_app.window(), Qt::Key_D);
        QTRY_COMPARE(sections(), (QStringList{"Overdue: d1", "This week: d2 d7 d4 d5", "Finished in Tollo: d3"}));
        QVERIFY(Storage::instance().idSet(QLatin1String(PrefKeys::dismissedHomework)).contains(QStringLiteral("d3")));
        QVERIFY(AppFixture::shown(item("homeworkUndo")));
        QCOMPARE(AppFixture::find(item("homeworkUndo"), QStringLiteral("undoText"))->property("text").toString(),
                 QStringLiteral("Marked \u201C%1\u201D finished").arg(titleOf(QStringLiteral("d3"))));
        AppFixture::click(item("undoButton"));
        QTRY_COMPARE(sections(), (QStringList{"Overdue: d1", "This week: d2 d3 d7 d4 d5"}));
        QVERIFY(!Storage::instance().idSet(QLatin1String(PrefKeys::dismissedHomework)).contains(QStringLiteral("d3")));
        QVERIFY(!AppFixture::shown(item("homeworkUndo")));

        focusRow(QStringLiteral("d5"));
        QTest::keyClick(m_app.window(), Qt::Key_S);
        QTRY_COMPARE(sections().value(0), QStringLiteral("Starred: d5"));
        QTest::keyClick(m_app.window(), Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(sections(), (QStringList{"Overdue: d1", "This week: d2 d3 d7 d4 d5"}));
        QVERIFY(!state().isStarred(QStringLiteral("d5")));
    }

    // An action soon after an Undo gets its own full time on the real clock:
    // the timer of the bar that Undo emptied does not take the next one away.
    void undoBarKeepsItsTimeAfterAnUndo()
    {
        focusRow(QStringLiteral("d3"));
        QTest::keyClick(m_app.window(), Qt::Key_D);
        QTRY_VERIFY(AppFixture::shown(item("homeworkUndo")));
        AppFixture::click(item("undoButton"));
        QTRY_VERIFY(!AppFixture::shown(item("homeworkUndo")));
        QTRY_COMPARE(sections(), (QStringList{"Overdue: d1", "This week: d2 d3 d7 d4 d5"}));

        QTest::qWait(1500);
        focusRow(QStringLiteral("d3"));
        QTest::keyClick(m_app.window(), Qt::Key_D);
        QElapsedTimer sinceAction;
        sinceAction.start();
        QTRY_VERIFY(AppFixture::shown(item("homeworkUndo")));
        QTest::qWait(int(std::max<qint64>(0, 5500 - sinceAction.elapsed())));
        QVERIFY2(AppFixture::shown(item("homeworkUndo")), "the bar left before its time");
        QTest::keyClick(m_app.window(), Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(sections(), (QStringList{"Overdue: d1", "This week: d2 d3 d7 d4 d5"}));
        QVERIFY(!Storage::instance().idSet(QLatin1String(PrefKeys::dismissedHomework)).contains(QStringLiteral("d3")));

        // Left alone, a bar goes on its own.
        focusRow(QStringLiteral("d5"));
        QTest::keyClick(m_app.window(), Qt::Key_S);
        QTRY_VERIFY(AppFixture::shown(item("homeworkUndo")));
        QTRY_VERIFY_WITH_TIMEOUT(!AppFixture::shown(item("homeworkUndo")), 10000);
        QVERIFY(state().isStarred(QStringLiteral("d5")));
        state().toggleStar(QStringLiteral("d5"));
    }

    // At 360x560 and from the keyboard alone: star a row, Tab to the next and
    // tick it off, tick off a third and undo. The keyboard stays on the row
    // acted on or, when that left its section, on the row that took its
    // place, at the same spot in the window; undo brings it back to the row
    // at that spot; Tab goes on from there.
    void keyboardStaysOnTheRowActedOn()
    {
        auto restore = qScopeGuard([this] {
            for (const QString &id : {QStringLiteral("d2"), QStringLiteral("d3"), QStringLiteral("d7")}) {
                if (state().isStarred(id))
                    state().toggleStar(id);
                if (state().isDismissed(id))
                    state().unmarkHomework(id);
            }
        });
        setLook(360, false, LanguageChoice::en, 560);
        showList();
        const QString week = QString::number(int(HomeworkModel::SectionKind::ThisWeek));
        auto *list = item("homeworkList");
        focusRow(QStringLiteral("d2"));
        QCOMPARE(focusedRow(), week + QStringLiteral(":d2"));
        qreal top = focusedTop();

        // S: d2 is starred (the starred section opens above) and keeps the keyboard where it was.
        QTest::keyClick(m_app.window(), Qt::Key_S);
        QTRY_COMPARE(sections().value(0), QStringLiteral("Starred: d2"));
        QTRY_COMPARE(focusedRow(), week + QStringLiteral(":d2"));
        QTRY_COMPARE(qRound(focusedTop()), qRound(top));

        // Tab, D: d3 goes to the finished section below; d7 takes its place and the keyboard.
        QTest::keyClick(m_app.window(), Qt::Key_Tab);
        QTRY_COMPARE(focusedRow(), week + QStringLiteral(":d3"));
        top = focusedTop();
        const qreal contentY = list->property("contentY").toReal();
        QTest::keyClick(m_app.window(), Qt::Key_D);
        QTRY_COMPARE(sections().last(), QStringLiteral("Finished in Tollo: d3"));
        QTRY_COMPARE(focusedRow(), week + QStringLiteral(":d7"));
        QTRY_COMPARE(qRound(focusedTop()), qRound(top));
        QCOMPARE(list->property("contentY").toReal(), contentY);

        // D on d7, then Ctrl+Z: d7 comes back, and the keyboard with it, at the same spot.
        QTest::keyClick(m_app.window(), Qt::Key_D);
        QTRY_COMPARE(sections().last(), QStringLiteral("Finished in Tollo: d3 d7"));
        QTRY_COMPARE(focusedRow(), week + QStringLiteral(":d4"));
        QTRY_COMPARE(qRound(focusedTop()), qRound(top));
        QTest::keyClick(m_app.window(), Qt::Key_Z, Qt::ControlModifier);
        QTRY_VERIFY(!state().isDismissed(QStringLiteral("d7")));
        QTRY_COMPARE(focusedRow(), week + QStringLiteral(":d7"));
        QTRY_COMPARE(qRound(focusedTop()), qRound(top));
        QCOMPARE(list->property("contentY").toReal(), contentY);

        // Tab goes on from the row, not from the top of the screen.
        QTest::keyClick(m_app.window(), Qt::Key_Tab);
        QTRY_COMPARE(focusedRow(), week + QStringLiteral(":d4"));
        AppFixture::screenshot(m_app.window(), QStringLiteral("homework-keyboard-narrow-light-en"));
    }

    // The keyboard comes back to the row whose page it opened, and to the
    // row whose menu it used.
    void keyboardComesBackToTheOpener()
    {
        setLook(360, false, LanguageChoice::en, 560);
        showList();
        focusRow(QStringLiteral("d4"));
        QTest::keyClick(m_app.window(), Qt::Key_Return);
        QTRY_VERIFY(AppFixture::shown(item("homeworkDetailScreen")));
        QTest::keyClick(m_app.window(), Qt::Key_Escape);
        QTRY_VERIFY(AppFixture::shown(item("homeworkScreen")));
        const QString week = QString::number(int(HomeworkModel::SectionKind::ThisWeek));
        QTRY_COMPARE(focusedRow(), week + QStringLiteral(":d4"));

        QTest::keyClick(m_app.window(), Qt::Key_Menu);
        QTRY_VERIFY(AppFixture::shown(item("starMenuItem")));
        QTest::keyClick(m_app.window(), Qt::Key_Escape);
        QTRY_VERIFY(!AppFixture::shown(item("starMenuItem")));
        QTRY_COMPARE(focusedRow(), week + QStringLiteral(":d4"));
        QTest::keyClick(m_app.window(), Qt::Key_Menu);
        QTRY_VERIFY(AppFixture::shown(item("finishMenuItem")));
        AppFixture::click(item("finishMenuItem"));
        QTRY_VERIFY(state().isDismissed(QStringLiteral("d4")));
        QTRY_COMPARE(focusedRow(), week + QStringLiteral(":d5"));
        state().unmarkHomework(QStringLiteral("d4"));
    }

    // The undo bar is the inverse of the screen: its text and its "Undo" read
    // on it in both modes, whatever the accent (pale, deep or one of the set).
    void undoBarReadsWithAnyAccent_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("accent");
        QTest::addColumn<quint32>("custom");
        for (bool dark : {false, true}) {
            const char *mode = dark ? "dark" : "light";
            QTest::addRow("%s-gold", mode) << dark << int(AccentTheme::gold) << 0u;
            QTest::addRow("%s-graphite", mode) << dark << int(AccentTheme::graphite) << 0u;
            QTest::addRow("%s-pale", mode) << dark << -1 << 0xFFF3E9D2u;
            QTest::addRow("%s-deep", mode) << dark << -1 << 0xFF1B1464u;
        }
    }

    void undoBarReadsWithAnyAccent()
    {
        QFETCH(bool, dark);
        QFETCH(int, accent);
        QFETCH(quint32, custom);
        SettingsStore &settings = m_app.app->settings();
        auto restore = qScopeGuard([&] { settings.setAccent(AccentTheme::gold); });
        if (accent >= 0)
            settings.setAccent(AccentTheme(accent));
        else
            settings.setCustomAccent(custom);
        setLook(600, dark, LanguageChoice::en);
        showList();
        focusRow(QStringLiteral("d2"));
        QTest::keyClick(m_app.window(), Qt::Key_S);
        QTRY_VERIFY(AppFixture::shown(item("homeworkUndo")));
        QVERIFY(AppFixture::shown(item("undoButtonText")));
        TOLLO_VERIFY_CONTRAST(item("homeworkUndo"), dark);
        if (accent < 0 && dark)
            AppFixture::screenshot(m_app.window(), QStringLiteral("homework-undo-%1").arg(QLatin1String(QTest::currentDataTag())));
        QTest::keyClick(m_app.window(), Qt::Key_Z, Qt::ControlModifier);
        QTRY_VERIFY(!state().isStarred(QStringLiteral("d2")));
    }

    // The row menu offers what the swipes do, from the right button or the menu key.
    void rowMenu()
    {
        QQuickItem *r = row(QStringLiteral("d2"));
        QVERIFY(r);
        const QPointF centre = r->mapToScene(QPointF(r->width() / 2, r->height() / 2));
        QTest::mouseClick(m_app.window(), Qt::RightButton, Qt::NoModifier, centre.toPoint());
        QTRY_VERIFY(AppFixture::shown(item("starMenuItem")));
        QQuickItem *star = item("starMenuItem");
        QCOMPARE(star->property("text").toString(), QStringLiteral("Star"));
        QCOMPARE(item("finishMenuItem")->property("text").toString(), QStringLiteral("Mark finished"));
        AppFixture::click(star);
        QTRY_COMPARE(sections().value(0), QStringLiteral("Starred: d2"));

        // From the keyboard the menu opens on the focused row, and keeps inside the window.
        focusRow(QStringLiteral("d2"));
        QTest::keyClick(m_app.window(), Qt::Key_Menu);
        QTRY_VERIFY(AppFixture::shown(item("starMenuItem")));
        QTRY_COMPARE(item("starMenuItem")->property("text").toString(), QStringLiteral("Unstar"));
        QQuickItem *menu = item("starMenuItem")->parentItem();
        QVERIFY(menu);
        const QRectF box = menu->mapRectToScene(QRectF(0, 0, menu->width(), menu->height()));
        QVERIFY(box.left() >= 0 && box.right() <= m_app.window()->width() && box.bottom() <= m_app.window()->height());
        AppFixture::click(item("starMenuItem"));
        QTRY_VERIFY(!state().isStarred(QStringLiteral("d2")));

        // Handed-in work is not in the list but under past homework, and its
        // detail offers only the star: no box to tick it off.
        QVERIFY(!row(QStringLiteral("d6")));
        AppFixture::click(item("pastHomeworkLink"));
        QTRY_VERIFY(AppFixture::shown(item("pastHomeworkScreen")));
        // The page has slid in before it is clicked.
        QTest::qWait(600);
        QQuickItem *past = nullptr;
        for (QQuickItem *entry : AppFixture::shownItems(item("pastHomeworkList"), QStringLiteral("pastRow")))
            if (entry->property("homeworkId").toString() == QLatin1String("d6"))
                past = entry;
        QVERIFY(past);
        AppFixture::click(past);
        QTRY_VERIFY(AppFixture::shown(item("homeworkDetailScreen")));
        QTest::qWait(600);
        QQuickItem *paneStar = AppFixture::find(item("homeworkDetailScreen"), QStringLiteral("starButton"));
        QTRY_VERIFY(AppFixture::shown(paneStar));
        QCOMPARE(paneStar->property("text").toString(), QStringLiteral("Star"));
        QVERIFY(!AppFixture::shown(item("finishCheck")));
        QCOMPARE(item("detailTitle")->property("text").toString(), QStringLiteral("Cell division worksheet"));
        AppFixture::click(paneStar);
        QTRY_VERIFY(state().isStarred(QStringLiteral("d6")));
        QTRY_COMPARE(paneStar->property("text").toString(), QStringLiteral("Starred"));
        AppFixture::click(paneStar);
        QTRY_VERIFY(!state().isStarred(QStringLiteral("d6")));
        QVERIFY(!state().isDismissed(QStringLiteral("d6")));
        QTest::keyClick(m_app.window(), Qt::Key_Escape);
        QTRY_VERIFY(AppFixture::shown(item("pastHomeworkScreen")));
        QTest::keyClick(m_app.window(), Qt::Key_Escape);
        QTRY_VERIFY(AppFixture::shown(item("homeworkScreen")));
    }

    // A screen reader's Press and Toggle on the detail's box do what a click
    // does: the assignment is finished in the state, and back again.
    void screenReaderMarksFinished()
    {
        // After the last test's pages have slid away.
        QTest::qWait(600);
        AppFixture::click(row(QStringLiteral("d3")));
        QTRY_VERIFY(AppFixture::shown(item("homeworkDetailScreen")));
        QTest::qWait(600);
        QQuickItem *box = item("finishCheck");
        QTRY_VERIFY(AppFixture::shown(box));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
        QVERIFY(iface && iface->actionInterface());
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Mark finished"));
        QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(state().isDismissed(QStringLiteral("d3")));
        QVERIFY(box->property("checked").toBool());
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Finished"));
        QVERIFY(iface->state().checked);
        iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QTRY_VERIFY(!state().isDismissed(QStringLiteral("d3")));
        QVERIFY(!box->property("checked").toBool());
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Mark finished"));
        QTest::keyClick(m_app.window(), Qt::Key_Escape);
        QTRY_VERIFY(AppFixture::shown(item("homeworkScreen")));
    }

    // The options menu acts from a screen reader as from a click: the check
    // entry flips the setting, its tick follows, and the menu closes.
    void optionsFromTheScreenReader()
    {
        QTest::qWait(600);
        AppFixture::click(item("optionsButton"));
        QTRY_VERIFY(AppFixture::shown(item("showOverdueOption")));
        QQuickItem *option = item("showOverdueOption");
        QVERIFY(state().showOverdue());
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(option);
        QVERIFY(iface && iface->actionInterface());
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(!state().showOverdue());
        QVERIFY(!option->property("checked").toBool());
        QTRY_VERIFY(!AppFixture::shown(item("showOverdueOption")));
        QVERIFY(!Storage::instance().preferences().value(QLatin1String(PrefKeys::showOverdueHomework), true).toBool());

        AppFixture::click(item("optionsButton"));
        QTRY_VERIFY(AppFixture::shown(item("showOverdueOption")));
        QAccessible::queryAccessibleInterface(item("showOverdueOption"))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(state().showOverdue());
        QVERIFY(item("showOverdueOption")->property("checked").toBool());
        QTRY_VERIFY(!AppFixture::shown(item("showOverdueOption")));
    }

    // A swipe toward the end stars; toward the start ticks off; a short one does nothing.
    void swipes_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<bool>("starred");
        QTest::addColumn<bool>("finished");
        QTest::newRow("toward the end") << 260 << true << false;
        QTest::newRow("toward the start") << -260 << false << true;
        QTest::newRow("too short") << 40 << false << false;
    }

    void swipes()
    {
        QFETCH(int, dx);
        QFETCH(bool, starred);
        QFETCH(bool, finished);
        const QString id = QStringLiteral("d4");
        QQuickItem *r = row(id);
        QVERIFY(r);
        const QPoint from = r->mapToScene(QPointF(r->width() / 2, r->height() / 2)).toPoint();
        QTest::mousePress(m_app.window(), Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 13; ++step)
            QTest::mouseMove(m_app.window(), from + QPoint(dx * step / 13, 0), 10);
        QTest::mouseRelease(m_app.window(), Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, 0), 10);
        QTRY_COMPARE(state().isStarred(id), starred);
        QTRY_COMPARE(state().isDismissed(id), finished);
        // The detail did not open.
        QVERIFY(AppFixture::shown(item("homeworkScreen")));
        if (starred)
            state().toggleStar(id);
        if (finished)
            state().unmarkHomework(id);
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("by title") << "macbeth" << QStringList{"This week: d2"};
        QTest::newRow("by course") << "PHYSICS" << QStringList{"This week: d3 d7"};
        QTest::newRow("nothing") << "chemistry" << QStringList();
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        // Ctrl+F puts the cursor in the search field.
        item("homeworkList")->forceActiveFocus();
        QTest::keyClick(m_app.window(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(item("homeworkSearch")->hasActiveFocus());
        for (const char c : query.toLatin1())
            QTest::keyClick(m_app.window(), c);
        QCOMPARE(searchText(), query);
        QTRY_COMPARE(sections(), expected);
        const QStringList shown = texts();
        QCOMPARE(shown.contains(QStringLiteral("No matches")), expected.isEmpty());
        QVERIFY(!shown.contains(QStringLiteral("Past homework")));
        // Escape empties the field first.
        QTest::keyClick(m_app.window(), Qt::Key_Escape);
        QCOMPARE(searchText(), QString());
        QVERIFY(AppFixture::shown(item("homeworkScreen")));
    }

    // Narrow: a row opens the detail page; Escape returns to the list.
    void narrowOpensTheDetailPage()
    {
        AppFixture::click(row(QStringLiteral("d2")));
        QTRY_VERIFY(AppFixture::shown(item("homeworkDetailScreen")));
        QVERIFY(state().seen().contains(QStringLiteral("d2")));
        QTRY_COMPARE(item("detailDescription")->property("text").toString(),
                     QStringLiteral("Sample task for English Literature. The demo carries no attachments."));
        // Selectable text reads the joined number and unit with a plain space.
        QCOMPARE(item("detailTitle")->property("text").toString(), QStringLiteral("Essay: symbolism in Macbeth (600 words)"));
        // The sample school has no page of its own to open.
        QVERIFY(!AppFixture::shown(item("schoolLink")));
        // The check box ticks it off from here too.
        item("finishCheck")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_app.window(), Qt::Key_Space);
        QTRY_VERIFY(state().isDismissed(QStringLiteral("d2")));
        QCOMPARE(item("finishCheck")->property("text").toString(), QStringLiteral("Finished"));
        QTest::keyClick(m_app.window(), Qt::Key_Space);
        QTRY_VERIFY(!state().isDismissed(QStringLiteral("d2")));
        QTest::keyClick(m_app.window(), Qt::Key_Escape);
        QTRY_VERIFY(AppFixture::shown(item("homeworkScreen")));
    }

    // Wide: the pane shows the selected assignment beside the list; the row
    // is highlighted. Widening the window shows the one last opened narrow.
    void wideShowsTheDetailBeside()
    {
        AppFixture::click(row(QStringLiteral("d2")));
        QTRY_VERIFY(AppFixture::shown(item("detailTitle")));
        QTest::keyClick(m_app.window(), Qt::Key_Escape);
        QTRY_VERIFY(AppFixture::shown(item("homeworkScreen")));
        setLook(1280, false, LanguageChoice::en);
        QTRY_VERIFY(AppFixture::shown(item("homeworkPaneDetail")));
        QVERIFY(!AppFixture::shown(item("selectAssignment")));
        QTRY_COMPARE(item("detailTitle")->property("text").toString(), QStringLiteral("Essay: symbolism in Macbeth (600 words)"));
        QVERIFY(row(QStringLiteral("d2"))->property("highlighted").toBool());
        AppFixture::click(row(QStringLiteral("d7")));
        QTRY_VERIFY(AppFixture::shown(item("homeworkPaneDetail")));
        QVERIFY(AppFixture::shown(item("homeworkScreen")));
        QVERIFY(!AppFixture::shown(item("selectAssignment")));
        QVERIFY(row(QStringLiteral("d7"))->property("highlighted").toBool());
        QTRY_COMPARE(item("detailDescription")->property("text").toString(),
                     QStringLiteral("Sample task for Physics. The demo carries no attachments."));
        QVERIFY(AppFixture::shown(item("starButton")));
        // Another screen asks for an assignment: it is selected the same way.
        QMetaObject::invokeMethod(shell(), "openAssignment", Q_ARG(QVariant, QStringLiteral("d3")));
        QTRY_VERIFY(row(QStringLiteral("d3"))->property("highlighted").toBool());
        QTRY_COMPARE(item("detailDescription")->property("text").toString(),
                     QStringLiteral("Sample task for Physics. The demo carries no attachments."));
        QCOMPARE(item("detailTitle")->property("text").toString(), QStringLiteral("Lab report: refraction of light"));
    }

    // In the wide layout the pane has its own star: undo puts back the star as
    // it was before the row's action, whatever the pane did meanwhile. A
    // second action that reads like the first starts the bar's seconds again.
    void undoRestoresWhatWasBefore()
    {
        setLook(1280, false, LanguageChoice::en);
        const QString id = QStringLiteral("d4");
        AppFixture::click(row(id));
        QTRY_VERIFY(AppFixture::shown(item("homeworkPaneDetail")));
        focusRow(id);
        QTest::keyClick(m_app.window(), Qt::Key_S);
        QTRY_VERIFY(state().isStarred(id));
        QTRY_VERIFY(AppFixture::shown(item("homeworkUndo")));
        // The pane takes the star off again; undo leaves it off.
        AppFixture::click(item("starButton"));
        QTRY_VERIFY(!state().isStarred(id));
        AppFixture::click(item("undoButton"));
        QTRY_VERIFY(!AppFixture::shown(item("homeworkUndo")));
        QVERIFY(!state().isStarred(id));

        // Two rows starred four seconds apart: the second has its own six seconds.
        focusRow(id);
        QTest::keyClick(m_app.window(), Qt::Key_S);
        QTRY_VERIFY(AppFixture::shown(item("homeworkUndo")));
        QTest::qWait(4000);
        const QString other = QStringLiteral("d5");
        focusRow(other);
        QTest::keyClick(m_app.window(), Qt::Key_S);
        QTRY_VERIFY(state().isStarred(other));
        QCOMPARE(AppFixture::find(item("homeworkUndo"), QStringLiteral("undoText"))->property("text").toString(),
                 QStringLiteral("Starred \u201C%1\u201D").arg(titleOf(other)));
        QTest::qWait(3000);
        QVERIFY(AppFixture::shown(item("homeworkUndo")));
        AppFixture::click(item("undoButton"));
        QTRY_VERIFY(!state().isStarred(other));
        QVERIFY(state().isStarred(id));
        state().toggleStar(id);
    }

    void pastHomework()
    {
        AppFixture::click(item("pastHomeworkLink"));
        QTRY_VERIFY(AppFixture::shown(item("pastHomeworkScreen")));
        QTRY_COMPARE(AppFixture::shownItems(item("pastHomeworkList"), QStringLiteral("pastRow")).size(), 1);
        QTest::keyClick(m_app.window(), Qt::Key_Escape);
        QTRY_VERIFY(AppFixture::shown(item("homeworkScreen")));
    }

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
        showList();
        TOLLO_VERIFY_ACCESSIBLE(m_app.window());
        QMetaObject::invokeMethod(shell(), "openAssignment", Q_ARG(QVariant, QStringLiteral("d6")));
        QTRY_VERIFY(AppFixture::shown(item("detailDescription")) && !item("detailDescription")->property("text").toString().isEmpty());
        TOLLO_VERIFY_ACCESSIBLE(m_app.window());
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("detail");
        for (bool detail : {false, true})
            for (int width : {360, 1280})
                for (bool dark : {false, true})
                    for (LanguageChoice language : {LanguageChoice::en, LanguageChoice::pl})
                        QTest::addRow("%s-%s-%s-%s", detail ? "homework-detail" : "homework", width < 840 ? "narrow" : "wide",
                                      dark ? "dark" : "light", qPrintable(languageChoiceName(language)))
                            << width << dark << int(language) << detail;
    }

    void screenshots()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        QFETCH(int, language);
        QFETCH(bool, detail);
        setLook(width, dark, LanguageChoice(language), width < 840 ? 560 : 900);
        showList();
        if (detail) {
            QMetaObject::invokeMethod(shell(), "openAssignment", Q_ARG(QVariant, QStringLiteral("d6")));
            QTRY_VERIFY(AppFixture::shown(item("detailDescription")) && !item("detailDescription")->property("text").toString().isEmpty());
        } else {
            item("homeworkList")->forceActiveFocus();
        }
        AppFixture::screenshot(m_app.window(), QString::fromLatin1(QTest::currentDataTag()));
    }
};

TOLLO_VIEW_TEST_MAIN(TestHomework)
#include "tst_homework.moc"
