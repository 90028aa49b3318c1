#include "tollo_app.h"

#include "build_config.h"
#include "embedded_web.h"
#include "notifier.h"
#include "scope.h"

#include "l10n/strings.h"
#include "theme.h"
#include "window_activation.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlExtensionPlugin>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstdio>
#include <utility>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

Q_IMPORT_QML_PLUGIN(TolloPlugin)

namespace {

// The web engine refuses to run as root with its sandbox on: it ends the
// whole process when the first page opens. Root gets the sandbox turned off
// (true); anyone else keeps it, and so does anyone who chose already.
bool turnSandboxOffForRoot()
{
#ifdef Q_OS_UNIX
    if (geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
        || qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(QLatin1Char(' ')).contains(QLatin1String("--no-sandbox")))
        return false;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
#else
    return false;
#endif
}

// Whose chats the tutor shows: the sample school's, the signed-in account's
// (empty while it is not known yet), or nobody's.
std::optional<QString> chatAccount(const AppState &state)
{
    if (state.isDemo())
        return QString::fromLatin1(ChatStore::sampleAccount);
    if (state.needsSignIn())
        return std::nullopt;
    if (state.user() && !state.user()->id.isEmpty())
        return ChatStore::accountFor(state.user()->id);
    return QString();
}

} // namespace

void TolloApp::nameApplication()
{
    QGuiApplication::setOrganizationName(QStringLiteral("Norrowind"));
    QGuiApplication::setApplicationName(QStringLiteral("Tollo"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tollo"));
    // Lets the desktop match the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QLatin1String(BuildConfig::appId));
}

void TolloApp::setupApplication()
{
    EmbeddedWeb::prepareSharedContext();
    nameApplication();
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

TolloApp::TolloApp(Storage &storage, const EskraConnection &school, QObject *parent)
    : QObject(parent)
    , m_storage(storage)
    , m_settings(storage)
    , m_auth(storage)
    // The state speaks whatever language the settings select at the moment it speaks.
    , m_state(m_auth, [this]() -> const L & { return lookupL(m_settings.resolvedLanguage()); }, std::make_unique<EskraClient>(school))
    , m_ai(storage)
    // Reads the stored conversations.
    , m_chats(storage)
    , m_signOut(m_state)
    , m_integrations(m_state, Notifier::instance())
    , m_language(&m_engine)
    , m_placement(storage.preferences())
{
    if (turnSandboxOffForRoot()) {
        const L &l = lookupL(m_settings.resolvedLanguage());
        const QString note = l.translate("TolloApp", "Tollo is running as root, so the school's pages open without the web engine's sandbox. Start Tollo as a normal user to keep the sandbox on.");
        std::fprintf(stderr, "%s\n", qUtf8Printable(note));
    }
    // The sign-in page, the school pages and the renewal go where the client goes.
    if (!school.origin.isEmpty())
        SchoolWeb::configure(school.origin, school.trustedCertificates);
    // A refused token is renewed in a hidden page of the school before anyone is asked to sign in.
    m_state.renewSession = [this](std::optional<QString> refused) { return m_renewer.renew(std::move(refused)); };
    m_signOut.stopRenewal = [this] { m_renewer.abandon(); };
    // On disk before the sign-out goes on: the next account never sees these chats.
    m_signOut.clearChats = [this] {
        m_chats.clearAll();
        m_chats.flush();
    };
    // Each account, and the sample school, sees only its own chats.
    connect(&m_state, &AppState::changed, &m_chats, [this] { m_chats.setAccount(chatAccount(m_state)); });
    m_signOut.forgetAiKeys = [this] { return m_ai.forgetKeys(); };
    m_signOut.clearWebsiteData = [] { return clearSchoolWebsiteData(); };
    m_signOut.clearIntegrations = [this] { return m_integrations.signedOut(); };
    // Every full load replans the notes; ticking work off replans deadlines.
    m_state.onRefreshed = [this](QList<ChangeItem> changes) { return m_integrations.refreshed(std::move(changes)); };
    m_state.onOpenWorkChanged = [this] { m_integrations.openWorkChanged(); };
    m_notesLanguage = m_settings.resolvedLanguage();
    // A clicked note brings the window forward, with the token the
    // notification server sent for the click (or the one of the start that
    // asked for the tab); the shell opens its tab.
    connect(&Notifier::instance(), &Notifier::routeChanged, this, [this] {
        if (!Notifier::instance().route())
            return;
        const QString token = std::exchange(m_activationToken, QString());
        bringForward(token.isEmpty() ? Notifier::instance().backend().activationToken() : token);
    });
    // The app's QML module lives in the resources under :/Tollo.
    m_engine.addImportPath(QStringLiteral("qrc:/"));
    followSettings();
    connect(&m_settings, &SettingsStore::changed, this, &TolloApp::followSettings);
}

TolloApp::~TolloApp() = default;

QCoro::Task<bool> TolloApp::start()
{
    // The window's QML compiles on the engine's loader thread while the
    // secret store and the disk answer; load() below picks up the result.
    const QUrl main(QStringLiteral("qrc:/Tollo/qml/Main.qml"));
    auto *compiling = new QQmlComponent(&m_engine, main, QQmlComponent::Asynchronous, this);
    // A sign-out the last run could not finish (the window closed) ends
    // before anything of the account is read.
    if (SignOut::pending()) {
        auto finishing = m_signOut.run(SignOut::pendingErasesChats());
        co_await std::move(finishing);
    }
    // Token, marks and the cached snapshot, and which providers have a key,
    // before the first frame. The keys are asked for while the snapshot is read.
    auto loading = m_state.load();
    auto keys = m_ai.load();
    co_await std::move(loading);
    co_await std::move(keys);

    CurrentTheme::of(&m_engine)->setSettings(&m_settings);
    AppScope *scope = AppScope::of(&m_engine);
    scope->setStores(&m_state, &m_settings);
    scope->setTutorStores(&m_ai, &m_chats);
    scope->setSignOut(&m_signOut);
    scope->setIntegrations(&m_integrations);
    scope->setNotifier(&Notifier::instance());
    scope->setLanguage(m_language.language());
    connect(&m_language, &LanguageSwitcher::languageChanged, scope, [this, scope] { scope->setLanguage(m_language.language()); });
    // The first window draws with OpenGL where it can, in software elsewhere.
    EmbeddedWeb::settleGraphics();
    m_engine.load(main);
    delete compiling;
    if (!window())
        co_return false;
    m_placement.show(window());
    // Decoded while the render thread draws the first frame.
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/Tollo/icons/tollo.png")));
    // The window is up: a missing notification service only costs the notes.
    const QPointer<TolloApp> self(this);
    co_await Notifier::instance().init();
    if (self)
        co_await m_integrations.reschedule();
    co_return true;
}

void TolloApp::activate(const Activation &activation)
{
    if (Activation::isRoute(activation.route)) {
        m_activationToken = activation.token;
        Notifier::instance().setRoute(activation.route);
    } else {
        bringForward(activation.token);
    }
}

void TolloApp::bringForward(const QString &token)
{
    // Wayland lets a window take the focus only with the token of the
    // launcher or note that asked; Qt reads it from here when it activates.
    if (!token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    raise();
    // X11 takes it as the launch's startup id.
    if (window() && window()->isVisible())
        WindowActivation::apply(window(), token);
}

// Before the window exists there is nothing to raise: it shows itself.
void TolloApp::raise()
{
    if (QQuickWindow *w = window()) {
        if (w->windowStates() & Qt::WindowMinimized)
            w->setWindowStates(w->windowStates() & ~Qt::WindowMinimized);
        // Not show(): on a window already shown it undoes maximising.
        w->setVisible(true);
        w->raise();
        w->requestActivate();
    }
}

QQuickWindow *TolloApp::window() const
{
    const auto roots = m_engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
}

// The language follows the setting at once; the theme follows it by itself.
void TolloApp::followSettings()
{
    const QString language = m_settings.resolvedLanguage();
    m_language.setLanguage(language);
    m_state.setPolish(language == QLatin1String("pl"));
    // Planned notes are worded anew in the new language, once per change.
    if (!m_notesLanguage.isEmpty() && language != m_notesLanguage) {
        m_notesLanguage = language;
        m_integrations.reschedule();
    }
}
