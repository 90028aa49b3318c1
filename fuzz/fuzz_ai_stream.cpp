// Feeds arbitrary bytes, cut into chunks at arbitrary places, through the
// line splitter and the reply parser of each provider, the way a streamed
// reply arrives. The first byte picks the provider and how the body is cut.
// Any crash, hang, exception other than the reply's own ending (AiException)
// or malformed text, or lines that depend on where the chunks were cut, is a find.
#include "ai_error.h"
#include "ai_service.h"
#include "sse_reply_parser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

QList<QByteArray> splitWhole(QByteArrayView body)
{
    SseLineSplitter splitter;
    QList<QByteArray> lines;
    splitter.feed(body, lines);
    if (auto last = splitter.finish())
        lines << *last;
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The same pick as the seeds' check in the parser's tests.
    const AiProvider provider = allAiProviders[data[0] % allAiProviders.size()];
    quint32 seed = data[0] / allAiProviders.size() + 1;
    const QByteArrayView body(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    // Chunks of 1 to 64 bytes from a small generator seeded by the first byte.
    SseLineSplitter splitter;
    QList<QByteArray> lines;
    for (qsizetype from = 0; from < body.size();) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        const qsizetype length = std::min<qsizetype>(1 + seed % 64, body.size() - from);
        splitter.feed(body.sliced(from, length), lines);
        from += length;
    }
    if (auto last = splitter.finish())
        lines << *last;
    check(lines == splitWhole(body));

    SseReplyParser parser(provider);
    parser.setSplitsThinkTags(provider == AiProvider::local);
    QString pieces;
    for (const QByteArray &line : lines) {
        check(!line.contains('\n') && !line.contains('\r'));
        QString text;
        try {
            text = strictUtf8(line);
        } catch (const MalformedTextError &) {
            return 0; // the stream fails here, as it should
        }
        if (auto piece = parser.line(text)) {
            check(!piece->isEmpty());
            pieces += *piece;
        }
    }
    if (auto rest = parser.flush())
        pieces += *rest;
    check(parser.text() == pieces);
    try {
        parser.finish();
        check(parser.sawText());
    } catch (const AiException &e) {
        switch (e.kind()) {
        case AiErrorKind::http:
            check(e.status() == 500 && e.message().has_value());
            break;
        case AiErrorKind::truncated:
            check(e.partial() == pieces);
            break;
        case AiErrorKind::refused:
            break;
        case AiErrorKind::badResponse:
            check(pieces.isEmpty());
            break;
        default:
            std::abort();
        }
    }

    // The same bytes as a model list or an error body.
    const QByteArray whole = body.toByteArray();
    AiService::modelsFromList(provider, whole);
    AiService::errorMessage(QString::fromUtf8(whole));
    return 0;
}
