/*
 * Checks the provider and model tables against fixed values: provider names and their round trip,
 * default and retired model ids, display labels, and the English and Polish key-link and tier
 * texts.
 */
#include "ai_provider.h"
#include "l10n/strings.h"

#include <QTest>

// Needed for the optional stored-model column in resolvedModel_data.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestAiProvider : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void names()
    {
        QStringList names;
        // allAiProviders yields gemini, claude and openai in that order, and each name must parse
        // back to the same provider.
        for (AiProvider p : allAiProviders) {
            names << aiProviderName(p);
            QCOMPARE(aiProviderFromName(aiProviderName(p)), std::optional(p));
        }
        QCOMPARE(names, QStringList({"gemini", "claude", "openai"}));
        QCOMPARE(aiProviderDisplayName(AiProvider::openai), "OpenAI");
        // Lookup is case-sensitive, so "Gemini" matches nothing, and neither does an empty name.
        QCOMPARE(aiProviderFromName("Gemini"), std::nullopt);
        QCOMPARE(aiProviderFromName(""), std::nullopt);
    }

    void defaultsAndLabels()
    {
        QCOMPARE(AiModels::defaultModel(AiProvider::gemini), "gemini-3.5-flash-lite");
        QCOMPARE(AiModels::defaultModel(AiProvider::claude), "claude-sonnet-5-5");
        QCOMPARE(AiModels::defaultModel(AiProvider::openai), "gpt-6-luna");
        QCOMPARE(AiModels::modelName(AiProvider::openai, "gpt-6-sol"), "GPT-6 Sol");
        // modelName labels only the provider's own ids; an OpenAI id asked of Gemini, or an
        // unknown id, comes back unchanged.
        QCOMPARE(AiModels::modelName(AiProvider::gemini, "gpt-6-sol"), "gpt-6-sol");
        QCOMPARE(AiModels::modelName(AiProvider::claude, "my-fine-tune"), "my-fine-tune");
        for (AiProvider p : allAiProviders) {
            const auto &options = AiModels::options(p);
            // Each provider in allAiProviders offers exactly two options, budget first and then
            // balanced.
            QCOMPARE(options.size(), 2);
            QCOMPARE(options[0].tier, ModelTier::budget);
            QCOMPARE(options[1].tier, ModelTier::balanced);
        }
    }

    // A stored id is kept only when it is one of the provider's options. Retired ids move to a
    // successor, which for gemini-3.5-flash is gemini-3.8-flash rather than the default. A custom
    // id, another provider's id, an id with a leading blank, or an empty string all fall back to
    // the default.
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
        // Each provider's key page address must use https.
        for (AiProvider p : allAiProviders)
            QCOMPARE(AiModels::keyUrl(p).scheme(), "https");
    }
};

QTEST_GUILESS_MAIN(TestAiProvider)
#include "tst_ai_provider.moc"
