/*
 * Turns text with a light markup into structured pieces. linesOf and splitLines cut the text into
 * prose stretches and pipe tables; MarkdownTable::split returns these as parts, and BlockParser
 * turns them into blocks. Inside prose, code fences become code blocks. The rest goes through
 * mathToText, which rewrites a subset of TeX commands as Unicode text, and each line is then
 * classed as a heading, list item, rule or paragraph text. inlineRuns separately finds bold,
 * italic and code spans within one block's text for inlineHtml and inlinePlain, while BlockParser
 * records the last point after which later text cannot change earlier blocks.
 */
#include "markdown.h"

#include "ecma_regex.h"
#include "html_text.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace Markdown {

bool isSpace(QChar c)
{
    return HtmlText::isSpace(c);
}

// Returns a view into s without copying; a string made only of spaces gives an empty view.
QStringView trimmed(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isSpace(s[b]))
        ++b;
    while (e > b && isSpace(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

// Every carriage return is removed, so \r\n endings become \n and a lone \r vanishes; text without
// any is returned as it is.
QString withoutCarriageReturns(const QString &text)
{
    if (!text.contains(u'\r'))
        return text;
    QString out = text;
    out.remove(u'\r');
    return out;
}

} // namespace Markdown

namespace {

using Markdown::isSpace;
using Markdown::trimmed;

// What "." does not match in a script pattern.
bool isLineTerminator(QChar c)
{
    const char16_t u = c.unicode();
    return u == '\n' || u == '\r' || u == 0x2028 || u == 0x2029;
}

// \w of a script pattern: ASCII only.
bool isWord(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Splits on \n only and returns views into text, so text must outlive the list. A final \n yields
// an empty last line: a\nb\n gives a, b and an empty line, and empty text gives one empty line.
QList<QStringView> linesOf(QStringView text)
{
    QList<QStringView> lines;
    qsizetype from = 0;
    for (;;) {
        const qsizetype nl = text.indexOf(u'\n', from);
        if (nl < 0) {
            lines.append(text.sliced(from));
            return lines;
        }
        lines.append(text.sliced(from, nl - from));
        from = nl + 1;
    }
}

// Trimmed, begins with "|" and has another "|" after that.
bool isRowLike(QStringView line)
{
    // For example |a| and | a | b pass, while |a and a|b fail.
    const QStringView t = trimmed(line);
    return t.startsWith(u'|') && t.indexOf(u'|', 1) > 0;
}

bool isSeparator(QStringView line)
{
    // Each cell is at least two dashes with an optional colon at either end, and the outer bars
    // are optional: |---|:--:| and ---|--- match, while |-| does not.
    static const QRegularExpression re(QStringLiteral(
        "^\\|?" ECMA_S "*:?-{2,}:?" ECMA_S "*(\\|" ECMA_S "*:?-{2,}:?" ECMA_S "*)*\\|?$"));
    const QStringView t = trimmed(line);
    // Only dashes, colons, bars and spaces can match; most lines fail here.
    if (!t.contains(u'-'))
        return false;
    return re.match(t).hasMatch();
}

// A table found among lines: its rows and the line after it.
struct FoundTable {
    MarkdownTable table;
    qsizetype end = 0;
};

// The table starting at line i, if one does (a header, a separator and at least one body row).
std::optional<FoundTable> tableAt(const QList<QStringView> &lines, qsizetype i)
{
    // Needs a header line with a separator after it; the header's cell count sets the width of
    // every row.
    if (i + 1 >= lines.size() || !isRowLike(lines[i]) || !isSeparator(lines[i + 1]))
        return std::nullopt;
    FoundTable found;
    found.table.header = MarkdownTable::cells(lines[i]);
    const qsizetype width = found.table.header.size();
    qsizetype j = i + 2;
    // The body ends at the first line that is not row-like, a blank line included.
    for (; j < lines.size() && isRowLike(lines[j]); ++j) {
        QStringList row = MarkdownTable::cells(lines[j]);
        // Rows are forced to the header's width: extra cells are dropped and missing ones are
        // added empty, so under a three-column header |a| becomes a, empty, empty.
        row.resize(width);
        found.table.rows.append(std::move(row));
    }
    // A header and separator with no body row is not a table, and those lines stay prose.
    if (found.table.rows.isEmpty())
        return std::nullopt;
    found.end = j;
    return found;
}

// Prose lines [first, end) or a table, in document order.
struct LinePart {
    qsizetype first = 0, end = 0;
    std::optional<MarkdownTable> table;
};

// Tries every line as the start of a table. Prose runs from the end of one table to the start of
// the next, and whatever follows the last table is emitted at the end. Each table part spans from
// its header to its last row, with the end exclusive.
QList<LinePart> splitLines(const QList<QStringView> &lines)
{
    QList<LinePart> parts;
    qsizetype proseFirst = 0;
    auto emitProse = [&](qsizetype end) {
        qsizetype b = proseFirst, e = end;
        // Leading and trailing line breaks go; a blank remainder is no part.
        while (b < e && lines[b].isEmpty())
            ++b;
        while (e > b && lines[e - 1].isEmpty())
            --e;
        // Only truly empty lines are dropped at the edges. A line of spaces there stays, unless
        // the whole part is spaces, in which case no part is made.
        bool blank = true;
        for (qsizetype k = b; k < e && blank; ++k)
            blank = trimmed(lines[k]).isEmpty();
        if (!blank)
            parts.append({b, e, std::nullopt});
    };
    qsizetype i = 0;
    while (i < lines.size()) {
        if (std::optional<FoundTable> found = tableAt(lines, i)) {
            emitProse(i);
            parts.append({i, found->end, std::move(found->table)});
            i = found->end;
            proseFirst = i;
            continue;
        }
        ++i;
    }
    emitProse(lines.size());
    return parts;
}

// Joins lines [first, end) with \n and no trailing break; an empty range gives an empty string.
QString joined(const QList<QStringView> &lines, qsizetype first, qsizetype end)
{
    QString out;
    for (qsizetype k = first; k < end; ++k) {
        if (k > first)
            out += u'\n';
        out += lines[k];
    }
    return out;
}

} // namespace

// Checks for the same header, separator and body-row triple that tableAt needs, without building a
// table. Text without a bar is rejected before it is split into lines.
bool MarkdownTable::contains(const QString &text)
{
    if (!text.contains(u'|'))
        return false;
    const QList<QStringView> lines = linesOf(text);
    for (qsizetype i = 0; i + 2 < lines.size(); ++i) {
        if (isRowLike(lines[i]) && isSeparator(lines[i + 1]) && isRowLike(lines[i + 2]))
            return true;
    }
    return false;
}

QList<MarkdownPart> MarkdownTable::split(const QString &text)
{
    // The line views point into clean, which lives until every part has been copied out into
    // strings.
    const QString clean = Markdown::withoutCarriageReturns(text);
    const QList<QStringView> lines = linesOf(clean);
    QList<MarkdownPart> out;
    for (LinePart &part : splitLines(lines)) {
        if (part.table)
            out.append(std::move(*part.table));
        else
            out.append(joined(lines, part.first, part.end));
    }
    return out;
}

// Strips one outer bar at each end, splits on unescaped bars and trims each cell. A backslash adds
// the next character literally and is itself dropped. Example: | a | b\|c | gives a and b|c. A
// final bar after a backslash counts as content and is not stripped.
QStringList MarkdownTable::cells(QStringView line)
{
    QStringView t = trimmed(line);
    if (t.startsWith(u'|'))
        t = t.sliced(1);
    if (t.endsWith(u'|') && !t.endsWith(u"\\|"))
        t.chop(1);
    QStringList cells;
    QString cell;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'\\') {
            if (i + 1 < t.size())
                cell += t[++i];
        } else if (c == u'|') {
            cells.append(trimmed(cell).toString());
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells.append(trimmed(cell).toString());
    return cells;
}

namespace {

// Replaces every open ... close span (the nearest close after each open) by
// what `replace` makes of its content.
template<typename Fn>
QString replaceDelimited(const QString &s, QStringView open, QStringView close, Fn replace)
{
    // Returns s itself when no span was replaced. Spans do not nest: in \[a \[b\] c\] the first
    // open pairs with the first close.
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype o = s.indexOf(open, from);
        if (o < 0)
            break;
        const qsizetype c = s.indexOf(close, o + open.size());
        // No close after this open means none after any later open either.
        if (c < 0)
            break;
        out += QStringView(s).sliced(from, o - from);
        out += replace(QStringView(s).sliced(o + open.size(), c - o - open.size()));
        from = c + close.size();
    }
    if (from == 0)
        return s;
    out += QStringView(s).sliced(from);
    return out;
}

// Makes one left-to-right pass over non-overlapping matches. Text that a replacement produces is
// not searched again, so mathToText repeats its rounds. Returns s itself when nothing matched.
template<typename Fn>
QString replaceAll(const QString &s, const QRegularExpression &re, Fn replace)
{
    QString out;
    qsizetype from = 0;
    QRegularExpressionMatchIterator it = re.globalMatch(s);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(s).sliced(from, m.capturedStart() - from);
        out += replace(m);
        from = m.capturedEnd();
    }
    if (from == 0)
        return s;
    out += QStringView(s).sliced(from);
    return out;
}

// A fraction's part stays bare when it is a plain word or number.
QString fractionPart(QStringView part)
{
    // Example: \frac{3.5}{x} keeps both parts bare as 3.5/x, while \frac{a+b}{2} gives (a+b)/2; an
    // empty part becomes ().
    bool bare = !part.isEmpty();
    for (QChar c : part)
        bare = bare && (isWord(c) || c == u'.');
    return bare ? part.toString() : u'(' + part.toString() + u')';
}

// \sqrt[n]{x} -> n√(x). Written out rather than as a pattern: an index
// without its "]" would make the pattern scan the rest of the text for every
// "\sqrt[".
QString rootsWithIndex(const QString &s)
{
    static constexpr QStringView opener = u"\\sqrt[";
    // Example: \sqrt[3]{x} becomes 3√(x). An index whose group holds another brace is left for a
    // later round, after the inner command has been replaced.
    QString out;
    qsizetype from = 0, at = 0;
    // The nearest "]" and the nearest brace at or after where they were last
    // looked for; both searches only move forward.
    qsizetype bracket = -1;
    qsizetype braceFrom = -1, brace = -1;
    // The cached brace is reused while it still lies at or after x, and any new scan starts from
    // x, so scanning never goes back. A brace equal to the text size means there is none.
    auto firstBraceFrom = [&](qsizetype x) {
        if (x > braceFrom && brace < x) {
            brace = x;
            while (brace < s.size() && s[brace] != u'{' && s[brace] != u'}')
                ++brace;
        }
        braceFrom = qMax(braceFrom, x);
        return brace;
    };
    for (;;) {
        const qsizetype o = s.indexOf(opener, at);
        if (o < 0)
            break;
        const qsizetype indexStart = o + opener.size();
        // A found ] is reused for every later opener that starts before it, so each ] is searched
        // for only once.
        if (bracket < indexStart) {
            bracket = s.indexOf(u']', indexStart);
            if (bracket < 0)
                break; // no index can end any more
        }
        if (bracket + 1 < s.size() && s[bracket + 1] == u'{') {
            const qsizetype groupStart = bracket + 2;
            const qsizetype close = firstBraceFrom(groupStart);
            // Only a } as the first brace after the { means a group with no brace inside; a {
            // there means a nested group, which this round skips.
            if (close < s.size() && s[close] == u'}') {
                out += QStringView(s).sliced(from, o - from);
                out += QStringView(s).sliced(indexStart, bracket - indexStart);
                out += u"√(";
                out += QStringView(s).sliced(groupStart, close - groupStart);
                out += u')';
                from = at = close + 1;
                continue;
            }
        }
        // No usable index here, so the search resumes just past this opener.
        at = o + 1;
    }
    if (from == 0)
        return s;
    out += QStringView(s).sliced(from);
    return out;
}

// Only called with characters the power patterns admit (digits, +, - and n), so the default case
// only ever gets the digits 4 to 9 that its offset from '0' relies on.
QChar superscript(QChar c)
{
    switch (c.unicode()) {
    case '0': return QChar(0x2070);
    case '1': return QChar(0x00B9);
    case '2': return QChar(0x00B2);
    case '3': return QChar(0x00B3);
    case '+': return QChar(0x207A);
    case '-': return QChar(0x207B);
    case 'n': return QChar(0x207F);
    default: return QChar(0x2070 + (c.unicode() - '0')); // 4 to 9
    }
}

QString superscripts(QStringView digits)
{
    QString out;
    out.reserve(digits.size());
    for (QChar c : digits)
        out += superscript(c);
    return out;
}

} // namespace

namespace Markdown {

// Order matters: delimiters go first, then up to four rounds of fractions and roots, then powers,
// named symbols and finally plain brace groups. Example: \(\frac{1}{2}x^2\) loses its delimiters,
// becomes 1/2x^2 and then 1/2x². Text with no backslash, caret or brace is returned untouched.
QString mathToText(const QString &text)
{
    if (!text.contains(u'\\') && !text.contains(u'^') && !text.contains(u'{'))
        return text;
    // Display math is put on a line of its own, set apart by the added line breaks.
    QString s = replaceDelimited(text, u"\\[", u"\\]", [](QStringView content) {
        return u'\n' + trimmed(content).toString() + u'\n';
    });
    s = replaceDelimited(s, u"\\(", u"\\)", [](QStringView content) { return trimmed(content).toString(); });

    static const QRegularExpression fraction(QStringLiteral("\\\\[dt]?frac\\{([^{}]*)\\}\\{([^{}]*)\\}"));
    static const QRegularExpression root(QStringLiteral("\\\\sqrt\\{([^{}]*)\\}"));
    // Each step is skipped where its trigger is missing: most lines of prose
    // have no math at all.
    const bool commands = s.contains(u'\\');
    // Four rounds resolve up to four levels of nesting.
    for (int round = 0; commands && round < 4; ++round) {
        // Within a round, fractions go first, so \sqrt[3]{\frac{1}{2}} becomes \sqrt[3]{1/2} and
        // then 3√(1/2) in the same round. \frac{\frac{1}{2}}{3} needs a second round and gives
        // (1/2)/3.
        s = replaceAll(s, fraction, [](const QRegularExpressionMatch &m) {
            return fractionPart(m.capturedView(1)) + u'/' + fractionPart(m.capturedView(2));
        });
        s = rootsWithIndex(s);
        s = replaceAll(s, root, [](const QRegularExpressionMatch &m) { return QStringLiteral("√(") + m.captured(1) + u')'; });
    }

    static const QRegularExpression groupPower(QStringLiteral("\\^\\{([0-9+\\-n]+)\\}"));
    static const QRegularExpression digitPower(QStringLiteral("\\^([0-9])"));
    if (s.contains(u'^')) {
        // Braced powers take only digits, signs and n, so ^{10} gives ¹⁰. A bare power takes one
        // digit, so x^23 gives x²3. ^{x} is left for the brace step below and ends as ^x.
        s = replaceAll(s, groupPower, [](const QRegularExpressionMatch &m) { return superscripts(m.capturedView(1)); });
        s = replaceAll(s, digitPower, [](const QRegularExpressionMatch &m) { return superscripts(m.capturedView(1)); });
    }

    // A longer command goes before any shorter one it begins with (\left before \le).
    static const std::array<std::pair<QString, QString>, 27> symbols = {{
        {QStringLiteral("\\times"), QStringLiteral("×")}, {QStringLiteral("\\cdot"), QStringLiteral("·")}, {QStringLiteral("\\div"), QStringLiteral("÷")}, {QStringLiteral("\\pm"), QStringLiteral("±")},
        {QStringLiteral("\\leq"), QStringLiteral("≤")}, {QStringLiteral("\\left"), QStringLiteral("")}, {QStringLiteral("\\le"), QStringLiteral("≤")}, {QStringLiteral("\\geq"), QStringLiteral("≥")}, {QStringLiteral("\\ge"), QStringLiteral("≥")},
        {QStringLiteral("\\neq"), QStringLiteral("≠")}, {QStringLiteral("\\approx"), QStringLiteral("≈")}, {QStringLiteral("\\pi"), QStringLiteral("π")}, {QStringLiteral("\\theta"), QStringLiteral("θ")},
        {QStringLiteral("\\alpha"), QStringLiteral("α")}, {QStringLiteral("\\beta"), QStringLiteral("β")}, {QStringLiteral("\\Delta"), QStringLiteral("Δ")}, {QStringLiteral("\\infty"), QStringLiteral("∞")},
        {QStringLiteral("\\rightarrow"), QStringLiteral("→")}, {QStringLiteral("\\right"), QStringLiteral("")}, {QStringLiteral("\\to"), QStringLiteral("→")}, {QStringLiteral("\\degree"), QStringLiteral("°")},
        {QStringLiteral("\\circ"), QStringLiteral("°")}, {QStringLiteral("\\,"), QStringLiteral(" ")}, {QStringLiteral("\\;"), QStringLiteral(" ")}, {QStringLiteral("\\quad"), QStringLiteral("  ")},
        {QStringLiteral("\\text"), QStringLiteral("")}, {QStringLiteral("\\mathrm"), QStringLiteral("")},
    }};
    if (s.contains(u'\\')) {
        // Plain substring replacement in table order; commands not listed keep their backslash.
        for (const auto &[command, symbol] : symbols)
            s.replace(command, symbol);
    }

    static const QRegularExpression innermostGroup(QStringLiteral("\\{([^{}]*)\\}"));
    if (!s.contains(u'{'))
        return s;
    // A single pass: only groups with no brace inside lose their braces, so {{a}} becomes {a}.
    return replaceAll(s, innermostGroup, [](const QRegularExpressionMatch &m) { return m.captured(1); });
}

// Holds the same four span kinds that inlineRuns finds, as alternatives in the order it tries
// them: bold, code, star italic and underscore italic. Groups 2, 4, 6 and 8 hold the content.
const QRegularExpression &inlinePattern()
{
    static const QRegularExpression re(QStringLiteral(
        "(\\*\\*([^\\n\\r\\x{2028}\\x{2029}]+?)\\*\\*)"
        "|(`([^`]+)`)"
        "|(\\*(?!" ECMA_S ")([^\\n\\r\\x{2028}\\x{2029}]+?)(?<!" ECMA_S ")\\*)"
        "|(\\b_(?!" ECMA_S ")([^\\n\\r\\x{2028}\\x{2029}]+?)(?<!" ECMA_S ")_\\b)"));
    return re;
}

// Scans once from the left, trying bold, code, star italic and underscore italic at each position
// in that order. The first kind that closes wins, and the scan jumps past it; text between spans
// becomes plain runs. Example: a **b** c gives plain a, bold b and plain c.
QList<InlineRun> inlineRuns(QStringView s)
{
    const qsizetype n = s.size();
    QList<InlineRun> runs;
    if (n == 0)
        return runs;
    // For every position, the nearest place at or after it where each kind
    // of span can end (n: nowhere), so that each try costs the same however
    // long the text is.
    std::vector<qsizetype> lineEnd(n + 1, n), boldEnd(n + 1, n), codeEnd(n + 1, n), starEnd(n + 1, n),
        underscoreEnd(n + 1, n);
    // Filled from the right, so each entry is either this position or the next entry's value.
    for (qsizetype i = n - 1; i >= 0; --i) {
        const QChar c = s[i];
        lineEnd[i] = isLineTerminator(c) ? i : lineEnd[i + 1];
        // boldEnd marks where a ** begins. starEnd needs a non-space before the star, and
        // underscoreEnd also needs no word character after the underscore.
        boldEnd[i] = c == u'*' && i + 1 < n && s[i + 1] == u'*' ? i : boldEnd[i + 1];
        codeEnd[i] = c == u'`' ? i : codeEnd[i + 1];
        const bool afterText = i > 0 && !isSpace(s[i - 1]);
        starEnd[i] = c == u'*' && afterText ? i : starEnd[i + 1];
        underscoreEnd[i] = c == u'_' && afterText && (i + 1 == n || !isWord(s[i + 1])) ? i : underscoreEnd[i + 1];
    }

    qsizetype plainFrom = 0;
    auto take = [&](qsizetype start, InlineKind kind, qsizetype contentStart, qsizetype contentEnd, qsizetype end) {
        if (start > plainFrom)
            runs.append({InlineKind::plain, s.sliced(plainFrom, start - plainFrom).toString()});
        runs.append({kind, s.sliced(contentStart, contentEnd - contentStart).toString()});
        plainFrom = end;
    };
    qsizetype p = 0;
    while (p < n) {
        const QChar c = s[p];
        // The close is looked for from p + 3 so that bold content is never empty, and lineEnd
        // keeps the content on one line.
        if (c == u'*' && p + 1 < n && s[p + 1] == u'*' && p + 3 <= n) {
            const qsizetype q = boldEnd[p + 3];
            if (q < n && lineEnd[p + 2] >= q) {
                take(p, InlineKind::bold, p + 2, q, q + 2);
                p = q + 2;
                continue;
            }
        }
        if (c == u'`' && p + 1 < n) {
            const qsizetype q = codeEnd[p + 1];
            // Code needs at least one character and, unlike the other kinds, may cross line ends.
            if (q < n && q > p + 1) {
                take(p, InlineKind::code, p + 1, q, q + 1);
                p = q + 1;
                continue;
            }
        }
        // The opening star must be followed by text. A ** that found no bold close can still open
        // an italic here.
        if (c == u'*' && p + 2 < n && !isSpace(s[p + 1])) {
            const qsizetype q = starEnd[p + 2];
            if (q < n && lineEnd[p + 1] >= q) {
                take(p, InlineKind::italic, p + 1, q, q + 1);
                p = q + 1;
                continue;
            }
        }
        // An underscore inside a word neither opens nor closes a span, so snake_case_name stays
        // plain.
        if (c == u'_' && (p == 0 || !isWord(s[p - 1])) && p + 2 < n && !isSpace(s[p + 1])) {
            const qsizetype q = underscoreEnd[p + 2];
            if (q < n && lineEnd[p + 1] >= q) {
                take(p, InlineKind::italic, p + 1, q, q + 1);
                p = q + 1;
                continue;
            }
        }
        ++p;
    }
    if (plainFrom < n)
        runs.append({InlineKind::plain, s.sliced(plainFrom).toString()});
    return runs;
}

QString escapeHtml(QStringView text)
{
    QString out;
    // Reserves an extra eighth for entities; longer output still grows as needed.
    out.reserve(text.size() + text.size() / 8);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += u"&amp;"; break;
        case '<': out += u"&lt;"; break;
        case '>': out += u"&gt;"; break;
        case '"': out += u"&quot;"; break;
        case '\'': out += u"&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

QString inlineHtml(QStringView text, const InlineStyle &style)
{
    QString out;
    out.reserve(text.size() + 32);
    const QList<InlineRun> runs = inlineRuns(text);
    QString codeOpen;
    const bool hasCode = std::any_of(runs.begin(), runs.end(), [](const InlineRun &r) { return r.kind == InlineKind::code; });
    // The opening tag of the code span is built once, and only when some run is code. The family
    // name is escaped because it lands inside an attribute, and the background is written as
    // #AARRGGBB so that its alpha is kept.
    if (hasCode)
        codeOpen = QStringLiteral("<span style=\"font-family:'%1'; font-size:%2px; background-color:%3; white-space:pre-wrap\">")
                                 .arg(escapeHtml(style.monospaceFamily))
                                 .arg(style.codePixelSize)
                                 .arg(style.codeBackground.name(QColor::HexArgb));
    for (const InlineRun &run : runs) {
        switch (run.kind) {
        case InlineKind::plain:
            out += escapeHtml(run.text);
            break;
        case InlineKind::bold:
            out += u"<b>";
            out += escapeHtml(run.text);
            out += u"</b>";
            break;
        case InlineKind::italic:
            out += u"<i>";
            out += escapeHtml(run.text);
            out += u"</i>";
            break;
        case InlineKind::code:
            out += codeOpen;
            out += escapeHtml(run.text);
            out += u"</span>";
            break;
        }
    }
    return out;
}

// Drops the markers and keeps their content, without HTML escaping.
QString inlinePlain(QStringView text)
{
    QString out;
    for (const InlineRun &run : inlineRuns(text))
        out += run.text;
    return out;
}

} // namespace Markdown

namespace {

using Markdown::Block;
using Markdown::BlockKind;

// Which \[ \( and { of a run of prose are still open, so that math or a
// brace group could reach past the current line.
struct MathState {
    // display and inlineMath flip at each \[ or \] and each \( or \) found. braces counts unclosed
    // { and never drops below zero, because a stray } is ignored.
    bool display = false;
    bool inlineMath = false;
    qsizetype braces = 0;

    bool closed() const { return !display && !inlineMath && braces == 0; }

    // Looks alternately for the opener and the closer, so \(a\) \(b leaves the math open and a
    // closer seen while closed is ignored. The step of 2 matches the two-character delimiters.
    static void scan(QStringView line, bool &open, QStringView opener, QStringView closer)
    {
        qsizetype at = 0;
        for (;;) {
            const qsizetype i = line.indexOf(open ? closer : opener, at);
            if (i < 0)
                return;
            at = i + 2;
            open = !open;
        }
    }

    void feed(QStringView line)
    {
        if (line.contains(u'\\')) {
            scan(line, display, u"\\[", u"\\]");
            scan(line, inlineMath, u"\\(", u"\\)");
        }
        for (QChar c : line) {
            if (c == u'{')
                ++braces;
            else if (c == u'}' && braces > 0)
                --braces;
        }
    }
};

class BlockParser
{
public:
    // m_lines are views into text, so each line's offset is its pointer distance from the start of
    // text; text must outlive the parser.
    explicit BlockParser(QStringView text)
        : m_lines(linesOf(text))
    {
        m_lineStarts.reserve(m_lines.size());
        for (QStringView line : m_lines)
            m_lineStarts.append(line.data() - text.data());
    }

    // Tables become table blocks directly, and each prose stretch goes to prose().
    Markdown::BlockParse run()
    {
        for (LinePart &part : splitLines(m_lines)) {
            if (part.table) {
                Block b;
                b.kind = BlockKind::table;
                b.table = std::move(*part.table);
                m_out.blocks.append(std::move(b));
                // A finished line that is no row ended the table for good.
                if (part.end + 1 < m_lines.size()) {
                    // Example: a header, a separator, one row and then x as the last line. end
                    // points at x, and with nothing after it no resume is set, since x may still
                    // grow into a row.
                    m_out.resumeOffset = m_lineStarts[part.end];
                    m_out.resumeBlock = m_out.blocks.size();
                }
            } else {
                prose(part.first, part.end);
            }
        }
        return std::move(m_out);
    }

private:
    static bool isFence(QStringView line) { return trimmed(line).startsWith(u"```"); }

    void prose(qsizetype first, qsizetype end)
    {
        qsizetype runFirst = first;
        MathState math;
        qsizetype i = first;
        while (i < end) {
            // A fence ends the run of prose before it. The code block runs to the next fence or,
            // if none closes it, to the end of this prose part. The fence lines, and anything
            // after their backticks, are left out of the code text.
            if (isFence(m_lines[i])) {
                proseRun(runFirst, i);
                qsizetype j = i + 1;
                while (j < end && !isFence(m_lines[j]))
                    ++j;
                Block code;
                code.kind = BlockKind::code;
                code.text = joined(m_lines, i + 1, j);
                m_out.blocks.append(std::move(code));
                i = j < end ? j + 1 : end;
                runFirst = i;
                // Math state restarts after code, because braces and backslashes inside code were
                // never fed to it.
                math = {};
                continue;
            }
            math.feed(m_lines[i]);
            // After a finished blank line outside code and open math, later
            // text cannot change what came before: parsing may resume here.
            if (math.closed() && i + 1 < m_lines.size() && trimmed(m_lines[i]).isEmpty()) {
                // The blank line belongs to the run just ended. resumeBlock is the number of
                // blocks already fixed, and the condition above needs a line after the blank one,
                // so that the blank line is known to be finished.
                proseRun(runFirst, i + 1);
                runFirst = i + 1;
                m_out.resumeOffset = m_lineStarts[i + 1];
                m_out.resumeBlock = m_out.blocks.size();
            }
            ++i;
        }
        proseRun(runFirst, end);
    }

    // Lines of prose between code blocks: math to text, then paragraphs,
    // headings, list items and rules. Code keeps its braces and backslashes.
    void proseRun(qsizetype first, qsizetype end)
    {
        if (first >= end)
            return;
        // Math is rewritten before lines are classified, so display math that sat on its own line
        // ends up between blank lines and stands as a paragraph of its own.
        const QString text = Markdown::mathToText(joined(m_lines, first, end));
        static const QRegularExpression heading(QStringLiteral("^(#{1,6})" ECMA_S "+([^\\n\\r\\x{2028}\\x{2029}]*)$"));
        static const QRegularExpression bullet(QStringLiteral("^(" ECMA_S "*)[-*•]" ECMA_S "+([^\\n\\r\\x{2028}\\x{2029}]*)$"));
        static const QRegularExpression numbered(
            QStringLiteral("^(" ECMA_S "*)([0-9]+)[.)]" ECMA_S "+([^\\n\\r\\x{2028}\\x{2029}]*)$"));
        QStringList paragraph;
        auto endParagraph = [&] {
            if (paragraph.isEmpty())
                return;
            Block b;
            b.text = paragraph.join(u' ');
            m_out.blocks.append(std::move(b));
            paragraph.clear();
        };
        for (QStringView line : linesOf(text)) {
            const QStringView t = trimmed(line);
            if (t.isEmpty()) {
                endParagraph();
                continue;
            }
            // A heading needs one to six # and then a space, so #tag and a run of seven # stay
            // paragraph text.
            if (t.startsWith(u'#')) {
                const QRegularExpressionMatch m = heading.match(t);
                if (m.hasMatch()) {
                    endParagraph();
                    Block b;
                    b.kind = BlockKind::heading;
                    b.level = int(m.capturedLength(1));
                    b.text = m.captured(2);
                    m_out.blocks.append(std::move(b));
                    continue;
                }
            }
            const QChar lead = t[0];
            if (lead == u'-' || lead == u'*' || lead == u'•') {
                // Matched against the untrimmed line so that group 1 captures the indentation. A
                // marker with no space after it, as in **bold** or ---, fails here.
                const QRegularExpressionMatch m = bullet.match(line);
                if (m.hasMatch()) {
                    endParagraph();
                    m_out.blocks.append(listItem(BlockKind::bullet, m.capturedLength(1), {}, m.captured(2)));
                    continue;
                }
            } else if (isDigit(lead)) {
                // Both 1. and 1) mark an item, and the digits are kept as the block's number.
                const QRegularExpressionMatch m = numbered.match(line);
                if (m.hasMatch()) {
                    endParagraph();
                    m_out.blocks.append(listItem(BlockKind::numbered, m.capturedLength(1), m.captured(2), m.captured(3)));
                    continue;
                }
            }
            // --- and *** reach this check because the bullet pattern needs a space after its
            // marker.
            if (t == u"---" || t == u"***") {
                endParagraph();
                Block b;
                b.kind = BlockKind::rule;
                m_out.blocks.append(std::move(b));
                continue;
            }
            // Paragraph lines are trimmed and joined by single spaces.
            paragraph.append(t.toString());
        }
        endParagraph();
    }

    static Block listItem(BlockKind kind, qsizetype indent, QString number, QString text)
    {
        Block b;
        b.kind = kind;
        // Two spaces of indent make one level, capped at 3: four spaces give level 2, and ten give
        // 3.
        b.level = int(std::min<qsizetype>(indent / 2, 3));
        b.number = std::move(number);
        b.text = std::move(text);
        return b;
    }

    QList<QStringView> m_lines;
    QList<qsizetype> m_lineStarts;
    Markdown::BlockParse m_out;
};

} // namespace

namespace Markdown {

BlockParse parseBlocks(QStringView text)
{
    // The parser holds views into text, so it lives only for this call.
    return BlockParser(text).run();
}

} // namespace Markdown
