// Streams a 100,000-token reply of each provider (the local server's in the
// OpenAI form it speaks) through the line splitter,
// the UTF-8 check and the reply parser, in network-sized chunks, and compares
// the time per 1,000 tokens at the end of the reply with that at its start.
// The work per token must not grow with the text already received.
#include "sse_reply_parser.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr int tokens = 100'000;
constexpr int window = 5'000; // tokens timed at each end
constexpr qsizetype chunkSize = 1'357; // cuts lines and characters at varying places

QByteArray eventFor(AiProvider provider, int i)
{
    // A mix of ASCII and Polish letters, as real replies have.
    const QByteArray word = (i % 7 == 0 ? QByteArray("zażółć ") : QByteArray("token")) + QByteArray::number(i % 1000) + ' ';
    switch (aiProviderWire(provider).format) {
    case AiWireFormat::openai:
        return R"(data: {"id":"chatcmpl-1","object":"chat.completion.chunk","choices":[{"index":0,"delta":{"content":")" + word
            + R"("},"finish_reason":null}]})" "\n\n";
    case AiWireFormat::claude:
        return "event: content_block_delta\n"
               R"(data: {"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":")" + word + R"("}})" "\n\n";
    case AiWireFormat::gemini:
        break;
    }
    return R"(data: {"candidates":[{"content":{"parts":[{"text":")" + word + R"("}],"role":"model"},"index":0}]})" "\r\n\r\n";
}

struct Body {
    QByteArray bytes;
    std::vector<qsizetype> tokenEnds; // byte offset after each token's event
};

Body bodyFor(AiProvider provider)
{
    Body body;
    body.tokenEnds.reserve(tokens);
    for (int i = 0; i < tokens; ++i) {
        body.bytes += eventFor(provider, i);
        body.tokenEnds.push_back(body.bytes.size());
    }
    return body;
}

// Feeds the whole body; returns the nanoseconds spent on the first and the
// last `window` tokens.
std::pair<qint64, qint64> run(AiProvider provider, const Body &body)
{
    SseLineSplitter splitter;
    SseReplyParser parser(provider);
    QList<QByteArray> lines;
    const qsizetype startEnd = body.tokenEnds[window - 1];
    const qsizetype endStart = body.tokenEnds[tokens - window - 1];
    qint64 first = 0, last = 0;
    QElapsedTimer t;
    for (qsizetype from = 0; from < body.bytes.size(); from += chunkSize) {
        const qsizetype size = std::min(chunkSize, body.bytes.size() - from);
        t.start();
        lines.clear();
        splitter.feed(QByteArrayView(body.bytes).sliced(from, size), lines);
        for (const QByteArray &line : lines)
            parser.line(strictUtf8(line));
        const qint64 spent = t.nsecsElapsed();
        if (from < startEnd)
            first += spent;
        if (from + size > endStart)
            last += spent;
    }
    parser.finish();
    return {first, last};
}

} // namespace

int main()
{
    QTextStream out(stdout);
    double worst = 0;
    for (AiProvider provider : allAiProviders) {
        const Body body = bodyFor(provider);
        qint64 first = std::numeric_limits<qint64>::max(), last = std::numeric_limits<qint64>::max();
        for (int round = 0; round < 5; ++round) {
            const auto [f, l] = run(provider, body);
            first = std::min(first, f);
            last = std::min(last, l);
        }
        const double perThousandFirst = double(first) / (window / 1000.0) / 1000.0;
        const double perThousandLast = double(last) / (window / 1000.0) / 1000.0;
        const double ratio = perThousandLast / perThousandFirst;
        worst = std::max(worst, ratio);
        out << aiProviderName(provider) << ": " << QString::number(perThousandFirst, 'f', 1) << " us per 1,000 tokens at the start, "
            << QString::number(perThousandLast, 'f', 1) << " us at the end\n"
            << aiProviderName(provider) << " stream ratio: " << QString::number(ratio, 'f', 2) << "\n";
    }
    out << "stream ratio: " << QString::number(worst, 'f', 2) << "\n";
    return 0;
}
