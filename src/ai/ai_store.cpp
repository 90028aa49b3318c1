/*
 * Keeps the tutor's AI settings in the storage's preferences and tracks, per provider, whether the
 * secret store holds a key. The constructor reads each preference at once and falls back to a
 * default for any value that is missing or unusable. Key presence stays false until load() has
 * read every provider's account. Setters update the member, write the preference and emit
 * changed(); setLocalModels and setLocalServer do none of this when nothing differs. Coroutines
 * that await the secret store hold a QPointer and stop if the object was destroyed meanwhile, and
 * key text itself is never kept in members.
 */
#include "ai_store.h"

#include "build_config.h"
#include "server_address.h"
#include "storage.h"

#include <QPointer>
#include <QSettings>

namespace {

// The model ids the local server listed at the last look.
constexpr auto localModelsKey = "ai_local_models";

// One preference per provider, so switching providers brings back the model last chosen for that
// provider.
QString modelKey(AiProvider provider)
{
    return QString::fromLatin1(PrefKeys::aiModelPrefix) + aiProviderName(provider);
}

// Separates an absent preference (nullopt) from a stored one, so callers can tell a missing
// setting from a value.
std::optional<QString> optionalString(const QSettings &prefs, const QString &key)
{
    const QVariant v = prefs.value(key);
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

// An absent key yields the fallback; a stored value goes through QVariant::toBool.
bool boolOr(const QSettings &prefs, const char *key, bool fallback)
{
    const QVariant v = prefs.value(QString::fromLatin1(key));
    return v.isValid() ? v.toBool() : fallback;
}

} // namespace

AiStore::AiStore(Storage &storage, QObject *parent)
    : QObject(parent)
    , m_storage(storage)
{
    const QSettings &prefs = m_storage.preferences();
    const auto name = optionalString(prefs, QString::fromLatin1(PrefKeys::aiProvider));
    // A missing or unknown provider name falls back to gemini rather than failing.
    m_provider = name ? aiProviderFromName(*name).value_or(AiProvider::gemini) : AiProvider::gemini;
    m_model = AiModels::resolvedModel(m_provider, optionalString(prefs, modelKey(m_provider)));
    // Both toggles default to on when they were never set.
    m_answerMode = boolOr(prefs, PrefKeys::aiAnswerMode, true);
    m_automaticWebSearch = boolOr(prefs, PrefKeys::aiAutomaticWebSearch, true);
    // An address edited by hand into something unsafe falls back to the default.
    const auto server = ServerAddress::check(prefs.value(QString::fromLatin1(PrefKeys::aiLocalServer)).toString());
    m_localServer = server.ok() ? server.normalized : QString::fromUtf8(BuildConfig::localAiServer);
    // A missing entry reads as an empty list.
    m_localModels = prefs.value(QString::fromLatin1(localModelsKey)).toStringList();
}

void AiStore::setLocalModels(const QStringList &ids)
{
    // Equal lists return early, so an unchanged listing writes no preference and sends no signal.
    if (ids == m_localModels)
        return;
    m_localModels = ids;
    // An empty list removes the preference instead of storing one, so absent and empty read the
    // same at construction.
    if (ids.isEmpty())
        m_storage.preferences().remove(QString::fromLatin1(localModelsKey));
    else
        m_storage.preferences().setValue(QString::fromLatin1(localModelsKey), ids);
    Q_EMIT changed();
}

bool AiStore::ready() const
{
    // A provider that needs a key is ready exactly when its key exists; any other provider needs a
    // non-empty model id.
    if (aiProviderWire(m_provider).keyRequired)
        return hasKey();
    return !m_model.isEmpty();
}

QCoro::Task<void> AiStore::setLocalServer(QString address)
{
    const auto checked = ServerAddress::check(address);
    // An invalid address, or the current one, does nothing: no key is removed and no signal is
    // sent.
    if (!checked.ok() || checked.normalized == m_localServer)
        co_return;
    QPointer<AiStore> self(this);
    co_await m_storage.secrets().remove(keyAccount(AiProvider::local));
    if (!self)
        co_return;
    // Marked absent to match the removal just awaited, before the address itself changes.
    m_hasKey.insert(AiProvider::local, false);
    m_localServer = checked.normalized;
    m_storage.preferences().setValue(QString::fromLatin1(PrefKeys::aiLocalServer), m_localServer);
    // Another server holds other models.
    m_localModels.clear();
    m_storage.preferences().remove(QString::fromLatin1(localModelsKey));
    Q_EMIT changed();
}

QString AiStore::keyAccount(AiProvider provider)
{
    return QString::fromLatin1(SecretKeys::aiKeyPrefix) + aiProviderName(provider);
}

QCoro::Task<void> AiStore::load()
{
    QPointer<AiStore> self(this);
    // Gathered locally and assigned once, so readers never see a half-filled map, and a destroyed
    // object drops the partial result.
    QHash<AiProvider, bool> found;
    for (AiProvider p : allAiProviders) {
        // Providers are read one at a time; only whether a value exists is kept, never the key
        // text.
        const auto value = co_await m_storage.secrets().read(keyAccount(p));
        if (!self)
            co_return;
        found.insert(p, value.has_value());
    }
    m_hasKey = found;
    Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> AiStore::key(AiProvider provider) const
{
    // Read from the secret store on every call; nothing is cached here.
    return m_storage.secrets().read(keyAccount(provider));
}

QCoro::Task<void> AiStore::saveKey(QString key, AiProvider provider)
{
    // A key of only whitespace trims to empty and is ignored, leaving any stored key untouched.
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty())
        co_return;
    QPointer<AiStore> self(this);
    PlatformSecretStore &secrets = m_storage.secrets();
    const QString account = keyAccount(provider);
    co_await secrets.write(account, trimmed);
    // Read back after writing, so hasKey reflects what the store holds afterwards, not merely that
    // a write was attempted.
    const auto back = co_await secrets.read(account);
    if (!self)
        co_return;
    m_hasKey.insert(provider, back.has_value());
    Q_EMIT changed();
}

QCoro::Task<void> AiStore::clearKey(AiProvider provider)
{
    QPointer<AiStore> self(this);
    co_await m_storage.secrets().remove(keyAccount(provider));
    if (!self)
        co_return;
    m_hasKey.insert(provider, false);
    Q_EMIT changed();
}

QCoro::Task<void> AiStore::forgetKeys()
{
    QPointer<AiStore> self(this);
    // Providers are cleared in sequence, and each clearKey emits changed() on its own; the guard
    // stops the loop once the object is gone.
    for (AiProvider p : allAiProviders) {
        if (!self)
            co_return;
        co_await clearKey(p);
    }
}

void AiStore::setProvider(AiProvider provider)
{
    // Unlike setLocalModels, this always writes and signals, even when the provider is already the
    // current one.
    m_provider = provider;
    QSettings &prefs = m_storage.preferences();
    prefs.setValue(QString::fromLatin1(PrefKeys::aiProvider), aiProviderName(provider));
    // The resolved id is not written back: a custom model stays stored.
    m_model = AiModels::resolvedModel(provider, optionalString(prefs, modelKey(provider)));
    Q_EMIT changed();
}

void AiStore::setModel(const QString &id)
{
    // Stored only under the current provider's key; other providers keep their choices.
    m_model = id.trimmed();
    m_storage.preferences().setValue(modelKey(m_provider), m_model);
    Q_EMIT changed();
}

void AiStore::resetModelToDefault()
{
    // Goes through setModel, so the default is stored as an explicit choice for this provider.
    setModel(AiModels::defaultModel(m_provider));
}

void AiStore::setAnswerMode(bool on)
{
    // Written and signalled even when the value is unchanged.
    m_answerMode = on;
    m_storage.preferences().setValue(QString::fromLatin1(PrefKeys::aiAnswerMode), on);
    Q_EMIT changed();
}

void AiStore::setAutomaticWebSearch(bool on)
{
    m_automaticWebSearch = on;
    m_storage.preferences().setValue(QString::fromLatin1(PrefKeys::aiAutomaticWebSearch), on);
    Q_EMIT changed();
}
