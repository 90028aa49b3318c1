/*
 * Runs two Qt Quick test suites against real windows built from QML gallery files. One suite
 * checks the shared card, section, padding, empty-state, ticker and accessibility parts in every
 * style and in light and dark mode. The other checks the banner, the load-issue card, deadline
 * rows and the status line, including a switch to Polish. ViewTest holds the common setup: open()
 * pins the school clock, makes a settings store in a temporary folder, builds an engine whose
 * current theme reads that store, and opens the window; close() tears these down again. Each suite
 * opens its gallery once in initTestCase and every test function then reuses that window, so a
 * test must set the style it depends on, and test order matters.
 */
#include "deadline_list_model.h"
#include "quick_items.h"
#include "school_time.h"
#include "screenshot.h"
#include "settings_store.h"
#include "storage.h"
#include "language_switcher.h"
#include "theme.h"
#include "today_model.h"

#include <QAccessible>
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Registers the statically linked plugin so that the gallery files can import its QML types;
// without it, creating the component fails.
Q_IMPORT_QML_PLUGIN(TolloPlugin)

namespace {

// The time the pinned clock returns. open() installs a captureless lambda that reads this
// variable, so a test moves time just by assigning to it, as the ticker test does.
QDateTime clockNow;

} // namespace

// A real window over one gallery file, with the theme following a real settings store.
class ViewTest : public QObject
{
    Q_OBJECT

protected:
    // Holds prefs.ini for the fixture's lifetime, so tests never touch a real settings file; the
    // folder goes away with the fixture.
    QTemporaryDir m_dir;
    // Members are destroyed in reverse order, so the window goes first, then the engine, then the
    // settings store the theme points to; reordering these lines would let the theme outlive its
    // store.
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;

    // Searches the tree under from for an item with the given name and returns the match, or null
    // if there is none.
    static QQuickItem *find(QQuickItem *from, const QString &name) { return QuickItems::find(from, name); }

    // Searches the whole window content; use child() where several items share a name, such as
    // cardSurface or deadlineCourse.
    QQuickItem *item(const char *name) const
    {
        QQuickItem *found = find(m_window->contentItem(), QLatin1String(name));
        // A missing name is logged so a failing test shows which objectName it could not find;
        // callers still get null.
        if (!found)
            qWarning("no item %s", name);
        return found;
    }

    // Restricts the search to one subtree, which is how a test picks a cardSurface or
    // deadlineCourse out of a particular card or row.
    QQuickItem *child(QQuickItem *parent, const char *name) const
    {
        QQuickItem *found = find(parent, QLatin1String(name));
        if (!found)
            qWarning("no child %s", name);
        return found;
    }

    // Views draw in 8-bit colour; compare what they draw.
    static QRgb rgba(QQuickItem *item, const char *property)
    {
        // A null item yields a fixed value instead of dereferencing null, so a failed lookup shows
        // up as a failed comparison. Comparing QRgb, at 8 bits per channel, keeps float rounding
        // inside QColor from making drawn-equal colours differ.
        return item ? item->property(property).value<QColor>().rgba() : 0x12345678;
    }

    // Changes go through the settings store, because the theme follows the store rather than being
    // set directly.
    void applyStyle(TolloStyle style, bool dark)
    {
        m_settings->setStyle(style);
        m_settings->setAppearance(dark ? AppAppearance::dark : AppAppearance::light);
        // Delivers any posted notifications, so the items reflect the new style before the caller
        // inspects them.
        QCoreApplication::processEvents();
    }

    // Saves an image of the current window under the given name.
    void screenshot(const QString &name) { Screenshot::save(m_window.get(), name); }

    // Returns false on any step that fails: no theme, a QML error, a root that is not a window, or
    // a window that never gets exposed.
    bool open(const char *file, const QVariantMap &properties = {})
    {
        // A fixed time makes day- and time-dependent text deterministic, for example the 09:20
        // base that the ticker test offsets by seconds.
        clockNow = SchoolTime::utc(2025, 3, 12, 9, 20, 0);
        SchoolTime::setClock([] { return clockNow; });

        StorageOptions options;
        options.settingsFile = m_dir.filePath(QStringLiteral("prefs.ini"));
        options.noDirectory = true;
        // Points the store at the temporary prefs.ini, so every open() starts from a fresh
        // settings file.
        m_settings = std::make_unique<SettingsStore>(Storage::open(options));

        // A new engine per open(), so theme and QML state never leak between suites.
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        // The theme is looked up per engine; if there is none, nothing could follow the settings,
        // so open() gives up.
        CurrentTheme *theme = CurrentTheme::of(m_engine.get());
        if (!theme)
            return false;
        // Binds the theme to the store, which is what makes applyStyle() and setAppearance()
        // restyle the window.
        theme->setSettings(m_settings.get());

        // The gallery file is loaded from the test source folder that TOLLO_UI_TEST_DIR names, not
        // from resources.
        QQmlComponent component(m_engine.get(), QUrl::fromLocalFile(QStringLiteral(TOLLO_UI_TEST_DIR "/") + QLatin1String(file)));
        if (component.isError()) {
            qWarning("%s", qPrintable(component.errorString()));
            return false;
        }
        // Initial properties are set before bindings run, which lets StatusGallery see the
        // deadline model at creation.
        QObject *root = component.createWithInitialProperties(properties);
        if (!root) {
            qWarning("%s", qPrintable(component.errorString()));
            return false;
        }
        // The window takes ownership of the root only when it really is a QQuickWindow; otherwise
        // m_window stays null and open() fails.
        m_window.reset(qobject_cast<QQuickWindow *>(root));
        // Waiting for exposure ensures the items have geometry and are painted before any
        // position, click or screenshot.
        return m_window && QTest::qWaitForWindowExposed(m_window.get());
    }

    // The window is destroyed before the engine that created its QML objects, and the clock is
    // handed an empty function in place of the pinned one.
    void close()
    {
        m_window.reset();
        m_engine.reset();
        SchoolTime::setClock({});
    }
};

// Opens ComponentGallery.qml once; each test sets its own style because earlier tests leave theirs
// behind.
class TestComponents : public ViewTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(open("ComponentGallery.qml")); }
    void cleanupTestCase() { close(); }

    // One row per style and mode, named for example "original dark"; the style is stored as an int
    // and cast back in the test.
    void everyStyleInBothModes_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("dark");
        for (TolloStyle style : allTolloStyles) {
            for (bool dark : {false, true})
                QTest::addRow("%s %s", qPrintable(tolloStyleName(style)), dark ? "dark" : "light") << int(style) << dark;
        }
    }

    void everyStyleInBothModes()
    {
        QFETCH(int, style);
        QFETCH(bool, dark);
        const auto st = TolloStyle(style);
        applyStyle(st, dark);
        // Builds the expected palette on its own from the same inputs the theme uses: mode, stored
        // accent and style.
        const TolloColors colors(dark, QColor::fromRgba(m_settings->accentColor()), st);
        // Editorial and focus are the flat styles: a transparent fill, radius 0, no side padding,
        // and a hairline instead of a surface.
        const bool flat = st == TolloStyle::editorial || st == TolloStyle::focus;

        QCOMPARE(m_window->color(), colors.background());

        QQuickItem *card = item("plainCard");
        QVERIFY(card);
        QQuickItem *surface = child(card, "cardSurface");
        // The fill follows the theme through a short animation.
        QTRY_COMPARE(rgba(surface, "color"), flat ? QColor(Qt::transparent).rgba() : colors.card().rgba());
        // Non-flat cards take the style's radius from tolloStyleCardRadius.
        QCOMPARE(card->property("radius").toReal(), flat ? 0.0 : qreal(tolloStyleCardRadius(st)));
        QCOMPARE(card->property("sidePadding").toReal(), flat ? 0.0 : 16.0);
        QCOMPARE(child(card, "cardHairline")->isVisible(), flat);
        QCOMPARE(child(card, "cardAccentBar")->isVisible(), st == TolloStyle::timeline);
        QCOMPARE(child(card, "cardHighlight")->isVisible(), st == TolloStyle::original);
        QCOMPARE(child(card, "cardShadow")->isVisible(), st == TolloStyle::original || st == TolloStyle::native);
        // Only classic dark cards carry the thin outline.
        QCOMPARE(surface->property("border").value<QObject *>()->property("width").toReal(),
                 st == TolloStyle::original && dark ? 1.0 : 0.0);
        // The timeline bar is inset 10 at top and bottom, so a card 100 high gets a bar at y 10
        // that is 80 high.
        if (st == TolloStyle::timeline) {
            QQuickItem *bar = child(card, "cardAccentBar");
            QCOMPARE(bar->width(), 3.0);
            QCOMPARE(bar->y(), 10.0);
            QCOMPARE(bar->height(), card->height() - 20);
        }

        QQuickItem *title = item("sectionTitle");
        // Timeline shows titles in capitals, while every other style keeps "Today" and "School" as
        // written.
        QCOMPARE(title->property("text").toString(), st == TolloStyle::timeline ? QStringLiteral("TODAY") : QStringLiteral("Today"));
        QQuickItem *section = item("section");
        QCOMPARE(child(section, "sectionHeader")->property("text").toString(),
                 st == TolloStyle::timeline ? QStringLiteral("SCHOOL") : QStringLiteral("School"));
        QCOMPARE(rgba(child(section, "sectionHeader"), "color"), colors.secondaryText().rgba());

        const QFont header = child(section, "sectionHeader")->property("font").value<QFont>();
        // Editorial headers use regular weight 400 and a serif family; the other styles use weight
        // 600.
        QCOMPARE(header.weight(), st == TolloStyle::editorial ? 400 : 600);
        if (st == TolloStyle::editorial)
            QCOMPARE(header.families().value(0), QStringLiteral("Georgia"));

        QQuickItem *tag = item("testTag");
        // The tag fill is the exam colour at alpha 0.18; its first child draws the matching ink
        // from tagInk().
        QColor tagFill = colors.exam();
        tagFill.setAlphaF(0.18f);
        QCOMPARE(rgba(tag, "color"), tagFill.rgba());
        QCOMPARE(rgba(tag->childItems().value(0), "color"), colors.tagInk(colors.exam()).rgba());

        QQuickItem *tappable = item("tappableCard");
        const QColor tint = colors.subject(QStringLiteral("Physics"));
        // For flat styles this waits for the animated surface to become fully transparent; for
        // other styles the condition holds at once.
        QTRY_VERIFY(!flat || rgba(child(tappable, "cardSurface"), "color") == 0);
        const QColor tinted = child(tappable, "cardSurface")->property("color").value<QColor>();
        if (flat) {
            QCOMPARE(tinted.alpha(), 0);
        } else {
            // The tint shows through faintly over the card.
            const double a = dark ? 0.1 : 0.045;
            QVERIFY(qAbs(tinted.redF() - (tint.redF() * a + colors.card().redF() * (1 - a))) < 0.01);
            QVERIFY(qAbs(tinted.blueF() - (tint.blueF() * a + colors.card().blueF() * (1 - a))) < 0.01);
        }

        // The file name carries the style and mode, for example components_focus_dark.
        screenshot(QStringLiteral("components_%1_%2").arg(tolloStyleName(st), dark ? QStringLiteral("dark") : QStringLiteral("light")));
    }

    // The expected top and bottom padding, left padding and trailing section space for four of the
    // styles.
    void rowPadding_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<double>("vertical");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("space");
        QTest::newRow("original") << int(TolloStyle::original) << 12.0 << 16.0 << 22.0;
        QTest::newRow("editorial") << int(TolloStyle::editorial) << 16.0 << 0.0 << 30.0;
        QTest::newRow("timeline") << int(TolloStyle::timeline) << 12.0 << 22.0 << 22.0;
        QTest::newRow("focus") << int(TolloStyle::focus) << 8.0 << 0.0 << 16.0;
    }

    void rowPadding()
    {
        QFETCH(int, style);
        QFETCH(double, vertical);
        QFETCH(double, left);
        QFETCH(double, space);
        applyStyle(TolloStyle(style), false);
        QQuickItem *pad = item("pad12");
        QCOMPARE(pad->property("padTop").toReal(), vertical);
        QCOMPARE(pad->property("padLeft").toReal(), left);
        // The text is the first child of the pad's first child.
        QQuickItem *text = pad->childItems().value(0)->childItems().value(0);
        QVERIFY(text);
        // With original's 12 of vertical padding, the pad is the text height plus 24.
        QTRY_COMPARE(pad->height(), text->height() + 2 * vertical);
        QTRY_COMPARE(pad->mapFromItem(text, QPointF(0, 0)), QPointF(left, vertical));

        // The section ends with the style's space, after the footer.
        QQuickItem *section = item("section");
        QQuickItem *footer = child(section, "sectionFooter");
        // The space below the footer is the section height minus the footer's bottom edge.
        QTRY_COMPARE(section->height() - (footer->y() + footer->height()), space);
    }

    // A section with no rows collapses its card to zero height and opacity but keeps the header
    // and footer.
    void sectionWithoutRows()
    {
        applyStyle(TolloStyle::original, false);
        QQuickItem *empty = item("emptySection");
        QCOMPARE(child(empty, "sectionCard")->height(), 0.0);
        QCOMPARE(child(empty, "sectionCard")->opacity(), 0.0);
        QVERIFY(child(empty, "sectionHeader")->isVisible());
        QVERIFY(child(empty, "sectionFooter")->isVisible());
        QVERIFY(child(item("section"), "sectionCard")->isVisible());
        QCOMPARE(child(item("section"), "sectionCard")->opacity(), 1.0);
    }

    // Rows a model adds later show in the card; the repeater is no row.
    void sectionRowsFromAModel()
    {
        applyStyle(TolloStyle::original, false);
        // Setting marks drives the repeater; rowCount counts only the rows it creates, so it reads
        // 2, not 3.
        QQuickItem *section = item("repeatedSection");
        QQuickItem *card = child(section, "sectionCard");
        QCOMPARE(card->height(), 0.0);
        QCOMPARE(section->property("rowCount").toInt(), 0);
        section->setProperty("marks", 2);
        QTRY_COMPARE(section->property("rowCount").toInt(), 2);
        // The card grows to 80 for two rows, and shrinks back to 0 once marks returns to 0.
        QTRY_COMPARE(card->height(), 80.0);
        QCOMPARE(card->opacity(), 1.0);
        section->setProperty("marks", 0);
        QTRY_COMPARE(card->height(), 0.0);
    }

    // Checks one card's radius in four styles: 12 in original, where the card's own radius is also
    // handed to its surface and highlight, 26 in native, 12 in timeline and 0 in focus.
    void ownCornerRadiusOnlyInClassic()
    {
        applyStyle(TolloStyle::original, true);
        QQuickItem *card = item("roundedCard");
        QCOMPARE(card->property("radius").toReal(), 12.0);
        QCOMPARE(child(card, "cardSurface")->property("radius").toReal(), 12.0);
        QCOMPARE(child(card, "cardHighlight")->property("r").toReal(), 12.0);
        applyStyle(TolloStyle::native, true);
        QCOMPARE(card->property("radius").toReal(), 26.0);
        applyStyle(TolloStyle::timeline, true);
        QCOMPARE(card->property("radius").toReal(), 12.0);
        applyStyle(TolloStyle::focus, true);
        QCOMPARE(card->property("radius").toReal(), 0.0);
    }

    // A focus-style card has no fill and no padding but still counts a tap from the mouse, from
    // the accessibility press action and from Space, one each.
    void flatTappableCardStillActs()
    {
        applyStyle(TolloStyle::focus, false);
        QQuickItem *card = item("tappableCard");
        QTRY_COMPARE(rgba(child(card, "cardSurface"), "color"), QRgb(0));
        QCOMPARE(card->property("sidePadding").toReal(), 0.0);
        QVERIFY(child(card, "cardHairline")->isVisible());

        // Taps are counted from the current value, so the test does not rely on what earlier tests
        // did.
        const int before = m_window->property("taps").toInt();
        // Clicks the card's centre, mapped to scene coordinates, since mouseClick takes window
        // positions.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, card->mapToScene(QPointF(card->width() / 2, card->height() / 2)).toPoint());
        QTRY_COMPARE(m_window->property("taps").toInt(), before + 1);

        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(card);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Button);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Show timetable details"));
        QVERIFY(iface->actionInterface());
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(m_window->property("taps").toInt(), before + 2);

        // Keyboard users reach it with Tab and press it with Space.
        card->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        QCOMPARE(m_window->property("taps").toInt(), before + 3);
    }

    // Expects "Today" rather than "TODAY", which holds because the test before this one left the
    // focus style, not timeline.
    void accessibleNames()
    {
        QAccessibleInterface *title = QAccessible::queryAccessibleInterface(item("sectionTitle"));
        QCOMPARE(title->role(), QAccessible::Heading);
        QCOMPARE(title->text(QAccessible::Name), QStringLiteral("Today"));
        QAccessibleInterface *tag = QAccessible::queryAccessibleInterface(item("testTag"));
        QCOMPARE(tag->text(QAccessible::Name), QStringLiteral("Test"));
        QAccessibleInterface *emptyTitle = QAccessible::queryAccessibleInterface(child(item("emptyState"), "emptyStateTitle"));
        QCOMPARE(emptyTitle->role(), QAccessible::StaticText);
        QCOMPARE(emptyTitle->text(QAccessible::Name), QStringLiteral("No lessons today"));
    }

    // With 48 above and below against 28, the full state is at least 2 × (48 − 28) = 40 taller;
    // the larger icon and title make it strictly more.
    void emptyStates()
    {
        applyStyle(TolloStyle::original, false);
        QQuickItem *full = item("emptyState");
        QQuickItem *compact = item("compactEmptyState");
        QVERIFY(child(full, "emptyStateMessage")->isVisible());
        QVERIFY(!child(compact, "emptyStateMessage")->isVisible());
        // 48 above and below, 28 when compact; the compact one has a smaller icon and title.
        QVERIFY(full->height() - compact->height() > 40);
        // The expected colour is rebuilt for light original mode, the style applied at the start
        // of this test.
        const QColor secondary = TolloColors(false, QColor::fromRgba(m_settings->accentColor()), TolloStyle::original).secondaryText();
        QCOMPARE(rgba(child(full, "emptyStateTitle"), "color"), secondary.rgba());
    }

    // The clock is set to second 5; the 2.5 s timeout allows for one tick of the ticker plus
    // slack.
    void tickerRebuildsEverySecondWhileShown()
    {
        QQuickItem *text = item("tickerText");
        QQuickItem *ticker = item("ticker");
        clockNow = SchoolTime::utc(2025, 3, 12, 9, 20, 5);
        QTRY_COMPARE_WITH_TIMEOUT(text->property("text").toString(), QStringLiteral("Seconds: 5"), 2500);
        clockNow = clockNow.addSecs(1);
        QTRY_COMPARE_WITH_TIMEOUT(text->property("text").toString(), QStringLiteral("Seconds: 6"), 2500);

        // Hidden, it stops rebuilding.
        ticker->setVisible(false);
        clockNow = clockNow.addSecs(1);
        // Waiting 1.5 s, longer than one tick, means a ticker that kept running would already show
        // 7.
        QTest::qWait(1500);
        QCOMPARE(text->property("text").toString(), QStringLiteral("Seconds: 6"));
        // Shown again, it reads the clock at once rather than a period later.
        ticker->setVisible(true);
        // No wait here: the value must be correct right after the ticker is shown again.
        QCOMPARE(text->property("text").toString(), QStringLiteral("Seconds: 7"));

        // Removed, its timer goes with it.
        QPointer<QQuickItem> gone(ticker);
        delete ticker;
        clockNow = clockNow.addSecs(1);
        QTest::qWait(1200);
        QVERIFY(!gone);
    }
};

// Opens StatusGallery.qml with a deadline model that lives in this fixture. Later tests assume
// light original mode, which polishAtOnce changes to dark at the end.
class TestStatusParts : public ViewTest
{
    Q_OBJECT

    DeadlineListModel m_deadlines;

    // The gallery exposes each part as a QObject property on its window, which this reads by name.
    QObject *part(const char *name) const { return m_window->property(name).value<QObject *>(); }
    QString text(const char *itemName) const { return item(itemName)->property("text").toString(); }
    // A fixed light original palette, matching what initTestCase sets.
    TolloColors colors() const { return TolloColors(false, QColor::fromRgba(m_settings->accentColor()), TolloStyle::original); }

private Q_SLOTS:
    // Three rows cover the shown cases: an open test due today, a new graded submission, and an
    // overdue, extended piece of work still awaiting hand-in.
    void initTestCase()
    {
        // Fills the fields every row shares; each case then sets only its own flags.
        const auto row = [](const char *id, const char *title, const char *course, HomeworkState state) {
            DeadlineRow r;
            r.homeworkId = QString::fromLatin1(id);
            r.title = QString::fromLatin1(title);
            r.course = QString::fromLatin1(course);
            r.state = state;
            return r;
        };
        DeadlineRow test = row("h1", "Essay on the Romantic poets", "Polish", HomeworkState::upcoming);
        test.openLine = QStringLiteral("Polish · Today, 23:59");
        test.isTest = true;
        test.typeLabel = QStringLiteral("Test");
        test.spokenStatus = QStringLiteral("Polish · Today, 23:59, Test");
        DeadlineRow submitted = row("h2", "Lab report: pendulum", "Physics", HomeworkState::submitted);
        submitted.showCourse = true;
        submitted.isNew = true;
        submitted.typeLabel = QStringLiteral("Homework");
        submitted.grade = QStringLiteral("8");
        submitted.submittedWhen = QStringLiteral("Submitted Mon 10 Mar, 18:02");
        submitted.spokenStatus = QStringLiteral("Physics, Submitted, 8, Submitted Mon 10 Mar, 18:02");
        DeadlineRow late = row("h3", "Worksheet 7", "Mathematics", HomeworkState::overdue);
        late.late = true;
        late.showCourse = true;
        late.openLine = QStringLiteral("Yesterday, 08:00");
        late.awaitingHandIn = true;
        late.typeLabel = QStringLiteral("Homework");
        late.extended = true;
        late.spokenStatus = QStringLiteral("Mathematics, Yesterday, 08:00, Awaiting submission, extended");
        // Rows are set before open(), so the gallery has them at creation.
        m_deadlines.setRows({test, submitted, late});
        QVERIFY(open("StatusGallery.qml", {{QStringLiteral("deadlines"), QVariant::fromValue(&m_deadlines)}}));
        m_settings->setAppearance(AppAppearance::light);
        m_settings->setStyle(TolloStyle::original);
    }
    void cleanupTestCase() { close(); }

    void banner_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("quiet");
        // Only offline is quiet: its icon and text use the secondary colour.
        QTest::newRow("offline") << "offline" << QStringLiteral("Offline · showing saved info") << "wifi_off" << true;
        QTest::newRow("unauthorized") << "unauthorized" << "Signed out. Sign in again to refresh." << "error_outline" << false;
        QTest::newRow("notAuthenticated") << "notAuthenticated" << "Signed out. Sign in again to refresh." << "error_outline" << false;
        QTest::newRow("portalUnavailable") << "portalUnavailable" << "Your school's system isn't answering" << "warning" << false;
        QTest::newRow("forbidden") << "forbidden" << "Not allowed for your account" << "lock" << false;
        QTest::newRow("badResponse") << "badResponse" << "Couldn't refresh" << "error_outline" << false;
        // Any kind not listed falls back to the generic message and icon.
        QTest::newRow("any other") << "timeout" << "The school system could not be reached." << "error_outline" << false;
    }

    void banner()
    {
        QFETCH(QString, kind);
        QFETCH(QString, icon);
        QFETCH(bool, quiet);
        part("banner")->setProperty("kind", kind);
        // QTEST compares against the row's "text" column without fetching it.
        QTEST(text("bannerText"), "text");
        QCOMPARE(item("bannerIcon")->property("name").toString(), icon);
        const TolloColors c = colors();
        QCOMPARE(rgba(item("bannerIcon"), "color"), (quiet ? c.secondaryText() : c.exam()).rgba());
        QCOMPARE(rgba(item("bannerText"), "color"), (quiet ? c.secondaryText() : c.plainText()).rgba());
        // The banner fill is the quiet fill whatever the kind.
        QCOMPARE(rgba(item("banner"), "color"), c.quietFill().rgba());

        // The banner reads out the state's own text; Hide is announced as dismissing it.
        QAccessibleInterface *banner = QAccessible::queryAccessibleInterface(item("banner"));
        QCOMPARE(banner->text(QAccessible::Name), QStringLiteral("The school system could not be reached."));
        QAccessibleInterface *hide = QAccessible::queryAccessibleInterface(item("bannerHide"));
        QCOMPARE(hide->text(QAccessible::Name), QStringLiteral("Dismiss message"));
        // Hides are counted from the current value, because the banner test runs once per data
        // row.
        const int before = m_window->property("hides").toInt();
        hide->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(m_window->property("hides").toInt(), before + 1);
    }

    // The message can be replaced, and setting offline swaps the icon from error_outline to
    // wifi_off.
    void loadIssueCard()
    {
        QObject *card = part("issueCard");
        QCOMPARE(text("issueMessage"), QStringLiteral("No connection to the school system."));
        card->setProperty("message", QStringLiteral("Pull down to try again later."));
        QCOMPARE(text("issueMessage"), QStringLiteral("Pull down to try again later."));
        QCOMPARE(item("issueIcon")->property("name").toString(), QStringLiteral("error_outline"));
        card->setProperty("offline", true);
        QCOMPARE(item("issueIcon")->property("name").toString(), QStringLiteral("wifi_off"));
        QCOMPARE(rgba(item("issueIcon"), "color"), colors().exam().rgba());

        QQuickItem *retry = item("issueRetry");
        QCOMPARE(retry->property("text").toString(), QStringLiteral("Try again"));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, retry->mapToScene(QPointF(retry->width() / 2, retry->height() / 2)).toPoint());
        // Exactly one retry is expected, since only this test clicks the retry button.
        QTRY_COMPARE(m_window->property("retries").toInt(), 1);
    }

    // Unscoped names are expected to find the open test row; the other two rows are searched
    // inside rowSubmitted and rowLate.
    void deadlineRows()
    {
        const TolloColors c = colors();
        // Open and on time: course and deadline on one line, no course line of its own.
        QVERIFY(!item("deadlineCourse")->isVisible());
        QCOMPARE(text("deadlineLine"), QStringLiteral("Polish · Today, 23:59"));
        QCOMPARE(rgba(item("deadlineLine"), "color"), c.secondaryText().rgba());
        QCOMPARE(item("newDot")->opacity(), 0.0);
        QVERIFY(item("deadlineTestTag")->isVisible());
        // Masking with 0xFFFFFF compares the colour but ignores its alpha.
        QCOMPARE(rgba(item("deadlineTestTag"), "color") & 0xFFFFFF, c.exam().rgba() & 0xFFFFFF);

        // Submitted: green word, the grade, when it was handed in; new work shows its dot.
        QQuickItem *submitted = item("rowSubmitted");
        QCOMPARE(child(submitted, "deadlineCourse")->property("text").toString(), QStringLiteral("Physics"));
        QVERIFY(child(submitted, "deadlineCourse")->isVisible());
        QVERIFY(child(submitted, "deadlineSubmitted")->isVisible());
        QCOMPARE(rgba(child(submitted, "deadlineSubmitted"), "color"), c.good().rgba());
        QCOMPARE(child(submitted, "deadlineGrade")->property("text").toString(), QStringLiteral("8"));
        QCOMPARE(child(submitted, "deadlineSubmittedWhen")->property("text").toString(), QStringLiteral("Submitted Mon 10 Mar, 18:02"));
        QCOMPARE(child(submitted, "newDot")->opacity(), 1.0);
        QCOMPARE(rgba(child(submitted, "newDot"), "color"), c.good().rgba());

        // Missed, where a missed deadline counts as late: red line with the course above.
        QQuickItem *late = item("rowLate");
        QVERIFY(child(late, "deadlineCourse")->isVisible());
        QCOMPARE(child(late, "deadlineLine")->property("text").toString(), QStringLiteral("Yesterday, 08:00"));
        QCOMPARE(rgba(child(late, "deadlineLine"), "color"), c.exam().rgba());
        QVERIFY(child(late, "deadlineAwaiting")->isVisible());
        QVERIFY(child(late, "deadlineExtended")->isVisible());
        QCOMPARE(rgba(child(late, "newDot"), "color"), c.exam().rgba());

        // The row's accessible name is its title and its description is spokenStatus.
        QAccessibleInterface *row = QAccessible::queryAccessibleInterface(item("row"));
        QCOMPARE(row->role(), QAccessible::Button);
        QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Essay on the Romantic poets"));
        QCOMPARE(row->text(QAccessible::Description), QStringLiteral("Polish · Today, 23:59, Test"));
        row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(m_window->property("rowTaps").toInt(), 1);
        // Enter, as Space, presses the row that has the focus.
        item("row")->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        // The press action gave 1, and Return and Space give one more each, making 3.
        QCOMPARE(m_window->property("rowTaps").toInt(), 3);
    }

    // Each status row gives the text shown and the icon name; an empty string means hidden, and
    // "09:04" comes from updatedText.
    void statusLine_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("icon");
        QTest::newRow("none") << int(TodayModel::Status::None) << QString() << QString();
        QTest::newRow("stale") << int(TodayModel::Status::Stale) << QStringLiteral("Updated 09:04. Pull down to refresh.") << QString();
        QTest::newRow("failed") << int(TodayModel::Status::Failed) << QStringLiteral("Couldn't refresh. Pull down to try again.")
                                << QStringLiteral("error_outline");
        QTest::newRow("refreshing") << int(TodayModel::Status::Refreshing) << QStringLiteral("Refreshing…") << QStringLiteral("refresh");
    }

    void statusLine()
    {
        QFETCH(int, status);
        QFETCH(QString, shown);
        QFETCH(QString, icon);
        QObject *line = part("statusLine");
        line->setProperty("updatedText", QStringLiteral("09:04"));
        line->setProperty("status", status);
        // The whole line is visible only when there is text to show.
        QCOMPARE(item("statusLine")->isVisible(), !shown.isEmpty());
        QCOMPARE(text("statusText"), shown);
        QCOMPARE(item("statusIcon")->isVisible(), !icon.isEmpty());
        if (!icon.isEmpty())
            QCOMPARE(item("statusIcon")->property("name").toString(), icon);
        if (status == int(TodayModel::Status::Failed))
            QCOMPARE(rgba(item("statusIcon"), "color"), colors().exam().rgba());
        // Resets to None so the next row starts with the line hidden.
        line->setProperty("status", int(TodayModel::Status::None));
    }

    // Switching language at runtime must retranslate the text that is already shown, with no
    // reload of the window.
    void polishAtOnce()
    {
        part("banner")->setProperty("kind", QStringLiteral("offline"));
        part("statusLine")->setProperty("status", int(TodayModel::Status::Refreshing));
        // The switcher acts on this engine and lives only for this test.
        LanguageSwitcher language(m_engine.get());
        language.setLanguage(QStringLiteral("pl"));
        QCOMPARE(text("bannerText"), QStringLiteral("Offline · pokazuję zapisane dane"));
        QCOMPARE(item("bannerHide")->property("text").toString(), QStringLiteral("Ukryj"));
        QCOMPARE(text("statusText"), QStringLiteral("Odświeżanie…"));
        QCOMPARE(item("issueRetry")->property("text").toString(), QStringLiteral("Spróbuj ponownie"));
        QCOMPARE(child(item("rowSubmitted"), "deadlineSubmitted")->property("text").toString(), QStringLiteral("Oddane"));
        screenshot(QStringLiteral("status_parts_pl_light"));
        // Leaves the window dark, which is safe only because this is the last test in the suite.
        m_settings->setAppearance(AppAppearance::dark);
        screenshot(QStringLiteral("status_parts_pl_dark"));
        language.setLanguage(QStringLiteral("en"));
        QCOMPARE(text("bannerText"), QStringLiteral("Offline · showing saved info"));
        screenshot(QStringLiteral("status_parts_en_dark"));
    }
};

// Runs both suites, each in its own scope so its window and engine are gone before the next suite
// opens; the exit code is the sum of their failures.
int main(int argc, char *argv[])
{
    // Under a display (Xvfb in scripts/test) the real window is drawn with OpenGL for screenshots.
    if (qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // The platform variable must be set before this point, because the application picks its
    // platform when it is constructed.
    QGuiApplication app(argc, argv);
    // The Quick Controls style has to be chosen before any QML is loaded.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    int failures = 0;
    {
        TestComponents test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        TestStatusParts test;
        failures += QTest::qExec(&test, argc, argv);
    }
    return failures;
}

#include "tst_components.moc"
