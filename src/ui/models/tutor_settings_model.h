#pragma once

#include <QCoroTask>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "row_list_model.h"
#include "screen_model.h"

#include "ai_error.h"

#include <optional>

// One radio row of the Service section.
struct ProviderRow {
    QString name;        // as stored: "gemini", "local"
    QString displayName; // in the screen's language
    QString detail;      // a line under the name; empty for none
    bool selected = false;
    bool hasKey = false;

    bool operator==(const ProviderRow &) const = default;
};

class ProviderListModel : public RowListModel<ProviderRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("filled by TutorSettingsModel")

public:
    enum Role { NameRole = Qt::UserRole + 1, DisplayNameRole, DetailRole, SelectedRole, HasKeyRole };

    using RowListModel::RowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

// What the tutor settings screen shows and changes. The key itself never
// comes back from the secret store to the screen: only whether one is saved.
class TutorSettingsModel : public ScopeModel
{
    Q_OBJECT
    QML_ELEMENT

    // In menu order.
    Q_PROPERTY(ProviderListModel *providers READ providers CONSTANT)
    Q_PROPERTY(QString providerName READ providerName NOTIFY changed)
    Q_PROPERTY(bool hasKey READ hasKey NOTIFY changed)
    // The chosen provider is the model server on this computer.
    Q_PROPERTY(bool local READ local NOTIFY changed)
    Q_PROPERTY(QString serverAddress READ serverAddress NOTIFY changed)
    // Why the address last typed was not taken; empty when it was.
    Q_PROPERTY(QString serverError READ serverError NOTIFY changed)
    // Models can be listed and the connection tested: a cloud key is saved,
    // or the local server needs none (with no model chosen yet, the test asks
    // the server for its models).
    Q_PROPERTY(bool canDiscover READ canDiscover NOTIFY changed)
    Q_PROPERTY(bool canTest READ canTest NOTIFY changed)
    Q_PROPERTY(QString keyLinkText READ keyLinkText NOTIFY changed)
    Q_PROPERTY(QString model READ model NOTIFY changed)
    Q_PROPERTY(QString defaultModel READ defaultModel NOTIFY changed)
    Q_PROPERTY(bool answerMode READ answerMode NOTIFY changed)
    Q_PROPERTY(bool automaticWebSearch READ automaticWebSearch NOTIFY changed)
    Q_PROPERTY(bool hintsFirstByDefault READ hintsFirstByDefault NOTIFY changed)
    Q_PROPERTY(bool usesPreviousChats READ usesPreviousChats NOTIFY changed)
    Q_PROPERTY(bool missedDeadlineIsLate READ missedDeadlineIsLate NOTIFY changed)
    Q_PROPERTY(bool demo READ demo NOTIFY changed)
    Q_PROPERTY(bool savingKey READ savingKey NOTIFY changed)
    Q_PROPERTY(int minimumKeyLength READ minimumKeyLength NOTIFY changed)

    Q_PROPERTY(bool discovering READ discovering NOTIFY changed)
    Q_PROPERTY(QString discoverError READ discoverError NOTIFY changed)
    Q_PROPERTY(TestState testState READ testState NOTIFY changed)
    Q_PROPERTY(QString testError READ testError NOTIFY changed)

public:
    enum class TestState { NotRun, Running, Passed, Failed };
    Q_ENUM(TestState)

    // A cloud key is long; a model server's own key is whatever its owner set.
    static constexpr int cloudKeyMinimum = 8;

    explicit TutorSettingsModel(QObject *parent = nullptr);

    ProviderListModel *providers() { return &m_providers; }
    QString providerName() const { return m_providerName; }
    bool hasKey() const { return m_hasKey; }
    bool local() const { return m_local; }
    QString serverAddress() const { return m_serverAddress; }
    QString serverError() const { return m_serverError; }
    bool canDiscover() const { return m_hasKey || m_local; }
    bool canTest() const { return m_local || m_hasKey; }
    QString keyLinkText() const { return m_keyLinkText; }
    QString model() const { return m_model; }
    QString defaultModel() const { return m_defaultModel; }
    bool answerMode() const { return m_answerMode; }
    bool automaticWebSearch() const { return m_automaticWebSearch; }
    bool hintsFirstByDefault() const { return m_hintsFirstByDefault; }
    bool usesPreviousChats() const { return m_usesPreviousChats; }
    bool missedDeadlineIsLate() const { return m_missedDeadlineIsLate; }
    bool demo() const { return m_demo; }
    bool savingKey() const { return m_savingKey; }
    int minimumKeyLength() const { return m_local ? 1 : cloudKeyMinimum; }
    bool discovering() const { return m_discovering; }
    QString discoverError() const { return m_discoverError; }
    TestState testState() const { return m_testState; }
    QString testError() const { return m_testError; }

    Q_INVOKABLE static bool canSaveKey(const QString &text, int minimumLength);
    Q_INVOKABLE void chooseProvider(int index);
    // Stores the key in the secret store; the field is cleared by the screen.
    Q_INVOKABLE void saveKey(const QString &text);
    Q_INVOKABLE void removeKey();
    // Takes the local server's address and returns it as it is kept; empty,
    // with serverError saying why, when it is refused.
    Q_INVOKABLE QString setServerAddress(const QString &text);
    Q_INVOKABLE void setModel(const QString &id);
    Q_INVOKABLE void resetModel();
    Q_INVOKABLE void setAnswerMode(bool on);
    Q_INVOKABLE void setAutomaticWebSearch(bool on);
    Q_INVOKABLE void setHintsFirstByDefault(bool on);
    Q_INVOKABLE void setUsesPreviousChats(bool on);
    Q_INVOKABLE bool openKeyPage() const;
    // Lists the models the key can use; modelsFound or discoverError follows.
    Q_INVOKABLE void discover();
    // Sends "ping" with the current model (without one, lists the server's models).
    Q_INVOKABLE void test();

Q_SIGNALS:
    void changed();
    void modelsFound(const QStringList &ids, const QString &current);

private:
    void rebuild() override;
    QCoro::Task<void> runSave(QString key);
    QCoro::Task<void> runRemove();
    QCoro::Task<void> runSetServer(QString address);
    QCoro::Task<void> runDiscover();
    QCoro::Task<void> runTest();
    // Why discovery or the test failed, kept as the cause so that its text
    // follows the language.
    struct Failure {
        std::optional<AiException> error;
        // Discovery: the key reaches no model. The test: an answer that could not be read.
        bool other = false;
        // The test of a server with no model chosen found none on it.
        bool noModels = false;
    };

    ProviderListModel m_providers;
    QString m_providerName;
    bool m_hasKey = false;
    bool m_local = false;
    QString m_serverAddress;
    QString m_serverError;
    QString m_keyLinkText;
    QString m_model;
    QString m_defaultModel;
    bool m_answerMode = true;
    bool m_automaticWebSearch = true;
    bool m_hintsFirstByDefault = false;
    bool m_usesPreviousChats = true;
    bool m_missedDeadlineIsLate = true;
    bool m_demo = false;
    bool m_savingKey = false;
    bool m_discovering = false;
    std::optional<Failure> m_discoverFailure;
    QString m_discoverError;
    TestState m_testState = TestState::NotRun;
    std::optional<Failure> m_testFailure;
    QString m_testError;
};
