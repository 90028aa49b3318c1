/*
 * Decides from the student's words and the model's reply whether a turn uses the web, and runs
 * that search as one request to the chosen provider's own search tool. request builds the
 * provider-specific body; search sends it and hands the parsed JSON to parse. parse dispatches to
 * one reader per provider, and each reader cuts the reply into passages carrying their cited
 * sources. A reader throws TutorSearchException(incomplete) when the provider did not finish.
 * parse then throws noSources unless some non-blank text and at least one safe source survive.
 * suggestionLinks separately pulls safe links and their texts out of search-suggestion markup.
 */
#include "tutor_search.h"

#include "ecma_regex.h"
#include "html_text.h"
#include "school_time.h"

#include <QRegularExpression>

#include <map>

using JsonUtil::qstr;
using JsonUtil::str;

namespace {

// The rules are ECMAScript patterns: \s there includes Unicode spaces,
// while \b and \w stay ASCII (as they do here without Unicode properties).
QRegularExpression ecma(const char *pattern, QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption)
{
    QString p = QString::fromUtf8(pattern);
    // Every literal \s in the pattern is replaced textually by ECMA_S before compiling; callers
    // keep the results in static arrays, so each pattern is compiled once.
    p.replace(QLatin1String("\\s"), QLatin1String(ECMA_S));
    return QRegularExpression(p, options);
}

// Lower-cases, then maps the listed Polish and accented letters and the curly apostrophe to plain
// ASCII, so the patterns below can be written without diacritics ("prosze", "mozesz") and a typed
// "don’t" matches "don't".
QString fold(const QString &text)
{
    QString s = text.toLower();
    static const std::pair<char16_t, char16_t> letters[] = {
        {u'\u2019', u'\''}, {u'ą', u'a'}, {u'ć', u'c'}, {u'ę', u'e'}, {u'ń', u'n'}, {u'ó', u'o'}, {u'ś', u's'},
        {u'ź', u'z'},       {u'ż', u'z'}, {u'é', u'e'}, {u'á', u'a'}, {u'í', u'i'}, {u'ú', u'u'},
    };
    for (const auto &[from, to] : letters)
        s.replace(QChar(from), QChar(to));
    return s;
}

} // namespace

bool TutorSearchDecision::asksForSearch(const QString &text)
{
    // Each pattern is anchored at the start, so the request must open the message: "could you
    // please search the web for x" matches, "i did it, now search the web" does not. The third and
    // fourth patterns allow up to 180 characters, with no sentence end or line break, between the
    // verb and "online" or "w internecie".
    static const QRegularExpression patterns[] = {
        ecma(R"(^(?:please\s+)?(?:(?:can|could|would|will) you\s+)?(?:please\s+)?(?:search|browse|check) (?:the )?(?:web|internet|net|online)\b)"),
        ecma(R"(^(?:please\s+)?(?:(?:can|could|would|will) you\s+)?(?:please\s+)?look (?:it |this |that )?up (?:on (?:the )?(?:web|internet)|online)\b)"),
        ecma(R"(^(?:please\s+)?(?:(?:can|could|would|will) you\s+)?(?:please\s+)?(?:search|look up|find)\b[^\n.!?]{0,180}\b(?:online|on the web|on the internet)\b)"),
        ecma(R"(^(?:prosze[ ,]+)?(?:(?:czy )?mozesz\s+)?(?:prosze[ ,]+)?(?:przeszukaj (?:internet|siec)|(?:poszukaj|poszukac|wyszukaj|wyszukac|sprawdz|sprawdzic|znajdz|znalezc)\b[^\n.!?]{0,180}\b(?:w internecie|w sieci|online))\b)"),
    };
    // Trimming matters because of the ^ anchors; a leading space or newline would otherwise defeat
    // every pattern.
    const QString folded = HtmlText::trim(fold(text));
    return std::any_of(std::begin(patterns), std::end(patterns), [&](const QRegularExpression &re) { return re.match(folded).hasMatch(); });
}

bool TutorSearchDecision::forbidsSearch(const QString &text)
{
    // Unlike the request patterns these are unanchored, so a refusal anywhere in the text counts.
    // Up to three words may sit between the negation and the verb, so "don't bother to search"
    // matches.
    static const QRegularExpression patterns[] = {
        ecma(R"(\b(?:don't|do not|never|no need to|please not)\s+(?:\w+\s+){0,3}(?:search|browse|look\s+up)\b)"),
        ecma(R"(\bwithout\s+(?:\w+\s+){0,3}(?:searching|browsing|looking|internet|web)\b)"),
        ecma(R"(\b(?:can|could|would) you not\s+(?:search|browse|look\s+up)\b)"),
        ecma(R"(\bnie\s+(?:szukaj|wyszukuj|przeszukuj|przegladaj|sprawdzaj)\b)"),
        ecma(R"(\bbez\s+(?:szukania|wyszukiwania|przegladania|internetu)\b)"),
    };
    const QString folded = fold(text);
    return std::any_of(std::begin(patterns), std::end(patterns), [&](const QRegularExpression &re) { return re.match(folded).hasMatch(); });
}

bool TutorSearchDecision::requestsSearch(const QString &reply)
{
    // The whole trimmed reply must equal the marker; a marker with any other text around it is
    // treated as an ordinary reply.
    return HtmlText::trim(reply) == tutorSearchMarker;
}

bool TutorSearchDecision::mightBeMarker(const QString &partial)
{
    // An empty reply and any prefix of the marker, such as "<tollo_web", still count, because they
    // cannot yet be told apart from a search request.
    const QString t = HtmlText::trim(partial);
    return t.isEmpty() || tutorSearchMarker.startsWith(t);
}

QString TutorSearchDecision::turnNote(bool searchAvailable)
{
    if (searchAvailable) {
        // The date comes from the school clock but is written in UTC, so near midnight it can
        // differ from the school's local date.
        return QStringLiteral("Web search is available for this turn. Today's UTC date is ")
            + SchoolTime::now().toUTC().date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".");
    }
    return QStringLiteral("Web search is unavailable for this turn. Do not output web-search control markers or claim live access. "
                          "Answer stable facts normally; if current facts are essential, explain the limitation rather than "
                          "inventing them.");
}

QString tutorSearchErrorName(TutorSearchError kind)
{
    // noSources reaches the final return through the break, as would any value not listed.
    switch (kind) {
    case TutorSearchError::unsupported: return QStringLiteral("unsupported");
    case TutorSearchError::incomplete: return QStringLiteral("incomplete");
    case TutorSearchError::noSources: break;
    }
    return QStringLiteral("noSources");
}

TutorSearchException::TutorSearchException(TutorSearchError kind)
    : m_kind(kind)
    , m_what(("TutorSearchException(" + tutorSearchErrorName(kind) + ")").toStdString())
{
}

QString TutorSearchAnswer::text() const
{
    // Passage texts are joined with nothing between them; the readers below cut each reply text
    // into contiguous slices, so this rebuilds the text they kept.
    QString t;
    for (const TutorSourcePassage &p : passages)
        t += p.text;
    return t;
}

TutorWebSearch::TutorWebSearch(AiConnection connection)
    : m_service(std::move(connection))
{
}

AiRequest TutorWebSearch::request(const QString &key, const QString &model, AiProvider provider, const QString &question) const
{
    // The model id must be only letters, digits and . _ : -, since the gemini case splices it into
    // the URL path. Such an id, or a provider whose wire description has no web search, is refused
    // before any body is built.
    static const QRegularExpression plainId(QStringLiteral("\\A[A-Za-z0-9._:-]+\\z"));
    if (!plainId.match(model).hasMatch() || !aiProviderWire(provider).webSearch)
        throw TutorSearchException(TutorSearchError::unsupported);
    // The result of AiService::identitySystem for this instruction, provider and model goes into
    // each provider's own system field below.
    const std::string instructions = str(AiService::identitySystem(instruction, provider, model));
    AiRequest r;
    r.method = "POST";
    r.headers = AiService::jsonHeaders(provider, key);
    Json body = Json::object();
    switch (provider) {
    case AiProvider::openai:
        r.url = QUrl(m_service.base(provider) + QStringLiteral("/responses"));
        body["model"] = str(model);
        body["store"] = false;
        body["instructions"] = instructions;
        body["input"] = str(question);
        body["max_output_tokens"] = 8192;
        body["tools"] = Json::array({Json{{"type", "web_search"}}});
        // tool_choice forces the web_search tool, so the openai model cannot answer without
        // searching.
        body["tool_choice"] = Json{{"type", "web_search"}};
        break;
    case AiProvider::claude:
        r.url = QUrl(m_service.base(provider) + QStringLiteral("/messages"));
        body["model"] = str(model);
        body["max_tokens"] = 8192;
        body["system"] = instructions;
        body["messages"] = Json::array({Json{{"role", "user"}, {"content", str(question)}}});
        // max_uses caps the claude tool at three searches within this one request.
        body["tools"] = Json::array({Json{{"type", "web_search_20250305"}, {"name", "web_search"}, {"max_uses", 3}}});
        break;
    case AiProvider::gemini:
        // The gemini body has no model field; the model is named in the URL path instead.
        r.url = QUrl(m_service.base(provider) + QStringLiteral("/models/") + model + QStringLiteral(":generateContent"));
        body["system_instruction"] = Json{{"parts", Json::array({Json{{"text", instructions}}})}};
        body["contents"] = Json::array({Json{{"role", "user"}, {"parts", Json::array({Json{{"text", str(question)}}})}}});
        body["tools"] = Json::array({Json{{"google_search", Json::object()}}});
        body["generationConfig"] = Json{{"maxOutputTokens", 8192}};
        break;
    case AiProvider::local:
        break; // refused above
    }
    r.body = JsonUtil::dump(body);
    return r;
}

QCoro::Task<TutorSearchAnswer> TutorWebSearch::search(QString key, QString model, AiProvider provider, QString question)
{
    // An empty key fails with noKey before the model id is checked or anything is sent.
    if (key.isEmpty())
        throw AiException(AiErrorKind::noKey);
    AiRequest r = request(key, model, provider, question);
    auto call = m_service.fetch(std::move(r), key);
    const QByteArray body = co_await std::move(call);
    const auto json = JsonUtil::parse(body);
    // A body that fails to parse, or parses to anything but a JSON object, is an
    // AiException(badResponse), not a search error.
    if (!json || !json->is_object())
        throw AiException(AiErrorKind::badResponse);
    co_return parse(*json, provider);
}

namespace {

// Null for a non-object or an absent key, so the accessors below can probe arbitrary response
// shapes without separate type checks.
const Json *member(const Json &j, const char *key)
{
    if (!j.is_object())
        return nullptr;
    const auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

std::optional<QString> stringAt(const Json &j, const char *key)
{
    const Json *m = member(j, key);
    if (!m || !m->is_string())
        return std::nullopt;
    return qstr(m->get_ref<const std::string &>());
}

const Json &listAt(const Json &j, const char *key)
{
    // An absent or non-array member yields a reference to one static empty array, so loops over it
    // simply run zero times.
    static const Json empty = Json::array();
    const Json *m = member(j, key);
    return m && m->is_array() ? *m : empty;
}

std::optional<qint64> integerAt(const Json &j, const char *key)
{
    const Json *m = member(j, key);
    // Only JSON integers count; a number stored as floating point, such as 4.0, reads as absent.
    if (!m || !m->is_number_integer())
        return std::nullopt;
    return m->get<qint64>();
}

std::optional<TutorSource> sourceOf(const Json &object, const char *urlKey = "url")
{
    // A citation without an address under urlKey, or whose address fails TutorSource::safeUrl,
    // gives no source.
    const auto address = stringAt(object, urlKey);
    if (!address)
        return std::nullopt;
    const auto url = TutorSource::safeUrl(*address);
    if (!url)
        return std::nullopt;
    // The title is trimmed and replaced by the host when blank, then cut to 300 characters. The
    // address is stored fully encoded, so a raw space becomes %20.
    QString title = HtmlText::trim(stringAt(object, "title").value_or(QString()));
    if (title.isEmpty())
        title = url->host();
    if (title.size() > 300)
        title = title.left(300);
    return TutorSource{title, url->toString(QUrl::FullyEncoded)};
}

QList<TutorSourcePassage> openAIPassages(const Json &response)
{
    // Any status but completed, a missing one included, is incomplete. A finished response with no
    // completed web_search_call is noSources, so an answer made without a successful search is
    // rejected.
    if (stringAt(response, "status") != QStringLiteral("completed"))
        throw TutorSearchException(TutorSearchError::incomplete);
    const Json &output = listAt(response, "output");
    const bool searched = std::any_of(output.begin(), output.end(), [](const Json &o) {
        return stringAt(o, "type") == QStringLiteral("web_search_call") && stringAt(o, "status") == QStringLiteral("completed");
    });
    if (!searched)
        throw TutorSearchException(TutorSearchError::noSources);
    QList<TutorSourcePassage> passages;
    for (const Json &item : output) {
        if (stringAt(item, "type") != QStringLiteral("message"))
            continue;
        for (const Json &content : listAt(item, "content")) {
            if (stringAt(content, "type") != QStringLiteral("output_text"))
                continue;
            const auto text = stringAt(content, "text");
            if (!text)
                continue;
            // Indexes count code points.
            const QList<uint> points = text->toUcs4();
            const qint64 length = points.size();
            // Citations are grouped by end index in a sorted map; start indexes are only
            // validated. A passage therefore runs from the previous end to this one. For a
            // 10-point text with citations ending at 4 and 9, the passages are points 0–4 and 4–9
            // with their sources, then 9–10 without. Two citations ending at 4 share one passage.
            std::map<qint64, QList<TutorSource>> byEnd;
            for (const Json &a : listAt(content, "annotations")) {
                if (stringAt(a, "type") != QStringLiteral("url_citation"))
                    continue;
                const auto source = sourceOf(a);
                const auto start = integerAt(a, "start_index");
                const auto end = integerAt(a, "end_index");
                // A malformed span (negative start, empty or reversed, or past the text) drops
                // only that citation, not the whole answer.
                if (!source || !start || !end || *start < 0 || *start >= *end || *end > length)
                    continue;
                byEnd[*end].append(*source);
            }
            const auto slice = [&](qint64 from, qint64 to) {
                // Slicing the UCS-4 array and converting back keeps surrogate pairs whole, which
                // slicing the QString by these indexes could split.
                return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData() + from), to - from);
            };
            qint64 cursor = 0;
            for (const auto &[end, sources] : byEnd) {
                passages.append(TutorSourcePassage{slice(cursor, end), sources});
                cursor = end;
            }
            // Text after the last cited end becomes a final passage without sources.
            if (cursor < length)
                passages.append(TutorSourcePassage{slice(cursor, length), {}});
        }
    }
    return passages;
}

QList<TutorSourcePassage> claudePassages(const Json &response)
{
    // Only a natural end_turn is accepted; a stop for max_tokens or any other reason is
    // incomplete.
    if (stringAt(response, "stop_reason") != QStringLiteral("end_turn"))
        throw TutorSearchException(TutorSearchError::incomplete);
    const Json &content = listAt(response, "content");
    // Any block whose content is a web_search_tool_result_error fails the whole answer, even if
    // text follows it.
    for (const Json &block : content) {
        const Json *inner = member(block, "content");
        if (inner && inner->is_object() && stringAt(*inner, "type") == QStringLiteral("web_search_tool_result_error"))
            throw TutorSearchException(TutorSearchError::incomplete);
    }
    QList<TutorSourcePassage> passages;
    // Each text block becomes one passage with the sources of its web_search_result_location
    // citations; other citation types and unsafe addresses are dropped.
    for (const Json &block : content) {
        if (stringAt(block, "type") != QStringLiteral("text"))
            continue;
        const auto text = stringAt(block, "text");
        if (!text)
            continue;
        TutorSourcePassage p{*text, {}};
        for (const Json &c : listAt(block, "citations")) {
            if (stringAt(c, "type") != QStringLiteral("web_search_result_location"))
                continue;
            if (auto source = sourceOf(c))
                p.sources.append(*source);
        }
        passages.append(std::move(p));
    }
    return passages;
}

QList<TutorSourcePassage> geminiPassages(const Json &response, std::optional<QString> &rendered)
{
    const Json &candidates = listAt(response, "candidates");
    // Only the first candidate is read, and it must have finished with STOP.
    if (candidates.empty() || stringAt(candidates[0], "finishReason") != QStringLiteral("STOP"))
        throw TutorSearchException(TutorSearchError::incomplete);
    const Json &candidate = candidates[0];
    QString text;
    if (const Json *content = member(candidate, "content")) {
        // Parts flagged as thought are skipped, and the texts of the remaining parts are joined
        // into one reply.
        for (const Json &part : listAt(*content, "parts")) {
            const Json *thought = member(part, "thought");
            if (thought && thought->is_boolean() && thought->get<bool>())
                continue;
            if (const auto t = stringAt(part, "text"))
                text += *t;
        }
    }
    static const Json none = Json::object();
    const Json *meta = member(candidate, "groundingMetadata");
    const Json &grounding = meta && meta->is_object() ? *meta : none;
    const Json &chunks = listAt(grounding, "groundingChunks");
    QList<TutorSourcePassage> passages;
    qsizetype cursor = 0;
    // Each support's segment text is searched for from the cursor onwards rather than located by
    // offset, so supports must come in reply order. One whose text is absent after the cursor is
    // skipped. Uncited text before a match joins that passage: for "A. B. C." with supports "A."
    // and "C.", the passages are "A." and " B. C.".
    for (const Json &support : listAt(grounding, "groundingSupports")) {
        const Json *segment = member(support, "segment");
        const auto piece = segment ? stringAt(*segment, "text") : std::nullopt;
        if (!piece || piece->isEmpty())
            continue;
        const qsizetype at = text.indexOf(*piece, cursor);
        if (at < 0)
            continue;
        QList<TutorSource> sources;
        // Chunk indices that are not integers, fall out of range, or point at a chunk without web
        // data add no source.
        for (const Json &index : listAt(support, "groundingChunkIndices")) {
            if (!index.is_number_integer())
                continue;
            const qint64 i = index.get<qint64>();
            if (i < 0 || i >= qint64(chunks.size()))
                continue;
            const Json *web = member(chunks[size_t(i)], "web");
            if (!web)
                continue;
            if (auto source = sourceOf(*web, "uri"))
                sources.append(*source);
        }
        const qsizetype end = at + piece->size();
        passages.append(TutorSourcePassage{text.mid(cursor, end - cursor), sources});
        cursor = end;
    }
    if (cursor < text.size())
        passages.append(TutorSourcePassage{text.mid(cursor), {}});
    const Json *entry = member(grounding, "searchEntryPoint");
    const auto markup = entry ? stringAt(*entry, "renderedContent") : std::nullopt;
    // The suggestion markup is required; without it the answer is noSources, even when passages
    // carry sources.
    if (!markup || markup->isEmpty())
        throw TutorSearchException(TutorSearchError::noSources);
    rendered = markup;
    return passages;
}

} // namespace

TutorSearchAnswer TutorWebSearch::parse(const Json &response, AiProvider provider)
{
    TutorSearchAnswer answer;
    switch (provider) {
    case AiProvider::openai: answer.passages = openAIPassages(response); break;
    case AiProvider::claude: answer.passages = claudePassages(response); break;
    case AiProvider::gemini: answer.passages = geminiPassages(response, answer.renderedContent); break;
    case AiProvider::local: throw TutorSearchException(TutorSearchError::unsupported);
    }
    // Checked after every reader, so a whitespace-only reply, or one whose sources all fail
    // safeUrl inside sources(), is noSources for each provider.
    if (HtmlText::trim(answer.text()).isEmpty() || answer.sources().isEmpty())
        throw TutorSearchException(TutorSearchError::noSources);
    return answer;
}

QList<SuggestionLink> TutorWebSearch::suggestionLinks(const QString &markup)
{
    // Takes the first quoted href of each anchor and its inner text up to the nearest </a>, in any
    // case and across line breaks.
    static const QRegularExpression anchor =
        ecma(R"RE(<a\b[^>]*?href\s*=\s*["']([^"']+)["'][^>]*>(.*?)</a>)RE",
             QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QList<SuggestionLink> links;
    auto it = anchor.globalMatch(markup);
    while (it.hasNext()) {
        const auto m = it.next();
        QString href = m.captured(1);
        href.replace(QLatin1String("&amp;"), QLatin1String("&"));
        const auto link = TutorSource::safeUrl(HtmlText::plain(href));
        const QString query = HtmlText::plain(m.captured(2));
        // Anchors whose address fails safeUrl, or whose text is empty after HtmlText::plain, are
        // dropped. The rest keep markup order, duplicates included.
        if (link && !query.isEmpty())
            links.append(SuggestionLink{*link, query});
    }
    return links;
}
