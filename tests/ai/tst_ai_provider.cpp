#include "ai_provider.h"
#include "server_address.h"
#include "l10n/strings.h"

#include <QTest>

Q_DECLARE_METATYPE(std::optional<QString>)

class TestAiProvider : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void names()
    {
        QStringList names;
        for (AiProvider p : allAiProviders) {
            names << aiProviderName(p);
            QCOMPARE(aiProviderFromName(aiProviderName(p)), std::optional(p));
        }
        QCOMPARE(names, QStringList({"gemini", "claude", "openai", "local"}));
        QCOMPARE(aiProviderDisplayName(AiProvider::openai), "OpenAI");
        QCOMPARE(aiProviderDisplayName(AiProvider::local, lookupL(QStringLiteral("en"))), "On this computer");
        QCOMPARE(aiProviderDisplayName(AiProvider::local, lookupL(QStringLiteral("pl"))), "Na tym komputerze");
        QCOMPARE(aiProviderFromName("Gemini"), std::nullopt);
        QCOMPARE(aiProviderFromName(""), std::nullopt);
    }

    void defaultsAndLabels()
    {
        QCOMPARE(AiModels::defaultModel(AiProvider::gemini), "gemini-3.5-flash-lite");
        QCOMPARE(AiModels::defaultModel(AiProvider::claude), "claude-sonnet-5-5");
        QCOMPARE(AiModels::defaultModel(AiProvider::openai), "gpt-6-luna");
        QCOMPARE(AiModels::modelName(AiProvider::openai, "gpt-6-sol"), "GPT-6 Sol");
        QCOMPARE(AiModels::modelName(AiProvider::gemini, "gpt-6-sol"), "gpt-6-sol");
        QCOMPARE(AiModels::modelName(AiProvider::claude, "my-fine-tune"), "my-fine-tune");
        for (AiProvider p : cloudAiProviders) {
            const auto &options = AiModels::options(p);
            QCOMPARE(options.size(), 2);
            QCOMPARE(options[0].tier, ModelTier::budget);
            QCOMPARE(options[1].tier, ModelTier::balanced);
        }
    }

    void resolvedModel_data()
    {
        QTest::addColumn<int>("provider");
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QString>("resolved");
        const auto row = [](const char *name, AiProvider p, std::optional<QString> stored, const char *want) {
            QTest::newRow(name) << int(p) << stored << QString::fromLatin1(want);
        };
        row("nothing stored", AiProvider::claude, std::nullopt, "claude-sonnet-5-5");
        row("an option", AiProvider::claude, QStringLiteral("claude-haiku-4-5"), "claude-haiku-4-5");
        row("retired sonnet 4.6", AiProvider::claude, QStringLiteral("claude-sonnet-4-6"), "claude-sonnet-5-5");
        row("retired sonnet 5", AiProvider::claude, QStringLiteral("claude-sonnet-5"), "claude-sonnet-5-5");
        row("retired gpt mini", AiProvider::openai, QStringLiteral("gpt-5.4-mini"), "gpt-6-luna");
        row("retired flash lite", AiProvider::gemini, QStringLiteral("gemini-3.1-flash-lite"), "gemini-3.5-flash-lite");
        row("retired flash", AiProvider::gemini, QStringLiteral("gemini-3.5-flash"), "gemini-3.8-flash");
        row("another provider's option", AiProvider::gemini, QStringLiteral("gpt-6-sol"), "gemini-3.5-flash-lite");
        row("another provider's retired id", AiProvider::openai, QStringLiteral("gemini-3.5-flash"), "gpt-6-luna");
        row("custom id", AiProvider::openai, QStringLiteral("gpt-4o"), "gpt-6-luna");
        row("untrimmed option", AiProvider::openai, QStringLiteral(" gpt-6-sol"), "gpt-6-luna");
        row("empty", AiProvider::gemini, QString(), "gemini-3.5-flash-lite");
        // A local server's models are whatever it holds: a chosen one stays chosen.
        row("local: nothing chosen yet", AiProvider::local, std::nullopt, "");
        row("local: a model it holds", AiProvider::local, QStringLiteral(" Maths-Helper:8b-q4 "), "Maths-Helper:8b-q4");
        row("local: a cloud model's retired id is its own", AiProvider::local, QStringLiteral("gpt-5.4-mini"), "gpt-5.4-mini");
    }

    void resolvedModel()
    {
        QFETCH(int, provider);
        QFETCH(std::optional<QString>, stored);
        QFETCH(QString, resolved);
        QCOMPARE(AiModels::resolvedModel(AiProvider(provider), stored), resolved);
    }

    void texts()
    {
        const L &en = lookupL(QStringLiteral("en"));
        const L &pl = lookupL(QStringLiteral("pl"));
        QCOMPARE(AiModels::keyLinkText(AiProvider::gemini, en), "Google AI Studio, Get API key (free)");
        QCOMPARE(AiModels::keyLinkText(AiProvider::gemini, pl), "Google AI Studio, Get API key (bezpłatnie)");
        QCOMPARE(AiModels::keyLinkText(AiProvider::claude, pl), "Anthropic Console, API keys");
        QCOMPARE(AiModels::keyLinkText(AiProvider::openai, en), "OpenAI Platform, API keys");
        QCOMPARE(AiModels::tierDescription(ModelTier::budget, en), "Fastest & cheapest");
        QCOMPARE(AiModels::tierDescription(ModelTier::budget, pl), "Najszybszy i najtańszy");
        QCOMPARE(AiModels::tierDescription(ModelTier::balanced, en), "Smarter · still cheap");
        QCOMPARE(AiModels::tierDescription(ModelTier::balanced, pl), "Mądrzejszy · nadal tani");
        for (AiProvider p : cloudAiProviders)
            QCOMPARE(AiModels::keyUrl(p).scheme(), "https");
        QVERIFY(AiModels::keyUrl(AiProvider::local).isEmpty());
        QVERIFY(AiModels::options(AiProvider::local).isEmpty());
    }

    void serverAddresses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("normalized");
        const auto ok = [](const char *name, const char *typed, const char *kept) {
            QTest::newRow(name) << QString::fromUtf8(typed) << int(ServerAddress::Problem::none) << QString::fromUtf8(kept);
        };
        const auto refused = [](const char *name, const char *typed, ServerAddress::Problem problem) {
            QTest::newRow(name) << QString::fromUtf8(typed) << int(problem) << QString();
        };
        using P = ServerAddress::Problem;
        ok("the default", "http://localhost:11434/v1", "http://localhost:11434/v1");
        ok("another port, no path", " http://localhost:1234 ", "http://localhost:1234/v1");
        ok("upper case, trailing slashes", "HTTP://LocalHost:8080/v1//", "http://localhost:8080/v1");
        ok("without a scheme", "localhost:8080", "http://localhost:8080/v1");
        ok("anywhere in 127/8", "http://127.45.6.7:9000/api/v1", "http://127.45.6.7:9000/api/v1");
        ok("a short IPv4 form", "http://127.1:9000/v1", "http://127.0.0.1:9000/v1");
        ok("IPv6 loopback", "http://[::1]:9000/v1", "http://[::1]:9000/v1");
        ok("https elsewhere", "https://models.school.example/v1", "https://models.school.example/v1");
        refused("http to another computer", "http://192.168.1.20:11434/v1", P::plainHttpElsewhere);
        refused("http to a name that begins like 127", "http://127.0.0.1.example.net/v1", P::plainHttpElsewhere);
        refused("http to a name ending in localhost", "http://evil-localhost/v1", P::plainHttpElsewhere);
        refused("http to a mapped IPv4 that is not loopback", "http://[::ffff:10.0.0.1]/v1", P::plainHttpElsewhere);
        // What a server prints as it starts, pasted whole.
        ok("a pasted chat endpoint", "http://localhost:8080/v1/chat/completions", "http://localhost:8080/v1");
        ok("a pasted endpoint with a slash", "localhost:8080/v1/chat/completions/", "http://localhost:8080/v1");
        ok("a pasted model list", "http://127.0.0.1:1234/v1/models", "http://127.0.0.1:1234/v1");
        ok("a pasted endpoint without a version", "http://localhost:8080/chat/completions", "http://localhost:8080/v1");
        ok("a pasted endpoint under a prefix", "https://models.school.example/api/v1/Chat/Completions", "https://models.school.example/api/v1");
        refused("every address, as servers print it", "http://0.0.0.0:11434/v1", P::listenAddress);
        refused("every IPv6 address", "http://[::]:8000/v1", P::listenAddress);
        refused("every address over https", "https://0.0.0.0:8443/v1", P::listenAddress);
        refused("empty", "   ", P::invalid);
        refused("another scheme", "ftp://localhost/v1", P::invalid);
        refused("a login in the address", "http://me:secret@localhost:11434/v1", P::invalid);
        refused("a query", "http://localhost:11434/v1?key=1", P::invalid);
        refused("no host", "http:///v1", P::invalid);
        refused("a blank in the host", "http://local host/v1", P::invalid);
    }

    void serverAddresses()
    {
        QFETCH(QString, typed);
        QFETCH(int, problem);
        QFETCH(QString, normalized);
        const ServerAddress::Check checked = ServerAddress::check(typed);
        QCOMPARE(int(checked.problem), problem);
        QCOMPARE(checked.normalized, normalized);
        if (checked.ok()) {
            // What is kept reads back the same, and may carry a key.
            QCOMPARE(ServerAddress::check(checked.normalized).normalized, normalized);
            QVERIFY(ServerAddress::mayCarryKey(QUrl(checked.normalized)));
        }
        // A listen-everywhere address is offered back with localhost, which then passes.
        const QString offered = ServerAddress::withLocalhost(typed);
        QCOMPARE(offered.isEmpty(), checked.problem != ServerAddress::Problem::listenAddress);
        if (!offered.isEmpty()) {
            QVERIFY(offered.contains(QLatin1String("://localhost")));
            QVERIFY(ServerAddress::check(offered).ok());
        }
    }
};

QTEST_GUILESS_MAIN(TestAiProvider)
#include "tst_ai_provider.moc"
