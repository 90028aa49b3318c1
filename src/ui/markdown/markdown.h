#pragma once

// The light markdown of tutor replies: pipe tables, LaTeX-style math turned
// into plain text, inline bold/italic/code and the blocks a reply is drawn as.
// Pure functions over text; nothing here knows about views. Every step is
// linear in the length of the text, since replies are untrusted and long.

#include <QColor>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <variant>

// A pipe table of a reply.
struct MarkdownTable {
    QStringList header;
    // Each row has exactly as many cells as the header.
    QList<QStringList> rows;

    bool operator==(const MarkdownTable &) const = default;

    // Whether the text holds at least one table with a body row.
    static bool contains(const QString &text);
    // The text as prose parts and tables in document order. Prose parts have
    // no leading or trailing line breaks and are never blank.
    static QList<std::variant<QString, MarkdownTable>> split(const QString &text);
    // The cells of one table line; "\|" is a literal bar inside a cell.
    static QStringList cells(QStringView line);
};

Q_DECLARE_TYPEINFO(MarkdownTable, Q_RELOCATABLE_TYPE);

using MarkdownPart = std::variant<QString, MarkdownTable>;

namespace Markdown {

// Script whitespace: ASCII spaces, line breaks and the Unicode spaces (U+00A0, U+2028, ...).
bool isSpace(QChar c);
// The text without such whitespace at either end.
QStringView trimmed(QStringView text);

// Plain Unicode text in place of LaTeX: \[..\] on its own line, \(..\) in
// place, fractions, roots, superscripts, common symbols; braces dropped.
QString mathToText(const QString &text);

enum class InlineKind { plain, bold, code, italic };

struct InlineRun {
    InlineKind kind = InlineKind::plain;
    QString text; // without its delimiters

    bool operator==(const InlineRun &) const = default;
};

// Bold (**..**), code (`..`) and italic (*..* or _.._) spans, left to right,
// exactly as inlinePattern() finds them; text between them is plain.
QList<InlineRun> inlineRuns(QStringView text);
// The definition inlineRuns() follows, as one expression (the single-asterisk
// and underscore spans may not start after or end before a space). Its worst
// case is quadratic, so it serves only to check inlineRuns().
const QRegularExpression &inlinePattern();

// How inline code is drawn in rich text.
struct InlineStyle {
    QString monospaceFamily;
    int codePixelSize = 15;
    QColor codeBackground;
};

// Rich text of a line, every character of the source escaped: a reply never
// adds markup, links or images of its own.
QString inlineHtml(QStringView text, const InlineStyle &style);
// What a screen reader says for a line: the text without delimiters.
QString inlinePlain(QStringView text);
QString escapeHtml(QStringView text);

enum class BlockKind { paragraph, heading, bullet, numbered, code, rule, table };

struct Block {
    BlockKind kind = BlockKind::paragraph;
    // The inline source of a paragraph, heading or list item (math already
    // turned into text); the lines of a code block.
    QString text;
    // Heading: the number of hashes; list item: the indent level, 0 to 3.
    int level = 0;
    // Numbered item: its number as written.
    QString number;
    MarkdownTable table;

    bool operator==(const Block &) const = default;
};

struct BlockParse {
    QList<Block> blocks;
    // Where a longer text may first differ: text that grows at the end
    // changes neither the first resumeBlock blocks nor the text before
    // resumeOffset, and parsing from resumeOffset gives the rest.
    qsizetype resumeOffset = 0;
    qsizetype resumeBlock = 0;
};

// The blocks of a reply. The text must hold no carriage returns (see withoutCarriageReturns).
BlockParse parseBlocks(QStringView text);
QString withoutCarriageReturns(const QString &text);

} // namespace Markdown

Q_DECLARE_TYPEINFO(Markdown::InlineRun, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Markdown::Block, Q_RELOCATABLE_TYPE);
