/*
 * Tests the text functions of the Markdown namespace without any window: splitting tables out of
 * prose, splitting table cells, turning TeX math into plain text, finding inline spans, escaping
 * to HTML, and parsing blocks, including resuming a parse of text that keeps growing. Each result
 * is flattened by a describe overload into short tagged strings such as "P:", "T:", "b:" or
 * "head1:", so expectations are written as QStringList rows. Every slot is a QtTest data pair: the
 * _data slot adds columns and rows, and its partner fetches them and compares. referenceRuns
 * rebuilds runs straight from inlinePattern(), so inlineRuns is checked against the raw regular
 * expression.
 */
#include "markdown.h"

#include <QTest>

using namespace Markdown;

namespace {

// Tables as one line of text: cells joined by "¦", rows by "¶".
QString describe(const MarkdownTable &t)
{
    // The header row comes first, then each body row; for header {Planet, Moons} and one row
    // {Mars, 2} the result is "T:Planet¦Moons¶Mars¦2".
    QStringList rows{t.header.join(u'¦')};
    for (const QStringList &row : t.rows)
        rows.append(row.join(u'¦'));
    return QStringLiteral("T:") + rows.join(u'¶');
}

// Each part holds either a prose QString or a MarkdownTable; prose gets the "P:" tag and tables
// get "T:" through the overload above.
QStringList describe(const QList<MarkdownPart> &parts)
{
    QStringList out;
    for (const MarkdownPart &part : parts) {
        // get_if yields null unless the part holds prose, so the else branch reads the table
        // alternative.
        if (const QString *prose = std::get_if<QString>(&part))
            out.append(QStringLiteral("P:") + *prose);
        else
            out.append(describe(std::get<MarkdownTable>(part)));
    }
    return out;
}

QString describe(const InlineRun &run)
{
    // The enum value of run.kind indexes this array, so the letter order has to follow the
    // enumerator order: plain, bold, code, italic.
    static const char *const kinds[] = {"p", "b", "c", "i"};
    return QLatin1String(kinds[int(run.kind)]) + u':' + run.text;
}

QStringList describe(const QList<InlineRun> &runs)
{
    QStringList out;
    for (const InlineRun &run : runs)
        out.append(describe(run));
    return out;
}

QStringList describe(const QList<Block> &blocks)
{
    // Indexed by int(b.kind) like the inline kinds, so these seven names must keep the BlockKind
    // enumerator order.
    static const char *const kinds[] = {"para", "head", "bullet", "num", "code", "rule", "table"};
    QStringList out;
    for (const Block &b : blocks) {
        QString s = QLatin1String(kinds[int(b.kind)]);
        // Only headings and list items carry a meaningful level, giving strings such as "head3" or
        // "bullet1"; other kinds show just their name.
        if (b.kind == BlockKind::heading || b.kind == BlockKind::bullet || b.kind == BlockKind::numbered)
            s += QString::number(b.level);
        // Numbered items keep their source marker, so "1. one" becomes "num0#1:one".
        if (!b.number.isEmpty())
            s += u'#' + b.number;
        // Table blocks are described through their MarkdownTable, producing "table:T:h¦i¶**1**¦2";
        // all other kinds show their text.
        s += u':' + (b.kind == BlockKind::table ? describe(b.table) : b.text);
        out.append(s);
    }
    return out;
}

// What the pattern itself finds, match by match.
QStringList referenceRuns(const QString &text)
{
    // plainFrom is the end of the last match; any gap between it and the next match becomes a
    // plain run.
    QStringList out;
    qsizetype plainFrom = 0;
    QRegularExpressionMatchIterator it = inlinePattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() > plainFrom)
            out.append(QStringLiteral("p:") + text.mid(plainFrom, m.capturedStart() - plainFrom));
        // The pattern's capture groups come in pairs, one marking the span kind and the next
        // holding its content: 1 and 2 for bold, 3 and 4 for code, 5 and 6 or else 8 for the two
        // italic forms.
        const char *kind = m.capturedStart(1) >= 0 ? "b:" : m.capturedStart(3) >= 0 ? "c:" : "i:";
        const int content = m.capturedStart(1) >= 0 ? 2 : m.capturedStart(3) >= 0 ? 4 : m.capturedStart(5) >= 0 ? 6 : 8;
        out.append(QLatin1String(kind) + m.captured(content));
        // Moving past the whole match skips the delimiters, so "**a**" yields only "b:a".
        plainFrom = m.capturedEnd();
    }
    // Trailing text after the last match is plain; empty text yields no runs at all, matching the
    // "plain" expectations only for non-empty input.
    if (plainFrom < text.size())
        out.append(QStringLiteral("p:") + text.mid(plainFrom));
    return out;
}

} // namespace

class TestMarkdown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs raw text with the describe strings that split() must produce, in order.
    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("parts");
        QTest::addRow("prose around a table")
            << u"Intro\n| Planet | Moons |\n|---|---|\n| Mars | 2 |\n| Earth | 1 |\nOutro"_qs
            << QStringList{u"P:Intro"_qs, u"T:Planet¦Moons¶Mars¦2¶Earth¦1"_qs, u"P:Outro"_qs};
        // A header and separator with no body row is not a table, so all three lines stay one
        // prose part.
        QTest::addRow("no body row stays prose")
            << u"| a | b |\n|---|---|\nafter"_qs << QStringList{u"P:| a | b |\n|---|---|\nafter"_qs};
        // The header fixes the column count at three: "| 1 |" is padded to "1¦¦" and the four-cell
        // row is cut to "1¦2¦3".
        QTest::addRow("short rows padded, long rows cut")
            << u"| a | b | c |\n|--|--|--|\n| 1 |\n| 1 | 2 | 3 | 4 |"_qs
            << QStringList{u"T:a¦b¦c¶1¦¦¶1¦2¦3"_qs};
        QTest::addRow("escaped bar in a cell")
            << u"| x | y |\n|---|---|\n| a \\| b | c |"_qs << QStringList{u"T:x¦y¶a | b¦c"_qs};
        // Separator cells may carry alignment colons, and the trailing "\r\n" on each line does
        // not break row detection.
        QTest::addRow("carriage returns and alignment colons")
            << u"| a | b |\r\n| :--- | ---: |\r\n| 1 | 2 |\r\n"_qs << QStringList{u"T:a¦b¶1¦2"_qs};
        QTest::addRow("separator without outer bars")
            << u"| a | b |\n:--|--:\n| 1 | 2 |"_qs << QStringList{u"T:a¦b¶1¦2"_qs};
        // Each separator cell needs more than one dash, so "|-|-|" leaves the whole text as prose
        // while "|--|" elsewhere counts.
        QTest::addRow("one dash is no separator")
            << u"| a | b |\n|-|-|\n| 1 | 2 |"_qs << QStringList{u"P:| a | b |\n|-|-|\n| 1 | 2 |"_qs};
        // Prose made only of line breaks and spaces is dropped, so only the two tables remain.
        QTest::addRow("two tables, blank prose between dropped")
            << u"\n\n| a |\n|--|\n| 1 |\n   \n| b |\n|--|\n| 2 |\n\n"_qs
            << QStringList{u"T:a¶1"_qs, u"T:b¶2"_qs};
        // Only line breaks are trimmed from prose; the two spaces on each side of "Text" survive.
        QTest::addRow("prose loses leading and trailing line breaks only")
            << u"\n\n  Text  \n\n| a |\n|--|\n| 1 |"_qs << QStringList{u"P:  Text  "_qs, u"T:a¶1"_qs};
        QTest::addRow("table ends at the first line that is not a row")
            << u"| a | b |\n| -- | -- |\n| 1 | 2 |\nnot a row | x |"_qs
            << QStringList{u"T:a¦b¶1¦2"_qs, u"P:not a row | x |"_qs};
    }

    void split()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, parts);
        // Compares the flattened parts, then checks that contains() reports a table exactly when
        // split() produced a "T:" part.
        QCOMPARE(describe(MarkdownTable::split(text)), parts);
        // contains() agrees with split() on whether there is a table.
        QCOMPARE(MarkdownTable::contains(text), parts.join(u'\n').contains(u"T:"_qs));
    }

    void contains_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::addRow("table") << u"| a | b |\n| --- | --- |\n| 1 | 2 |"_qs << true;
        QTest::addRow("no bar at all") << u"plain text\n---\nmore"_qs << false;
        QTest::addRow("header and separator only") << u"| a | b |\n| --- | --- |"_qs << false;
        QTest::addRow("body line not a row") << u"| a | b |\n|---|---|\nplain"_qs << false;
        // Bars alone give empty rows, which do not count as table rows.
        QTest::addRow("a lone bar is not a row") << u"|\n|---|\n|"_qs << false;
        // Leading spaces before the bars still let the lines be read as a table.
        QTest::addRow("indented table") << u"text\n   | a | b |\n   |---|---|\n   | 1 | 2 |\nend"_qs << true;
    }

    void contains()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(MarkdownTable::contains(text), expected);
    }

    void cells_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("cells");
        QTest::addRow("outer bars") << u"| a | b |"_qs << QStringList{u"a"_qs, u"b"_qs};
        QTest::addRow("no outer bars") << u"a | b"_qs << QStringList{u"a"_qs, u"b"_qs};
        QTest::addRow("escaped bar inside") << u"| a \\| b | c |"_qs << QStringList{u"a | b"_qs, u"c"_qs};
        // An escaped bar at the end is not taken as the closing bar, so it stays in the cell as "b
        // |".
        QTest::addRow("escaped bar at the end stays") << u"| a | b \\|"_qs << QStringList{u"a"_qs, u"b |"_qs};
        // The source holds two backslashes, which unescape to the single backslash kept in the
        // cell.
        QTest::addRow("escaped backslash") << u"| a \\\\ | b |"_qs << QStringList{u"a \\"_qs, u"b"_qs};
        QTest::addRow("empty cells") << u"| a || b |"_qs << QStringList{u"a"_qs, QString(), u"b"_qs};
        // A line of only bars and spaces gives one empty cell, not an empty list.
        QTest::addRow("only bars") << u"|  |"_qs << QStringList{QString()};
        // A lone backslash with nothing after it is dropped.
        QTest::addRow("lone backslash at the end") << u"| x\\"_qs << QStringList{u"x"_qs};
        // Trimming covers non-breaking, em and ideographic spaces, not only ASCII whitespace.
        QTest::addRow("unicode spaces trimmed") << u"|\u00A0a\u2003|\u3000b |"_qs << QStringList{u"a"_qs, u"b"_qs};
    }

    void cells()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, cells);
        QCOMPARE(MarkdownTable::cells(line), cells);
    }

    void mathToText_data()
    {
        QTest::addColumn<QString>("math");
        QTest::addColumn<QString>("text");
        QTest::addRow("half") << u"\\(\\frac{1}{2}\\)"_qs << u"1/2"_qs;
        // A numerator with an operator is wrapped in parentheses while a single token is not:
        // "a+b" over "2" gives "(a+b)/2".
        QTest::addRow("sum over two") << u"\\(\\frac{a+b}{2}\\)"_qs << u"(a+b)/2"_qs;
        QTest::addRow("root of a square") << u"\\( \\sqrt{x^2} \\)"_qs << u"√(x²)"_qs;
        QTest::addRow("left and right go, parentheses stay") << u"\\left( x+1 \\right)"_qs << u"( x+1 )"_qs;
        QTest::addRow("negative power") << u"x^{-1}"_qs << u"x⁻¹"_qs;
        QTest::addRow("powers") << u"x^2 + y^{n+1}"_qs << u"x² + yⁿ⁺¹"_qs;
        // Display math gets its own line: the spaces inside "\[ \pi r^2 \]" are trimmed and line
        // breaks take the place of the delimiters, giving "Area: \nπ r²\n done".
        QTest::addRow("display on its own line") << u"Area: \\[ \\pi r^2 \\] done"_qs << u"Area: \nπ r²\n done"_qs;
        QTest::addRow("inline across lines") << u"\\(a\n+ b\\)"_qs << u"a\n+ b"_qs;
        QTest::addRow("root with index") << u"\\sqrt[3]{8}"_qs << u"3√(8)"_qs;
        // Nested fractions parenthesise each inner result, so four levels give "(((a/b)/c)/d)/e".
        QTest::addRow("nested fractions") << u"\\frac{\\frac{1}{2}}{3}"_qs << u"(1/2)/3"_qs;
        QTest::addRow("four levels") << u"\\frac{\\frac{\\frac{\\frac{a}{b}}{c}}{d}}{e}"_qs << u"(((a/b)/c)/d)/e"_qs;
        QTest::addRow("dfrac and tfrac") << u"\\dfrac{x}{y}, \\tfrac{1}{n_2}"_qs << u"x/y, 1/n_2"_qs;
        // If "\le" were replaced before "\leq" the result would read "≤q"; getting "≤" for both
        // proves the longer command is matched first.
        QTest::addRow("longer commands first") << u"a \\leq b \\le c \\geq d \\ge e \\neq f"_qs << u"a ≤ b ≤ c ≥ d ≥ e ≠ f"_qs;
        QTest::addRow("arrows") << u"\\alpha\\to\\infty \\rightarrow \\Delta"_qs << u"α→∞ → Δ"_qs;
        QTest::addRow("operators") << u"2 \\times 3 \\cdot 4 \\div 5 \\pm 1 \\approx \\theta\\beta"_qs << u"2 × 3 · 4 ÷ 5 ± 1 ≈ θβ"_qs;
        QTest::addRow("text, units and spaces") << u"\\text{speed} = 5\\,\\mathrm{m}\\;s\\quad!"_qs << u"speed = 5 m s  !"_qs;
        QTest::addRow("degrees") << u"90\\degree = 90\\circ"_qs << u"90° = 90°"_qs;
        // Braces are removed one innermost layer per pass: "{a}{{b}}" becomes "a{b}", not "ab".
        QTest::addRow("one pass of innermost braces") << u"{a}{{b}}"_qs << u"a{b}"_qs;
        // Delimiters without their closing partner are left exactly as written.
        QTest::addRow("unclosed delimiters stay") << u"\\( x \\[ y"_qs << u"\\( x \\[ y"_qs;
        // Only a root index followed by a braced group converts; "\sqrt[3] x" stays as written.
        QTest::addRow("root index without a group") << u"\\sqrt[3] x \\sqrt[2]{4}"_qs << u"\\sqrt[3] x 2√(4)"_qs;
        QTest::addRow("plain text untouched") << u"Just words, 3 < 4."_qs << u"Just words, 3 < 4."_qs;
    }

    void mathToText()
    {
        QFETCH(QString, math);
        QFETCH(QString, text);
        QCOMPARE(Markdown::mathToText(math), text);
    }

    void inlinePattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("runs");
        QTest::addRow("plain") << u"plain"_qs << QStringList{u"p:plain"_qs};
        QTest::addRow("bold") << u"a **bold** b"_qs << QStringList{u"p:a "_qs, u"b:bold"_qs, u"p: b"_qs};
        QTest::addRow("bold may hold spaces") << u"** spaced **"_qs << QStringList{u"b: spaced "_qs};
        QTest::addRow("code keeps its stars") << u"`x*y*z`"_qs << QStringList{u"c:x*y*z"_qs};
        // Backticks with nothing between them are not a code span.
        QTest::addRow("empty code is plain") << u"`` x"_qs << QStringList{u"p:`` x"_qs};
        QTest::addRow("star italic") << u"*it*"_qs << QStringList{u"i:it"_qs};
        // Stars with spaces on both sides read as multiplication, not emphasis.
        QTest::addRow("spaced stars are multiplication") << u"2 * 3 * 4"_qs << QStringList{u"p:2 * 3 * 4"_qs};
        // The middle star follows a space, so it cannot close; the italic runs on to the last star
        // and keeps "b * c".
        QTest::addRow("no close right after a space")
            << u"a *b * c*"_qs << QStringList{u"p:a "_qs, u"i:b * c"_qs};
        // A non-breaking space before the star also blocks the close, so nothing becomes italic.
        QTest::addRow("non-breaking space before the close")
            << u"a *b\u00A0*"_qs << QStringList{u"p:a *b\u00A0*"_qs};
        QTest::addRow("underscore italic") << u"_it_"_qs << QStringList{u"i:it"_qs};
        QTest::addRow("underscores inside words") << u"snake_case_name"_qs << QStringList{u"p:snake_case_name"_qs};
        // An underscore followed by a letter cannot close, so "_it_x" stays plain.
        QTest::addRow("underscore close before a letter") << u"_it_x"_qs << QStringList{u"p:_it_x"_qs};
        // "é" is not an ASCII word character, so the underscore after it may open an italic span.
        QTest::addRow("word boundary is ASCII") << u"é_x_"_qs << QStringList{u"p:é"_qs, u"i:x"_qs};
        // Bold is tried first and takes "**" plus "*x**"; the leftover star becomes plain.
        QTest::addRow("triple stars") << u"***x***"_qs << QStringList{u"b:*x"_qs, u"p:*"_qs};
        QTest::addRow("unclosed") << u"**open and *half"_qs << QStringList{u"p:**open and *half"_qs};
        QTest::addRow("mixed")
            << u"**a** and *b* and `c` and _d_."_qs
            << QStringList{u"b:a"_qs, u"p: and "_qs, u"i:b"_qs, u"p: and "_qs, u"c:c"_qs, u"p: and "_qs, u"i:d"_qs, u"p:."_qs};
        // Emphasis cannot cross a line break, though a code span may.
        QTest::addRow("no span across a line break") << u"*a\nb*"_qs << QStringList{u"p:*a\nb*"_qs};
        QTest::addRow("code across a line break") << u"`a\nb`"_qs << QStringList{u"c:a\nb"_qs};
    }

    void inlinePattern()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, runs);
        // Both the library's run splitter and the raw pattern must give the same runs.
        QCOMPARE(describe(inlineRuns(text)), runs);
        QCOMPARE(referenceRuns(text), runs);
    }

    void hostileTextStaysText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::addRow("tags") << u"<img src=x onerror=alert(1)> <a href=\"http://x\">x</a>"_qs
                              << u"&lt;img src=x onerror=alert(1)&gt; &lt;a href=&quot;http://x&quot;&gt;x&lt;/a&gt;"_qs;
        // Existing entities are escaped again, so "&lt;" becomes "&amp;lt;", and single quotes
        // become "&#39;".
        QTest::addRow("entities") << u"&lt;b&gt; & 'q'"_qs << u"&amp;lt;b&amp;gt; &amp; &#39;q&#39;"_qs;
        // Only the bold span yields real markup; the tags inside it are escaped.
        QTest::addRow("markup inside bold") << u"**<i>x</i>**"_qs << u"<b>&lt;i&gt;x&lt;/i&gt;</b>"_qs;
    }

    void hostileTextStaysText()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        InlineStyle style;
        QCOMPARE(inlineHtml(text, style), html);
    }

    void blocks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("blocks");
        // Paragraph lines are joined with one space after their indentation is dropped; a blank
        // line starts a new paragraph.
        QTest::addRow("paragraph lines join")
            << u"line one\n  line two\n\nnext"_qs << QStringList{u"para:line one line two"_qs, u"para:next"_qs};
        // Seven hashes exceed the heading levels, so the line stays a paragraph.
        QTest::addRow("headings")
            << u"# Title\n### Sub\n####### seven"_qs
            << QStringList{u"head1:Title"_qs, u"head3:Sub"_qs, u"para:####### seven"_qs};
        // Two spaces of indent give level 1, six give level 3, and ten still give 3; "-x" without
        // a space after the marker is prose.
        QTest::addRow("list levels")
            << u"- a\n  - b\n      * c\n          • d\n1. one\n2) two\n-x"_qs
            << QStringList{u"bullet0:a"_qs, u"bullet1:b"_qs, u"bullet3:c"_qs, u"bullet3:d"_qs,
                           u"num0#1:one"_qs, u"num0#2:two"_qs, u"para:-x"_qs};
        // "---" and " ***" are rules, but "**c**" has text between the stars and stays a
        // paragraph.
        QTest::addRow("rules")
            << u"a\n---\nb\n ***\n**c**"_qs
            << QStringList{u"para:a"_qs, u"rule:"_qs, u"para:b"_qs, u"rule:"_qs, u"para:**c**"_qs};
        // An unclosed fence takes the rest of the text; the language tag is dropped while blank
        // lines and indentation are kept.
        QTest::addRow("unclosed fence takes the rest")
            << u"Intro\n```cpp\nint f() { return 1; }\n\n  x^2"_qs
            << QStringList{u"para:Intro"_qs, u"code:int f() { return 1; }\n\n  x^2"_qs};
        // Math conversion and brace removal apply outside fences only, so the fenced line keeps
        // "\frac{a}{b} {x}".
        QTest::addRow("math outside code only")
            << u"\\(x^2\\) and {y}\n```\n\\frac{a}{b} {x}\n```\nafter \\(\\pi\\)"_qs
            << QStringList{u"para:x² and y"_qs, u"code:\\frac{a}{b} {x}"_qs, u"para:after π"_qs};
        QTest::addRow("display math splits a paragraph line")
            << u"Area \\[ a^2 \\] here"_qs << QStringList{u"para:Area a² here"_qs};
        // A blank line inside display math still ends the paragraph, giving three paragraphs.
        QTest::addRow("display math across a blank line")
            << u"\\[ a\n\n b \\]\nc"_qs << QStringList{u"para:a"_qs, u"para:b"_qs, u"para:c"_qs};
        QTest::addRow("table between prose")
            << u"A\n| h | i |\n|--|--|\n| **1** | 2 |\nB"_qs
            << QStringList{u"para:A"_qs, u"table:T:h¦i¶**1**¦2"_qs, u"para:B"_qs};
        // parseBlocks is fed text already stripped of carriage returns.
        QTest::addRow("carriage returns") << Markdown::withoutCarriageReturns(u"- a\r\n- b\r\n"_qs)
                                          << QStringList{u"bullet0:a"_qs, u"bullet0:b"_qs};
    }

    void blocks()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, blocks);
        QCOMPARE(describe(parseBlocks(text).blocks), blocks);
    }

    // Text that keeps growing parses from its resume point to the same blocks
    // as parsing it whole, wherever it was cut.
    void growingTextResumes_data()
    {
        // Each row is one complete text; the test slot cuts it at every position.
        QTest::addColumn<QString>("text");
        QTest::addRow("answer")
            << u"# Plan\n\nFirst **read** the task.\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n- one\n  - two\n\n```\ncode\n\nmore\n```\n\nDone \\(\\frac{1}{2}\\).\n"_qs;
        QTest::addRow("math over blank lines") << u"a\n\n\\[ x\n\n y \\]\n\nb\n\n\\( p\n\nq \\)\n\nc\n\n"_qs;
        QTest::addRow("braces over blank lines") << u"a {\n\nb\n\n}\n\nc {x}\n\nd\n\n"_qs;
        QTest::addRow("table right after a blank") << u"x\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n| c |\n|--|\n| 3 |\n\ny"_qs;
        QTest::addRow("fence opened after blanks") << u"p\n\n```\n\n| a |\n|--|\n| 1 |\n\n```\n\nq\n"_qs;
    }

    void growingTextResumes()
    {
        QFETCH(QString, text);
        const QList<Block> whole = parseBlocks(text).blocks;
        // Finished parts of the text are not parsed again.
        QVERIFY(parseBlocks(text).resumeBlock > 0);
        // Every cut is tried, from the empty prefix up to the whole text.
        for (qsizetype cut = 0; cut <= text.size(); ++cut) {
            // Parsing the prefix tells which blocks are finished (resumeBlock) and where in the
            // text unfinished work begins (resumeOffset).
            const BlockParse early = parseBlocks(QStringView(text).first(cut));
            QVERIFY(early.resumeOffset <= cut);
            // Finished blocks from the prefix are kept and the full text is parsed again only from
            // resumeOffset; the joined list must equal the whole parse.
            QList<Block> resumed = early.blocks.first(early.resumeBlock);
            resumed += parseBlocks(QStringView(text).sliced(early.resumeOffset)).blocks;
            // The failure message shows the cut position and both block lists, one block per line.
            if (resumed != whole)
                QFAIL(qPrintable(u"cut at %1:\n%2\n---\n%3"_qs.arg(cut).arg(describe(resumed).join(u'\n'), describe(whole).join(u'\n'))));
        }
    }
};

// No application object is needed, since only plain functions are tested.
QTEST_APPLESS_MAIN(TestMarkdown)
#include "tst_markdown.moc"
