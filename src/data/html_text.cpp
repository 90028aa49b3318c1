/*
 * Turns HTML snippets from the school system into plain text with hand-written scanners and a few
 * regular expressions. plain gives one collapsed line by replacing tags with spaces, decoding
 * entities and collapsing whitespace. readable first turns line breaks, list items and block ends
 * into newlines, then strips the remaining tags and tidies each line. field and parenthetical cut
 * values out of already flattened text, and all trimming goes through isSpace rather than
 * QString::trimmed.
 */
#include "html_text.h"

#include "ecma_regex.h"

#include <QRegularExpression>

namespace HtmlText {

// ASCII space, tab through carriage return, and the listed Unicode spaces, including no-break
// space and the byte-order mark U+FEFF.
bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u == ' ' || (u >= 0x09 && u <= 0x0D);
    return u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F
        || u == 0x205F || u == 0x3000 || u == 0xFEFF;
}

static QStringView trimmedView(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isSpace(s[b]))
        ++b;
    while (e > b && isSpace(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

QString trim(const QString &text)
{
    const QStringView v = trimmedView(text);
    // Returns the input itself when nothing was trimmed, avoiding a copy.
    return v.size() == text.size() ? text : v.toString();
}

std::optional<QString> nonEmpty(const QString &text)
{
    QString t = trim(text);
    if (t.isEmpty())
        return std::nullopt;
    return t;
}

// Each tag (the pattern <[^>]+>) replaced by `replacement`, written by hand:
// this runs over every timetable snippet and a regular expression was the
// slowest part of a load.
static QString replaceTags(const QString &s, QStringView replacement)
{
    // A text without "<" is returned as is. With replacement " ", "a<b>c" gives "a c", "a<>b"
    // keeps its "<>", and "a<b" has no closing ">" and stays unchanged.
    const qsizetype first = s.indexOf(QLatin1Char('<'));
    if (first < 0)
        return s;
    QString out;
    out.reserve(s.size());
    out.append(QStringView(s).left(first));
    qsizetype i = first;
    const qsizetype n = s.size();
    while (i < n) {
        const qsizetype lt = s.indexOf(QLatin1Char('<'), i);
        if (lt < 0)
            break;
        const qsizetype gt = s.indexOf(QLatin1Char('>'), lt + 1);
        if (gt < 0)
            break; // no tag can close any more
        if (gt == lt + 1) {
            // "<>" is not a tag; the "<" stays and the search goes on after it
            out.append(QStringView(s).mid(i, lt + 1 - i));
            i = lt + 1;
            continue;
        }
        // A tag runs from this "<" to the first ">" after it, so "<<b>" is one tag, as [^>]+ would
        // match it.
        out.append(QStringView(s).mid(i, lt - i));
        out.append(replacement);
        i = gt + 1;
    }
    out.append(QStringView(s).mid(i));
    return out;
}

static void decodeEntities(QString &s)
{
    // Without "&" none of the replacements can match, so the six scans are skipped.
    if (!s.contains(QLatin1Char('&')))
        return;
    // The order matters: "&amp;lt;" ends as "<".
    s.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&#39;"), QLatin1String("'"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
}

// Runs of whitespace to one space, trimmed (\s+ -> " " then trim).
static QString collapseSpaces(const QString &s)
{
    QString out;
    out.reserve(s.size());
    // A space is owed only once something has been written and is emitted only before a following
    // non-space, so leading and trailing whitespace vanish: "  a \n b " gives "a b".
    bool pendingSpace = false;
    for (QChar c : s) {
        if (isSpace(c)) {
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace) {
            out.append(QLatin1Char(' '));
            pendingSpace = false;
        }
        out.append(c);
    }
    return out;
}

QString plain(const QString &html)
{
    if (html.isEmpty())
        return {};
    QString s = replaceTags(html, u" ");
    decodeEntities(s);
    return collapseSpaces(s);
}

std::optional<QString> field(const QString &label, const QString &text, const QStringList &otherLabels)
{
    // The first case-insensitive match of the label is used, and the value ends at the earliest
    // other label found after it, whatever the labels' order. With others Topic, "Room: 12 Topic:
    // Algebra" gives "12" for Room.
    const QString key = label + QLatin1Char(':');
    const qsizetype at = text.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    const qsizetype from = at + key.size();
    qsizetype end = text.size();
    for (const QString &other : otherLabels) {
        const qsizetype next = text.indexOf(other + QLatin1Char(':'), from, Qt::CaseInsensitive);
        if (next >= 0 && next < end)
            end = next;
    }
    const QStringView value = trimmedView(QStringView(text).mid(from, end - from));
    if (value.isEmpty())
        return std::nullopt;
    return value.toString();
}

std::optional<QString> parenthetical(const QString &text)
{
    // The last "(" and the last ")" are found separately, so "a (b) c (d)" gives "d", and "x) (y"
    // gives none because the "(" comes after the ")".
    const qsizetype open = text.lastIndexOf(QLatin1Char('('));
    const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < 0 || open >= close)
        return std::nullopt;
    const QStringView inner = trimmedView(QStringView(text).mid(open + 1, close - open - 1));
    if (inner.isEmpty())
        return std::nullopt;
    return inner.toString();
}

// <\s*li[^>]*> -> "\n• ", by hand: as a regular expression, every "<li"
// without a closing ">" scanned the whole rest of the text, which made a
// long hostile snippet take quadratic time.
static QString replaceListItems(const QString &s)
{
    // lastGt bounds the scan: a "<li" after the final ">" can never close, so it is copied as text
    // without a search, which keeps the pass linear.
    const qsizetype lastGt = s.lastIndexOf(QLatin1Char('>'));
    if (lastGt < 0)
        return s;
    QString out;
    out.reserve(s.size() + 16);
    qsizetype i = 0;
    while (true) {
        const qsizetype lt = s.indexOf(QLatin1Char('<'), i);
        if (lt < 0 || lt > lastGt)
            break;
        qsizetype j = lt + 1;
        while (j < s.size() && isSpace(s[j]))
            ++j;
        // Matches "li" after optional whitespace, case-insensitively but only in ASCII; the < 0x80
        // test stops non-ASCII letters whose lower case is l or i from matching.
        const bool li = j + 1 < s.size() && s[j].toLower() == QLatin1Char('l') && s[j + 1].toLower() == QLatin1Char('i')
            && s[j].unicode() < 0x80 && s[j + 1].unicode() < 0x80;
        if (!li || j + 2 > lastGt) {
            out.append(QStringView(s).mid(i, lt + 1 - i));
            i = lt + 1;
            continue;
        }
        // A ">" is always found here, because j + 2 <= lastGt.
        const qsizetype gt = s.indexOf(QLatin1Char('>'), j + 2);
        out.append(QStringView(s).mid(i, lt - i));
        out.append(QStringLiteral("\n\u2022 "));
        i = gt + 1;
    }
    out.append(QStringView(s).mid(i));
    return out;
}

QString readable(const std::optional<QString> &html)
{
    if (!html || html->isEmpty())
        return {};
    static const auto ci = QRegularExpression::CaseInsensitiveOption;
    static const QRegularExpression lineBreak(QStringLiteral("<" ECMA_S "*br" ECMA_S "*/?>"), ci);
    static const QRegularExpression blockEnd(QStringLiteral("</" ECMA_S "*(p|div|h[1-6]|li|tr|ul|ol)" ECMA_S "*>"), ci);
    static const QRegularExpression lineSpace(QStringLiteral("[ \\t\\r\\f]+"));
    static const QRegularExpression manyBreaks(QStringLiteral("\\n{3,}"));

    // Line breaks, list items and block ends become newlines before the other tags are stripped,
    // since stripping would remove them; entities are decoded after stripping, so a decoded "&lt;"
    // is never taken for a tag.
    QString s = *html;
    s.replace(lineBreak, QStringLiteral("\n"));
    s = replaceListItems(s);
    s.replace(blockEnd, QStringLiteral("\n"));
    s = replaceTags(s, u"");
    decodeEntities(s);

    // In each line, runs of space, tab, carriage return and form feed become one space and the
    // line is trimmed; then three or more newlines shrink to one blank line.
    QStringList lines = s.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = trim(line.replace(lineSpace, QStringLiteral(" ")));
    s = lines.join(QLatin1Char('\n'));
    s.replace(manyBreaks, QStringLiteral("\n\n"));
    return trim(s);
}

} // namespace HtmlText
