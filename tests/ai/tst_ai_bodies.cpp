/*
 * Checks AiService's request-building and response-parsing helpers against fixed expectations,
 * with one QTest data table per helper. Request bodies are rebuilt with bodyFor and compared as
 * dumped JSON text. bodyText swaps the identity preamble for a placeholder, so the long prompt
 * need not appear in every row. The conversation helper makes messages whose text is their own
 * index, which lets the window tests see exactly which messages survive. Other tables cover the
 * identity prompt, model-id predicates, URL and header construction, model-list filtering and
 * ordering, ranking, and error-body extraction.
 */
#include "ai_service.h"

#include <QTest>

// Registering these types lets QTest data columns and QFETCH carry optional strings and message
// lists; addColumn needs a metatype for each column type.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(QList<AiChatMessage>)

// Request bodies are compared as the exact JSON text sent: member order
// matters to the providers' prompt caches.
namespace {

// Tiny payloads keep the base64 in the expected bodies short; the trailing comment on each line is
// the exact text that the body rows must contain for these bytes.
const QByteArray png = QByteArrayLiteral("PNG1");   // UE5HMQ==
const QByteArray jpeg = QByteArrayLiteral("JPG22"); // SlBHMjI=
const QByteArray pdf = QByteArrayLiteral("%PDF");   // JVBERg==

// Attachments default to none, so user("hi") builds a plain text message; the list and the
// optional are moved into the message.
AiChatMessage user(const QString &text, QList<InlineAttachment> images = {}, std::optional<InlineAttachment> document = std::nullopt)
{
    return AiChatMessage{ChatRole::user, text, std::move(images), std::move(document)};
}

// Assistant messages in these tests never carry images or a document.
AiChatMessage assistant(const QString &text)
{
    return AiChatMessage{ChatRole::assistant, text, {}, std::nullopt};
}

// Every image gets the same name, and no expected body below contains it; only the bytes and the
// MIME type reach the output.
InlineAttachment image(const QByteArray &bytes, const QString &mime)
{
    return InlineAttachment{bytes, mime, QStringLiteral("photo")};
}

// Unlike image names, this file name shows up in output: the OpenAI rows embed it in the note that
// stands in for the PDF.
InlineAttachment document()
{
    return InlineAttachment{pdf, QStringLiteral("application/pdf"), QStringLiteral("Worksheet 3.pdf")};
}

// The body as sent, with the identity preamble of the system prompt "S" written as $SYS.
QString bodyText(AiProvider provider, const std::optional<QString> &context, const QList<AiChatMessage> &messages, const QString &model)
{
    // The system prompt is always "S", so the preamble to replace is the one identitySystem builds
    // from "S" for the same provider and model.
    const QString body = QString::fromUtf8(JsonUtil::dump(AiService::bodyFor(provider, context, messages, model, QStringLiteral("S"))));
    // The preamble is dumped as a JSON string on its own, so its quotes, line breaks and non-ASCII
    // text are escaped exactly as they are inside the body.
    const QString escaped = QString::fromUtf8(JsonUtil::dump(Json(JsonUtil::str(AiService::identitySystem(QStringLiteral("S"), provider, model)))));
    // mid(1, size - 2) strips the surrounding quote marks of the dumped string: a four-character
    // dump of a quoted ab keeps the two inner characters. Every occurrence in a copy of the body
    // is then replaced.
    return QString(body).replace(escaped.mid(1, escaped.size() - 2), QStringLiteral("$SYS"));
}

// Each character of roles gives one message: 'u' makes a student message and any other character
// an assistant one. For "uau" the texts are "0", "1" and "2".
QList<AiChatMessage> conversation(const QString &roles)
{
    QList<AiChatMessage> list;
    for (qsizetype i = 0; i < roles.size(); ++i)
        list << AiChatMessage{roles[i] == QLatin1Char('u') ? ChatRole::user : ChatRole::assistant, QString::number(i), {}, std::nullopt};
    return list;
}

} // namespace

class TestAiBodies : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // In these rows the model id clause appears only for some ids. "a:" plus 118 letters (120
    // characters, with a colon) keeps it. An id of 121 characters, one with a blank, one with a
    // trailing line break, one with a slash, or an empty id drops it, leaving the bare identity
    // sentence before the tail.
    void identity_data()
    {
        QTest::addColumn<int>("provider");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("expected");
        // The prompt passed in is "PROMPT", and this tail shows it follows the identity text after
        // one blank line.
        const QString tail = QStringLiteral(" Tollo is the interface providing context, not your model identity. Do not hide or replace your "
                                            "identity with a fictional Tollo persona. Do not claim tools or access that this request does "
                                            "not provide.\n\nPROMPT");
        // The leading space lets the clause follow the identity sentence directly; %1 receives the
        // id exactly as given.
        const QString idOf = QStringLiteral(" Configured model ID: %1. This may be an alias; do not invent a more exact version.");
        const QString claude = QStringLiteral("CURRENT MODEL IDENTITY: You are Claude, created by Anthropic.");
        QTest::newRow("openai") << int(AiProvider::openai) << "gpt-6-sol"
                                << "CURRENT MODEL IDENTITY: You are an OpenAI model accessed through the API. Identify yourself as the "
                                   "configured OpenAI model, not as the ChatGPT app or a ChatGPT subscription."
                + idOf.arg("gpt-6-sol") + tail;
        QTest::newRow("gemini") << int(AiProvider::gemini) << "gemini-3.8-flash"
                                << "CURRENT MODEL IDENTITY: You are Gemini, created by Google." + idOf.arg("gemini-3.8-flash") + tail;
        QTest::newRow("colon and 120 characters") << int(AiProvider::claude) << "a:" + QString(118, 'b')
                                                  << claude + idOf.arg("a:" + QString(118, 'b')) + tail;
        QTest::newRow("121 characters") << int(AiProvider::claude) << QString(121, 'c') << claude + tail;
        QTest::newRow("a blank") << int(AiProvider::claude) << "claude sonnet" << claude + tail;
        QTest::newRow("a line break at the end") << int(AiProvider::claude) << "claude-haiku-4-5\n" << claude + tail;
        QTest::newRow("a slash") << int(AiProvider::claude) << "models/claude" << claude + tail;
        QTest::newRow("empty") << int(AiProvider::claude) << "" << claude + tail;
    }

    void identity()
    {
        QFETCH(int, provider);
        QFETCH(QString, model);
        QFETCH(QString, expected);
        // The provider travels through the table as int and is cast back here, since only int is
        // registered as the column type.
        QCOMPARE(AiService::identitySystem(QStringLiteral("PROMPT"), AiProvider(provider), model), expected);
    }

    // firstSent is the index of the oldest message the window keeps. The rows fit a rule of
    // dropping the oldest messages in blocks of six until at most 30 remain: 31 and 36 messages
    // both drop 6 (leaving 25 and 30), and 37 drops 12 (leaving 25). A cut that lands on an
    // assistant message moves forward to the next student message.
    void window_data()
    {
        QTest::addColumn<QString>("roles");
        QTest::addColumn<int>("firstSent");
        // left(29) plus "u" gives 30 messages ending on a student, the largest count the rows
        // expect to pass untouched.
        const QString alternating = QString("ua").repeated(18); // 36 messages, students on even places
        QTest::newRow("30 are sent whole") << alternating.left(29) + "u" << 0;
        // Positions 5 and 6 are both assistant messages here, so the cut at 6 lands on an
        // assistant and moves to the student at 7.
        QTest::newRow("31: cut at 6, moved to the student") << "uauauaauauauauauauauauauauauaua" << 7;
        QTest::newRow("31: cut at 6 on a student") << alternating.left(31) << 6;
        QTest::newRow("36: still cut at 6") << alternating << 6;
        QTest::newRow("37: cut at 12") << alternating + "u" << 12;
        // Forty-one messages give a cut of 12, but the only student message is the last, so the
        // window shrinks to that single message at index 40.
        QTest::newRow("no student before the last") << QString(40, 'a') + "u" << 40;
        // With forty assistant messages there is no student to move to, and only index 39, the
        // newest, remains.
        QTest::newRow("no student at all") << QString(40, 'a') << 39;
    }

    void window()
    {
        QFETCH(QString, roles);
        QFETCH(int, firstSent);
        const auto sent = AiService::window(conversation(roles));
        // Because each text equals its index, matching the size and the first and last texts
        // proves the kept messages form one unbroken run that ends at the newest message.
        QCOMPARE(sent.size(), roles.size() - firstSent);
        QCOMPARE(sent.first().text, QString::number(firstSent));
        QCOMPARE(sent.last().text, QString::number(roles.size() - 1));
    }

    // Shows that bodyFor applies the same window: of the 31-message conversation, only messages 7
    // to 30 reach the Gemini contents, each assistant role written as "model".
    void windowInTheBody()
    {
        const QString roles = QStringLiteral("uauauaauauauauauauauauauauauaua");
        QString contents;
        for (int i = 7; i < 31; ++i)
            contents += QStringLiteral(R"({"role":"%1","parts":[{"text":"%2"}]},)").arg(roles[i] == 'u' ? "user" : "model").arg(i);
        // Drops the comma left after the last entry.
        contents.chop(1);
        // Flash-lite takes no thinking level and no context is given, so generationConfig carries
        // only the token limit.
        QCOMPARE(bodyText(AiProvider::gemini, std::nullopt, conversation(roles), "gemini-3.5-flash-lite"),
                 R"({"system_instruction":{"parts":[{"text":"$SYS"}]},"contents":[)" + contents
                     + R"(],"generationConfig":{"maxOutputTokens":16384}})");
    }

    // Declared here and defined after the class, since its table is long.
    void bodies_data();
    void bodies()
    {
        QFETCH(int, provider);
        QFETCH(QString, model);
        QFETCH(std::optional<QString>, context);
        QFETCH(QList<AiChatMessage>, messages);
        QFETCH(QString, expected);
        QCOMPARE(bodyText(AiProvider(provider), context, messages, model), expected);
    }

    // Each id is checked against all three predicates, so an id of one family must give false for
    // the other two. OpenAI reasoning is expected for gpt-6-sol, gpt-5.4-mini and o3-mini, but not
    // for gpt-4o, omni-1 or an "o" followed by a non-ASCII digit. Claude effort is expected for
    // sonnet-5-5, sonnet-4-6, opus-4-8 and mythos-1, but not for sonnet-4-5 or haiku. A Gemini
    // thinking level is expected only for gemini-3.5-flash and gemini-3.8-flash.
    void predicates_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("reasons");
        QTest::addColumn<bool>("effort");
        QTest::addColumn<bool>("thinking");
        QTest::newRow("gpt-6-sol") << "gpt-6-sol" << true << false << false;
        QTest::newRow("gpt-5.4-mini") << "gpt-5.4-mini" << true << false << false;
        QTest::newRow("gpt-4o") << "gpt-4o" << false << false << false;
        QTest::newRow("o3-mini") << "o3-mini" << true << false << false;
        QTest::newRow("omni") << "omni-1" << false << false << false;
        QTest::newRow("Unicode digit") << QString::fromUtf8("o\u0663") << false << false << false;
        QTest::newRow("claude-sonnet-5-5") << "claude-sonnet-5-5" << false << true << false;
        QTest::newRow("claude-sonnet-4-6") << "claude-sonnet-4-6" << false << true << false;
        QTest::newRow("claude-sonnet-4-5") << "claude-sonnet-4-5" << false << false << false;
        QTest::newRow("claude-opus-4-8") << "claude-opus-4-8" << false << true << false;
        QTest::newRow("claude-mythos-1") << "claude-mythos-1" << false << true << false;
        QTest::newRow("claude-haiku-4-5") << "claude-haiku-4-5" << false << false << false;
        QTest::newRow("gemini-3.8-flash") << "gemini-3.8-flash" << false << false << true;
        QTest::newRow("gemini-3.5-flash") << "gemini-3.5-flash" << false << false << true;
        QTest::newRow("gemini-3.5-flash-lite") << "gemini-3.5-flash-lite" << false << false << false;
        QTest::newRow("gemini-3.6-flash-tts") << "gemini-3.6-flash-tts" << false << false << false;
        QTest::newRow("gemini-3.7-flash-image") << "gemini-3.7-flash-image" << false << false << false;
        QTest::newRow("gemini-3.8-flash-live") << "gemini-3.8-flash-live" << false << false << false;
        QTest::newRow("gemini-3.8-flash-native-audio") << "gemini-3.8-flash-native-audio" << false << false << false;
        QTest::newRow("gemini-3.9-flash") << "gemini-3.9-flash" << false << false << false;
    }

    void predicates()
    {
        QFETCH(QString, model);
        QFETCH(bool, reasons);
        QFETCH(bool, effort);
        QFETCH(bool, thinking);
        QCOMPARE(AiService::openAIReasons(model), reasons);
        QCOMPARE(AiService::claudeTakesEffort(model), effort);
        QCOMPARE(AiService::geminiTakesThinkingLevel(model), thinking);
    }

    // streamFlag says whether buildRequest adds "stream":true to the body. The Gemini rows expect
    // it not to, since there the streamGenerateContent path with alt=sse asks for the stream.
    // Headers are listed in the order sent, with each provider's own spelling and case of the
    // names.
    void requests_data()
    {
        QTest::addColumn<int>("provider");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QList<QByteArray>>("headers");
        QTest::addColumn<bool>("streamFlag");
        QTest::newRow("openai") << int(AiProvider::openai) << "gpt-6-sol" << "https://o.test/v1/chat/completions"
                                << QList<QByteArray>{"Authorization: Bearer sk-1", "Content-Type: application/json"} << true;
        QTest::newRow("claude") << int(AiProvider::claude) << "claude-haiku-4-5" << "https://a.test/v1/messages"
                                << QList<QByteArray>{"x-api-key: sk-1", "anthropic-version: 2023-06-01", "content-type: application/json"}
                                << true;
        QTest::newRow("gemini") << int(AiProvider::gemini) << "gemini-3.8-flash"
                                << "https://g.test/v1beta/models/gemini-3.8-flash:streamGenerateContent?alt=sse"
                                << QList<QByteArray>{"x-goog-api-key: sk-1", "Content-Type: application/json"} << false;
        // A model id cannot reach another path or query.
        QTest::newRow("gemini, hostile model id") << int(AiProvider::gemini) << "../../x?alt=json#"
                                                  << "https://g.test/v1beta/models/..%2F..%2Fx%3Falt%3Djson%23:streamGenerateContent?alt=sse"
                                                  << QList<QByteArray>{"x-goog-api-key: sk-1", "Content-Type: application/json"} << false;
        // A model server on this computer: the OpenAI form at the student's address.
        QTest::newRow("local") << int(AiProvider::local) << "Maths-Helper:8b-q4" << "http://localhost:11434/v1/chat/completions"
                               << QList<QByteArray>{"Authorization: Bearer sk-1", "Content-Type: application/json"} << true;
    }

    void requests()
    {
        QFETCH(int, provider);
        QFETCH(QString, model);
        QFETCH(QString, url);
        QFETCH(QList<QByteArray>, headers);
        QFETCH(bool, streamFlag);
        // The local row's expected address is none of these three bases.
        const AiService service(AiConnection{"https://o.test/v1", "https://a.test/v1", "https://g.test/v1beta"});
        // The body is built once and handed to buildRequest, so the expected bytes can be derived
        // from the same object.
        const Json body = AiService::bodyFor(AiProvider(provider), std::nullopt, {user("hi")}, model, QStringLiteral("S"));
        const AiRequest request = service.buildRequest(QStringLiteral("sk-1"), body, model, AiProvider(provider));
        QCOMPARE(request.method, "POST");
        QCOMPARE(request.url.toEncoded(), url.toUtf8());
        QList<QByteArray> sent;
        // Headers are flattened to "name: value" in send order, so both the order and the letter
        // case are compared.
        for (const auto &[name, value] : request.headers)
            sent << name + ": " + value;
        QCOMPARE(sent, headers);
        // The expected bytes come from the same body with stream added. The endsWith check below
        // confirms on the text itself that stream is the last member.
        Json expected = body;
        if (streamFlag)
            expected["stream"] = true;
        QCOMPARE(request.body, JsonUtil::dump(expected));
        if (streamFlag)
            QVERIFY(request.body.endsWith(",\"stream\":true}"));
    }

    // In the Gemini row, only entries with a string name and a method list containing
    // generateContent survive. The "models/" prefix is cut, but a tunedModels name stays whole.
    // Embedding, aqa, imagen and veo ids are dropped even though they list generateContent, as are
    // the stream-only tts id, the entry without methods and the bare string. In both the Gemini
    // and OpenAI rows the expected order fits modelRank first and the id second.
    void modelLists_data()
    {
        QTest::addColumn<int>("provider");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("gemini") << int(AiProvider::gemini)
                                << QByteArray(R"({"models":[
            {"name":"models/gemini-3.8-flash","supportedGenerationMethods":["generateContent","countTokens"]},
            {"name":"models/gemini-3.5-flash-lite","supportedGenerationMethods":["generateContent"]},
            {"name":"models/text-embedding-9","supportedGenerationMethods":["generateContent","embedContent"]},
            {"name":"models/aqa","supportedGenerationMethods":["generateContent"]},
            {"name":"models/imagen-5","supportedGenerationMethods":["generateContent"]},
            {"name":"models/veo-4","supportedGenerationMethods":["generateContent"]},
            {"name":"models/gemini-3.8-pro","supportedGenerationMethods":["generateContent"]},
            {"name":"models/gemini-3.8-flash-tts","supportedGenerationMethods":["streamGenerateContent"]},
            {"name":"tunedModels/abc","supportedGenerationMethods":["generateContent"]},
            {"name":42,"supportedGenerationMethods":["generateContent"]},
            {"name":"models/no-methods"},
            "garbage"]})")
                                << QStringList{"gemini-3.5-flash-lite", "gemini-3.8-flash", "gemini-3.8-pro", "tunedModels/abc"};
        QTest::newRow("openai") << int(AiProvider::openai)
                                << QByteArray(R"({"data":[{"id":"o3"},{"id":"gpt-6-sol"},{"id":"gpt-4o"},{"id":"gpt-6-luna"},
            {"id":"gpt-4o-mini"},{"id":"dall-e-3"},{"id":"chatgpt-4o-latest"},{"id":"gpt-4.1-mini"},{"id":7},{}]})")
                                << QStringList{"gpt-4.1-mini", "gpt-4o-mini", "gpt-6-luna", "gpt-6-sol", "chatgpt-4o-latest", "gpt-4o"};
        // The entry without an id is dropped and the rest keep the order they arrived in.
        QTest::newRow("claude keeps the order") << int(AiProvider::claude)
                                                << QByteArray(R"({"data":[{"id":"claude-sonnet-5-5"},{"id":"claude-opus-5"},{"id":"claude-haiku-4-5"},{"type":"model"}]})")
                                                << QStringList{"claude-sonnet-5-5", "claude-opus-5", "claude-haiku-4-5"};
        // Everything a local server holds, by name whatever the case; no family is left out.
        QTest::newRow("local") << int(AiProvider::local)
                               << QByteArray(R"({"object":"list","data":[{"id":"zeta:1b"},{"id":"Alpha:7b"},{"id":"dall-e-3"},
            {"id":"alpha:7b"},{"id":"mid:3b"},{"id":"mid:3b"},{"id":5},{"name":"no-id"}]})")
                               << QStringList{"Alpha:7b", "alpha:7b", "dall-e-3", "mid:3b", "zeta:1b"};
        // A top-level array, text that is not JSON, or a data member that is an object all give an
        // empty list.
        QTest::newRow("not an object") << int(AiProvider::claude) << QByteArray(R"([{"id":"claude-x"}])") << QStringList();
        QTest::newRow("not json") << int(AiProvider::openai) << QByteArray("<html>") << QStringList();
        QTest::newRow("data not a list") << int(AiProvider::openai) << QByteArray(R"({"data":{"id":"gpt-6-sol"}})") << QStringList();
    }

    void modelLists()
    {
        QFETCH(int, provider);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, ids);
        QCOMPARE(AiService::modelsFromList(AiProvider(provider), body), ids);
    }

    // Rank 0 goes to lite, luna, haiku and mini ids, 1 to flash, sol and sonnet, and 2 to the
    // rest. The "mini" inside "gemini" must not count: gemini-3.8-pro is rank 2, while gemini-mini
    // is rank 0.
    void ranks_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("rank");
        QTest::newRow("flash-lite") << "gemini-3.5-flash-lite" << 0;
        QTest::newRow("luna") << "gpt-6-luna" << 0;
        QTest::newRow("haiku") << "claude-haiku-4-5" << 0;
        QTest::newRow("mini") << "gpt-4o-mini" << 0;
        QTest::newRow("gemini is not mini") << "gemini-3.8-pro" << 2;
        QTest::newRow("gemini-mini") << "gemini-mini" << 0;
        QTest::newRow("flash") << "gemini-3.8-flash" << 1;
        QTest::newRow("sol") << "gpt-6-sol" << 1;
        QTest::newRow("sonnet") << "claude-sonnet-5-5" << 1;
        QTest::newRow("other") << "claude-opus-5" << 2;
    }

    void ranks()
    {
        QFETCH(QString, id);
        QFETCH(int, rank);
        QCOMPARE(AiService::modelRank(id), rank);
    }

    // A message is found only as a string at error.message or as a string error itself. A
    // non-string message, a message outside error, an array, plain text or an empty body give no
    // message.
    void errorBodies_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<std::optional<QString>>("message");
        QTest::newRow("object with message") << R"({"error":{"message":"Rate limit reached","type":"requests"}})"
                                             << std::optional<QString>("Rate limit reached");
        QTest::newRow("string") << R"({"error":"bad key"})" << std::optional<QString>("bad key");
        QTest::newRow("message not a string") << R"({"error":{"message":5}})" << std::optional<QString>();
        QTest::newRow("no error") << R"({"message":"x"})" << std::optional<QString>();
        QTest::newRow("list") << R"([{"error":"x"}])" << std::optional<QString>();
        QTest::newRow("not json") << "Bad Gateway" << std::optional<QString>();
        QTest::newRow("empty") << "" << std::optional<QString>();
    }

    void errorBodies()
    {
        QFETCH(QString, body);
        QFETCH(std::optional<QString>, message);
        QCOMPARE(AiService::errorMessage(body), message);
    }
};

// Context, when given, is added as a last text part of the final student message. It becomes a
// user message of its own when the conversation ends on an assistant reply or is empty. Context of
// only whitespace counts as none. An empty student text is left out of the parts, except for
// Gemini with nothing else to send.
void TestAiBodies::bodies_data()
{
    QTest::addColumn<int>("provider");
    QTest::addColumn<QString>("model");
    QTest::addColumn<std::optional<QString>>("context");
    QTest::addColumn<QList<AiChatMessage>>("messages");
    QTest::addColumn<QString>("expected");
    const std::optional<QString> none;
    const std::optional<QString> ctx = QStringLiteral("CTX");
    // Two images of different types check that their order and MIME types carry into each
    // provider's format.
    const auto images = QList<InlineAttachment>{image(png, "image/png"), image(jpeg, "image/jpeg")};

    // OpenAI
    QTest::newRow("openai: images, text and context")
        << int(AiProvider::openai) << "gpt-6-sol" << ctx << QList{assistant("earlier"), user("What is this?", images)}
        << R"({"model":"gpt-6-sol","max_completion_tokens":16384,"messages":[{"role":"system","content":"$SYS"},)"
           R"({"role":"assistant","content":"earlier"},{"role":"user","content":[{"type":"text","text":"What is this?"},)"
           R"({"type":"image_url","image_url":{"url":"data:image/png;base64,UE5HMQ=="}},)"
           R"({"type":"image_url","image_url":{"url":"data:image/jpeg;base64,SlBHMjI="}},{"type":"text","text":"CTX"}]}],)"
           R"("reasoning_effort":"low"})";
    // gpt-4.1 gets no reasoning_effort. With context, the student's text still becomes an array of
    // text parts; without context, content stays a plain string, as the next rows show.
    QTest::newRow("openai: plain text and context, older model")
        << int(AiProvider::openai) << "gpt-4.1" << ctx << QList{user("hi")}
        << R"({"model":"gpt-4.1","max_completion_tokens":16384,"messages":[{"role":"system","content":"$SYS"},)"
           R"({"role":"user","content":[{"type":"text","text":"hi"},{"type":"text","text":"CTX"}]}]})";
    // The empty text part is omitted, leaving context as the only part; o3 takes reasoning_effort.
    QTest::newRow("openai: an empty student message and context")
        << int(AiProvider::openai) << "o3" << ctx << QList{user("")}
        << R"({"model":"o3","max_completion_tokens":16384,"messages":[{"role":"system","content":"$SYS"},)"
           R"({"role":"user","content":[{"type":"text","text":"CTX"}]}],"reasoning_effort":"low"})";
    // Context following an assistant reply becomes a separate user message with plain string
    // content.
    QTest::newRow("openai: context after an assistant message")
        << int(AiProvider::openai) << "gpt-4o" << ctx << QList{user("a"), assistant("b")}
        << R"({"model":"gpt-4o","max_completion_tokens":16384,"messages":[{"role":"system","content":"$SYS"},)"
           R"({"role":"user","content":"a"},{"role":"assistant","content":"b"},{"role":"user","content":"CTX"}]})";
    QTest::newRow("openai: context and no messages")
        << int(AiProvider::openai) << "gpt-4o" << ctx << QList<AiChatMessage>()
        << R"({"model":"gpt-4o","max_completion_tokens":16384,"messages":[{"role":"system","content":"$SYS"},)"
           R"({"role":"user","content":"CTX"}]})";
    // OpenAI gets no PDF data. Instead, the document name goes into a note placed after a blank
    // line following the student's text, and gpt-6-luna gets reasoning_effort "low".
    QTest::newRow("openai: a pdf becomes a note")
        << int(AiProvider::openai) << "gpt-6-luna" << none << QList{user("Check my answers", {}, document())}
        << R"({"model":"gpt-6-luna","max_completion_tokens":16384,"messages":[{"role":"system","content":"$SYS"},)"
           R"({"role":"user","content":"Check my answers\n\n[Attached document: Worksheet 3.pdf: not readable by this model. )"
           R"(Switch to Claude or Gemini to have it read.]"}],"reasoning_effort":"low"})";
    // With no student text, the note becomes the first text part, followed by the image.
    QTest::newRow("openai: a pdf alone, with an image")
        << int(AiProvider::openai) << "gpt-4o" << none << QList{user("", {image(png, "image/png")}, document())}
        << R"({"model":"gpt-4o","max_completion_tokens":16384,"messages":[{"role":"system","content":"$SYS"},)"
           R"({"role":"user","content":[{"type":"text","text":"[Attached document: Worksheet 3.pdf: not readable by this model. )"
           R"(Switch to Claude or Gemini to have it read.]"},{"type":"image_url","image_url":{"url":"data:image/png;base64,UE5HMQ=="}}]}]})";
    // Context of only whitespace is dropped, so content stays the plain string "hi".
    QTest::newRow("openai: a blank context is none")
        << int(AiProvider::openai) << "gpt-4o" << std::optional<QString>(" \n\t") << QList{user("hi")}
        << R"({"model":"gpt-4o","max_completion_tokens":16384,"messages":[{"role":"system","content":"$SYS"},)"
           R"({"role":"user","content":"hi"}]})";
    // A model server at home reads only the older length field: both go.
    QTest::newRow("local: both length fields")
        << int(AiProvider::local) << "tutor-small:3b" << ctx << QList{user("hi")}
        << R"({"model":"tutor-small:3b","max_completion_tokens":16384,"max_tokens":16384,"messages":[{"role":"system","content":"$SYS"},)"
           R"({"role":"user","content":[{"type":"text","text":"hi"},{"type":"text","text":"CTX"}]}]})";

    // Claude
    QTest::newRow("claude: cache markers on a plain question")
        << int(AiProvider::claude) << "claude-sonnet-5-5" << ctx << QList{user("hi")}
        << R"({"model":"claude-sonnet-5-5","max_tokens":16384,"system":[{"type":"text","text":"$SYS","cache_control":{"type":"ephemeral"}}],)"
           R"("messages":[{"role":"user","content":[{"type":"text","text":"hi","cache_control":{"type":"ephemeral"}},)"
           R"({"type":"text","text":"CTX"}]}],"output_config":{"effort":"low"}})";
    // Claude content order is images, then document, then the student text carrying the cache
    // marker, then the unmarked context. Haiku gets no output_config.
    QTest::newRow("claude: images, pdf, text and context")
        << int(AiProvider::claude) << "claude-haiku-4-5" << ctx << QList{user("Explain", images, document())}
        << R"({"model":"claude-haiku-4-5","max_tokens":16384,"system":[{"type":"text","text":"$SYS","cache_control":{"type":"ephemeral"}}],)"
           R"("messages":[{"role":"user","content":[{"type":"image","source":{"type":"base64","media_type":"image/png","data":"UE5HMQ=="}},)"
           R"({"type":"image","source":{"type":"base64","media_type":"image/jpeg","data":"SlBHMjI="}},)"
           R"({"type":"document","source":{"type":"base64","media_type":"application/pdf","data":"JVBERg=="}},)"
           R"({"type":"text","text":"Explain","cache_control":{"type":"ephemeral"}},{"type":"text","text":"CTX"}]}]})";
    // With empty text, the marker moves to the image, the last part of the student's own content,
    // and the context after it stays unmarked.
    QTest::newRow("claude: a marker on the last image")
        << int(AiProvider::claude) << "claude-haiku-4-5" << ctx << QList{user("", {image(png, "image/png")})}
        << R"({"model":"claude-haiku-4-5","max_tokens":16384,"system":[{"type":"text","text":"$SYS","cache_control":{"type":"ephemeral"}}],)"
           R"("messages":[{"role":"user","content":[{"type":"image","source":{"type":"base64","media_type":"image/png","data":"UE5HMQ=="},)"
           R"("cache_control":{"type":"ephemeral"}},{"type":"text","text":"CTX"}]}]})";
    // opus-4-7 takes effort "low"; the empty text part is dropped and the context gets no marker.
    QTest::newRow("claude: an empty student message and context")
        << int(AiProvider::claude) << "claude-opus-4-7" << ctx << QList{user("")}
        << R"({"model":"claude-opus-4-7","max_tokens":16384,"system":[{"type":"text","text":"$SYS","cache_control":{"type":"ephemeral"}}],)"
           R"("messages":[{"role":"user","content":[{"type":"text","text":"CTX"}]}],"output_config":{"effort":"low"}})";
    // claude-3-opus gets no effort setting. The assistant content is an array of parts here, and
    // the context follows as its own user message.
    QTest::newRow("claude: context after an assistant message")
        << int(AiProvider::claude) << "claude-3-opus" << ctx << QList{assistant("b")}
        << R"({"model":"claude-3-opus","max_tokens":16384,"system":[{"type":"text","text":"$SYS","cache_control":{"type":"ephemeral"}}],)"
           R"("messages":[{"role":"assistant","content":[{"type":"text","text":"b"}]},{"role":"user","content":[{"type":"text","text":"CTX"}]}]})";
    // Without context, no block carries cache_control, not even the system prompt; an empty
    // assistant reply stays a plain empty string.
    QTest::newRow("claude: no context, no markers")
        << int(AiProvider::claude) << "claude-haiku-4-5" << none << QList{user("ping"), assistant("")}
        << R"({"model":"claude-haiku-4-5","max_tokens":16384,"system":[{"type":"text","text":"$SYS"}],)"
           R"("messages":[{"role":"user","content":[{"type":"text","text":"ping"}]},{"role":"assistant","content":""}]})";

    // Gemini
    QTest::newRow("gemini: text, images and context")
        << int(AiProvider::gemini) << "gemini-3.8-flash" << ctx << QList{assistant("x"), user("What is this?", images)}
        << R"({"system_instruction":{"parts":[{"text":"$SYS"}]},"contents":[{"role":"model","parts":[{"text":"x"}]},)"
           R"({"role":"user","parts":[{"text":"What is this?"},{"inline_data":{"mime_type":"image/png","data":"UE5HMQ=="}},)"
           R"({"inline_data":{"mime_type":"image/jpeg","data":"SlBHMjI="}},{"text":"CTX"}]}],)"
           R"("generationConfig":{"maxOutputTokens":16384,"thinkingConfig":{"thinkingLevel":"low"}}})";
    // Gemini sends the PDF itself as inline data, and with no text there is no text part at all.
    QTest::newRow("gemini: only a pdf")
        << int(AiProvider::gemini) << "gemini-3.5-flash-lite" << none << QList{user("", {}, document())}
        << R"({"system_instruction":{"parts":[{"text":"$SYS"}]},"contents":[{"role":"user","parts":[)"
           R"({"inline_data":{"mime_type":"application/pdf","data":"JVBERg=="}}]}],"generationConfig":{"maxOutputTokens":16384}})";
    // With no text, attachment or context, a single blank text part keeps the user turn from being
    // empty.
    QTest::newRow("gemini: nothing at all")
        << int(AiProvider::gemini) << "gemini-3.5-flash-lite" << none << QList{user("")}
        << R"({"system_instruction":{"parts":[{"text":"$SYS"}]},"contents":[{"role":"user","parts":[{"text":" "}]}],)"
           R"("generationConfig":{"maxOutputTokens":16384}})";
    QTest::newRow("gemini: nothing, then context")
        << int(AiProvider::gemini) << "gemini-3.5-flash-lite" << ctx << QList{user("")}
        << R"({"system_instruction":{"parts":[{"text":"$SYS"}]},"contents":[{"role":"user","parts":[{"text":"CTX"}]}],)"
           R"("generationConfig":{"maxOutputTokens":16384}})";
    // A single blank typed by the student is sent as text, ahead of the PDF and the context.
    QTest::newRow("gemini: a blank typed by the student stays")
        << int(AiProvider::gemini) << "gemini-3.5-flash-lite" << ctx << QList{user(" ", {}, document())}
        << R"({"system_instruction":{"parts":[{"text":"$SYS"}]},"contents":[{"role":"user","parts":[{"text":" "},)"
           R"({"inline_data":{"mime_type":"application/pdf","data":"JVBERg=="}},{"text":"CTX"}]}],)"
           R"("generationConfig":{"maxOutputTokens":16384}})";
    // Context after a model turn goes as a separate user turn.
    QTest::newRow("gemini: context after the model")
        << int(AiProvider::gemini) << "gemini-3.5-flash-lite" << ctx << QList{assistant("y")}
        << R"({"system_instruction":{"parts":[{"text":"$SYS"}]},"contents":[{"role":"model","parts":[{"text":"y"}]},)"
           R"({"role":"user","parts":[{"text":"CTX"}]}],"generationConfig":{"maxOutputTokens":16384}})";
    // Only the quotes and the line break are escaped; the Polish letters stay as raw UTF-8 in the
    // JSON text.
    QTest::newRow("gemini: texts with quotes and Polish letters")
        << int(AiProvider::gemini) << "gemini-3.5-flash-lite" << none << QList{user("Zażółć \"gęślą\"\njaźń")}
        << R"({"system_instruction":{"parts":[{"text":"$SYS"}]},"contents":[{"role":"user","parts":[{"text":"Zażółć \"gęślą\"\njaźń"}]}],)"
           R"("generationConfig":{"maxOutputTokens":16384}})";
}

// Builds a main on QCoreApplication, so these tests run without a GUI.
QTEST_GUILESS_MAIN(TestAiBodies)
#include "tst_ai_bodies.moc"
