/*
 * Turns one markdown text into a list of block rows for QML, with each row's rich text built on
 * demand in data() from the parsed block and m_style. setText and append update m_source, and
 * textUpdated then either applies at once or leaves growth to the single-shot timer. apply removes
 * carriage returns, parses again from the end of the last finished block, and hands the fresh
 * blocks to replaceFrom. replaceFrom compares them with the current rows and emits only the
 * changes, insertions and removals. The style setters make every row read its HTML and cells
 * again.
 */
#include "markdown_block_model.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>

using Markdown::Block;
using Markdown::BlockKind;

// The timer is single-shot and textUpdated starts it only when it is idle, so every append that
// arrives within the 50 ms is parsed by one apply.
MarkdownBlockModel::MarkdownBlockModel(QObject *parent)
    : QAbstractListModel(parent)
{
    m_style.monospaceFamily = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    m_style.codePixelSize = 15;
    m_style.codeBackground = QColor(0, 0, 0, 13);
    m_timer.setSingleShot(true);
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, &MarkdownBlockModel::apply);
}

int MarkdownBlockModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_blocks.size());
}

namespace {

// Any value the switch does not name falls back to Paragraph.
MarkdownBlockModel::Kind kindOf(BlockKind kind)
{
    switch (kind) {
    case BlockKind::paragraph: return MarkdownBlockModel::Paragraph;
    case BlockKind::heading: return MarkdownBlockModel::Heading;
    case BlockKind::bullet: return MarkdownBlockModel::Bullet;
    case BlockKind::numbered: return MarkdownBlockModel::Numbered;
    case BlockKind::code: return MarkdownBlockModel::Code;
    case BlockKind::rule: return MarkdownBlockModel::Rule;
    case BlockKind::table: return MarkdownBlockModel::Table;
    }
    return MarkdownBlockModel::Paragraph;
}

// Every read of CellsRole builds these pairs again, so a change of m_style shows in the cells
// without a new parse.
MarkdownTableRow tableRow(const QStringList &texts, const Markdown::InlineStyle &style)
{
    MarkdownTableRow row;
    row.cells.reserve(texts.size());
    for (const QString &text : texts)
        row.cells.append({Markdown::inlineHtml(text, style), Markdown::inlinePlain(text)});
    return row;
}

} // namespace

// Row 0 has no gap. Otherwise the gap is 12 when this block or the one above is a table and 8
// otherwise; for example, a paragraph under a table gets 12. replaceFrom depends on this, because
// a change of kind in row i can change the gap of row i + 1.
int MarkdownBlockModel::gapAbove(qsizetype row) const
{
    if (row == 0)
        return 0;
    // Tables stand apart from the prose around them.
    const bool table = m_blocks[row].kind == BlockKind::table || m_blocks[row - 1].kind == BlockKind::table;
    return table ? 12 : 8;
}

QVariant MarkdownBlockModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_blocks.size())
        return {};
    const Block &b = m_blocks[index.row()];
    switch (role) {
    case KindRole:
        return kindOf(b.kind);
    case HtmlRole:
        // Code blocks show their raw text through PlainRole, and tables show theirs through
        // CellsRole, so neither gets HTML.
        return b.kind == BlockKind::code || b.kind == BlockKind::table ? QString() : Markdown::inlineHtml(b.text, m_style);
    case PlainRole:
        return b.kind == BlockKind::code ? b.text : Markdown::inlinePlain(b.text);
    case LevelRole:
        return b.level;
    case MarkerRole:
        // A numbered item's number gets a dot, so "3" becomes "3.". Kinds other than bullet and
        // numbered get an empty marker.
        return b.kind == BlockKind::bullet ? QStringLiteral("•") : b.kind == BlockKind::numbered ? b.number + u'.' : QString();
    case GapRole:
        return gapAbove(index.row());
    case ColumnCountRole:
        return int(b.table.header.size());
    case CellsRole: {
        QList<MarkdownTableRow> rows;
        if (b.kind == BlockKind::table) {
            // The extra slot is for the header, which goes in as the first row.
            rows.reserve(b.table.rows.size() + 1);
            rows.append(tableRow(b.table.header, m_style));
            for (const QStringList &row : b.table.rows)
                rows.append(tableRow(row, m_style));
        }
        return QVariant::fromValue(rows);
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> MarkdownBlockModel::roleNames() const
{
    return {{KindRole, "kind"}, {HtmlRole, "html"}, {PlainRole, "plain"}, {LevelRole, "level"}, {MarkerRole, "marker"},
            {GapRole, "gap"}, {ColumnCountRole, "columnCount"}, {CellsRole, "cells"}};
}

void MarkdownBlockModel::setText(const QString &text)
{
    // Comparing the sizes first avoids comparing the characters of texts that cannot be equal.
    if (text.size() == m_source.size() && text == m_source)
        return;
    // Longer text that begins with the shown text only grew.
    const bool grew = m_onlyAppended && text.size() > m_source.size() && QStringView(text).startsWith(QStringView(m_source).first(m_appliedSize));
    m_source = text;
    Q_EMIT textChanged();
    textUpdated(grew);
}

void MarkdownBlockModel::append(const QString &more)
{
    // An empty piece changes nothing, so it emits no signal.
    if (more.isEmpty())
        return;
    m_source += more;
    Q_EMIT textChanged();
    // Passing m_onlyAppended means an append is batched only after an incremental apply; after a
    // full change it is applied at once.
    textUpdated(m_onlyAppended);
}

void MarkdownBlockModel::textUpdated(bool grew)
{
    // Growth waits for the next update; a new or different text shows at once.
    if (!grew || m_appliedSize == 0) {
        m_onlyAppended = false;
        apply();
    } else if (!m_timer.isActive()) {
        m_timer.start();
    }
}

void MarkdownBlockModel::flush()
{
    // Applies when an update is pending, when the next apply must be a full parse, or when part of
    // m_source is not shown yet.
    if (m_timer.isActive() || !m_onlyAppended || m_appliedSize != m_source.size())
        apply();
}

void MarkdownBlockModel::apply()
{
    m_timer.stop();
    if (m_onlyAppended) {
        // Only the characters after m_appliedSize are cleaned, so each append costs only its own
        // length.
        m_clean += Markdown::withoutCarriageReturns(m_source.sliced(m_appliedSize));
    } else {
        m_clean = Markdown::withoutCarriageReturns(m_source);
        m_resumeOffset = 0;
        m_resumeBlock = 0;
    }
    m_appliedSize = m_source.size();
    m_onlyAppended = true;
    // The parser's resume points are relative to this slice, so they are added to the stored
    // offsets. first keeps the old block index, because the rows from there on are the ones the
    // new parse replaces.
    Markdown::BlockParse tail = Markdown::parseBlocks(QStringView(m_clean).sliced(m_resumeOffset));
    const qsizetype first = m_resumeBlock;
    m_resumeOffset += tail.resumeOffset;
    m_resumeBlock += tail.resumeBlock;
    replaceFrom(first, std::move(tail.blocks));
}

// Rows from `first` on become `tail`; rows that stay the same keep their
// delegates, so only the unfinished end of a growing text is drawn again.
void MarkdownBlockModel::replaceFrom(qsizetype first, QList<Block> tail)
{
    const qsizetype before = m_blocks.size();
    const qsizetype after = first + tail.size();
    // Only the rows that exist both before and after are compared; the rest are inserted or
    // removed below.
    const qsizetype common = std::min(before, after);
    qsizetype changedFirst = -1, changedLast = -1;
    for (qsizetype i = first; i < common; ++i) {
        Block &next = tail[i - first];
        if (m_blocks[i] == next)
            continue;
        // The gap below a block depends on its kind.
        const bool kindChanged = m_blocks[i].kind != next.kind;
        m_blocks[i] = std::move(next);
        if (changedFirst < 0)
            changedFirst = i;
        // A change of kind can change the next row's gap, so the range widens by one row. For
        // example, row 3 turning into a table with common at 6 gives changedLast 4.
        changedLast = kindChanged && i + 1 < common ? i + 1 : std::max(changedLast, i);
    }
    // A single signal covers everything from the first changed row to the last, including any
    // unchanged rows in between.
    if (changedFirst >= 0)
        Q_EMIT dataChanged(index(int(changedFirst)), index(int(changedLast)));
    if (after > before) {
        beginInsertRows({}, int(before), int(after - 1));
        // Elements of tail before common - first were already moved into m_blocks, so only the
        // ones from there on are appended.
        for (qsizetype i = before; i < after; ++i)
            m_blocks.append(std::move(tail[i - first]));
        endInsertRows();
    } else if (after < before) {
        beginRemoveRows({}, int(after), int(before - 1));
        m_blocks.resize(after);
        endRemoveRows();
    }
    if (after != before)
        Q_EMIT countChanged();
}

void MarkdownBlockModel::copyMarkdown() const
{
    copyText(m_source);
}

void MarkdownBlockModel::copyText(const QString &text) const
{
    // When there is no clipboard, nothing happens.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

void MarkdownBlockModel::setCodeBackground(const QColor &color)
{
    if (color == m_style.codeBackground)
        return;
    m_style.codeBackground = color;
    Q_EMIT styleChanged();
    // Inline code appears inside both the HTML and the table cells, so only those two roles are
    // reported as changed.
    if (!m_blocks.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_blocks.size() - 1)), {HtmlRole, CellsRole});
}

void MarkdownBlockModel::setCodePixelSize(int size)
{
    // Sizes of zero or below are ignored.
    if (size == m_style.codePixelSize || size <= 0)
        return;
    m_style.codePixelSize = size;
    Q_EMIT styleChanged();
    if (!m_blocks.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_blocks.size() - 1)), {HtmlRole, CellsRole});
}

void MarkdownBlockModel::setUpdateInterval(int ms)
{
    // A negative interval is treated as 0.
    ms = std::max(0, ms);
    if (ms == m_timer.interval())
        return;
    m_timer.setInterval(ms);
    Q_EMIT updateIntervalChanged();
}
