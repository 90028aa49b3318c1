/*
 * Loads MarkdownGallery.qml into a real window and checks the markdown view's delegates, found by
 * objectName: their text, fonts, colors, table and list geometry, the escaping of markup in a
 * reply, streamed updates, unloading of blocks outside a viewport, and the context menu's copy
 * actions. initTestCase builds a settings store in a temporary directory, a QML engine with its
 * theme, and the window; every later slot reuses that one window and first sets the appearance and
 * text through setDark and show. The helpers in the anonymous namespace read the QTextDocument
 * behind a text item or collect items by name.
 */
#include "accessibility_check.h"
#include "markdown.h"
#include "markdown_block_model.h"
#include "quick_items.h"
#include "screenshot.h"
#include "settings_store.h"
#include "storage.h"
#include "theme.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>

// Links the statically built QML plugin in so MarkdownGallery.qml can resolve its types.
Q_IMPORT_QML_PLUGIN(TolloPlugin)

namespace {

// Heading, emphasis, display math, a wide and a narrow table, nested lists, a rule and code.
const QString answer = QStringLiteral(
    "## Solving a quadratic\r\n"
    "To solve **x² − 5x + 6 = 0**, use the *quadratic formula* with `a`, `b` and `c`:\r\n"
    "\r\n"
    "\\[ x = \\frac{-b \\pm \\sqrt{b^2 - 4ac}}{2a} \\]\n"
    "\n"
    "| a | b | c | Δ | x₁ | x₂ |\n"
    "|---|---|---|---|---|---|\n"
    "| 1 | -5 | 6 | 1 | 2 | 3 |\n"
    "\n"
    "| Step | Result |\n"
    "|--|--|\n"
    "| Δ = b^2 − 4ac | `25 - 24 = 1` |\n"
    "\n"
    "1. Compute the discriminant.\n"
    "2. Take its square root:\n"
    "  - √1 = 1\n"
    "    - so there are _two_ roots\n"
    "\n"
    "---\n"
    "```python\n"
    "def roots(a, b, c):\n"
    "    d = b**2 - 4*a*c  # a long comment that is wider than a narrow window\n"
    "    return ((-b - d**0.5) / (2*a), (-b + d**0.5) / (2*a))\n"
    "```\n");

// Reads the item's textDocument property; yields null when the item is null or holds no
// QQuickTextDocument.
QTextDocument *documentOf(QQuickItem *edit)
{
    auto *doc = edit ? edit->property("textDocument").value<QQuickTextDocument *>() : nullptr;
    return doc ? doc->textDocument() : nullptr;
}

// A placeholder instead of null lets a missing document fail the comparison with a readable value.
QString plainOf(QQuickItem *edit)
{
    QTextDocument *doc = documentOf(edit);
    return doc ? doc->toPlainText() : QStringLiteral("<no document>");
}

// Links or images anywhere in the drawn text.
QStringList foreignMarkup(QQuickItem *edit)
{
    // A missing document is reported as a finding, so callers checking for an empty list still
    // fail.
    QStringList found;
    QTextDocument *doc = documentOf(edit);
    if (!doc)
        return {QStringLiteral("no document")};
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // A fragment counts as a link if it is marked as an anchor or carries any href.
            if (f.isAnchor() || !f.anchorHref().isEmpty())
                found << QStringLiteral("link: ") + it.fragment().text();
            if (f.isImageFormat())
                found << QStringLiteral("image");
        }
    }
    return found;
}

// Depth-first in childItems order, each parent before its descendants; matches at every depth are
// returned.
QList<QQuickItem *> findAll(QQuickItem *from, const QString &name)
{
    QList<QQuickItem *> out;
    if (!from)
        return out;
    for (QQuickItem *c : from->childItems()) {
        if (c->objectName() == name)
            out << c;
        out << findAll(c, name);
    }
    return out;
}

} // namespace

class TestMarkdownView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so the settings store is destroyed before the temporary directory
    // holding its file.
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;

    // Looked up again on each call by objectName; model() takes the first MarkdownBlockModel child
    // of that view.
    QQuickItem *view() const { return QuickItems::find(m_window->contentItem(), QStringLiteral("markdown")); }
    MarkdownBlockModel *model() const { return view()->findChild<MarkdownBlockModel *>(); }

    QList<QQuickItem *> all(const char *name) const { return findAll(m_window->contentItem(), QLatin1String(name)); }

    // processEvents gives queued events a chance to run before the caller reads colors.
    void setDark(bool dark)
    {
        m_settings->setAppearance(dark ? AppAppearance::dark : AppAppearance::light);
        QCoreApplication::processEvents();
    }

    // Clearing the text first makes each call start from no blocks, even when the new text shares
    // a start with the old; the polish and short wait give layout time to settle before
    // inspection.
    void show(const QString &text)
    {
        view()->setProperty("text", QString());
        view()->setProperty("text", text);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->contentItem()->polish();
        QTest::qWait(20);
    }

    void screenshot(const QString &name) { Screenshot::save(m_window.get(), name); }

private Q_SLOTS:
    void initTestCase()
    {
        // Activated before any item exists so the accessibility check covers the whole scene.
        AccessibilityCheck::activate();
        StorageOptions options;
        // Settings live in a file inside the temporary directory, so runs do not touch the user's
        // own preferences.
        options.settingsFile = m_dir.filePath(QStringLiteral("prefs.ini"));
        options.noDirectory = true;
        m_settings = std::make_unique<SettingsStore>(Storage::open(options));
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        // The theme is given the settings before the component is created, so the first layout
        // already uses them.
        CurrentTheme *theme = CurrentTheme::of(m_engine.get());
        QVERIFY(theme);
        theme->setSettings(m_settings.get());
        QQmlComponent component(m_engine.get(), QUrl::fromLocalFile(QStringLiteral(TOLLO_UI_TEST_DIR "/MarkdownGallery.qml")));
        QObject *root = component.create();
        QVERIFY2(root, qPrintable(component.errorString()));
        // The root object must be a QQuickWindow; m_window takes ownership of it.
        m_window.reset(qobject_cast<QQuickWindow *>(root));
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanupTestCase()
    {
        // The window goes first, while the engine that created it still exists.
        m_window.reset();
        m_engine.reset();
    }

    void rendersAnswer_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        // Each appearance is tried at a narrow and a wide window width.
        QTest::addRow("light narrow") << false << 360;
        QTest::addRow("dark narrow") << true << 360;
        QTest::addRow("light wide") << false << 760;
        QTest::addRow("dark wide") << true << 760;
    }

    void rendersAnswer()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        setDark(dark);
        m_window->setWidth(width);
        show(answer);
        // Builds the palette from the same settings so expected colors match the view's.
        const TolloColors colors(dark, QColor::fromRgba(m_settings->accentColor()), m_settings->style());

        // Eleven blocks: heading, paragraph, display math, two tables, two numbered items, two
        // bullets, rule and code.
        QCOMPARE(view()->property("blockCount").toInt(), 11);
        QCOMPARE(all("markdownHeading").size(), 1);
        QQuickItem *heading = all("markdownHeading").value(0);
        QCOMPARE(plainOf(heading), QStringLiteral("Solving a quadratic"));
        QCOMPARE(heading->property("font").value<QFont>().pixelSize(), 19);
        QCOMPARE(heading->property("font").value<QFont>().weight(), 700);

        const QList<QQuickItem *> paragraphs = all("markdownParagraph");
        QCOMPARE(paragraphs.size(), 2);
        QCOMPARE(plainOf(paragraphs[0]), QStringLiteral("To solve x² − 5x + 6 = 0, use the quadratic formula with a, b and c:"));
        // The display math shows as a second paragraph; the numerator is wrapped in parentheses,
        // the single-token denominator 2a is not.
        QCOMPARE(plainOf(paragraphs[1]), QStringLiteral("x = (-b ± √(b² - 4ac))/2a"));
        QCOMPARE(paragraphs[0]->property("color").value<QColor>().rgba(), colors.plainText().rgba());

        // Past three columns the table keeps 150 per column and scrolls; two share the width.
        const QList<QQuickItem *> tables = all("markdownTable");
        QCOMPARE(tables.size(), 2);
        QCOMPARE(tables[0]->property("color").value<QColor>().rgba(), colors.quietFill().rgba());
        QQuickItem *wide = QuickItems::find(tables[0], QStringLiteral("markdownTableScroll"));
        // Six columns at 150 each give 900, wider than either window, so the scroller is
        // interactive.
        QCOMPARE(wide->property("contentWidth").toReal(), 900.0);
        QVERIFY(wide->property("interactive").toBool());
        QVERIFY(wide->width() < 900);
        QQuickItem *narrow = QuickItems::find(tables[1], QStringLiteral("markdownTableScroll"));
        QVERIFY(!narrow->property("interactive").toBool());
        // Two columns fit, so the narrow table does not scroll and each header cell takes half its
        // width.
        QCOMPARE(narrow->property("contentWidth").toReal(), narrow->width());
        const QList<QQuickItem *> headers = findAll(tables[1], QStringLiteral("markdownHeaderCell"));
        QCOMPARE(headers.size(), 2);
        QCOMPARE(headers[0]->width(), narrow->width() / 2);
        QCOMPARE(headers[0]->property("font").value<QFont>().weight(), 600);
        const QList<QQuickItem *> cells = findAll(tables[1], QStringLiteral("markdownCell"));
        // Cells take no math: the source stays as written.
        QCOMPARE(plainOf(cells.value(0)), QStringLiteral("Δ = b^2 − 4ac"));
        QCOMPARE(plainOf(cells.value(1)), QStringLiteral("25 - 24 = 1"));

        // Lists: number boxes 26 wide, bullets 16, 18 per level.
        const QList<QQuickItem *> items = all("markdownListItem");
        QCOMPARE(items.size(), 4);
        // Markers sit at x = 4 + 18 × level: the top-level number at 4, the level-1 bullet at 22
        // and the level-2 bullet at 40.
        QCOMPARE(items[0]->childItems().value(0)->x(), 4.0);
        QCOMPARE(items[0]->childItems().value(0)->width(), 26.0);
        QCOMPARE(items[2]->childItems().value(0)->x(), 22.0);
        QCOMPARE(items[2]->childItems().value(0)->width(), 16.0);
        QCOMPARE(items[3]->childItems().value(0)->x(), 40.0);
        // The underscores around "two" are consumed as italic markers.
        QCOMPARE(plainOf(items[3]->childItems().value(1)), QStringLiteral("so there are two roots"));
        QCOMPARE(all("markdownRule").size(), 1);

        // Code: monospace, as written (no math), scrolling sideways.
        QQuickItem *code = all("markdownCodeText").value(0);
        QVERIFY(code);
        QCOMPARE(code->property("font").value<QFont>().family(), model()->monospaceFamily());
        QVERIFY(plainOf(code).startsWith(QStringLiteral("def roots(a, b, c):\n    d = b**2 - 4*a*c")));
        // The scrolling item is the code text's grandparent.
        QQuickItem *codeScroll = code->parentItem()->parentItem();
        // The long comment line in the code overflows at 360 but fits at 760, so only widths under
        // 700 expect sideways scrolling.
        QCOMPARE(codeScroll->property("contentWidth").toReal() > codeScroll->width(), width < 700);
        QCOMPARE(all("markdownCode").value(0)->property("color").value<QColor>().rgba(), colors.quietFill().rgba());

        // Nothing reaches past the card.
        QVERIFY(view()->width() <= width - 32);
        TOLLO_VERIFY_ACCESSIBLE(m_window.get());
        // Screenshots are named by appearance and width, such as "markdown_dark_360".
        screenshot(QStringLiteral("markdown_%1_%2").arg(dark ? QStringLiteral("dark") : QStringLiteral("light")).arg(width));
    }

    // A reply's own tags, entities, links and images are text, never markup.
    void hostileMarkupStaysText()
    {
        setDark(false);
        const QString hostile = QStringLiteral(
            "# <img src=\"file:///etc/passwd\">\n"
            "<a href=\"https://evil.example\">click</a> **<b>not</b>** &lt;tag&gt; &amp; <script>x</script>\n"
            "\n"
            "| <a href=\"x\">h</a> | b |\n|--|--|\n| <img src=x> | `<i>c</i>` |\n");
        show(hostile);
        QQuickItem *heading = all("markdownHeading").value(0);
        // Heading text shows the tag exactly as written.
        QCOMPARE(plainOf(heading), QStringLiteral("<img src=\"file:///etc/passwd\">"));
        QQuickItem *paragraph = all("markdownParagraph").value(0);
        // The bold markers are removed, yet every tag and entity inside the paragraph remains
        // literal text.
        QCOMPARE(plainOf(paragraph),
                 QStringLiteral("<a href=\"https://evil.example\">click</a> <b>not</b> &lt;tag&gt; &amp; <script>x</script>"));
        // Headings, paragraphs and all table cells are searched for links and images.
        QStringList found = foreignMarkup(heading) + foreignMarkup(paragraph);
        for (QQuickItem *cell : all("markdownHeaderCell") + all("markdownCell"))
            found += foreignMarkup(cell);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        QCOMPARE(plainOf(all("markdownHeaderCell").value(0)), QStringLiteral("<a href=\"x\">h</a>"));
        QCOMPARE(plainOf(all("markdownCell").value(0)), QStringLiteral("<img src=x>"));
        QCOMPARE(plainOf(all("markdownCell").value(1)), QStringLiteral("<i>c</i>"));
        // The one bold span is ours.
        QTextDocument *doc = documentOf(paragraph);
        int boldChars = 0;
        for (auto it = doc->begin().begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().fontWeight() >= 700)
                boldChars += it.fragment().length();
        }
        QCOMPARE(boldChars, QStringLiteral("<b>not</b>").size());
    }

    // A streamed reply: finished blocks keep their delegates, the end is
    // redrawn, and the result is the reply parsed whole.
    void streamsIntoTheSameBlocks()
    {
        setDark(false);
        // An empty text yields no blocks.
        show(QString());
        QCOMPARE(view()->property("blockCount").toInt(), 0);
        // The text up to the first table gives three blocks: heading, paragraph and display math.
        const QString first = answer.left(answer.indexOf(QStringLiteral("| a |")));
        view()->setProperty("text", first);
        QTRY_COMPARE(view()->property("blockCount").toInt(), 3);
        // Pointers to the first delegates are kept to show later that streaming reuses them.
        QQuickItem *headingBlock = all("markdownBlock0").value(0);
        QQuickItem *headingText = all("markdownHeading").value(0);
        QVERIFY(headingBlock && headingText);

        QString streamed = first;
        // Tokens of seven characters alternate between append() and setting the full text, since
        // adding 7 flips the parity of at each step.
        for (qsizetype at = first.size(); at < answer.size(); at += 7) {
            const QString token = answer.mid(at, 7);
            streamed += token;
            if (at % 2)
                QMetaObject::invokeMethod(view(), "append", Q_ARG(QVariant, token));
            else
                view()->setProperty("text", streamed);
            // The text property reflects the whole streamed text after either kind of update.
            QCOMPARE(view()->property("text").toString(), streamed);
            // An occasional wait lets pending updates run in the middle of the stream.
            if (at % 5 == 0)
                QTest::qWait(1);
        }
        // flush makes the view finish its pending work before the counts are read.
        QMetaObject::invokeMethod(view(), "flush");
        QCOMPARE(view()->property("blockCount").toInt(), 11);
        // After streaming, the model's blocks equal a single parse of the carriage-return-free
        // answer.
        QCOMPARE(model()->blocks(), Markdown::parseBlocks(Markdown::withoutCarriageReturns(answer)).blocks);
        // The same item pointers prove the finished heading block and its text were never
        // recreated.
        QCOMPARE(all("markdownBlock0").value(0), headingBlock);
        QCOMPARE(all("markdownHeading").value(0), headingText);

        // The copy is the text as written, line ends included.
        QMetaObject::invokeMethod(view(), "copyMarkdown");
        // The copy keeps the original "\r\n" line ends.
        QCOMPARE(QGuiApplication::clipboard()->text(), answer);

        // A different text replaces the blocks at once.
        view()->setProperty("text", QStringLiteral("Just this."));
        // No wait is needed: a text that does not continue the current one is parsed at once.
        QCOMPARE(view()->property("blockCount").toInt(), 1);
    }

    // In a scrolling view only the blocks near what is on screen are loaded;
    // the others keep their place.
    void unloadsBlocksOutsideTheViewport()
    {
        setDark(false);
        m_window->setWidth(420);
        m_window->setHeight(700);
        QStringList parts;
        // Eight copies joined by blank lines give 88 blocks, eleven per copy.
        for (int i = 0; i < 8; ++i)
            parts << answer;
        show(parts.join(QStringLiteral("\n\n")));
        QCOMPARE(view()->property("blockCount").toInt(), 88);
        const qreal fullHeight = view()->height();
        // The content is far taller than the window, so a viewport can leave most blocks off
        // screen.
        QVERIFY(fullHeight > 5 * m_window->height());
        // Blocks follow each other without gaps or overlaps.
        for (int i = 1; i < 88; ++i) {
            QQuickItem *above = all(qPrintable(QStringLiteral("markdownBlock%1").arg(i - 1))).value(0);
            QQuickItem *below = all(qPrintable(QStringLiteral("markdownBlock%1").arg(i))).value(0);
            QCOMPARE(below->y(), above->y() + above->height());
        }

        QQuickItem *scroller = QuickItems::find(m_window->contentItem(), QStringLiteral("scroller"));
        // Giving the view a viewport lets it unload blocks far from the visible area.
        view()->setProperty("viewport", QVariant::fromValue(scroller));
        // At the top the last block is unloaded and the first is shown, and fewer than all eight
        // headings exist.
        QTRY_VERIFY(!all("markdownBlock87").value(0)->property("shown").toBool());
        QVERIFY(all("markdownBlock0").value(0)->property("shown").toBool());
        QVERIFY(all("markdownHeading").size() < 8);
        // Unloaded blocks keep their size, so the total height does not change.
        QCOMPARE(view()->height(), fullHeight);

        // Scrolling to the bottom swaps which ends are loaded.
        scroller->setProperty("contentY", scroller->property("contentHeight").toReal() - scroller->height());
        QTRY_VERIFY(all("markdownBlock87").value(0)->property("shown").toBool());
        QVERIFY(!all("markdownBlock0").value(0)->property("shown").toBool());
        QCOMPARE(view()->height(), fullHeight);
        QCOMPARE(plainOf(all("markdownCodeText").last()).left(19), QStringLiteral("def roots(a, b, c):"));

        // setProperty returns true only if the property exists; clearing the viewport loads every
        // block again, bringing back all eight headings.
        QVERIFY(view()->setProperty("viewport", QVariant::fromValue<QQuickItem *>(nullptr)));
        QTRY_COMPARE(all("markdownHeading").size(), 8);
        // Scroll position and height are set here for the slots that follow.
        scroller->setProperty("contentY", 0);
        m_window->setHeight(1100);
    }

    void contextMenuCopies()
    {
        setDark(false);
        show(answer);
        QQuickItem *paragraph = all("markdownParagraph").value(0);
        paragraph->forceActiveFocus();
        // "To solve " is nine characters and the formula fifteen, so selecting 9 to 24 covers "x²
        // − 5x + 6 = 0".
        QMetaObject::invokeMethod(paragraph, "select", Q_ARG(int, 9), Q_ARG(int, 24));
        QCOMPARE(paragraph->property("selectedText").toString(), QStringLiteral("x² − 5x + 6 = 0"));

        QObject *menu = view()->findChild<QObject *>(QStringLiteral("markdownMenu"));
        QVERIFY(menu);
        // A point inside the paragraph, mapped to scene coordinates for the mouse click.
        const QPointF at = paragraph->mapToScene(QPointF(20, 10));
        QTest::mouseClick(m_window.get(), Qt::RightButton, {}, at.toPoint());
        QTRY_VERIFY(menu->property("opened").toBool());
        auto *item = menu->findChild<QQuickItem *>(QStringLiteral("markdownCopySelection"));
        QVERIFY(item);
        QVERIFY(item->isEnabled());
        // Clicks the centre of the menu item; the menu must then close and the selection reach the
        // clipboard.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        QTRY_VERIFY(!menu->property("visible").toBool());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("x² − 5x + 6 = 0"));

        // Reopening the menu, "copy all" puts the whole source text, line ends included, on the
        // clipboard.
        QTest::mouseClick(m_window.get(), Qt::RightButton, {}, at.toPoint());
        QTRY_VERIFY(menu->property("opened").toBool());
        auto *copyAll = menu->findChild<QQuickItem *>(QStringLiteral("markdownCopyAll"));
        QVERIFY(copyAll);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, copyAll->mapToScene(QPointF(copyAll->width() / 2, copyAll->height() / 2)).toPoint());
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), answer);
    }
};

// A full GUI application is needed for the window and the clipboard.
QTEST_MAIN(TestMarkdownView)
#include "tst_markdown_view.moc"
