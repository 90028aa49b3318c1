/*
 * Checks the streaming-reply pipeline in two stages. SseLineSplitter turns raw body chunks into
 * lines, and SseReplyParser turns those lines, per AiProvider, into text pieces, reasoning and a
 * final outcome. The helper linesOf drives the splitter with arbitrary cut points. The helper
 * parse drives the parser and catches the AiException thrown by finish(), so each data row states
 * the error kind, status, message and partial text it expects. The parser is driven in one order:
 * line() for each line, then flush() where think tags are split, then finish(). Further slots
 * cover strict UTF-8 decoding, AiException text and the fuzz seeds on disk.
 */
#include "ai_error.h"
#include "json.h"
#include "sse_reply_parser.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// The lines of a body cut into chunks at the given places.
QList<QByteArray> linesOf(const QByteArray &body, const QList<qsizetype> &cuts)
{
    // Each chunk is a slice of body from the previous cut to the next, so cuts must be ascending
    // and within the body's size. For example, body "a\nb" with cuts {1} feeds "a", then "\nb":
    // the LF ends "a", and finish() returns "b".
    SseLineSplitter splitter;
    QList<QByteArray> lines;
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        splitter.feed(QByteArrayView(body).sliced(from, cut - from), lines);
        from = cut;
    }
    splitter.feed(QByteArrayView(body).sliced(from), lines);
    // finish() hands back a final line that had no ending; without this step an unterminated last
    // line would be lost, as the "last line without ending" row checks.
    if (auto last = splitter.finish())
        lines << *last;
    return lines;
}

// Every field stays empty when finish() returns normally, so an unset kind means the reply
// completed.
struct Ended {
    std::optional<AiErrorKind> kind;
    std::optional<int> status;
    std::optional<QString> message;
    std::optional<QString> partial;
};

// Feeds the lines; returns the pieces and how the reply ended.
std::pair<QStringList, Ended> parse(AiProvider provider, const QStringList &lines)
{
    SseReplyParser parser(provider);
    QStringList pieces;
    for (const QString &line : lines) {
        if (auto piece = parser.line(line))
            pieces << *piece;
    }
    Ended ended;
    // Any ending other than a complete one reaches the test as a thrown AiException; the catch
    // copies its fields so rows compare plain values.
    try {
        parser.finish();
    } catch (const AiException &e) {
        ended = {e.kind(), e.status(), e.message(), e.partial()};
    }
    // Only a completed reply is checked for text() equal to the joined pieces. The lambda wraps
    // QCOMPARE because that macro returns from its function on failure, and parse itself returns a
    // value.
    if (!ended.kind)
        [&] { QCOMPARE(parser.text(), pieces.join(QString())); }();
    return {pieces, ended};
}

} // namespace

// Registers std::optional<QString> so QTest data rows can carry it in the message column of
// replies_data.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestSseReplyParser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void splitsEveryWayTheLinesMayArrive_data();
    void splitsEveryWayTheLinesMayArrive();
    void linesComeOutAsSoonAsTheyEnd();
    void strictUtf8_data();
    void strictUtf8();
    void replies_data();
    void replies();
    void reasoningIsKeptApart_data();
    void reasoningIsKeptApart();
    void exceptionText();
    void fuzzSeedsDriveTheirOwnParser();
};

namespace {

// Builds an OpenAI-style content delta line; dumping a Json string supplies the quotes and
// escaping, so pieces holding quotes, newlines or "<" still form valid JSON.
QString contentLine(const QString &content)
{
    return QStringLiteral("data: {\"choices\":[{\"delta\":{\"content\":%1}}]}").arg(QString::fromUtf8(Json(content.toStdString()).dump().c_str()));
}

} // namespace

// A model server's reply: reasoning inside "<think>" at the start of the
// content, or beside it as its own delta, is never answer text, however
// the tags are cut between pieces.
void TestSseReplyParser::reasoningIsKeptApart_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("reasoning");
    // Puts each piece on its own delta line, so a row can cut a think tag across lines.
    const auto content = [](const QStringList &pieces) {
        QStringList lines;
        for (const QString &p : pieces)
            lines << contentLine(p);
        return lines;
    };
    QTest::newRow("a think block in one piece") << content({"<think>Add the units.</think>\n\nThe sum is 7."}) << "The sum is 7."
                                                << "Add the units.";
    // A newline before the tag, "<th" + "ink>" and "</thi" + "nk>" are each split across lines;
    // the blank lines after the closing tag do not reach the answer.
    QTest::newRow("tags cut between pieces") << content({"\n<th", "ink>Add", " the units.</thi", "nk>", "\n\n", "The sum", " is 7."})
                                             << "The sum is 7." << "Add the units.";
    // A "<" inside the reasoning, and another at the end of a piece, must not count as the closing
    // tag until the next piece settles it.
    QTest::newRow("a closing tag cut after its first character")
        << content({"<think>a<b", " is true<", "/think>Yes."}) << "Yes." << "a<b is true";
    // The tag only counts at the start of the content; later on it passes through as answer text.
    QTest::newRow("no think block") << content({"<b>Bold</b> ", "and <think> later"}) << "<b>Bold</b> and <think> later" << "";
    // "<thi" is held back as a possible tag, then released as answer text once "s" rules the tag
    // out.
    QTest::newRow("an answer that begins like the tag") << content({"<thi", "s is text"}) << "<this is text" << "";
    // A tag prefix still held when the lines run out must come back from flush() as answer text.
    QTest::newRow("only the tag's start, then the end") << content({"<th"}) << "<th" << "";
    QTest::newRow("reasoning deltas beside the content")
        << QStringList{R"(data: {"choices":[{"delta":{"role":"assistant","content":null,"reasoning_content":"Think "}}]})",
                       R"(data: {"choices":[{"delta":{"content":null,"reasoning_content":"hard."}}]})",
                       R"(data: {"choices":[{"delta":{"content":"Done."},"finish_reason":"stop"}]})"}
        << "Done." << "Think hard.";
    QTest::newRow("the other name of the reasoning delta")
        << QStringList{R"(data: {"choices":[{"delta":{"reasoning":"Hmm."}}]})", contentLine("Yes.")} << "Yes." << "Hmm.";
    // An unclosed think block leaves the answer empty, so finish() has to report badResponse.
    QTest::newRow("thinking that never closes") << content({"<think>Still", " going"}) << "" << "Still going";
}

void TestSseReplyParser::reasoningIsKeptApart()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, answer);
    QFETCH(QString, reasoning);
    SseReplyParser parser(AiProvider::local);
    parser.setSplitsThinkTags(true);
    QString pieces, thoughts;
    // takeReasoningPiece is drained after every line, so the reasoning pieces add up to what
    // reasoning() returns at the end.
    for (const QString &line : lines) {
        if (auto piece = parser.line(line))
            pieces += *piece;
        thoughts += parser.takeReasoningPiece();
    }
    // flush() releases text held back as a possible tag prefix; without it the "<th" row would
    // lose its whole answer.
    if (auto rest = parser.flush())
        pieces += *rest;
    thoughts += parser.takeReasoningPiece();
    QCOMPARE(pieces, answer);
    QCOMPARE(parser.text(), answer);
    QCOMPARE(thoughts, reasoning);
    QCOMPARE(parser.reasoning(), reasoning);
    // Reasoning alone is no answer.
    bool empty = false;
    // finish() must throw badResponse exactly when the answer is empty, however much reasoning
    // came.
    try {
        parser.finish();
    } catch (const AiException &e) {
        empty = e.kind() == AiErrorKind::badResponse;
    }
    QCOMPARE(empty, answer.isEmpty());
}

void TestSseReplyParser::splitsEveryWayTheLinesMayArrive_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QList<QByteArray>>("lines");
    // A blank line gives an empty entry, and the final ending adds no empty line after "c".
    QTest::newRow("LF") << QByteArray("a\nbb\n\nc\n") << QList<QByteArray>{"a", "bb", "", "c"};
    QTest::newRow("CRLF") << QByteArray("a\r\nbb\r\n\r\nc\r\n") << QList<QByteArray>{"a", "bb", "", "c"};
    QTest::newRow("lone CR") << QByteArray("a\rbb\r\rc\r") << QList<QByteArray>{"a", "bb", "", "c"};
    // Trace: CR ends "a", the next CR ends an empty line, LF ends "b", CRLF ends an empty line, LF
    // ends "c", and the last lone CR ends one more empty line.
    QTest::newRow("mixed") << QByteArray("a\r\rb\n\r\nc\n\r") << QList<QByteArray>{"a", "", "b", "", "c", ""};
    // Only CR followed by LF pairs up; LF then CR ends two lines, the second of them empty.
    QTest::newRow("LF CR is two endings") << QByteArray("a\n\rb") << QList<QByteArray>{"a", "", "b"};
    QTest::newRow("last line without ending") << QByteArray("a\ndata: x") << QList<QByteArray>{"a", "data: x"};
    QTest::newRow("only an unterminated line") << QByteArray("data: x") << QList<QByteArray>{"data: x"};
    QTest::newRow("empty") << QByteArray() << QList<QByteArray>{};
    // The explicit sizes keep the embedded NUL inside the QByteArray, and the expected line holds
    // the same bytes, so the splitter must not alter or cut them.
    QTest::newRow("UTF-8 and NUL stay in the line") << QByteArray("d\xC5\x82ugi\0x\n", 9) << QList<QByteArray>{QByteArray("d\xC5\x82ugi\0x", 8)};
}

void TestSseReplyParser::splitsEveryWayTheLinesMayArrive()
{
    QFETCH(QByteArray, body);
    QFETCH(QList<QByteArray>, lines);
    // Whole, cut at every single place, and cut byte by byte.
    QCOMPARE(linesOf(body, {}), lines);
    // Every single cut point from 1 to size - 1 is tried, so a CRLF split between two chunks is
    // covered.
    for (qsizetype cut = 1; cut < body.size(); ++cut)
        QVERIFY2(linesOf(body, {cut}) == lines, qPrintable(QStringLiteral("cut at %1").arg(cut)));
    // Then one byte per chunk, the finest split possible.
    QList<qsizetype> every;
    for (qsizetype i = 1; i < body.size(); ++i)
        every << i;
    QCOMPARE(linesOf(body, every), lines);
}

void TestSseReplyParser::linesComeOutAsSoonAsTheyEnd()
{
    SseLineSplitter splitter;
    QList<QByteArray> lines;
    // A CR is emitted at once without waiting for a possible LF; the splitter remembers it, so an
    // LF that follows, even after empty chunks, is swallowed instead of ending an empty line.
    splitter.feed("data: a\r", lines);
    QCOMPARE(lines, QList<QByteArray>{"data: a"}); // a CR ends the line at once
    splitter.feed("\ndata: b", lines);             // its LF is not another line
    QCOMPARE(lines, QList<QByteArray>{"data: a"});
    splitter.feed("", lines);
    splitter.feed("\r", lines);
    splitter.feed("", lines); // an empty chunk between CR and LF changes nothing
    splitter.feed("\n", lines);
    QCOMPARE(lines, (QList<QByteArray>{"data: a", "data: b"}));
    // Nothing is pending after the final LF, so finish() yields no line.
    QCOMPARE(splitter.finish(), std::nullopt);
}

void TestSseReplyParser::strictUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    // Rows pair raw bytes with whether strict decoding accepts them. The invalid rows cover a
    // truncated sequence, a lone continuation byte, an overlong form, a surrogate, a value beyond
    // the Unicode range and a non-UTF-8 encoding.
    QTest::newRow("ascii") << QByteArray("data: {}") << true;
    QTest::newRow("Polish") << QByteArray("za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87") << true;
    QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x98\x80") << true;
    QTest::newRow("byte order mark kept") << QByteArray("\xEF\xBB\xBF" "a") << true;
    QTest::newRow("cut character") << QByteArray("ok \xE2\x82") << false;
    QTest::newRow("lone continuation") << QByteArray("\x80") << false;
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("Latin-1") << QByteArray("caf\xE9") << false;
}

void TestSseReplyParser::strictUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    bool threw = false;
    QString text;
    try {
        // The global strictUtf8 is named with :: because this slot has the same name.
        text = ::strictUtf8(bytes);
    } catch (const MalformedTextError &) {
        threw = true;
    }
    QCOMPARE(!threw, valid);
    // Valid input must round-trip byte for byte, which also shows that a leading byte order mark
    // is kept.
    if (valid)
        QCOMPARE(text.toUtf8(), bytes);
}

void TestSseReplyParser::replies_data()
{
    QTest::addColumn<int>("provider");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("pieces");
    // kind holds an AiErrorKind as int, or -1 when finish() returns normally.
    QTest::addColumn<int>("kind"); // -1: complete
    QTest::addColumn<std::optional<QString>>("message");
    const int complete = -1;
    const std::optional<QString> none;
    // Wraps a delta and a finish_reason, both raw JSON text, in an OpenAI chunk line; finish
    // defaults to JSON null.
    const auto openai = [](const char *delta, const char *finish = "null") {
        return QStringLiteral(R"(data: {"choices":[{"index":0,"delta":%1,"finish_reason":%2}]})").arg(delta, finish);
    };

    QTest::newRow("openai text")
        << int(AiProvider::openai) << QStringList{openai(R"({"role":"assistant","content":""})"), openai(R"({"content":"Hi"})"),
                                                  openai(R"({"content":" there"})"), openai("{}", R"("stop")"), "data: [DONE]"}
        << QStringList{"Hi", " there"} << complete << none;
    // A refusal with no text before it ends as refused, with no pieces.
    QTest::newRow("openai refusal only, then stop")
        << int(AiProvider::openai) << QStringList{openai(R"({"refusal":"I can't"})"), openai("{}", R"("stop")")} << QStringList()
        << int(AiErrorKind::refused) << none;
    // Once content has arrived, a later refusal does not turn the reply into an error.
    QTest::newRow("openai refusal after text is an answer")
        << int(AiProvider::openai) << QStringList{openai(R"({"content":"Part"})"), openai(R"({"refusal":"no more"})"), openai("{}", R"("stop")")}
        << QStringList{"Part"} << complete << none;
    QTest::newRow("openai content filter")
        << int(AiProvider::openai) << QStringList{openai(R"({"content":"Part"})"), openai("{}", R"("content_filter")")}
        << QStringList{"Part"} << int(AiErrorKind::refused) << none;
    QTest::newRow("openai length") << int(AiProvider::openai) << QStringList{openai(R"({"content":"Part"})"), openai("{}", R"("length")")}
                                   << QStringList{"Part"} << int(AiErrorKind::truncated) << none;
    // An error object without a message gets the message "error". replies() expects status 500 for
    // every http ending, even when the body carries another code, as the gemini row with 503
    // shows.
    QTest::newRow("openai error without message")
        << int(AiProvider::openai) << QStringList{openai(R"({"content":"Part"})"), R"(data: {"error":{"code":5}})"} << QStringList{"Part"}
        << int(AiErrorKind::http) << std::optional<QString>("error");
    QTest::newRow("openai delta not an object")
        << int(AiProvider::openai) << QStringList{openai(R"("Hi")"), openai("{}", R"("stop")")} << QStringList() << int(AiErrorKind::badResponse)
        << none;
    // Lines matching neither the choices shape nor the error-object shape are ignored, so the
    // later content still completes the reply.
    QTest::newRow("openai empty choices and a string error are foreign")
        << int(AiProvider::openai) << QStringList{R"(data: {"choices":[],"error":"x"})", openai(R"({"content":"ok"})")} << QStringList{"ok"}
        << complete << none;
    // Only lines starting exactly with "data:" count, with or without a space after the colon, and
    // whitespace around the JSON is tolerated. [DONE], broken JSON, non-objects, comments, other
    // fields, and miscased or indented prefixes all yield nothing.
    QTest::newRow("ignored lines")
        << int(AiProvider::openai)
        << QStringList{"data: [DONE]", "data: {oops", "data: 5", "data: \"str\"", "data:", ": comment", "event: x", "Data: {}", " data: {}",
                       R"(data:{"choices":[{"delta":{"content":"no space"}}]})", "data: \t " + openai(R"({"content":"!"})").mid(6) + " \t"}
        << QStringList{"no space", "!"} << complete << none;

    // The event: line is skipped; only text_delta content becomes pieces.
    QTest::newRow("claude text")
        << int(AiProvider::claude)
        << QStringList{R"(event: content_block_delta)", R"(data: {"type":"content_block_delta","delta":{"type":"text_delta","text":"Hi"}})",
                       R"(data: {"type":"message_delta","delta":{"stop_reason":"end_turn"}})", R"(data: {"type":"message_stop"})"}
        << QStringList{"Hi"} << complete << none;
    // Thinking deltas are not answer text, so a reply made only of thinking ends as badResponse.
    QTest::newRow("claude thinking only")
        << int(AiProvider::claude)
        << QStringList{R"(data: {"type":"content_block_delta","delta":{"type":"thinking_delta","thinking":"hmm"}})",
                       R"(data: {"type":"message_delta","delta":{"stop_reason":"end_turn"}})"}
        << QStringList() << int(AiErrorKind::badResponse) << none;
    QTest::newRow("claude refusal")
        << int(AiProvider::claude)
        << QStringList{R"(data: {"type":"content_block_delta","delta":{"type":"text_delta","text":"I"}})",
                       R"(data: {"type":"message_delta","delta":{"stop_reason":"refusal"}})"}
        << QStringList{"I"} << int(AiErrorKind::refused) << none;
    QTest::newRow("claude context window")
        << int(AiProvider::claude)
        << QStringList{R"(data: {"type":"content_block_delta","delta":{"type":"text_delta","text":"I"}})",
                       R"(data: {"type":"message_delta","delta":{"stop_reason":"model_context_window_exceeded"}})"}
        << QStringList{"I"} << int(AiErrorKind::truncated) << none;
    QTest::newRow("claude error event")
        << int(AiProvider::claude)
        << QStringList{R"(data: {"type":"content_block_delta","delta":{"type":"text_delta","text":"I"}})",
                       R"(data: {"type":"error","error":{"type":"overloaded_error","message":"Overloaded"}})"}
        << QStringList{"I"} << int(AiErrorKind::http) << std::optional<QString>("Overloaded");
    QTest::newRow("claude error event without message")
        << int(AiProvider::claude) << QStringList{R"(data: {"type":"error","error":"bad"})"} << QStringList() << int(AiErrorKind::http)
        << std::optional<QString>("error");

    // Parts within one event join into one piece, and parts whose thought is true are dropped.
    QTest::newRow("gemini drops thoughts")
        << int(AiProvider::gemini)
        << QStringList{R"(data: {"candidates":[{"content":{"parts":[{"thought":true,"text":"hmm"},{"text":"Hi"},{"text":"!"}]}}]})",
                       R"(data: {"candidates":[{"content":{"parts":[{"thought":false,"text":" Yes"}]},"finishReason":"STOP"}]})"}
        << QStringList{"Hi!", " Yes"} << complete << none;
    QTest::newRow("gemini blocked prompt")
        << int(AiProvider::gemini) << QStringList{R"(data: {"promptFeedback":{"blockReason":"OTHER"}})"} << QStringList()
        << int(AiErrorKind::refused) << none;
    // A null blockReason is not a block, so the reply goes on.
    QTest::newRow("gemini null block reason")
        << int(AiProvider::gemini)
        << QStringList{R"(data: {"promptFeedback":{"blockReason":null}})", R"(data: {"candidates":[{"content":{"parts":[{"text":"ok"}]}}]})"}
        << QStringList{"ok"} << complete << none;
    QTest::newRow("gemini recitation")
        << int(AiProvider::gemini)
        << QStringList{R"(data: {"candidates":[{"content":{"parts":[{"text":"ok"}]},"finishReason":"RECITATION"}]})"}
        << QStringList{"ok"} << int(AiErrorKind::refused) << none;
    QTest::newRow("gemini max tokens")
        << int(AiProvider::gemini)
        << QStringList{R"(data: {"candidates":[{"content":{"parts":[{"text":"ok"}]},"finishReason":"MAX_TOKENS"}]})"}
        << QStringList{"ok"} << int(AiErrorKind::truncated) << none;
    QTest::newRow("gemini error object ends the reply")
        << int(AiProvider::gemini)
        << QStringList{R"(data: {"candidates":[{"content":{"parts":[{"text":"ok"}]}}]})",
                       R"(data: {"error":{"code":503,"message":"The model is overloaded.","status":"UNAVAILABLE"}})"}
        << QStringList{"ok"} << int(AiErrorKind::http) << std::optional<QString>("The model is overloaded.");
    // An empty candidates list gives no text, so finish() ends the reply as badResponse.
    QTest::newRow("gemini nothing") << int(AiProvider::gemini) << QStringList{R"(data: {"candidates":[]})"} << QStringList()
                                    << int(AiErrorKind::badResponse) << none;
}

void TestSseReplyParser::replies()
{
    QFETCH(int, provider);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, pieces);
    QFETCH(int, kind);
    QFETCH(std::optional<QString>, message);
    const auto [got, ended] = parse(AiProvider(provider), lines);
    QCOMPARE(got, pieces);
    // -1 stands for a complete reply, matching the data rows.
    QCOMPARE(ended.kind ? int(*ended.kind) : -1, kind);
    QCOMPARE(ended.message, message);
    if (ended.kind == AiErrorKind::http)
        QCOMPARE(ended.status, std::optional(500));
    // Only truncated endings carry partial text, which must equal all pieces joined; every other
    // ending carries none.
    if (ended.kind == AiErrorKind::truncated)
        QCOMPARE(ended.partial, std::optional(pieces.join(QString())));
    else
        QCOMPARE(ended.partial, std::nullopt);
}

void TestSseReplyParser::exceptionText()
{
    // toString shows the kind, plus the status for http, but not the message; what() gives the
    // same form for a kind without a status.
    QCOMPARE(AiException(AiErrorKind::http, 429, QStringLiteral("slow down")).toString(), "AiException(http 429)");
    QCOMPARE(QString::fromUtf8(AiException(AiErrorKind::timedOut).what()), "AiException(timedOut)");
}

// The stream fuzz target's seeds: the first byte picks the provider as the
// target does, and each seed is a reply of the provider it is named after.
void TestSseReplyParser::fuzzSeedsDriveTheirOwnParser()
{
    // The seed directory comes from the TOLLO_FIXTURES path fixed at build time; at least three
    // seeds must exist.
    const QDir dir(QStringLiteral(TOLLO_FIXTURES "/ai_stream"));
    const QStringList seeds = dir.entryList({QStringLiteral("*.sse")}, QDir::Files);
    QVERIFY(seeds.size() >= 3);
    for (const QString &name : seeds) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray seed = file.readAll();
        QVERIFY(!seed.isEmpty());
        // Same choice the fuzz target makes: the first byte modulo the provider count, so a byte
        // equal to the count wraps round to the first provider.
        const AiProvider provider = allAiProviders[quint8(seed[0]) % allAiProviders.size()];
        // Each file must be named after the provider its first byte picks, so a seed with the
        // wrong selector byte fails here.
        QCOMPARE(aiProviderName(provider) + QStringLiteral(".sse"), name);
        QStringList lines;
        // The rest of the seed, after the selector byte, is split into lines as one whole body.
        for (const QByteArray &line : linesOf(seed.mid(1), {}))
            lines << QString::fromUtf8(line);
        // Another provider's parser finds no text in it at all.
        QVERIFY2(!parse(provider, lines).first.isEmpty(), qPrintable(name));
    }
}

QTEST_GUILESS_MAIN(TestSseReplyParser)
#include "tst_sse_reply_parser.moc"
