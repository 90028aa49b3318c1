/*
 * Maps each AiProvider to its stored name, display label, wire settings, offered models and key
 * page. It also turns a stored model id into one the app offers. resolvedModel chains
 * replacementOf, options and defaultModel: a retired id is first mapped forward, and an id not in
 * the provider's list falls back to the default. For the local provider, any stored id is kept
 * after trimming. Each switch puts gemini last with a break, so the final return serves it.
 */
#include "ai_provider.h"

#include "build_config.h"
#include "l10n/strings.h"

#include <utility>

QString aiProviderName(AiProvider provider)
{
    switch (provider) {
    case AiProvider::claude: return QStringLiteral("claude");
    case AiProvider::openai: return QStringLiteral("openai");
    case AiProvider::local: return QStringLiteral("local");
    case AiProvider::gemini: break;
    }
    return QStringLiteral("gemini");
}

// Exact, case-sensitive match against aiProviderName; any other name gives nullopt.
std::optional<AiProvider> aiProviderFromName(const QString &name)
{
    for (AiProvider p : allAiProviders) {
        if (aiProviderName(p) == name)
            return p;
    }
    return std::nullopt;
}

QString aiProviderDisplayName(AiProvider provider)
{
    switch (provider) {
    case AiProvider::claude: return QStringLiteral("Claude");
    case AiProvider::openai: return QStringLiteral("OpenAI");
    case AiProvider::local: return QStringLiteral("On this computer");
    case AiProvider::gemini: break;
    }
    return QStringLiteral("Gemini");
}

QString aiProviderDisplayName(AiProvider provider, const L &l)
{
    // Only the local label is translated; the others are returned unchanged.
    if (provider == AiProvider::local)
        return l.translate("AiProvider", "On this computer");
    return aiProviderDisplayName(provider);
}

const AiProviderWire &aiProviderWire(AiProvider provider)
{
    static const AiProviderWire gemini{AiWireFormat::gemini, "x-goog-api-key", "", "", "", "Content-Type", true, true};
    static const AiProviderWire claude{AiWireFormat::claude, "x-api-key", "", "anthropic-version", "2023-06-01", "content-type", true, true};
    static const AiProviderWire openai{AiWireFormat::openai, "Authorization", "Bearer ", "", "", "Content-Type", true, true};
    // The servers people run at home speak the OpenAI form; most want no key.
    static const AiProviderWire local{AiWireFormat::openai, "Authorization", "Bearer ", "", "", "Content-Type", false, false};
    switch (provider) {
    case AiProvider::claude: return claude;
    case AiProvider::openai: return openai;
    case AiProvider::local: return local;
    case AiProvider::gemini: break;
    }
    return gemini;
}

QString modelTierName(ModelTier tier)
{
    return tier == ModelTier::balanced ? QStringLiteral("balanced") : QStringLiteral("budget");
}

namespace AiModels {

// Each cloud provider offers one budget and one balanced model.
const QList<AiModelOption> &options(AiProvider provider)
{
    static const QList<AiModelOption> gemini{
        {QStringLiteral("gemini-3.5-flash-lite"), QStringLiteral("Gemini 3.5 Flash-Lite"), ModelTier::budget},
        {QStringLiteral("gemini-3.8-flash"), QStringLiteral("Gemini 3.8 Flash"), ModelTier::balanced},
    };
    static const QList<AiModelOption> claude{
        {QStringLiteral("claude-haiku-4-5"), QStringLiteral("Claude Haiku 4.5"), ModelTier::budget},
        {QStringLiteral("claude-sonnet-5-5"), QStringLiteral("Claude Sonnet 5.5"), ModelTier::balanced},
    };
    static const QList<AiModelOption> openai{
        {QStringLiteral("gpt-6-luna"), QStringLiteral("GPT-6 Luna"), ModelTier::budget},
        {QStringLiteral("gpt-6-sol"), QStringLiteral("GPT-6 Sol"), ModelTier::balanced},
    };
    static const QList<AiModelOption> none;
    switch (provider) {
    case AiProvider::claude: return claude;
    case AiProvider::openai: return openai;
    // The local provider has no built-in list; defaultModel then returns an empty id.
    case AiProvider::local: return none;
    case AiProvider::gemini: break;
    }
    return gemini;
}

QString defaultModel(AiProvider provider)
{
    const QList<AiModelOption> &list = options(provider);
    if (list.isEmpty())
        return QString(); // chosen from what the server holds
    // Claude starts on its balanced model, the others on their cheapest.
    const ModelTier preferred = provider == AiProvider::claude ? ModelTier::balanced : ModelTier::budget;
    for (const AiModelOption &o : list) {
        if (o.tier == preferred)
            return o.id;
    }
    // Taken only when no option has the preferred tier.
    return list.first().id;
}

QString modelName(AiProvider provider, const QString &id)
{
    for (const AiModelOption &o : options(provider)) {
        if (o.id == id)
            return o.label;
    }
    // An id not in the list is shown as itself.
    return id;
}

// Exact match, one step only: "claude-sonnet-4-6" gives "claude-sonnet-5-5", and any other id
// gives nullopt.
std::optional<QString> replacementOf(const QString &id)
{
    static const std::pair<const char *, const char *> retired[] = {
        {"claude-sonnet-4-6", "claude-sonnet-5-5"},
        {"claude-sonnet-5", "claude-sonnet-5-5"},
        {"gpt-5.4-mini", "gpt-6-luna"},
        {"gemini-3.1-flash-lite", "gemini-3.5-flash-lite"},
        {"gemini-3.5-flash", "gemini-3.8-flash"},
    };
    for (const auto &[from, to] : retired) {
        if (id == QLatin1String(from))
            return QString::fromLatin1(to);
    }
    return std::nullopt;
}

// Example: a stored "gemini-3.5-flash" becomes "gemini-3.8-flash", which Gemini offers, so it is
// returned. An OpenAI id stored under Claude is not in Claude's list and falls back to
// claude-sonnet-5-5.
QString resolvedModel(AiProvider provider, const std::optional<QString> &stored)
{
    if (!stored)
        return defaultModel(provider);
    // A local id is kept as typed, only trimmed, and may end up empty.
    if (provider == AiProvider::local)
        return stored->trimmed();
    const QString id = replacementOf(*stored).value_or(*stored);
    for (const AiModelOption &o : options(provider)) {
        if (o.id == id)
            return id;
    }
    return defaultModel(provider);
}

QUrl keyUrl(AiProvider provider)
{
    switch (provider) {
    case AiProvider::claude: return QUrl(QString::fromUtf8(BuildConfig::anthropicKeysUrl));
    case AiProvider::openai: return QUrl(QString::fromUtf8(BuildConfig::openAiKeysUrl));
    // The local provider has no key page, so its URL is empty and its link text below is empty
    // too.
    case AiProvider::local: return QUrl();
    case AiProvider::gemini: break;
    }
    return QUrl(QString::fromUtf8(BuildConfig::geminiKeysUrl));
}

QString keyLinkText(AiProvider provider, const L &l)
{
    switch (provider) {
    case AiProvider::claude: return l.translate("AiProvider", "Anthropic Console, API keys");
    case AiProvider::openai: return l.translate("AiProvider", "OpenAI Platform, API keys");
    case AiProvider::local: return QString();
    case AiProvider::gemini: break;
    }
    return l.translate("AiProvider", "Google AI Studio, Get API key (free)");
}

QString tierDescription(ModelTier tier, const L &l)
{
    if (tier == ModelTier::balanced)
        return l.translate("AiProvider", "Smarter · still cheap");
    return l.translate("AiProvider", "Fastest & cheapest");
}

} // namespace AiModels
