#pragma once

#include "ai_provider.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class Storage;

// The tutor's settings: provider, model (remembered per provider), answer
// mode, automatic web search, and which providers have a key. Keys stay in
// the secret store and are read from it whenever a request needs one.
class AiStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString provider READ providerName NOTIFY changed)
    Q_PROPERTY(QString model READ model NOTIFY changed)
    Q_PROPERTY(bool answerMode READ answerMode NOTIFY changed)
    Q_PROPERTY(bool automaticWebSearch READ automaticWebSearch NOTIFY changed)
    Q_PROPERTY(bool hasKey READ hasKey NOTIFY changed)
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(QString localServer READ localServer NOTIFY changed)

public:
    // Reads the preferences; no key flags until load().
    explicit AiStore(Storage &storage, QObject *parent = nullptr);

    AiProvider provider() const { return m_provider; }
    QString providerName() const { return aiProviderName(m_provider); }
    const QString &model() const { return m_model; }
    bool answerMode() const { return m_answerMode; }
    bool automaticWebSearch() const { return m_automaticWebSearch; }
    const QHash<AiProvider, bool> &hasKeyByProvider() const { return m_hasKey; }
    bool hasKey() const { return hasKeyFor(m_provider); }
    bool hasKeyFor(AiProvider provider) const { return m_hasKey.value(provider, false); }
    // The chosen provider can be asked: a cloud one has its key, the local
    // server a model (its key is optional).
    bool ready() const;
    // The local server's API base, checked (see ServerAddress).
    const QString &localServer() const { return m_localServer; }
    // The models the local server listed when it was last asked; the chat
    // offers them without asking again.
    const QStringList &localModels() const { return m_localModels; }

    // Records, for every provider, whether its account holds anything.
    QCoro::Task<void> load();
    QCoro::Task<std::optional<QString>> key(AiProvider provider) const;
    // Stores the trimmed key; an empty one changes nothing.
    QCoro::Task<void> saveKey(QString key, AiProvider provider);
    QCoro::Task<void> clearKey(AiProvider provider);
    // Every provider's key goes (signing out).
    QCoro::Task<void> forgetKeys();

    void setProvider(AiProvider provider);
    // Any id is taken, trimmed: menu choices, discovered and custom models alike.
    void setModel(const QString &id);
    void resetModelToDefault();
    void setAnswerMode(bool on);
    void setAutomaticWebSearch(bool on);
    // Takes a checked address only. A key saved for the old address is
    // removed first: it never goes to a server it was not given for.
    QCoro::Task<void> setLocalServer(QString address);
    // Remembers what the local server listed; another address forgets it.
    void setLocalModels(const QStringList &ids);

    static QString keyAccount(AiProvider provider);

Q_SIGNALS:
    void changed();

private:
    Storage &m_storage;
    AiProvider m_provider = AiProvider::gemini;
    QString m_model;
    bool m_answerMode = true;
    bool m_automaticWebSearch = true;
    QString m_localServer;
    QStringList m_localModels;
    QHash<AiProvider, bool> m_hasKey;
};
