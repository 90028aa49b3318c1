#include "tutor_search.h"

#include "fake_ai.h"
#include "school_time.h"

#include "await_sync.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTest>

// Deciding on a search, asking the providers' search tools (a local HTTPS
// stand-in), cutting the answers into sourced passages, and the display side.
namespace {

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(TOLLO_FIXTURES "/tutor_search/") + QLatin1String(name) + QStringLiteral(".json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// JSON as text, for comparing and for the failure message.
QString dumped(const Json &j)
{
    return JsonUtil::qstr(j.dump());
}

FakeAiApi apiOf(AiProvider p)
{
    switch (p) {
    case AiProvider::openai: return FakeAiApi::openai;
    case AiProvider::claude: return FakeAiApi::claude;
    case AiProvider::gemini: break;
    }
    return FakeAiApi::gemini;
}

TutorSource src(const char *title, const char *url)
{
    return TutorSource{QString::fromUtf8(title), QString::fromUtf8(url)};
}

struct SearchOutcome {
    std::optional<TutorSearchAnswer> answer;
    std::optional<AiErrorKind> aiKind;
    std::optional<int> status;
    std::optional<TutorSearchError> searchKind;
};

QCoro::Task<SearchOutcome> trySearch(TutorWebSearch &search, QString key, QString model, AiProvider provider, QString question)
{
    SearchOutcome o;
    try {
        auto call = search.search(key, model, provider, question);
        o.answer = co_await std::move(call);
    } catch (const AiException &e) {
        o.aiKind = e.kind();
        o.status = e.status();
    } catch (const TutorSearchException &e) {
        o.searchKind = e.kind();
    }
    co_return o;
}

} // namespace

Q_DECLARE_METATYPE(AiProvider)
Q_DECLARE_METATYPE(std::optional<TutorSearchError>)
Q_DECLARE_METATYPE(std::optional<AiErrorKind>)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(QList<TutorSourcePassage>)

class TestTutorSearch : public QObject
{
    Q_OBJECT

    std::optional<TestTls> m_tls;
    FakeAi m_server;

    AiConnection connection() const
    {
        AiConnection c{m_server.base(FakeAiApi::openai), m_server.base(FakeAiApi::claude), m_server.base(FakeAiApi::gemini), {m_tls->certificate}};
        c.plainHeadersTimeout = std::chrono::seconds(10);
        c.plainBodyTimeout = std::chrono::seconds(10);
        return c;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_tls = TestTls::generate();
        QVERIFY(m_tls);
        QVERIFY(m_server.start(*m_tls));
    }
    void init() { m_server.restoreDefaults(), m_server.clearRecord(); }

    void studentWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("forbids");
        QTest::newRow("polite request") << "Can you please search the web for this year's election results" << true << false;
        QTest::newRow("search online later in the sentence") << "search for the latest iPhone price online" << true << false;
        QTest::newRow("look it up") << "Please look it up online" << true << false;
        QTest::newRow("Polish, folded") << "Czy możesz sprawdzić w internecie kurs euro" << true << false;
        QTest::newRow("Polish przeszukaj") << "Proszę, przeszukaj internet: kto wygrał wybory?" << true << false;
        QTest::newRow("leading blanks") << "  \u00A0check the web for the weather" << true << false;
        QTest::newRow("online at the end of an explanation") << "explain what happens when I go online" << false << false;
        QTest::newRow("not in the first words") << "Tell me why, and search the web" << false << false;
        QTest::newRow("refusal") << "please don't search, just explain" << false << true;
        QTest::newRow("refusal with a curly apostrophe") << "Don\u2019t bother to look up anything" << false << true;
        QTest::newRow("refusal wins over a request") << "search the web but do not browse news sites" << false << true;
        QTest::newRow("without the internet") << "answer without using the internet" << false << true;
        QTest::newRow("Polish refusal") << "Nie szukaj w internecie, wytłumacz" << false << true;
        QTest::newRow("Polish bez") << "odpowiedz bez wyszukiwania" << false << true;
    }
    void studentWords()
    {
        QFETCH(QString, text);
        QFETCH(bool, asks);
        QFETCH(bool, forbids);
        QCOMPARE(TutorSearchDecision::forbidsSearch(text), forbids);
        QCOMPARE(!forbids && TutorSearchDecision::asksForSearch(text), asks);
    }

    void marker_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("mightBe");
        QTest::addColumn<bool>("is");
        QTest::newRow("nothing yet") << "" << true << false;
        QTest::newRow("blanks") << "  \n " << true << false;
        QTest::newRow("first character") << "<" << true << false;
        QTest::newRow("first ten characters") << "<tollo_web" << true << false;
        QTest::newRow("the marker") << "<tollo_web_search/>" << true << true;
        QTest::newRow("the marker with blanks") << "\n <tollo_web_search/> \n" << true << true;
        QTest::newRow("the marker and more words") << "<tollo_web_search/> about the euro" << false << false;
        QTest::newRow("something else") << "<table>" << false << false;
    }
    void marker()
    {
        QFETCH(QString, reply);
        QFETCH(bool, mightBe);
        QFETCH(bool, is);
        QCOMPARE(TutorSearchDecision::mightBeMarker(reply), mightBe);
        QCOMPARE(TutorSearchDecision::requestsSearch(reply), is);
    }

    void turnNote()
    {
        SchoolTime::setClock([] { return QDateTime(QDate(2025, 3, 12), QTime(23, 30), Qt::UTC); });
        QCOMPARE(TutorSearchDecision::turnNote(true), "Web search is available for this turn. Today's UTC date is 2025-03-12.");
        SchoolTime::setClock({});
        QVERIFY(TutorSearchDecision::turnNote(false).startsWith("Web search is unavailable for this turn."));
    }

    void safeAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url");
        QTest::newRow("https") << " https://Example.org/a?b=c#d " << "https://example.org/a?b=c#d";
        QTest::newRow("http") << "http://example.org" << "http://example.org";
        QTest::newRow("user info") << "https://user:pw@example.org/" << "";
        QTest::newRow("ftp") << "ftp://example.org/file" << "";
        QTest::newRow("no host") << "https:///path" << "";
        QTest::newRow("script") << "javascript:alert(1)" << "";
        QTest::newRow("relative") << "/wiki/Everest" << "";
        QTest::newRow("blank inside") << "https://exa mple.org/" << "";
        // What citations carry as they stand is kept, encoded.
        QTest::newRow("space in path") << "https://example.org/a page" << "https://example.org/a%20page";
        QTest::newRow("bar in path") << "https://example.org/a|b" << "https://example.org/a%7Cb";
        QTest::newRow("caret and braces") << "https://example.org/{a}^b" << "https://example.org/%7Ba%7D%5Eb";
        QTest::newRow("stray percent") << "https://example.org/100%" << "https://example.org/100%25";
        QTest::newRow("encoded stays") << "https://example.org/a%20b" << "https://example.org/a%20b";
        QTest::newRow("user only") << "https://user@example.org/" << "";
        QTest::newRow("script uppercase") << "JavaScript:alert(1)" << "";
        QTest::newRow("line break") << "https://example.org/a\nb" << "";
        QTest::newRow("tab") << "https://example.org/a\tb" << "";
        QTest::newRow("delete") << QStringLiteral("https://example.org/a\u007Fb") << "";
    }
    void safeAddresses()
    {
        QFETCH(QString, text);
        QFETCH(QString, url);
        const auto safe = TutorSource::safeUrl(text);
        QCOMPARE(safe ? safe->toString(QUrl::FullyEncoded) : QString(), url);
    }

    void parse_data()
    {
        QTest::addColumn<AiProvider>("provider");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<std::optional<TutorSearchError>>("error");
        QTest::addColumn<QList<TutorSourcePassage>>("passages");
        const auto none = std::optional<TutorSearchError>();
        const TutorSource a = src("A", "https://a.example/x");
        const TutorSource b = src("B", "https://b.example/");

        // OpenAI: indexes count code points; "é" and an emoji come before them.
        QTest::newRow("openai passages by end index")
            << AiProvider::openai
            << fixture("openai_passages")
            << none
            << QList<TutorSourcePassage>{{"Café 😀 one.", {a, b}}, {" Two.", {b}}, {" Three", {}}};
        QTest::newRow("openai still searching")
            << AiProvider::openai << fixture("openai_incomplete") << std::optional(TutorSearchError::incomplete)
            << QList<TutorSourcePassage>();
        QTest::newRow("openai without a search call")
            << AiProvider::openai
            << fixture("openai_no_search_call")
            << std::optional(TutorSearchError::noSources) << QList<TutorSourcePassage>();

        // Claude: a source without a title is named by its host.
        QTest::newRow("claude text blocks with citations")
            << AiProvider::claude
            << fixture("claude_citations")
            << none << QList<TutorSourcePassage>{{"Intro. ", {}}, {"Fact.", {src("www.b.example", "https://www.b.example/p")}}};
        QTest::newRow("claude cut at the length limit")
            << AiProvider::claude << fixture("claude_max_tokens") << std::optional(TutorSearchError::incomplete)
            << QList<TutorSourcePassage>();
        QTest::newRow("claude search tool failed")
            << AiProvider::claude
            << fixture("claude_tool_error")
            << std::optional(TutorSearchError::incomplete) << QList<TutorSourcePassage>();

        // Gemini: supports found in order from a cursor; thoughts are not text.
        QTest::newRow("gemini supports")
            << AiProvider::gemini
            << fixture("gemini_supports")
            << none << QList<TutorSourcePassage>{{"One.", {a, b}}, {" Two.", {b}}, {" Three.", {}}};
        QTest::newRow("gemini without its search entry point")
            << AiProvider::gemini
            << fixture("gemini_no_entry_point")
            << std::optional(TutorSearchError::noSources) << QList<TutorSourcePassage>();
        QTest::newRow("gemini stopped by safety")
            << AiProvider::gemini << fixture("gemini_safety") << std::optional(TutorSearchError::incomplete)
            << QList<TutorSourcePassage>();
        QTest::newRow("gemini with no candidate")
            << AiProvider::gemini << fixture("gemini_no_candidate") << std::optional(TutorSearchError::incomplete) << QList<TutorSourcePassage>();
    }
    void parse()
    {
        QFETCH(AiProvider, provider);
        QFETCH(QByteArray, body);
        QFETCH(std::optional<TutorSearchError>, error);
        QFETCH(QList<TutorSourcePassage>, passages);
        const Json json = Json::parse(body.constBegin(), body.constEnd());
        try {
            const TutorSearchAnswer answer = TutorWebSearch::parse(json, provider);
            QVERIFY2(!error, "parsed where it should fail");
            QCOMPARE(answer.passages, passages);
            if (provider == AiProvider::gemini)
                QCOMPARE(answer.renderedContent, std::optional<QString>("<a href=\"https://x.example/\">x</a>"));
            else
                QVERIFY(!answer.renderedContent);
        } catch (const TutorSearchException &e) {
            QCOMPARE(std::optional(e.kind()), error);
            QCOMPARE(QString::fromUtf8(e.what()), "TutorSearchException(" + tutorSearchErrorName(*error) + ")");
        }
    }

    void unsupportedModel()
    {
        TutorWebSearch search(connection());
        for (const QString &model : {QStringLiteral("gpt 5"), QStringLiteral("../v1/models"), QStringLiteral("gemini-3?x=1"), QStringLiteral("m\n")}) {
            try {
                search.request(QStringLiteral("k"), model, AiProvider::gemini, QStringLiteral("q"));
                QFAIL(qPrintable(model));
            } catch (const TutorSearchException &e) {
                QCOMPARE(e.kind(), TutorSearchError::unsupported);
            }
        }
    }

    // Addresses as a search answer of the stand-in cites them: those with a
    // raw space or "|" are kept (encoded), one with user info or of another
    // scheme is not, and an answer whose only source is such a kept address
    // still has its source.
    void citedAddressesFromTheStandIn_data()
    {
        QTest::addColumn<QString>("cited");
        QTest::addColumn<QString>("kept");
        QTest::newRow("space in path") << "https://example.org/a page" << "https://example.org/a%20page";
        QTest::newRow("bar in path") << "https://example.org/a|b" << "https://example.org/a%7Cb";
        QTest::newRow("user and password") << "https://user:pass@example.org/a" << "";
        QTest::newRow("script") << "javascript:alert(1)" << "";
    }
    void citedAddressesFromTheStandIn()
    {
        QFETCH(QString, cited);
        QFETCH(QString, kept);
        const QByteArray url = QJsonDocument(QJsonArray{cited}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
        m_server.setPlainAnswer(FakeAiApi::openai,
                                R"({"object":"response","status":"completed","output":[{"type":"web_search_call","status":"completed"},)"
                                R"({"type":"message","role":"assistant","content":[)"
                                R"({"type":"output_text","text":"The answer, with a source.","annotations":[{"type":"url_citation","url":)"
                                    + url + R"(,"title":"A source","start_index":0,"end_index":26}]}]}]})");
        TutorWebSearch search(connection());
        const SearchOutcome o = awaitSync(trySearch(search, QString::fromLatin1(FakeAi::defaultKey), AiModels::defaultModel(AiProvider::openai),
                                                    AiProvider::openai, QStringLiteral("Where?")));
        if (kept.isEmpty()) {
            QCOMPARE(o.searchKind, std::optional(TutorSearchError::noSources));
            return;
        }
        QVERIFY(o.answer);
        QCOMPARE(o.answer->sources(), QList<TutorSource>{src("A source", kept.toUtf8())});
    }

    // Only the question goes out, to the provider's search tool, with the key
    // in the provider's header; the stand-in's default answers come back sourced.
    void searchesThroughEachProvider_data()
    {
        QTest::addColumn<AiProvider>("provider");
        QTest::newRow("openai") << AiProvider::openai;
        QTest::newRow("claude") << AiProvider::claude;
        QTest::newRow("gemini") << AiProvider::gemini;
    }
    void searchesThroughEachProvider()
    {
        QFETCH(AiProvider, provider);
        TutorWebSearch search(connection());
        const QString key = QString::fromLatin1(FakeAi::defaultKey);
        const QString model = AiModels::defaultModel(provider);
        const SearchOutcome o = awaitSync(trySearch(search, key, model, provider, QStringLiteral("How tall is Everest?")));
        QVERIFY(o.answer);
        QCOMPARE(o.answer->text(), "The answer, with a source.");
        QCOMPARE(o.answer->sources(), QList<TutorSource>{src("A source", "https://example.org/source")});

        QCOMPARE(m_server.requests().size(), 1);
        const AiReceived &r = m_server.requests()[0];
        const Json body = Json::parse(r.body.constBegin(), r.body.constEnd());
        const std::string instructions = JsonUtil::str(AiService::identitySystem(TutorWebSearch::instruction, provider, model));
        switch (provider) {
        case AiProvider::openai:
            QCOMPARE(r.path, "/v1/responses");
            QCOMPARE(r.header("Authorization"), "Bearer " + key.toUtf8());
            QCOMPARE(dumped(body), dumped(Json{{"model", JsonUtil::str(model)}, {"store", false}, {"instructions", instructions}, {"input", "How tall is Everest?"},
                                               {"max_output_tokens", 8192}, {"tools", Json::array({{{"type", "web_search"}}})}, {"tool_choice", {{"type", "web_search"}}}}));
            break;
        case AiProvider::claude:
            QCOMPARE(r.path, "/v1/messages");
            QCOMPARE(r.header("x-api-key"), key.toUtf8());
            QCOMPARE(r.header("anthropic-version"), "2023-06-01");
            QCOMPARE(dumped(body["system"]), dumped(Json(instructions)));
            QCOMPARE(dumped(body["messages"]), dumped(Json::parse(R"([{"role":"user","content":"How tall is Everest?"}])")));
            QCOMPARE(dumped(body["tools"]), dumped(Json::parse(R"([{"type":"web_search_20250305","name":"web_search","max_uses":3}])")));
            QVERIFY(!body.contains("stream"));
            break;
        case AiProvider::gemini:
            QCOMPARE(r.path, "/v1beta/models/" + model.toUtf8() + ":generateContent");
            QCOMPARE(r.header("x-goog-api-key"), key.toUtf8());
            QCOMPARE(dumped(body["tools"]), dumped(Json::parse(R"([{"google_search":{}}])")));
            QCOMPARE(dumped(body["contents"]), dumped(Json::parse(R"([{"role":"user","parts":[{"text":"How tall is Everest?"}]}])")));
            QCOMPARE(o.answer->renderedContent.has_value(), true);
            break;
        }
    }

    void searchFailures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("key");
        QTest::addColumn<std::optional<AiErrorKind>>("aiKind");
        QTest::addColumn<std::optional<int>>("httpStatus");
        QTest::newRow("server error") << QByteArray(R"({"error":{"message":"overloaded"}})") << 503 << QString::fromLatin1(FakeAi::defaultKey)
                                      << std::optional(AiErrorKind::http) << std::optional(503);
        QTest::newRow("wrong key") << QByteArray() << 200 << QStringLiteral("another-key-123") << std::optional(AiErrorKind::http) << std::optional(401);
        QTest::newRow("not JSON") << QByteArray("<html>") << 200 << QString::fromLatin1(FakeAi::defaultKey)
                                  << std::optional(AiErrorKind::badResponse) << std::optional<int>();
        QTest::newRow("a JSON list") << QByteArray("[1]") << 200 << QString::fromLatin1(FakeAi::defaultKey)
                                     << std::optional(AiErrorKind::badResponse) << std::optional<int>();
        QTest::newRow("no key") << QByteArray() << 200 << QString() << std::optional(AiErrorKind::noKey) << std::optional<int>();
    }
    void searchFailures()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, key);
        QFETCH(std::optional<AiErrorKind>, aiKind);
        QFETCH(std::optional<int>, httpStatus);
        if (!body.isEmpty())
            m_server.setPlainAnswer(FakeAiApi::claude, body, status);
        TutorWebSearch search(connection());
        const SearchOutcome o = awaitSync(trySearch(search, key, AiModels::defaultModel(AiProvider::claude), AiProvider::claude, QStringLiteral("q")));
        QCOMPARE(o.aiKind, aiKind);
        QCOMPARE(o.status, httpStatus);
        QVERIFY(!o.answer);
    }

    void unreachable()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        const quint16 port = probe.serverPort();
        probe.close();
        const QString base = QStringLiteral("https://127.0.0.1:%1/v1").arg(port);
        TutorWebSearch search(AiConnection{base, base, base, {m_tls->certificate}});
        const SearchOutcome o = awaitSync(trySearch(search, QStringLiteral("k"), QStringLiteral("m"), AiProvider::openai, QStringLiteral("q")));
        QCOMPARE(o.aiKind, std::optional(AiErrorKind::offline));
    }

    void displayBlocks()
    {
        const TutorSource a = src("A", "https://a.example/");
        const TutorSource b = src("B", "https://b.example/");
        const QList<TutorSourcePassage> passages{
            {"Here is what I found.", {}},
            {"\n\n- First item", {a}},
            {"\n- Second item", {a, b}},
            {" and more of it.", {a}},
            {"\n\nA closing line.", {}},
        };
        QCOMPARE(TutorSourceLayout::passages(passages),
                 (QList<TutorSourcePassage>{{"Here is what I found.\n\n- First item", {a}},
                                            {"- Second item and more of it.", {a, b}},
                                            {"A closing line.", {}}}));
        // Without sources nothing is cut: the blocks end only after a cited passage.
        QCOMPARE(TutorSourceLayout::passages({{"One.\n\n", {}}, {"Two.", {}}}), (QList<TutorSourcePassage>{{"One.\n\nTwo.", {}}}));
        // The three blocks of an introduction and two cited list items.
        QCOMPARE(TutorSourceLayout::passages({{"Intro.", {a}}, {"\n\n- one", {a}}, {"\n- two", {a}}}),
                 (QList<TutorSourcePassage>{{"Intro.", {a}}, {"- one", {a}}, {"- two", {a}}}));
        QCOMPARE(uniqueSources({{"x", {a, src("bad", "ftp://x/")}}, {"y", {src("A again", "https://a.example/"), b}}}), (QList<TutorSource>{a, b}));
    }

    void suggestionLinks()
    {
        const QString markup = QString::fromUtf8(
            "<style>.chip{}</style><div class=\"carousel\"><a class=\"chip\" "
            "href=\"https://www.google.com/search?q=everest+height&amp;client=app\">Everest <b>height</b></a>"
            "<A HREF='http://example.org/q'>second\nline</A><a href=\"javascript:alert(1)\">bad</a>"
            "<a href=\"https://user@evil.example/\">userinfo</a><a href=\"https://ok.example/\"> </a></div>");
        QCOMPARE(TutorWebSearch::suggestionLinks(markup),
                 (QList<SuggestionLink>{{QUrl(QStringLiteral("https://www.google.com/search?q=everest+height&client=app")), QStringLiteral("Everest height")},
                                        {QUrl(QStringLiteral("http://example.org/q")), QStringLiteral("second line")}}));
    }
};

QTEST_GUILESS_MAIN(TestTutorSearch)
#include "tst_tutor_search.moc"
