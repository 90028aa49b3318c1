// Feeds arbitrary text to the markdown of tutor replies: table splitting,
// cells, the inline spans, math to text and the block parse. Any crash or
// hang is a find, and so is:
//  - inline spans that differ from what the inline pattern itself finds,
//  - rich text with markup the reply did not get from us,
//  - a text parsed in two steps (cut where the first byte says, resumed
//    from the resume point) that differs from parsing it whole.
// Inputs stay short so that many run each second; the growth on long text is
// measured by bench_markdown_scale.
#include "markdown.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

QStringList patternRuns(const QString &text)
{
    QStringList out;
    qsizetype plainFrom = 0;
    QRegularExpressionMatchIterator it = Markdown::inlinePattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() > plainFrom)
            out.append(QStringLiteral("p") + text.mid(plainFrom, m.capturedStart() - plainFrom));
        const int content = m.capturedStart(1) >= 0 ? 2 : m.capturedStart(3) >= 0 ? 4 : m.capturedStart(5) >= 0 ? 6 : 8;
        const char *kind = content == 2 ? "b" : content == 4 ? "c" : "i";
        out.append(QLatin1String(kind) + m.captured(content));
        plainFrom = m.capturedEnd();
    }
    if (plainFrom < text.size())
        out.append(QStringLiteral("p") + text.mid(plainFrom));
    return out;
}

QStringList runs(const QString &text)
{
    static const char *const kinds[] = {"p", "b", "c", "i"};
    QStringList out;
    for (const Markdown::InlineRun &run : Markdown::inlineRuns(text))
        out.append(QLatin1String(kinds[int(run.kind)]) + run.text);
    return out;
}

// Only the tags inlineHtml writes itself.
bool onlyOwnMarkup(QString html)
{
    static const QRegularExpression own(QStringLiteral("</?b>|</?i>|<span style=\"[^\"<>]*\">|</span>"));
    html.remove(own);
    return !html.contains(u'<') && !html.contains(u'>');
}

void exercise(const QString &text, quint8 cutByte)
{
    const QList<MarkdownPart> parts = MarkdownTable::split(text);
    bool hasTable = false;
    for (const MarkdownPart &part : parts) {
        if (const MarkdownTable *t = std::get_if<MarkdownTable>(&part)) {
            hasTable = true;
            check(!t->rows.isEmpty());
            for (const QStringList &row : t->rows)
                check(row.size() == t->header.size());
        }
    }
    check(MarkdownTable::contains(text) == hasTable);

    Markdown::mathToText(text);
    const QString clean = Markdown::withoutCarriageReturns(text);
    const Markdown::BlockParse whole = Markdown::parseBlocks(clean);
    check(whole.resumeBlock <= whole.blocks.size() && whole.resumeOffset <= clean.size());

    const qsizetype cut = clean.size() * cutByte / 255;
    const Markdown::BlockParse early = Markdown::parseBlocks(QStringView(clean).first(cut));
    check(early.resumeOffset <= cut && early.resumeBlock <= early.blocks.size());
    QList<Markdown::Block> resumed = early.blocks.first(early.resumeBlock);
    resumed += Markdown::parseBlocks(QStringView(clean).sliced(early.resumeOffset)).blocks;
    check(resumed == whole.blocks);

    const Markdown::InlineStyle style{QStringLiteral("monospace"), 15, QColor(0, 0, 0, 13)};
    for (const Markdown::Block &b : whole.blocks) {
        if (b.kind == Markdown::BlockKind::code || b.kind == Markdown::BlockKind::rule)
            continue;
        if (b.kind == Markdown::BlockKind::table) {
            for (const QString &cell : b.table.header)
                check(onlyOwnMarkup(Markdown::inlineHtml(cell, style)));
            continue;
        }
        check(onlyOwnMarkup(Markdown::inlineHtml(b.text, style)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const quint8 cutByte = data[0];
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    for (QStringView line : QStringView(text).split(u'\n'))
        MarkdownTable::cells(line);
    // The pattern backtracks on long text; compare on short text only.
    if (text.size() <= 512)
        check(runs(text) == patternRuns(text));
    exercise(text, cutByte);
    return 0;
}
