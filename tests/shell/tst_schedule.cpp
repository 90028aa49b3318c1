#include "accessibility_check.h"
#include "app_fixture.h"
#include "fake_portal.h"
#include "fake_eskra.h"
#include "await_sync.h"
#include "calendar_feed.h"
#include "view_main.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QQuickItem>

using namespace std::chrono_literals;

// The Schedule tab of the real app over the sample school on Monday 10 March
// 2025 at 11:20: four lessons a day, Wednesday's last one cancelled, an exam
// first thing on Thursday.
class TestSchedule : public QObject
{
    Q_OBJECT

    AppFixture m_app;
    // The app the helpers look at: the sample school's, or one signed in to the stand-in.
    AppFixture *m_on = &m_app;
    std::optional<TestTls> m_tls;
    std::unique_ptr<FakeEskra> m_school;
    std::unique_ptr<AppFixture> m_signedIn;

    QQuickItem *item(const char *name) const { return m_on->item(QLatin1String(name)); }
    QString text(const char *name) const
    {
        QQuickItem *i = item(name);
        return i ? i->property("text").toString() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    QObject *shell() const { return item("mainShell"); }
    AppState &state() const { return m_on->app->state(); }

    // The theme's colour of that name.
    QColor themeColor(const char *name) const
    {
        QQmlEngine *engine = qmlEngine(item("scheduleScreen"));
        QObject *theme = engine->singletonInstance<QObject *>(qmlTypeId("Tollo", 1, 0, "Theme"));
        QObject *colors = theme->property("tollo").value<QObject *>();
        return colors->property(name).value<QColor>();
    }

    void setLook(int width, bool dark, LanguageChoice language, int height = 900)
    {
        m_app.setLook(width, dark, language, height);
    }

    void showTab()
    {
        QMetaObject::invokeMethod(shell(), "openTab", Q_ARG(QVariant, 1));
        QTRY_VERIFY(AppFixture::shown(item("scheduleScreen")));
    }

    // The shown blocks of the grid (wide) or the day (narrow), by subject.
    QList<QQuickItem *> blocks() const
    {
        return AppFixture::shownItems(item("scheduleList"), QStringLiteral("timelineBlock"));
    }
    QQuickItem *block(const QString &eventId) const
    {
        for (QQuickItem *b : blocks())
            if (b->property("eventId").toString() == eventId)
                return b;
        return nullptr;
    }

    void press(Qt::Key key)
    {
        item("scheduleBody")->forceActiveFocus();
        QTest::keyClick(m_app.window(), key);
    }

    // The title bar's calendar menu from the keyboard: Space opens it, Down
    // walks to the entry (1: keep a file up to date, 2: export once), Space chooses.
    void chooseFromCalendarMenu(int entry)
    {
        QQuickItem *button = item("exportCalendar");
        QVERIFY(AppFixture::shown(button));
        button->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_on->window(), Qt::Key_Space);
        QTRY_VERIFY(AppFixture::shown(item("keepCalendarFile")));
        // Keys reach the menu once it has opened: it shows a moment before.
        QObject *menu = button->findChild<QObject *>(QStringLiteral("exportMenu"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
        for (int i = 0; i < entry; ++i)
            QTest::keyClick(m_on->window(), Qt::Key_Down);
        QQuickItem *chosen = item(entry == 1 ? "keepCalendarFile" : "exportCalendarOnce");
        QTRY_VERIFY(chosen->hasActiveFocus());
        QTest::keyClick(m_on->window(), Qt::Key_Space);
        QTRY_VERIFY(!AppFixture::shown(item("keepCalendarFile")));
    }

    // The app signed in to the school stand-in on Wednesday 26 March 2025, in
    // place of the sample school's.
    void startSignedIn()
    {
        m_app.stop();
        m_tls = TestTls::generate();
        QVERIFY(m_tls);
        m_school = std::make_unique<FakeEskra>();
        m_school->setFixtureDir(QStringLiteral(TOLLO_FIXTURES "/eskra"));
        QVERIFY(m_school->start(*m_tls));
        m_signedIn = std::make_unique<AppFixture>();
        AppFixture &app = *m_signedIn;
        app.secretService = QStringLiteral("TolloScheduleSignedIn-%1").arg(QCoreApplication::applicationPid());
        QVERIFY(app.startSignedIn(EskraConnection{m_school->origin(), {m_tls->certificate}, 5s, 5s}, QString::fromLatin1(FakeEskra::defaultToken),
                                  SchoolTime::fromWall(2025, 3, 26, 9, 0)));
        QTRY_VERIFY_WITH_TIMEOUT(!app.app->state().refreshing() && app.app->state().lastUpdated(), 20000);
        app.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(app.window()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        AccessibilityCheck::activate();
        // Signed out: the sample school is the way in.
        m_app.startInSampleSchool(SchoolTime::fromWall(2025, 3, 10, 11, 20));
        QVERIFY(!QTest::currentTestFailed());
        m_app.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_app.window()));
    }

    void cleanupTestCase()
    {
        m_app.stop();
        if (m_signedIn) {
            awaitSync(m_signedIn->app->auth().clear());
            m_signedIn->stop();
        }
    }

    void init()
    {
        if (!m_app.app)
            return;
        setLook(1280, false, LanguageChoice::en);
        showTab();
        press(Qt::Key_Home);
    }

    // The grid puts each lesson at its wall-clock time: 08:00 at the top, 72 px an hour.
    void weekGridPlacesLessons()
    {
        QVERIFY(AppFixture::shown(item("weekGrid")));
        QCOMPARE(AppFixture::shownItems(item("weekGrid"), QStringLiteral("weekDayHeader")).size(), 5);
        QQuickItem *physics = block(QStringLiteral("demo-20250310-2"));
        QQuickItem *maths = block(QStringLiteral("demo-20250310-0"));
        QVERIFY(physics && maths);
        QCOMPARE(physics->y(), 3 * 72.0);
        QCOMPARE(physics->height(), 55 / 60.0 * 72 - 3);
        // Thursday's column lies to the right of Monday's.
        QQuickItem *exam = block(QStringLiteral("demo-20250313-0"));
        QVERIFY(exam && exam->x() > physics->x());
        QCOMPARE(blocks().size(), 20);
        QVERIFY(AppFixture::shown(item("weekNowLine")));
        QCOMPARE(text("monthYear"), QStringLiteral("March 2025"));
    }

    // A desktop set to large text: the wide window shows the day as a plain
    // list, its lessons in full and larger, no hours; back to the grid after.
    void largeTextShowsThePlainList()
    {
        const QFont usual = QGuiApplication::font();
        const auto restore = qScopeGuard([usual] { QGuiApplication::setFont(usual); });
        const qreal before = AppFixture::find(block(QStringLiteral("demo-20250310-0")), QStringLiteral("blockSubject"))->property("font").value<QFont>().pixelSize();
        QFont large = usual;
        large.setPointSizeF(20);
        QGuiApplication::setFont(large);
        QTRY_VERIFY(!AppFixture::shown(item("weekGrid")));
        QTRY_VERIFY(AppFixture::shown(item("plainDay")));
        const QList<QQuickItem *> lessons = AppFixture::shownItems(item("plainDay"), QStringLiteral("timelineBlock"));
        QCOMPARE(lessons.size(), 4);
        for (QQuickItem *lesson : lessons)
            QVERIFY(lesson->property("fullText").toBool());
        QVERIFY(AppFixture::find(lessons.first(), QStringLiteral("blockSubject"))->property("font").value<QFont>().pixelSize() > before * 1.6);
        AppFixture::screenshot(m_app.window(), QStringLiteral("schedule-large-text"));
        QGuiApplication::setFont(usual);
        QTRY_VERIFY(AppFixture::shown(item("weekGrid")));
    }

    // A cancelled lesson and an exam each look their part, in the theme's colours.
    void cancelledAndExamLookDifferent()
    {
        QQuickItem *cancelled = block(QStringLiteral("demo-20250312-3"));
        QQuickItem *exam = block(QStringLiteral("demo-20250313-0"));
        QQuickItem *lesson = block(QStringLiteral("demo-20250312-2"));
        QVERIFY(cancelled && exam && lesson);
        const auto stripe = [](QQuickItem *b) { return AppFixture::find(b, QStringLiteral("blockStripe"))->property("color").value<QColor>(); };
        QCOMPARE(stripe(cancelled), themeColor("cancelled"));
        QVERIFY(stripe(lesson) != themeColor("cancelled"));
        QVERIFY(AppFixture::shown(AppFixture::find(cancelled, QStringLiteral("cancelledTag"))));
        QVERIFY(AppFixture::find(cancelled, QStringLiteral("blockSubject"))->property("font").value<QFont>().strikeOut());
        QVERIFY(!AppFixture::find(lesson, QStringLiteral("blockSubject"))->property("font").value<QFont>().strikeOut());
        QVERIFY(AppFixture::shown(AppFixture::find(exam, QStringLiteral("examTag"))));
        QCOMPARE(AppFixture::find(exam, QStringLiteral("examTag"))->property("tagColor").value<QColor>(), themeColor("exam"));
        // The exam's border is stronger than a plain lesson's.
        const auto border = [](QQuickItem *b) {
            return AppFixture::find(b, QStringLiteral("blockFill"))->property("border").value<QObject *>()->property("color").value<QColor>();
        };
        QVERIFY(border(exam).alphaF() > border(lesson).alphaF() + 0.2);
    }

    // Keys move the day and the week; Home comes back; Today is enabled only away from today.
    void keyboardMovesDayAndWeek()
    {
        setLook(600, false, LanguageChoice::en);
        QVERIFY(!item("todayButton")->isEnabled());
        press(Qt::Key_Right);
        QTRY_COMPARE(AppFixture::shownItems(item("weekStrip"), QStringLiteral("dayPill")).value(1)->property("selected").toBool(), true);
        QVERIFY(item("todayButton")->isEnabled());
        press(Qt::Key_PageDown);
        QTRY_COMPARE(AppFixture::shownItems(item("weekStrip"), QStringLiteral("dayPill")).value(1)->property("dayNumber").toString(),
                     QStringLiteral("18"));
        press(Qt::Key_Home);
        QTRY_COMPARE(AppFixture::shownItems(item("weekStrip"), QStringLiteral("dayPill")).value(0)->property("selected").toBool(), true);
        QVERIFY(!item("todayButton")->isEnabled());
        // The strip marks the days with lessons; Saturday has none.
        const QList<QQuickItem *> pills = AppFixture::shownItems(item("weekStrip"), QStringLiteral("dayPill"));
        QCOMPARE(pills.size(), 7);
        QVERIFY(pills[0]->property("hasEvents").toBool());
        QVERIFY(!pills[5]->property("hasEvents").toBool());
    }

    // A sideways drag over the day list that ends faster than 300 px/s turns
    // the week: toward the right one back, toward the left one ahead. A slow
    // or short one, and a drag that starts on a lesson and is not fast, leave it.
    void swipeTurnsTheWeek_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("stepMs");
        QTest::addColumn<bool>("onLesson");
        QTest::addColumn<QString>("monday");
        QTest::newRow("fast toward the right") << 150 << 8 << false << "3";
        QTest::newRow("fast toward the left") << -150 << 8 << false << "17";
        QTest::newRow("fast, from a lesson") << -150 << 8 << true << "17";
        QTest::newRow("slow") << -150 << 80 << false << "10";
        QTest::newRow("slow, from a lesson") << 150 << 80 << true << "10";
    }

    void swipeTurnsTheWeek()
    {
        QFETCH(int, dx);
        QFETCH(int, stepMs);
        QFETCH(bool, onLesson);
        QFETCH(QString, monday);
        setLook(360, false, LanguageChoice::en, 560);
        QTRY_VERIFY(!blocks().isEmpty());
        QQuickItem *list = item("scheduleList");
        const QPointF at = onLesson ? blocks().first()->mapToScene(QPointF(blocks().first()->width() / 2, 10))
                                    : list->mapToScene(QPointF(list->width() / 2, list->height() - 20));
        const QPoint from = at.toPoint();
        QTest::mousePress(m_app.window(), Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(m_app.window(), from + QPoint(dx * step / 10, 0), stepMs);
        QTest::mouseRelease(m_app.window(), Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, 0), stepMs);
        const auto firstDay = [this] {
            return AppFixture::shownItems(item("weekStrip"), QStringLiteral("dayPill")).value(0)->property("dayNumber").toString();
        };
        QTRY_COMPARE(firstDay(), monday);
        // The day springs back into place, and a lesson dragged did not open.
        QTRY_COMPARE(AppFixture::find(list, QStringLiteral("dayTimeline"))->mapToItem(list, QPointF(0, 0)).x(), 16.0);
        QVERIFY(!AppFixture::shown(item("lessonTitle")));
        press(Qt::Key_Home);
    }

    // The now line goes under the current lesson: across the block, its title
    // is not struck through; the dot still marks the time in the gutter.
    void nowLineLeavesTheLessonReadable()
    {
        setLook(360, false, LanguageChoice::en, 900);
        QTRY_VERIFY(!blocks().isEmpty());
        QQuickItem *line = item("nowLine");
        QTRY_VERIFY(AppFixture::shown(line));
        QQuickItem *current = nullptr;
        for (QQuickItem *b : blocks())
            if (b->property("isNow").toBool())
                current = b;
        QVERIFY(current);
        const QRectF box = current->mapRectToScene(QRectF(0, 0, current->width(), current->height()));
        const qreal y = line->mapToScene(QPointF(0, line->height() / 2)).y();
        QVERIFY(y > box.top() && y < box.bottom());
        const QImage shot = m_app.window()->grabWindow();
        const qreal dpr = shot.devicePixelRatio();
        const QColor exam = themeColor("exam");
        const auto isExam = [&](QPoint p) {
            const QColor c = shot.pixelColor(p * dpr);
            return qAbs(c.red() - exam.red()) + qAbs(c.green() - exam.green()) + qAbs(c.blue() - exam.blue()) < 40;
        };
        int struck = 0;
        for (int x = int(box.left()) + 16; x < int(box.right()) - 8; ++x)
            struck += isExam(QPoint(x, qRound(y)));
        QCOMPARE(struck, 0);
        // The dot in the gutter, left of the block.
        QVERIFY(isExam(line->mapToScene(QPointF(3.5, 3.5)).toPoint()));
    }

    // Weeks beyond the four downloaded ones are fetched when the student goes there.
    void laterWeekIsFetched()
    {
        const QDateTime later = SchoolTime::addDays(m_app.now, 7 * 6);
        QVERIFY(!state().hasLoadedWeek(later));
        for (int i = 0; i < 6; ++i)
            press(Qt::Key_PageDown);
        QTRY_VERIFY(state().hasLoadedWeek(later));
        QTRY_COMPARE(blocks().size(), 20);
        QCOMPARE(text("monthYear"), QStringLiteral("April 2025"));
    }

    // (After the fetch test: this one goes far ahead.)
    // At 360 px the week buttons and the month never overlap, in both
    // languages, all five styles and the longest month names (December in
    // English, październik in Polish): the buttons drop their labels first.
    void headerFitsNarrow_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("language");
        for (TolloStyle style : allTolloStyles)
            for (LanguageChoice language : {LanguageChoice::en, LanguageChoice::pl})
                QTest::addRow("%s-%s", qPrintable(tolloStyleName(style)), qPrintable(languageChoiceName(language)))
                    << int(style) << int(language);
    }

    void headerFitsNarrow()
    {
        QFETCH(int, style);
        QFETCH(int, language);
        m_app.app->settings().setStyle(TolloStyle(style));
        auto restore = qScopeGuard([this] { m_app.app->settings().setStyle(TolloStyle::original); });
        setLook(360, false, LanguageChoice(language), 560);
        // From 10 March 2025: October (30 weeks on), then December.
        for (int weeks : {30, 8}) {
            for (int i = 0; i < weeks; ++i)
                press(Qt::Key_PageDown);
            QTRY_VERIFY(text("monthYear").contains(QStringLiteral("2025")));
            QQuickItem *month = item("monthYear");
            QTRY_VERIFY(month->width() > 0);
            const auto box = [](QQuickItem *i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
            // The month's glyphs: the text's own width, centred in its box.
            QRectF glyphs = box(month);
            const qreal painted = month->property("contentWidth").toReal();
            glyphs.adjust((glyphs.width() - painted) / 2, 0, -(glyphs.width() - painted) / 2, 0);
            for (const char *name : {"previousWeek", "nextWeek"}) {
                QQuickItem *button = item(name);
                QVERIFY2(!box(button).intersects(glyphs),
                         qPrintable(QStringLiteral("%1 over \"%2\"").arg(QLatin1String(name), text("monthYear"))));
                QVERIFY(box(button).right() <= m_app.window()->width());
            }
            QCOMPARE(month->property("lineCount").toInt(), 1);
            if (QLatin1String(QTest::currentDataTag()).startsWith(QLatin1String("original")))
                AppFixture::screenshot(m_app.window(), QStringLiteral("schedule-header-%1-%2").arg(QLatin1String(QTest::currentDataTag())).arg(weeks));
        }
        press(Qt::Key_Home);
    }

    // A block opens the lesson's detail: a dialog in a wide window, a sheet in a narrow one.
    void lessonDetail_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("dialog") << 1280;
        QTest::newRow("sheet") << 600;
    }

    void lessonDetail()
    {
        QFETCH(int, width);
        setLook(width, false, LanguageChoice::en);
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        QQuickItem *cancelled = block(QStringLiteral("demo-20250312-3"));
        QVERIFY(cancelled);
        cancelled->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_app.window(), Qt::Key_Return);
        QTRY_VERIFY(AppFixture::shown(item("lessonTitle")));
        QCOMPARE(text("lessonKind"), QStringLiteral("Cancelled by school"));
        QVERIFY(text("lessonTime").startsWith(QStringLiteral("Wednesday 12 March · ")));
        QQuickItem *title = item("lessonTitle");
        const QRectF box = title->mapRectToScene(QRectF(0, 0, title->width(), title->height()));
        QVERIFY(box.left() >= 0 && box.right() <= width);
        QTest::keyClick(m_app.window(), Qt::Key_Escape);
        QTRY_VERIFY(!AppFixture::shown(item("lessonTitle")));
        QVERIFY(AppFixture::shown(item("scheduleScreen")));
        // The keyboard is back on the lesson that opened it.
        QTRY_VERIFY(cancelled->hasActiveFocus());
    }

    // "Export to calendar…" from the keyboard: Escape leaves without writing;
    // Enter in the path field writes the file and says what it holds.
    void exportFromTheTitleBar()
    {
        setLook(1280, false, LanguageChoice::en);
        chooseFromCalendarMenu(2);
        QTRY_VERIFY(AppFixture::shown(item("exportPath")));
        QVERIFY(item("exportPath")->hasActiveFocus());
        QVERIFY(item("exportPath")->property("text").toString().endsWith(QStringLiteral("school-calendar.ics")));
        AppFixture::screenshot(m_app.window(), QStringLiteral("export-dialog-wide-light-en"));
        QTest::keyClick(m_app.window(), Qt::Key_Escape);
        QTRY_VERIFY(!AppFixture::shown(item("exportPath")));
        QVERIFY(item("exportNote")->property("text").toString().isEmpty());

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("school.ics"));
        chooseFromCalendarMenu(2);
        QTRY_VERIFY(AppFixture::shown(item("exportPath")));
        item("exportPath")->setProperty("text", file);
        QTest::keyClick(m_app.window(), Qt::Key_Return);
        QTRY_VERIFY(AppFixture::shown(item("exportNote")));
        QVERIFY2(text("undoText").startsWith(QStringLiteral("Saved ")), qPrintable(text("undoText")));
        QVERIFY(QFileInfo(file).size() > 0);
        QTRY_VERIFY(!AppFixture::shown(item("exportPath")));
        AppFixture::screenshot(m_app.window(), QStringLiteral("export-saved-wide-light-en"));
    }

    // The dialog starts in a folder that exists, offers a name no earlier
    // export has, and replaces a file only when the student says so, all by
    // keyboard: Escape (or Cancel) keeps the file and goes back to the path.
    void exportAsksBeforeReplacing()
    {
        setLook(1280, false, LanguageChoice::en);
        const QDir home = QDir::home();
        const QString documents = home.filePath(QStringLiteral("Documents"));
        QVERIFY2(!QFileInfo::exists(documents), "the test's home has no documents folder");
        const auto cleanup = qScopeGuard([&] { QDir(documents).removeRecursively(); });
        const auto openDialog = [&] {
            chooseFromCalendarMenu(2);
            QTRY_VERIFY(AppFixture::shown(item("exportPath")));
            QTRY_VERIFY(item("exportPath")->hasActiveFocus());
        };
        openDialog();
        QCOMPARE(text("exportPath"), QDir::toNativeSeparators(home.filePath(QStringLiteral("school-calendar.ics"))));
        QTest::keyClick(m_app.window(), Qt::Key_Escape);
        QTRY_VERIFY(!AppFixture::shown(item("exportPath")));
        QVERIFY(QDir().mkpath(documents));
        QFile earlier(QDir(documents).filePath(QStringLiteral("school-calendar.ics")));
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("keep me") == 7);
        earlier.close();
        openDialog();
        QCOMPARE(text("exportPath"), QDir::toNativeSeparators(QDir(documents).filePath(QStringLiteral("school-calendar (2).ics"))));

        // The earlier file typed in: kept when the student declines.
        const QString existing = earlier.fileName();
        const auto contents = [&] {
            QFile f(existing);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        item("exportPath")->setProperty("text", existing);
        QTest::keyClick(m_app.window(), Qt::Key_Return);
        QTRY_VERIFY(AppFixture::shown(item("exportReplaceText")));
        QCOMPARE(text("exportReplaceText"),
                 QStringLiteral("There is already a file of this name in %1. Replacing it overwrites what it holds.")
                     .arg(QDir::toNativeSeparators(documents)));
        QTRY_VERIFY(item("exportKeep")->hasActiveFocus());
        AppFixture::screenshot(m_app.window(), QStringLiteral("export-replace-wide-light-en"));
        QTest::keyClick(m_app.window(), Qt::Key_Escape);
        QTRY_VERIFY(!AppFixture::shown(item("exportReplaceText")));
        QTRY_VERIFY(AppFixture::shown(item("exportPath")));
        QCOMPARE(text("exportPath"), existing);
        QCOMPARE(contents(), QByteArray("keep me"));

        // Enter on Cancel keeps it too; Tab, Enter on Replace replaces it.
        QTRY_VERIFY(item("exportPath")->hasActiveFocus());
        QTest::keyClick(m_app.window(), Qt::Key_Return);
        QTRY_VERIFY(AppFixture::shown(item("exportReplaceText")));
        QTRY_VERIFY(item("exportKeep")->hasActiveFocus());
        QTest::keyClick(m_app.window(), Qt::Key_Return);
        QTRY_VERIFY(AppFixture::shown(item("exportPath")));
        QCOMPARE(contents(), QByteArray("keep me"));
        QTest::keyClick(m_app.window(), Qt::Key_Return);
        QTRY_VERIFY(item("exportKeep")->hasActiveFocus());
        QTest::keyClick(m_app.window(), Qt::Key_Tab);
        QTRY_VERIFY(item("exportReplace")->hasActiveFocus());
        QTest::keyClick(m_app.window(), Qt::Key_Return);
        QTRY_VERIFY(!AppFixture::shown(item("exportReplaceText")));
        QTRY_VERIFY(AppFixture::shown(item("exportNote")));
        QVERIFY2(text("undoText").startsWith(QStringLiteral("Saved ")), qPrintable(text("undoText")));
        QVERIFY(contents().startsWith("BEGIN:VCALENDAR"));
        QVERIFY(!AppFixture::shown(item("exportPath")));
    }

    // Where the desktop has a portal, its own save dialog asks: it starts in
    // the suggested folder with the suggested name; what the student picks is
    // written (the desktop's dialog asked about replacing), and a cancel
    // writes nothing and shows no other dialog.
    void exportThroughTheDesktopDialog()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs the private session bus of scripts/test");
        FakeFileChooser portal;
        QVERIFY(portal.start());
        QTemporaryDir dir;
        portal.choice = dir.filePath(QStringLiteral("picked.ics"));
        chooseFromCalendarMenu(2);
        QTRY_VERIFY(QFileInfo(portal.choice).size() > 0);
        QCOMPARE(portal.asked.size(), 1);
        QCOMPARE(portal.asked[0].title, QStringLiteral("Export to calendar…"));
        QCOMPARE(portal.asked[0].options.value(QStringLiteral("current_name")).toString(), QStringLiteral("school-calendar.ics"));
        QCOMPARE(portal.asked[0].options.value(QStringLiteral("current_folder")).toByteArray(),
                 QFile::encodeName(QDir::homePath()) + QByteArray(1, '\0'));
        QTRY_VERIFY(AppFixture::shown(item("exportNote")));
        QVERIFY2(text("undoText").startsWith(QStringLiteral("Saved ")), qPrintable(text("undoText")));
        QVERIFY(!AppFixture::shown(item("exportPath")));

        portal.choice.clear();
        chooseFromCalendarMenu(2);
        QTRY_COMPARE(portal.asked.size(), 2);
        QTest::qWait(300);
        QVERIFY(!AppFixture::shown(item("exportPath")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("picked.ics")});
    }

    // Another screen opens an entry: its day is selected and its detail shown.
    void openedFromElsewhere()
    {
        QMetaObject::invokeMethod(shell(), "openTab", Q_ARG(QVariant, 0));
        QMetaObject::invokeMethod(shell(), "openLesson", Q_ARG(QVariant, QStringLiteral("demo-20250313-0")));
        QTRY_VERIFY(AppFixture::shown(item("lessonTitle")));
        QCOMPARE(text("lessonKind"), QStringLiteral("Exam"));
        QTest::keyClick(m_app.window(), Qt::Key_Escape);
        QTRY_VERIFY(!AppFixture::shown(item("lessonTitle")));
    }

    void screenReaderGetsEverything_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("language");
        QTest::newRow("narrow en") << 360 << int(LanguageChoice::en);
        QTest::newRow("narrow pl") << 360 << int(LanguageChoice::pl);
        QTest::newRow("wide pl") << 1280 << int(LanguageChoice::pl);
    }

    void screenReaderGetsEverything()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        setLook(width, false, LanguageChoice(language));
        TOLLO_VERIFY_ACCESSIBLE(m_app.window());
        QMetaObject::invokeMethod(shell(), "openLesson", Q_ARG(QVariant, QStringLiteral("demo-20250310-2")));
        QTRY_VERIFY(AppFixture::shown(item("lessonTitle")));
        TOLLO_VERIFY_ACCESSIBLE(m_app.window());
        QTest::keyClick(m_app.window(), Qt::Key_Escape);
        QTRY_VERIFY(!AppFixture::shown(item("lessonTitle")));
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
                        QTest::addRow("%s-%s-%s-%s", detail ? "lesson-detail" : "schedule", width < 840 ? "narrow" : "wide",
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
        showTab();
        press(Qt::Key_Home);
        if (detail) {
            QMetaObject::invokeMethod(shell(), "openLesson", Q_ARG(QVariant, QStringLiteral("demo-20250310-2")));
            QTRY_VERIFY(AppFixture::shown(item("lessonTitle")));
        }
        AppFixture::screenshot(m_app.window(), QString::fromLatin1(QTest::currentDataTag()));
        if (detail) {
            QTest::keyClick(m_app.window(), Qt::Key_Escape);
            QTRY_VERIFY(!AppFixture::shown(item("lessonTitle")));
        }
    }

    // The sample school has no file to keep: the dialog says why and its switch stays off.
    void keepingAFileNeedsTheSchool()
    {
        setLook(1280, false, LanguageChoice::en);
        showTab();
        chooseFromCalendarMenu(1);
        QTRY_VERIFY(AppFixture::shown(item("feedSwitch")));
        QVERIFY(!item("feedSwitch")->isEnabled());
        QVERIFY(!item("feedSwitch")->property("checked").toBool());
        QVERIFY(!AppFixture::shown(item("feedAddress")));
        QTest::keyClick(m_app.window(), Qt::Key_Escape);
        QTRY_VERIFY(!AppFixture::shown(item("feedSwitch")));
        QVERIFY(!QFileInfo::exists(Storage::instance().filePath(QString::fromLatin1(CalendarFeed::folder))));
    }

    // Signed in to the school stand-in, the student turns the file on from
    // the keyboard: the dialog gives its file:// address (Copy puts it on the
    // clipboard), the file holds the timetable, and the desktop's calendar
    // can be added where its service is installed. Pictured in both
    // languages, narrow and dark, wide and light. Last: it ends the sample school's app.
    void keepACalendarFileUpToDate_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("language");
        QTest::newRow("wide-light-en") << 1280 << false << int(LanguageChoice::en);
        QTest::newRow("wide-light-pl") << 1280 << false << int(LanguageChoice::pl);
        QTest::newRow("narrow-dark-en") << 360 << true << int(LanguageChoice::en);
        QTest::newRow("narrow-dark-pl") << 360 << true << int(LanguageChoice::pl);
    }

    void keepACalendarFileUpToDate()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        QFETCH(int, language);
        if (!m_signedIn)
            startSignedIn();
        QVERIFY(m_signedIn);
        m_on = m_signedIn.get();
        m_signedIn->setLook(width, dark, LanguageChoice(language), width < 840 ? 560 : 800);
        showTab();
        chooseFromCalendarMenu(1);
        QQuickItem *feedSwitch = item("feedSwitch");
        QTRY_VERIFY(AppFixture::shown(feedSwitch));
        QTRY_VERIFY(feedSwitch->hasActiveFocus());
        AppState &signedIn = state();
        const QString path = CalendarFeed::path(signedIn);
        QVERIFY(!path.isEmpty());
        if (!feedSwitch->property("checked").toBool())
            QTest::keyClick(m_on->window(), Qt::Key_Space);
        QTRY_VERIFY(AppFixture::shown(item("feedAddress")));
        QCOMPARE(item("feedAddress")->property("text").toString(), QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("UID:event-L-100"));
        QCOMPARE(AppFixture::shown(item("feedDesktopSwitch")), CalendarFeed::desktopAvailable());
        item("feedCopy")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_on->window(), Qt::Key_Space);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
        QVERIFY(!item("feedProblem")->isVisible());
        AppFixture::screenshot(m_on->window(), QStringLiteral("calendar-file-") + QLatin1String(QTest::currentDataTag()));
        item("feedDone")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_on->window(), Qt::Key_Space);
        QTRY_VERIFY(!AppFixture::shown(item("feedSwitch")));
    }
};

TOLLO_VIEW_TEST_MAIN(TestSchedule)
#include "tst_schedule.moc"
