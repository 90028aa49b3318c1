/*
 * Backs the tutor settings screen: the provider list, key entry, the local server address, model
 * choice, toggles, and two asynchronous checks (model discovery and a connection test). Actions
 * write to the scope's AI and chat stores and then call rebuild(), which re-reads the stores and
 * turns stored failures into text in the current language. Each run* coroutine holds the model in
 * a QPointer, because the model may be destroyed while the coroutine awaits. After an await, each
 * of them rebuilds or returns only if that pointer is still set. m_discovering and the Running
 * test state keep a second discover or test from starting while one is in flight.
 */
#include "tutor_settings_model.h"

#include "chat_session.h"
#include "html_text.h"
#include "scope.h"
#include "server_address.h"

#include "l10n/strings.h"

#include "build_config.h"

#include <QDesktopServices>

QVariant ProviderListModel::data(const QModelIndex &index, int role) const
{
    const ProviderRow *r = rowAt(index);
    if (!r)
        return {};
    switch (role) {
    case NameRole: return r->name;
    case DisplayNameRole: return r->displayName;
    case DetailRole: return r->detail;
    case SelectedRole: return r->selected;
    case HasKeyRole: return r->hasKey;
    }
    return {};
}

QHash<int, QByteArray> ProviderListModel::roleNames() const
{
    return {{NameRole, "name"}, {DisplayNameRole, "displayName"}, {DetailRole, "detail"}, {SelectedRole, "selected"}, {HasKeyRole, "hasKey"}};
}

// Built once here, so with no scope yet the properties hold the fallback values rebuild uses:
// gemini and the build's default server.
TutorSettingsModel::TutorSettingsModel(QObject *parent)
    : ScopeModel(parent)
    , m_providers(this)
{
    rebuild();
}

// Trims first, so whitespace alone never counts. With minimumLength 10, "  abc  " trims to 3
// characters and gives false.
bool TutorSettingsModel::canSaveKey(const QString &text, int minimumLength)
{
    const QString key = HtmlText::trim(text);
    return !key.isEmpty() && key.size() >= minimumLength;
}

void TutorSettingsModel::chooseProvider(int index)
{
    // index counts into allAiProviders, the same order the provider rows are listed in.
    if (!m_scope || !m_scope->ai() || index < 0 || index >= int(allAiProviders.size()))
        return;
    // A new provider drops every test and discovery result and any server address error, since
    // they described the old provider.
    m_testState = TestState::NotRun;
    m_testFailure.reset();
    m_discoverFailure.reset();
    m_serverError.clear();
    m_scope->ai()->setProvider(allAiProviders[index]);
    rebuild();
}

QString TutorSettingsModel::setServerAddress(const QString &text)
{
    // Returns the normalized address when accepted and empty when refused. A refusal leaves the
    // stored address unchanged and shows m_serverError.
    if (!m_scope || !m_scope->ai())
        return QString();
    const L &l = stringsOf(m_scope);
    const ServerAddress::Check checked = ServerAddress::check(text);
    switch (checked.problem) {
    case ServerAddress::Problem::invalid:
        m_serverError = l.translate("TutorSettings", "Enter an address such as %1.").arg(QString::fromUtf8(BuildConfig::localAiServer));
        Q_EMIT changed();
        return QString();
    case ServerAddress::Problem::plainHttpElsewhere:
        m_serverError = l.translate("TutorSettings", "Plain http:// works only for this computer (localhost, 127.x.x.x or ::1). "
                                                     "For another computer, use an https:// address.");
        Q_EMIT changed();
        return QString();
    case ServerAddress::Problem::listenAddress:
        m_serverError = l.translate("TutorSettings", "That is the address the server listens on, not one to reach it by. Use localhost instead: %1")
                            .arg(ServerAddress::withLocalhost(text));
        Q_EMIT changed();
        return QString();
    case ServerAddress::Problem::none:
        break;
    }
    m_serverError.clear();
    // An unchanged address is not saved again; changed is still emitted to clear an earlier error.
    if (checked.normalized == m_scope->ai()->localServer()) {
        Q_EMIT changed();
        return checked.normalized;
    }
    // Saving runs in the background; the normalized address is returned before the save completes.
    auto task = runSetServer(checked.normalized);
    Q_UNUSED(task)
    return checked.normalized;
}

QCoro::Task<void> TutorSettingsModel::runSetServer(QString address)
{
    const QPointer<TutorSettingsModel> self(this);
    const QPointer<AiStore> ai(m_scope ? m_scope->ai() : nullptr);
    if (!ai)
        co_return;
    // A different server makes any earlier test result stale, so the test state is reset before
    // the store saves.
    m_testState = TestState::NotRun;
    m_testError.clear();
    m_discoverError.clear();
    auto setting = ai->setLocalServer(std::move(address));
    co_await std::move(setting);
    if (self)
        self->rebuild();
}

void TutorSettingsModel::saveKey(const QString &text)
{
    // Ignored while a save is in flight, and when the trimmed key is shorter than the provider's
    // minimum.
    if (!canSaveKey(text, minimumKeyLength()) || m_savingKey)
        return;
    auto task = runSave(text);
    Q_UNUSED(task)
}

QCoro::Task<void> TutorSettingsModel::runSave(QString key)
{
    const QPointer<TutorSettingsModel> self(this);
    const QPointer<AiStore> ai(m_scope ? m_scope->ai() : nullptr);
    if (!ai)
        co_return;
    // m_savingKey stays set across the await. The key is saved for the provider that was current
    // when the save began.
    m_savingKey = true;
    m_testState = TestState::NotRun;
    m_testFailure.reset();
    m_testError.clear();
    Q_EMIT changed();
    auto saving = ai->saveKey(std::move(key), ai->provider());
    co_await std::move(saving);
    if (!self)
        co_return;
    m_savingKey = false;
    rebuild();
}

void TutorSettingsModel::removeKey()
{
    auto task = runRemove();
    Q_UNUSED(task)
}

QCoro::Task<void> TutorSettingsModel::runRemove()
{
    const QPointer<TutorSettingsModel> self(this);
    const QPointer<AiStore> ai(m_scope ? m_scope->ai() : nullptr);
    if (!ai)
        co_return;
    // Test and discovery results depended on the key, so they are dropped before it is cleared.
    m_testState = TestState::NotRun;
    m_testFailure.reset();
    m_discoverFailure.reset();
    auto clearing = ai->clearKey(ai->provider());
    co_await std::move(clearing);
    if (self)
        self->rebuild();
}

void TutorSettingsModel::setModel(const QString &id)
{
    // Blank ids are ignored. A new model makes any earlier test result stale.
    if (!m_scope || !m_scope->ai() || HtmlText::trim(id).isEmpty())
        return;
    m_scope->ai()->setModel(id);
    m_testState = TestState::NotRun;
    m_testFailure.reset();
    rebuild();
}

void TutorSettingsModel::resetModel()
{
    if (m_scope && m_scope->ai())
        m_scope->ai()->resetModelToDefault();
}

void TutorSettingsModel::setAnswerMode(bool on)
{
    if (m_scope && m_scope->ai())
        m_scope->ai()->setAnswerMode(on);
}

void TutorSettingsModel::setAutomaticWebSearch(bool on)
{
    if (m_scope && m_scope->ai())
        m_scope->ai()->setAutomaticWebSearch(on);
}

void TutorSettingsModel::setHintsFirstByDefault(bool on)
{
    if (m_scope && m_scope->chats())
        m_scope->chats()->setHintsFirstByDefault(on);
}

void TutorSettingsModel::setUsesPreviousChats(bool on)
{
    if (m_scope && m_scope->chats())
        m_scope->chats()->setUsesPreviousChatContext(on);
}

bool TutorSettingsModel::openKeyPage() const
{
    if (!m_scope || !m_scope->ai())
        return false;
    // False with no AI store, or when the desktop refuses to open the page.
    return QDesktopServices::openUrl(AiModels::keyUrl(m_scope->ai()->provider()));
}

void TutorSettingsModel::discover()
{
    if (m_discovering)
        return;
    auto task = runDiscover();
    Q_UNUSED(task)
}

QCoro::Task<void> TutorSettingsModel::runDiscover()
{
    const QPointer<TutorSettingsModel> self(this);
    const QPointer<AiStore> ai(m_scope ? m_scope->ai() : nullptr);
    if (!ai)
        co_return;
    // Busy from the first click: a second one while the key is read starts nothing.
    m_discovering = true;
    m_discoverFailure.reset();
    rebuild();
    // Provider, connection and server are read before the await, so the listing asks what was
    // configured at the click even if the settings change meanwhile.
    const AiProvider provider = ai->provider();
    const AiConnection connection = m_scope->aiConnection();
    const QString server = ai->localServer();
    auto reading = ai->key(provider);
    const std::optional<QString> key = co_await std::move(reading);
    if (!self)
        co_return;
    // A model server on this computer may need no key.
    const bool canAsk = key || !aiProviderWire(provider).keyRequired;
    QStringList ids;
    std::optional<Failure> failure;
    // When a key is required and none is stored, nothing is asked: m_discoverFailure ends empty
    // and modelsFound is not emitted.
    if (canAsk) {
        AiService service(connection);
        service.setLocalServer(server);
        try {
            auto listing = service.listModels(provider, key.value_or(QString()));
            ids = co_await std::move(listing);
        } catch (const AiException &e) {
            failure = Failure{e, false};
        }
        if (!self)
            co_return;
        // An empty listing counts as a failure with no error. rebuild shows it as the no-models
        // hint for the local server and as the no-usable-models text for other providers.
        if (!failure && ids.isEmpty())
            failure = Failure{std::nullopt, true};
    }
    // Server models are stored only when the server asked is still the configured one and it
    // answered. A reply of [a, b] stores both, an empty reply stores an empty list, and a thrown
    // error leaves the old list.
    m_discovering = false;
    m_discoverFailure = failure;
    // The chat's model menu offers what this server holds.
    if (ai && provider == AiProvider::local && server == ai->localServer() && (!failure || !failure->error))
        ai->setLocalModels(ids);
    rebuild();
    // Carries the ids and the current model only after a listing that returned at least one id.
    if (canAsk && !failure)
        Q_EMIT modelsFound(ids, ai ? ai->model() : QString());
}

void TutorSettingsModel::test()
{
    if (m_testState == TestState::Running)
        return;
    auto task = runTest();
    Q_UNUSED(task)
}

QCoro::Task<void> TutorSettingsModel::runTest()
{
    const QPointer<TutorSettingsModel> self(this);
    const QPointer<AiStore> ai(m_scope ? m_scope->ai() : nullptr);
    if (!ai)
        co_return;
    // As in discovery, the settings are read before any await.
    const AiProvider provider = ai->provider();
    const QString model = ai->model();
    const AiConnection connection = m_scope->aiConnection();
    const QString server = ai->localServer();
    const TestState before = m_testState;
    m_testState = TestState::Running;
    m_testFailure.reset();
    rebuild();
    auto reading = ai->key(provider);
    const std::optional<QString> key = co_await std::move(reading);
    if (!self)
        co_return;
    if (!key && aiProviderWire(provider).keyRequired) {
        // A missing required key puts back the earlier state instead of reporting a failure.
        m_testState = before == TestState::Running ? TestState::NotRun : before;
        rebuild();
        co_return;
    }
    AiService service(connection);
    service.setLocalServer(server);
    AiChatMessage ping;
    ping.text = QStringLiteral("ping");
    std::optional<Failure> failure;
    try {
        // Without a model no chat request can go out, so the test asks for the model list and
        // treats an empty list as the no-models failure.
        if (model.isEmpty()) {
            // Nothing to ping yet: a server that lists its models answers.
            auto listing = service.listModels(provider, key.value_or(QString()));
            if ((co_await std::move(listing)).isEmpty())
                failure = Failure{std::nullopt, false, true};
        } else {
            // A one-message "ping" to the chosen model. Any reply passes, and the reply itself is
            // dropped.
            auto sending = service.send(key.value_or(QString()), {ping}, model, provider);
            co_await std::move(sending);
        }
    } catch (const AiException &e) {
        // An AiException keeps its error for aiErrorText; any other exception becomes the
        // unreadable-response failure.
        failure = Failure{e, false};
    } catch (const std::exception &) {
        failure = Failure{std::nullopt, true};
    }
    if (!self)
        co_return;
    m_testState = failure ? TestState::Failed : TestState::Passed;
    m_testFailure = failure;
    rebuild();
}

// Re-reads every store value on each call. With no AI store it shows gemini's defaults and the
// build's default local server.
void TutorSettingsModel::rebuild()
{
    AiStore *ai = m_scope ? m_scope->ai() : nullptr;
    ChatStore *chats = m_scope ? m_scope->chats() : nullptr;
    AppState *state = m_scope ? m_scope->state() : nullptr;
    const L &l = stringsOf(m_scope);
    QList<ProviderRow> rows;
    for (AiProvider p : allAiProviders) {
        const QString detail = p == AiProvider::local ? l.translate("TutorSettings", "Free · works without the internet") : QString();
        rows.append(ProviderRow{aiProviderName(p), aiProviderDisplayName(p, l), detail, ai && ai->provider() == p, ai && ai->hasKeyFor(p)});
    }
    m_providers.setRows(std::move(rows));
    const AiProvider provider = ai ? ai->provider() : AiProvider::gemini;
    m_providerName = aiProviderDisplayName(provider, l);
    m_hasKey = ai && ai->hasKey();
    m_local = provider == AiProvider::local;
    m_serverAddress = ai ? ai->localServer() : QString::fromUtf8(BuildConfig::localAiServer);
    m_keyLinkText = AiModels::keyLinkText(provider, l);
    m_model = ai ? ai->model() : AiModels::defaultModel(provider);
    m_defaultModel = AiModels::defaultModel(provider);
    // Failure texts in the language of now, not of when they happened.
    const QString noModelsOnServer =
        l.translate("TutorSettings", "The server has no models yet: download one in the program that runs them, then look again.");
    // A discovery failure without an error gets the download hint for the local server and the
    // no-usable-models text for other providers.
    m_discoverError.clear();
    if (m_discoverFailure) {
        m_discoverError = m_discoverFailure->error ? aiErrorText(l, *m_discoverFailure->error, provider, m_serverAddress)
            : provider == AiProvider::local        ? noModelsOnServer
                                                   : l.translate("TutorSettings", "No usable models returned for this key.");
    }
    m_testError.clear();
    // For a test failure, an error goes through aiErrorText, noModels reuses the server hint, and
    // anything else reads as an unreadable response.
    if (m_testFailure) {
        m_testError = m_testFailure->error ? aiErrorText(l, *m_testFailure->error, provider, m_serverAddress)
            : m_testFailure->noModels      ? noModelsOnServer
                                           : l.translate("ChatSession", "Couldn't read the AI response.");
    }
    // Without stores, answer mode, web search, previous chats and missed-deadline-is-late default
    // to on; hints first defaults to off.
    m_answerMode = ai ? ai->answerMode() : true;
    m_automaticWebSearch = ai ? ai->automaticWebSearch() : true;
    m_hintsFirstByDefault = chats && chats->hintsFirstByDefault();
    m_usesPreviousChats = chats ? chats->usesPreviousChatContext() : true;
    m_missedDeadlineIsLate = state ? state->missedDeadlineIsLate() : true;
    m_demo = state && ai && ChatSession::usesDemoTutor(*state, *ai);
    // When a test no longer applies, an old result is cleared, but a running test is left to
    // finish and report.
    if (!canTest() && m_testState != TestState::Running) {
        m_testState = TestState::NotRun;
        m_testFailure.reset();
        m_testError.clear();
    }
    Q_EMIT changed();
}
