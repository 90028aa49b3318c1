#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>

class L;

// The three cloud model providers, and a model server on the student's own
// computer. The value's name is what preferences and secret-store accounts
// hold; gemini is the fallback for anything unknown.
enum class AiProvider { gemini, claude, openai, local };
inline constexpr std::array<AiProvider, 4> allAiProviders{AiProvider::gemini, AiProvider::claude, AiProvider::openai, AiProvider::local};
inline constexpr std::array<AiProvider, 3> cloudAiProviders{AiProvider::gemini, AiProvider::claude, AiProvider::openai};

QString aiProviderName(AiProvider provider);
std::optional<AiProvider> aiProviderFromName(const QString &name);
// "Gemini", "Claude", "OpenAI", "On this computer"
QString aiProviderDisplayName(AiProvider provider);
QString aiProviderDisplayName(AiProvider provider, const L &l);

// How a provider's requests and streamed replies are shaped.
enum class AiWireFormat { openai, claude, gemini };

// What is fixed per provider on the wire: its format, the header that carries
// the key (after its prefix) and the API version it asks for. One row per
// provider; every request of src/ai takes its headers from here.
struct AiProviderWire {
    AiWireFormat format;
    const char *keyHeader;
    const char *keyPrefix;
    const char *versionHeader; // empty: the provider takes no version header
    const char *version;
    const char *contentTypeHeader; // spelled as the provider's reference does
    bool keyRequired; // false: the key header goes only when a key is saved
    bool webSearch;   // the provider offers a web-search tool
};
const AiProviderWire &aiProviderWire(AiProvider provider);

enum class ModelTier { budget, balanced };
QString modelTierName(ModelTier tier);

struct AiModelOption {
    QString id;
    QString label;
    ModelTier tier;

    bool operator==(const AiModelOption &) const = default;
};

namespace AiModels {

// The two offered models of a provider, in menu order; none for a local server.
const QList<AiModelOption> &options(AiProvider provider);
QString defaultModel(AiProvider provider);
// The option's label; any other id (a custom or discovered model) as it stands.
QString modelName(AiProvider provider, const QString &id);
// A stored id brought up to date: retired ids are replaced, and anything that
// is not one of the provider's options becomes its default. A local server's
// models are whatever it holds, so its stored id is kept as it is.
QString resolvedModel(AiProvider provider, const std::optional<QString> &stored);
// The replacement of a retired id; none for an id that is not retired.
std::optional<QString> replacementOf(const QString &id);

// Where a student gets a key (a setting of the build), and the link's text;
// empty for a local server.
QUrl keyUrl(AiProvider provider);
QString keyLinkText(AiProvider provider, const L &l);
// The line under a model's name in the model menu.
QString tierDescription(ModelTier tier, const L &l);

} // namespace AiModels
