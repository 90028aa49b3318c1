// The markdown of tutor replies on long text: short, awkward snippets (open
// emphasis, stray backticks and dollars, table pipes, hostile nesting) are
// repeated into a text of 3,200 and of 32,000 characters, and the whole
// markdown pass (tables, math, block parse, inline spans, rich text) is timed
// on both. "markdown scale ratio" is the worst, over the snippets, of the time
// per character on the long text over that on the short: 1 means linear.
// Time is the process's processor time, so other work on a shared machine
// does not tilt the comparison.
#include "markdown.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <ctime>

#include <algorithm>
#include <limits>

namespace {

constexpr qsizetype shortLength = 3'200;
constexpr qsizetype longLength = 32'000;
constexpr int rounds = 5;

double cpuNanoseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

QString repeatedTo(const QString &snippet, qsizetype length)
{
    QString text;
    text.reserve(length + snippet.size());
    while (text.size() < length)
        text += snippet;
    return text;
}

int pass(const QString &text)
{
    const Markdown::InlineStyle style{QStringLiteral("monospace"), 15, QColor(0, 0, 0, 13)};
    int work = int(MarkdownTable::split(text).size());
    work += int(Markdown::mathToText(text).size());
    const Markdown::BlockParse parse = Markdown::parseBlocks(Markdown::withoutCarriageReturns(text));
    for (const Markdown::Block &b : parse.blocks)
        work += int(Markdown::inlineHtml(b.text, style).size());
    work += int(Markdown::inlineRuns(text).size());
    return work;
}

// The least processor time of several rounds, per character.
double perCharacter(const QString &text)
{
    double best = std::numeric_limits<double>::max();
    volatile int sink = 0;
    for (int r = 0; r < rounds; ++r) {
        const double start = cpuNanoseconds();
        sink = sink + pass(text);
        best = std::min(best, cpuNanoseconds() - start);
    }
    return best / double(text.size());
}

} // namespace

int main()
{
    QStringList snippets{
        QStringLiteral("**a"), QStringLiteral("*_"), QStringLiteral("`x"), QStringLiteral("$"), QStringLiteral("\\("),
        QStringLiteral("| a | b |\n"), QStringLiteral("|---|\n"), QStringLiteral("__*`"), QStringLiteral("[[x]] "),
        QStringLiteral("> - 1. "), QStringLiteral("```\n"), QStringLiteral("\\frac{a}{"), QStringLiteral("<b>&amp;"),
        QStringLiteral("word **bold** and *it* `code` \\(x^2\\)\n"), QStringLiteral("# h\n\n")};
    // The fuzz target's seeds, cut to the short length.
    const QDir seeds(QStringLiteral(TOLLO_FIXTURES "/markdown"));
    for (const QString &name : seeds.entryList(QDir::Files)) {
        QFile file(seeds.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            snippets << QString::fromUtf8(file.readAll().mid(1).left(256));
    }
    QTextStream out(stdout);
    double worst = 0;
    QString worstSnippet;
    for (const QString &snippet : std::as_const(snippets)) {
        if (snippet.isEmpty())
            continue;
        const double ratio = perCharacter(repeatedTo(snippet, longLength)) / perCharacter(repeatedTo(snippet, shortLength));
        if (ratio > worst) {
            worst = ratio;
            worstSnippet = snippet.left(24);
        }
    }
    out << "slowest to grow: " << worstSnippet.replace(QLatin1Char('\n'), QStringLiteral("\\n")) << '\n';
    out << "markdown scale ratio: " << QString::number(worst, 'f', 2) << '\n';
    return 0;
}
