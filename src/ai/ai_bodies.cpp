// The request side of AiService: the three wire formats, the history window,
// the identity preamble and the model-family rules. Nothing here touches the network.
#include "ai_service.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

using JsonUtil::str;

// Cap sent in every body, under each format's own field name: max_completion_tokens, max_tokens or
// maxOutputTokens.
constexpr int maxOutputTokens = 16384;
// With windowStep, sets how many history messages window keeps: all up to 30, and beyond that a
// cut that moves in steps of 6.
constexpr qsizetype windowSize = 30;
constexpr qsizetype windowStep = 6;

std::string base64(const QByteArray &bytes)
{
    return bytes.toBase64().toStdString();
}

bool startsWithAny(const QString &text, std::initializer_list<const char *> prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(), [&](const char *p) { return text.startsWith(QLatin1String(p)); });
}

bool containsAny(const QString &text, std::initializer_list<const char *> parts)
{
    return std::any_of(parts.begin(), parts.end(), [&](const char *p) { return text.contains(QLatin1String(p)); });
}

Json textPart(const QString &text)
{
    // The text block shape shared by the OpenAI and Claude bodies.
    return Json{{"type", "text"}, {"text", str(text)}};
}

Json ephemeral()
{
    // Value of Claude's cache_control marker.
    return Json{{"type", "ephemeral"}};
}

// --- OpenAI

Json openAIMessage(const AiChatMessage &m)
{
    QString text = m.text;
    if (m.document) {
        // The chat API takes no PDF; the model is told one was attached.
        const QString note = QStringLiteral("[Attached document: ") + m.document->name
            + QStringLiteral(": not readable by this model. Switch to Claude or Gemini to have it read.]");
        // The note stands alone when there is no text, else follows it after one blank line.
        text = text.isEmpty() ? note : text + QStringLiteral("\n\n") + note;
    }
    Json message = Json::object();
    message["role"] = m.role == ChatRole::user ? "user" : "assistant";
    // Without images the content is a plain string; with images it becomes an array of parts, the
    // text first (if any), then one part per image.
    if (m.images.isEmpty()) {
        message["content"] = str(text);
        return message;
    }
    Json parts = Json::array();
    if (!text.isEmpty())
        parts.push_back(textPart(text));
    for (const InlineAttachment &image : m.images) {
        // The image travels inline as a data URL, e.g. "data:image/png;base64,…" with the standard
        // Base64 alphabet.
        const std::string url = "data:" + str(image.mimeType) + ";base64," + base64(image.bytes);
        parts.push_back(Json{{"type", "image_url"}, {"image_url", Json{{"url", url}}}});
    }
    message["content"] = std::move(parts);
    return message;
}

Json openAIBody(const std::optional<QString> &context, const QList<AiChatMessage> &messages, const QString &model, const QString &system,
                AiProvider provider)
{
    Json list = Json::array();
    // The system prompt always goes first, as its own message.
    list.push_back(Json{{"role", "system"}, {"content", str(system)}});
    for (const AiChatMessage &m : messages)
        list.push_back(openAIMessage(m));
    if (context) {
        Json &last = list.back();
        // size() > 1 keeps the context out of the system message when there is no history. It is
        // merged into a trailing user message rather than sent as a second user turn in a row.
        if (list.size() > 1 && last["role"] == "user") {
            Json parts = Json::array();
            const Json &content = last["content"];
            if (content.is_string()) {
                // An empty string becomes no part at all, so the merged content holds no empty
                // text part; array content (with images) is kept whole and the context goes last.
                if (!content.get_ref<const std::string &>().empty())
                    parts.push_back(Json{{"type", "text"}, {"text", content}});
            } else {
                parts = content;
            }
            parts.push_back(textPart(*context));
            last["content"] = std::move(parts);
        } else {
            // After an assistant turn, or with no history, the context becomes a user message of
            // its own.
            list.push_back(Json{{"role", "user"}, {"content", str(*context)}});
        }
    }
    Json body = Json::object();
    body["model"] = str(model);
    body["max_completion_tokens"] = maxOutputTokens;
    // The compatible layers of home model servers read only the older name;
    // without it a looping small model writes until its context is full.
    if (provider == AiProvider::local)
        body["max_tokens"] = maxOutputTokens;
    body["messages"] = std::move(list);
    // Models matched by openAIReasons get the lowest reasoning effort; other models get no
    // reasoning_effort field.
    if (AiService::openAIReasons(model))
        body["reasoning_effort"] = "low";
    return body;
}

// --- Claude

Json claudeMessage(const AiChatMessage &m)
{
    Json message = Json::object();
    message["role"] = m.role == ChatRole::user ? "user" : "assistant";
    // A message with nothing in it keeps an empty string as content instead of an empty block
    // array.
    if (m.images.isEmpty() && !m.document && m.text.isEmpty()) {
        message["content"] = "";
        return message;
    }
    Json blocks = Json::array();
    const auto source = [](const InlineAttachment &a) {
        return Json{{"type", "base64"}, {"media_type", str(a.mimeType)}, {"data", base64(a.bytes)}};
    };
    // Block order is every image, then the document, then the text.
    for (const InlineAttachment &image : m.images)
        blocks.push_back(Json{{"type", "image"}, {"source", source(image)}});
    if (m.document)
        blocks.push_back(Json{{"type", "document"}, {"source", source(*m.document)}});
    if (!m.text.isEmpty())
        blocks.push_back(textPart(m.text));
    message["content"] = std::move(blocks);
    return message;
}

Json claudeBody(const std::optional<QString> &context, const QList<AiChatMessage> &messages, const QString &model, const QString &system)
{
    Json systemBlock = textPart(system);
    // With a per-turn block the stable prompt and the history before it are
    // marked for the provider's prompt cache; the block itself never is.
    if (context)
        systemBlock["cache_control"] = ephemeral();
    Json list = Json::array();
    for (const AiChatMessage &m : messages)
        list.push_back(claudeMessage(m));
    if (context) {
        // As in openAIBody, the context joins a trailing user message; here the list holds no
        // system entry, so non-empty is enough.
        if (!list.empty() && list.back()["role"] == "user") {
            Json &last = list.back();
            Json blocks = Json::array();
            const Json &content = last["content"];
            if (content.is_string()) {
                if (!content.get_ref<const std::string &>().empty())
                    blocks.push_back(Json{{"type", "text"}, {"text", content}});
            } else {
                blocks = content;
            }
            // The marker goes on the last existing block, so everything before the context is
            // cached. If the user text was an empty string, blocks is empty and nothing in this
            // message is marked.
            if (!blocks.empty())
                blocks.back()["cache_control"] = ephemeral();
            blocks.push_back(textPart(*context));
            last["content"] = std::move(blocks);
        } else {
            // A context sent alone is one uncached text block in a new user message.
            list.push_back(Json{{"role", "user"}, {"content", Json::array({textPart(*context)})}});
        }
    }
    Json body = Json::object();
    body["model"] = str(model);
    body["max_tokens"] = maxOutputTokens;
    // The system is a one-block array so it can carry cache_control.
    body["system"] = Json::array({std::move(systemBlock)});
    body["messages"] = std::move(list);
    // The effort field is added only for models claudeTakesEffort matches.
    if (AiService::claudeTakesEffort(model))
        body["output_config"] = Json{{"effort", "low"}};
    return body;
}

// --- Gemini

Json blankPart()
{
    // A single space, the placeholder part for an entry that would otherwise have none.
    return Json{{"text", " "}};
}

Json geminiContent(const AiChatMessage &m)
{
    // Part order here is text, images, document, unlike Claude's images-first order.
    Json parts = Json::array();
    if (!m.text.isEmpty())
        parts.push_back(Json{{"text", str(m.text)}});
    const auto inlineData = [](const InlineAttachment &a) {
        return Json{{"inline_data", Json{{"mime_type", str(a.mimeType)}, {"data", base64(a.bytes)}}}};
    };
    for (const InlineAttachment &image : m.images)
        parts.push_back(inlineData(image));
    if (m.document)
        parts.push_back(inlineData(*m.document));
    // The API refuses an entry without parts.
    if (parts.empty())
        parts.push_back(blankPart());
    Json content = Json::object();
    // Gemini names the assistant side "model".
    content["role"] = m.role == ChatRole::user ? "user" : "model";
    content["parts"] = std::move(parts);
    return content;
}

Json geminiBody(const std::optional<QString> &context, const QList<AiChatMessage> &messages, const QString &model, const QString &system)
{
    Json contents = Json::array();
    for (const AiChatMessage &m : messages)
        contents.push_back(geminiContent(m));
    if (context) {
        if (!contents.empty() && contents.back()["role"] == "user") {
            Json &last = contents.back();
            Json parts = last["parts"];
            // A last user entry that held only the placeholder has it replaced by the context
            // instead of keeping the lone space before it.
            if (parts == Json::array({blankPart()}))
                parts = Json::array();
            parts.push_back(Json{{"text", str(*context)}});
            last["parts"] = std::move(parts);
        } else {
            contents.push_back(Json{{"role", "user"}, {"parts", Json::array({Json{{"text", str(*context)}}})}});
        }
    }
    Json config = Json::object();
    config["maxOutputTokens"] = maxOutputTokens;
    // thinkingConfig is sent only to models geminiTakesThinkingLevel matches.
    if (AiService::geminiTakesThinkingLevel(model))
        config["thinkingConfig"] = Json{{"thinkingLevel", "low"}};
    Json body = Json::object();
    // The system prompt travels outside contents, as system_instruction.
    body["system_instruction"] = Json{{"parts", Json::array({Json{{"text", str(system)}}})}};
    body["contents"] = std::move(contents);
    body["generationConfig"] = std::move(config);
    return body;
}

} // namespace

// Returns the value of the first header whose name matches without regard to case, or an empty
// array when none does.
QByteArray AiRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Prepends the provider's identity text to the caller's system prompt, separated by one blank
// line.
QString AiService::identitySystem(const QString &system, AiProvider provider, const QString &model)
{
    // \z, not $: a trailing line break must not pass as part of an id.
    static const QRegularExpression plainId(QStringLiteral("\\A[A-Za-z0-9._:-]{1,120}\\z"));
    QString text = QStringLiteral("CURRENT MODEL IDENTITY: ");
    switch (provider) {
    case AiProvider::openai:
        text += QStringLiteral("You are an OpenAI model accessed through the API. Identify yourself as the configured OpenAI model, "
                               "not as the ChatGPT app or a ChatGPT subscription.");
        break;
    case AiProvider::claude:
        text += QStringLiteral("You are Claude, created by Anthropic.");
        break;
    case AiProvider::gemini:
        text += QStringLiteral("You are Gemini, created by Google.");
        break;
    case AiProvider::local:
        text += QStringLiteral("You are a language model running on the student's own computer through a local server. "
                               "Identify yourself as the configured model, not as a cloud service.");
        break;
    }
    if (plainId.match(model).hasMatch())
        text += QStringLiteral(" Configured model ID: ") + model + QStringLiteral(". This may be an alias; do not invent a more exact version.");
    text += QStringLiteral(" Tollo is the interface providing context, not your model identity. Do not hide or replace your identity "
                           "with a fictional Tollo persona. Do not claim tools or access that this request does not provide.\n\n");
    return text + system;
}

// Keeps at most 30 messages and moves the cut in steps of 6, so the first message sent stays fixed
// over six turns.
QList<AiChatMessage> AiService::window(const QList<AiChatMessage> &messages)
{
    const qsizetype n = messages.size();
    if (n <= windowSize)
        return messages;
    // Rounds the overflow up to a multiple of 6. For n = 31 the overflow of 1 gives start 6 and
    // keeps 25 messages; n = 36 still gives 6 and keeps 30; n = 37 gives 12 and keeps 25 again.
    qsizetype start = (n - windowSize + windowStep - 1) / windowStep * windowStep;
    // The window then starts at a user message. The scan stops at the last message, so at least
    // one message is always sent.
    while (start < n - 1 && messages[start].role != ChatRole::user)
        ++start;
    return messages.mid(start);
}

bool AiService::openAIReasons(const QString &model)
{
    // Matches an "o" followed by a digit at the start, e.g. "o3-mini" but not "omni".
    static const QRegularExpression oSeries(QStringLiteral("\\Ao[0-9]"));
    return startsWithAny(model, {"gpt-5", "gpt-6"}) || oSeries.match(model).hasMatch();
}

bool AiService::claudeTakesEffort(const QString &model)
{
    // Prefix test only: "claude-sonnet-4-6-x" matches, "claude-sonnet-4-5" does not.
    return startsWithAny(model, {"claude-sonnet-5", "claude-sonnet-4-6", "claude-opus-5", "claude-opus-4-6", "claude-opus-4-7",
                                 "claude-opus-4-8", "claude-fable-", "claude-mythos-"});
}

bool AiService::geminiTakesThinkingLevel(const QString &model)
{
    // Variants are excluded by substring: "gemini-3.5-flash-lite" starts with a listed prefix but
    // contains "lite", so it gets no thinking level.
    return startsWithAny(model, {"gemini-3.5-flash", "gemini-3.6-flash", "gemini-3.7-flash", "gemini-3.8-flash"})
        && !containsAny(model, {"lite", "tts", "image", "live", "audio"});
}

Json AiService::bodyFor(AiProvider provider, const std::optional<QString> &context, const QList<AiChatMessage> &messages,
                        const QString &model, const QString &system)
{
    // Order of steps: the identity preamble, then the history window, then a context that is empty
    // or only whitespace is dropped as if absent.
    const QString fullSystem = identitySystem(system, provider, model);
    const QList<AiChatMessage> sent = window(messages);
    std::optional<QString> block = context;
    if (block && block->trimmed().isEmpty())
        block.reset();
    // The local provider's wire format is openai, so it takes the OpenAI body; the provider itself
    // is still passed on for max_tokens.
    switch (aiProviderWire(provider).format) {
    case AiWireFormat::openai: return openAIBody(block, sent, model, fullSystem, provider);
    case AiWireFormat::claude: return claudeBody(block, sent, model, fullSystem);
    case AiWireFormat::gemini: break;
    }
    return geminiBody(block, sent, model, fullSystem);
}

// Reads "error" as either a string or an object with a string "message". Non-JSON, a non-object or
// any other shape gives nullopt.
std::optional<QString> AiService::errorMessage(const QString &body)
{
    const QByteArray bytes = body.toUtf8();
    // With exceptions off, bad JSON comes back as a discarded value instead of throwing.
    const Json json = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    const auto error = json.find("error");
    if (error == json.end())
        return std::nullopt;
    if (error->is_string())
        return JsonUtil::qstr(error->get_ref<const std::string &>());
    if (error->is_object()) {
        const auto message = error->find("message");
        if (message != error->end() && message->is_string())
            return JsonUtil::qstr(message->get_ref<const std::string &>());
    }
    return std::nullopt;
}

// Rank 0 for budget names, 1 for middle ones, 2 for the rest.
int AiService::modelRank(const QString &id)
{
    QString withoutGemini = id;
    // "gemini" itself contains "mini", so it is removed before the "mini" test. "gemini-3.8-flash"
    // becomes "-3.8-flash" and ranks 1, while "gpt-5.4-mini" ranks 0.
    withoutGemini.remove(QStringLiteral("gemini"));
    if (containsAny(id, {"flash-lite", "luna", "haiku"}) || withoutGemini.contains(QLatin1String("mini")))
        return 0;
    if (containsAny(id, {"flash", "sol", "sonnet"}))
        return 1;
    return 2;
}

void AiService::sortByRank(QStringList &ids)
{
    // Rank first, then plain case-sensitive string order, so "gemini-3.5-flash-lite" (0) comes
    // before "gemini-3.8-flash" (1).
    std::stable_sort(ids.begin(), ids.end(), [](const QString &a, const QString &b) {
        const int ra = modelRank(a), rb = modelRank(b);
        return ra != rb ? ra < rb : a < b;
    });
}

QStringList AiService::modelsFromList(AiProvider provider, const QByteArray &body)
{
    const Json json = Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    QStringList ids;
    if (json.is_discarded() || !json.is_object())
        return ids;
    const auto stringOf = [](const Json &object, const char *key) -> std::optional<QString> {
        const auto it = object.find(key);
        if (it == object.end() || !it->is_string())
            return std::nullopt;
        return JsonUtil::qstr(it->get_ref<const std::string &>());
    };
    // Gemini lists "models" entries. Only those naming generateContent among their methods are
    // kept, each with its "models/" prefix of 7 characters removed, and embedding, aqa, imagen and
    // veo entries are dropped.
    if (provider == AiProvider::gemini) {
        const auto models = json.find("models");
        if (models == json.end() || !models->is_array())
            return ids;
        for (const Json &m : *models) {
            if (!m.is_object())
                continue;
            auto name = stringOf(m, "name");
            const auto methods = m.find("supportedGenerationMethods");
            if (!name || methods == m.end() || !methods->is_array()
                || std::find(methods->begin(), methods->end(), Json("generateContent")) == methods->end())
                continue;
            if (name->startsWith(QLatin1String("models/")))
                name = name->mid(7);
            if (containsAny(*name, {"embedding", "aqa", "imagen", "veo"}))
                continue;
            ids.append(*name);
        }
        sortByRank(ids);
        return ids;
    }
    const auto data = json.find("data");
    if (data == json.end() || !data->is_array())
        return ids;
    // The other providers list "data" entries with a string "id"; entries without one are skipped.
    for (const Json &m : *data) {
        if (!m.is_object())
            continue;
        const auto id = stringOf(m, "id");
        if (!id)
            continue;
        // For OpenAI, ids without "gpt" are dropped.
        if (provider == AiProvider::openai && !id->contains(QLatin1String("gpt")))
            continue;
        ids.append(*id);
    }
    // A local server holds only what the student chose to download: all of
    // it is offered, by name.
    if (provider == AiProvider::local) {
        // Case-insensitive order with case-sensitive tie-breaks, so exact duplicates end up
        // adjacent and unique then removes every repeat.
        std::sort(ids.begin(), ids.end(), [](const QString &a, const QString &b) {
            const int folded = a.compare(b, Qt::CaseInsensitive);
            return folded != 0 ? folded < 0 : a < b;
        });
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    }
    // Claude's ids keep the order the provider sent them in.
    if (provider == AiProvider::openai)
        sortByRank(ids);
    return ids;
}
