// The sign-in screen in a real window with the real web engine, against the
// stand-in's sign-in page.
#include "accessibility_check.h"
#include "app_state.h"
#include "await_sync.h"
#include "eskra_client.h"
#include "fake_eskra.h"
#include "language_switcher.h"
#include "login_screen.h"
#include "screenshot.h"
#include "session.h"
#include "settings_store.h"
#include "storage.h"
#include "theme.h"
#include "quick_items.h"
#include "web_test.h"

#include "l10n/strings.h"

#include <QClipboard>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>

// Makes the types of the statically linked QML plugin available to the engine, so the harness QML
// can import them.
Q_IMPORT_QML_PLUGIN(TolloPlugin)

using namespace std::chrono_literals;

namespace {

// The remembered address the prefilled tests store; later checks compare the controller, the saved
// preference and the clipboard against this exact string.
const QString email = QStringLiteral("maja.kowalczyk@example.org");

using QuickItems::find;

} // namespace

// initTestCase runs once and sets up storage and TLS; init gives each test slot a new server, auth
// store and state; each test then calls open() to build the engine and window; cleanup tears these
// down in dependency order.
class TestLoginScreen : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Generated once for the whole run; every server started in init uses it, and both the web
    // profile and the client trust its certificate.
    std::optional<TestTls> m_tls;
    // Replaced in every init, so request counters and minted tokens start from zero in each test.
    std::unique_ptr<FakeEskra> m_server;
    // Settings over the storage opened in the temporary directory; the theme reads the light or
    // dark appearance from it.
    std::unique_ptr<SettingsStore> m_settings;
    // Recreated by each open(), so a test never reuses QML objects from an earlier window.
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<LanguageSwitcher> m_language;
    // Takes ownership of the root object the component creates.
    std::unique_ptr<QQuickWindow> m_window;
    // Kept past cleanup and replaced in the next init; by then the state that holds a reference to
    // it has been destroyed.
    std::unique_ptr<AuthStore> m_auth;
    // Handed to the window as its appState property, and read back to see tokens, user data and
    // demo mode.
    std::unique_ptr<AppState> m_state;

    // The preferences of the shared Storage instance; the screen reads the remembered address from
    // the loginEmail key here.
    QSettings &prefs() { return Storage::instance().preferences(); }

    // Walks from the window's "screen" property to that object's "controller" property, so it only
    // gives a result after open() has created the harness.
    LoginScreenController *controller() const
    {
        return m_window->property("screen").value<QObject *>()->property("controller").value<LoginScreenController *>();
    }

    // Searches the content item's tree by name; a miss is logged so a failing test shows which
    // name was absent, and null is returned.
    QQuickItem *item(const char *name) const
    {
        QQuickItem *found = find(m_window->contentItem(), QLatin1String(name));
        if (!found)
            qWarning("no item %s", name);
        return found;
    }

    // A missing item counts as not visible and logs nothing, so tests can assert that something is
    // absent.
    bool visible(const char *name) const
    {
        QQuickItem *i = find(m_window->contentItem(), QLatin1String(name));
        return i && i->isVisible();
    }

    // Builds a window on the harness QML, using the current state and settings.
    void open()
    {
        // The old window goes first, so none of its QML objects outlive the engine that the next
        // line replaces.
        m_window.reset();
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        CurrentTheme *theme = CurrentTheme::of(m_engine.get());
        QVERIFY(theme);
        // The theme gets its settings before the component is created, so the first frame already
        // uses the chosen appearance.
        theme->setSettings(m_settings.get());
        m_language = std::make_unique<LanguageSwitcher>(m_engine.get());
        // Always starts in English; tests that need Polish switch after open() returns.
        m_language->setLanguage(QStringLiteral("en"));
        QQmlComponent component(m_engine.get(), QUrl::fromLocalFile(QStringLiteral(TOLLO_LOGIN_TEST_DIR "/LoginHarness.qml")));
        QObject *root = component.create();
        QVERIFY2(root, qPrintable(component.errorString()));
        m_window.reset(qobject_cast<QQuickWindow *>(root));
        QVERIFY(m_window);
        // The state is attached after creation, because it is a property on the created window.
        m_window->setProperty("appState", QVariant::fromValue<QObject *>(m_state.get()));
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Waits until the controller reports the web view is ready, at most 10 s, so every test
        // begins on a page that is running.
        QTRY_VERIFY_WITH_TIMEOUT(controller()->viewReady(), 10000);
    }

    // The student types the code the school sent into the page.
    void typeCode()
    {
        // A non-empty lastCode shows the server has issued a code, meaning the address was sent
        // and the code step is showing.
        QTRY_VERIFY_WITH_TIMEOUT(!m_server->lastCode().isEmpty(), 20000);
        QQuickItem *view = item("signInWebView");
        QVERIFY(view);
        // Key clicks go to the window, so it must be active and the web view must hold focus for
        // the page to receive them.
        m_window->requestActivate();
        view->forceActiveFocus();
        QTest::qWait(1000); // the code step draws and focuses its field
        // Each character of the issued code becomes one key click.
        for (const QChar digit : m_server->lastCode())
            QTest::keyClick(m_window.get(), digit.toLatin1());
        // Return submits the code step.
        QTest::keyClick(m_window.get(), Qt::Key_Return);
    }

    void screenshot(const QString &name) { Screenshot::save(m_window.get(), name, 500); }

    // True once the sign-in has handed a token to the state's auth store.
    bool hasToken() const { return m_state->auth().token().has_value(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Turned on before any window exists, so the checks cover everything the tests create.
        AccessibilityCheck::activate();
        QVERIFY(m_dir.isValid());
        StorageOptions options;
        // Points data and settings into the temporary directory, which is removed when the test
        // object is destroyed.
        options.directory = m_dir.filePath(QStringLiteral("data"));
        options.settingsFile = m_dir.filePath(QStringLiteral("prefs.ini"));
        m_settings = std::make_unique<SettingsStore>(Storage::open(options));
        m_tls = TestTls::generate();
        QVERIFY(m_tls);
    }

    void init()
    {
        m_server = std::make_unique<FakeEskra>();
        QVERIFY(m_server->start(*m_tls));
        // The school web profile is pointed at the new server's origin and trusts its certificate,
        // because the port changes with each server.
        SchoolWeb::configure(m_server->origin(), {m_tls->certificate});
        // Removes cookies and page storage from the previous test, so an old session cannot sign
        // the page straight in.
        awaitSync(clearSchoolWebsiteData());
        // Removing the remembered address and the demo flag gives every test the default screen;
        // tests that want an address set it again.
        prefs().remove(QLatin1String(PrefKeys::loginEmail));
        prefs().remove(QLatin1String(PrefKeys::demoModeEnabled));
        m_auth = std::make_unique<AuthStore>(Storage::instance());
        awaitSync(m_auth->clear());
        // The state reads English strings and talks to this test's server through a client that
        // trusts the test certificate.
        m_state = std::make_unique<AppState>(*m_auth, []() -> const L & { return lookupL(QStringLiteral("en")); },
                                             std::make_unique<EskraClient>(EskraConnection{m_server->origin(), {m_tls->certificate}}));
        awaitSync(m_state->load());
        // Precondition for every test: with auth cleared, the loaded state must need a sign-in.
        QVERIFY(m_state->needsSignIn());
        // The default appearance; loadFailure and screenshots override it before calling open().
        m_settings->setAppearance(AppAppearance::light);
    }

    // The window goes before its engine, the state after the window that uses it as appState, and
    // the server last, once nothing talks to it.
    void cleanup()
    {
        m_window.reset();
        m_engine.reset();
        m_state.reset();
        m_server.reset();
    }

    // The remembered address is filled in and sent by the scripts, the
    // student types the code, and the token goes to the state behind the
    // finishing cover; the state loads the student's data from the school.
    void firstSignInWithRememberedEmail()
    {
        // Stored before open() so the controller picks up the address when it is created.
        prefs().setValue(QLatin1String(PrefKeys::loginEmail), email);
        open();
        QCOMPARE(controller()->email(), email);
        // filled() becomes true once the scripts have entered the address and sent it.
        QTRY_VERIFY_WITH_TIMEOUT(controller()->filled(), 20000);
        typeCode();
        QTRY_VERIFY_WITH_TIMEOUT(hasToken(), 20000);
        // The token in the state must be the one the server issued last, not a value taken from
        // somewhere else.
        QCOMPARE(*m_state->auth().token(), m_server->mintedTokens().last());
        // With the token taken, the finishing cover is up and no notice is set.
        QVERIFY(controller()->finishing());
        QVERIFY(visible("finishingCover"));
        QCOMPARE(controller()->notice(), QString());
        screenshot(QStringLiteral("login_finishing_en_light"));
        // Room for a slow secret store (its calls may take up to 25 s) before the
        // load starts, and for the client's own 30 s limit to surface as an issue.
        QTRY_VERIFY2_WITH_TIMEOUT(m_state->user().has_value(),
                                  qPrintable(m_state->banner() ? m_state->banner()->text.value_or(QStringLiteral("?")) : QStringLiteral("no issue")), 70000);
        // Once a user is loaded, the state no longer asks for a sign-in.
        QVERIFY(!m_state->needsSignIn());
        QCOMPARE(m_state->user()->firstName, QStringLiteral("Maja"));
        // Non-empty homework and grades show that the data load after sign-in reached the server.
        QVERIFY(!m_state->homework().isEmpty());
        QVERIFY(!m_state->grades().isEmpty());
        // Nothing more is taken on this visit.
        QTest::qWait(2000);
        // After a 2 s wait, a count of one shows that no second token was issued during this
        // visit.
        QCOMPARE(m_server->mintedTokens().size(), 1);
    }

    // A post-sign-in page without a token: the cover gives up after 12 s.
    void finishingCoverTimesOut()
    {
        // The server issues no token after the code is entered, so the finishing cover can only
        // end through its time limit.
        m_server->setWithholdToken(true);
        prefs().setValue(QLatin1String(PrefKeys::loginEmail), email);
        open();
        // The limit is 12000 ms; the checks below bracket it.
        QCOMPARE(controller()->finishLimit(), 12000);
        typeCode();
        QTRY_VERIFY_WITH_TIMEOUT(controller()->finishing(), 20000);
        // Still finishing after 10 s and finished within a further 5 s: the cover ends after 10 s,
        // and no later than 15 s plus the time finishing took to start.
        QTest::qWait(10000);
        QVERIFY(controller()->finishing());
        QTRY_VERIFY_WITH_TIMEOUT(!controller()->finishing(), 5000);
        // A timeout sets the "timedOut" notice and sends the student back to the page, unlike the
        // dialog case below.
        QCOMPARE(controller()->notice(), QStringLiteral("timedOut"));
        QVERIFY(controller()->returnedToBrowser());
        QVERIFY(visible("noticeBar"));
        QCOMPARE(item("noticeText")->property("text").toString(),
                 QStringLiteral("Sign-in is taking longer than expected. Continue on the ESKRA page, or choose Reload in sign-in options."));
        // The cover does not come back on this visit.
        QTest::qWait(2000);
        // After another 2 s the cover has not come back and there is still no token.
        QVERIFY(!controller()->finishing());
        QVERIFY(!hasToken());
    }

    // A check the school puts in front of the page brings the page back.
    void dialogNeedsInput()
    {
        // No token is issued and the server later puts up a dialog, so the page needs input while
        // the cover is showing.
        m_server->setWithholdToken(true);
        m_server->setDialogAfter(3000);
        prefs().setValue(QLatin1String(PrefKeys::loginEmail), email);
        open();
        typeCode();
        QTRY_VERIFY_WITH_TIMEOUT(controller()->finishing(), 20000);
        // The needsInput notice drops the cover without marking a return to the browser, which
        // tells it apart from a timeout.
        QTRY_COMPARE_WITH_TIMEOUT(controller()->notice(), QStringLiteral("needsInput"), 10000);
        QVERIFY(!controller()->finishing());
        QVERIFY(!controller()->returnedToBrowser());
    }

    // "Clear & start over" ends the school session and empties the page's storage.
    void clearAndStartOver()
    {
        prefs().setValue(QLatin1String(PrefKeys::loginEmail), email);
        open();
        QTRY_VERIFY_WITH_TIMEOUT(controller()->filled(), 20000);
        typeCode();
        QTRY_VERIFY_WITH_TIMEOUT(hasToken(), 20000);
        // Counters are taken before clearing, so the checks below can test for new requests only.
        const int frontPages = m_server->webRequests(QStringLiteral("/"));
        const int tokenCalls = m_server->webRequests(QStringLiteral("/auth/token"));
        const int signedInTokenCalls = m_server->signedInWebRequests(QStringLiteral("/auth/token"));
        const int emailSteps = m_server->webRequests(QStringLiteral("/auth/email"));
        const int generation = controller()->pageGeneration();

        // Clears the school session and reloads the page.
        controller()->clearSession();
        // A new request for "/" shows the page was loaded again.
        QTRY_VERIFY_WITH_TIMEOUT(m_server->webRequests(QStringLiteral("/")) > frontPages, 20000);
        QVERIFY(!controller()->finishing());
        // The page was loaded anew, so scripts of the old one are dropped.
        QVERIFY(controller()->pageGeneration() > generation);

        // A separate page in the same profile, at the server's web origin, reads localStorage in
        // the main world (id 0); an empty result means the stored token is gone.
        QWebEnginePage page(SchoolWeb::profile());
        QVERIFY(WebTest::setHtml(page, QStringLiteral("<html></html>"), Eskra::webUrl(m_server->origin())));
        QCOMPARE(WebTest::run(page, QStringLiteral("localStorage.getItem('access_token')"), 0)->toString(), QString());
        // The reloaded page asks the school for a token without the session
        // cookie, which is gone, so it shows the e-mail step again.
        QTRY_VERIFY_WITH_TIMEOUT(m_server->webRequests(QStringLiteral("/auth/token")) > tokenCalls, 10000);
        // No new token request carried a session, so the cookie was really removed.
        QCOMPARE(m_server->signedInWebRequests(QStringLiteral("/auth/token")), signedInTokenCalls);
        QTRY_VERIFY_WITH_TIMEOUT(controller()->filled(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_server->webRequests(QStringLiteral("/auth/email")) > emailSteps, 10000);
        // Still one minted token: starting over did not issue another.
        QCOMPARE(m_server->mintedTokens().size(), 1);
    }

    // A page of another origin never hands over its storage.
    void otherOriginGetsNothing()
    {
        // A second server with the same certificate, on its own origin, so the web view can load
        // it without a certificate error.
        FakeEskra other;
        QVERIFY(other.start(*m_tls));
        open();
        // The first token request shows the sign-in page is running before it is moved.
        QTRY_VERIFY_WITH_TIMEOUT(m_server->webRequests(QStringLiteral("/auth/token")) > 0, 20000);
        QTest::qWait(1000);
        QQuickItem *view = item("signInWebView");
        QVERIFY(view);
        // Points the view straight at a page on the other origin.
        view->setProperty("url", QUrl(other.origin().toString() + QStringLiteral("/elsewhere")));
        QTRY_VERIFY_WITH_TIMEOUT(other.webRequests(QStringLiteral("/elsewhere")) == 1, 20000);
        // Waits long enough for several probes of the other origin to run.
        QTest::qWait(3000); // several probes
        // None of those probes produced a token or raised the cover.
        QVERIFY(!hasToken());
        QVERIFY(!controller()->finishing());
    }

    // A page that cannot load: the app's own panel instead of the engine's
    // error page, in both languages and themes; its Reload brings the page back.
    // Buttons a student can see with that text.
    QList<QQuickItem *> shownButtons(QQuickItem *from, const QString &text) const
    {
        // Walks the tree from the given item, skipping any subtree that is hidden or fully
        // transparent, because a child of a transparent parent can still report itself as visible.
        QList<QQuickItem *> out;
        if (!from || !from->isVisible() || from->opacity() <= 0)
            return out;
        // Matches buttons by base class and exact text, so two differently named buttons with the
        // same label are both counted.
        if (from->inherits("QQuickAbstractButton") && from->property("text").toString() == text)
            out << from;
        for (QQuickItem *c : from->childItems())
            out << shownButtons(c, text);
        return out;
    }

    // The named item's bounds in scene coordinates, or an empty rectangle when the item is
    // missing.
    QRectF sceneRect(const char *name) const
    {
        QQuickItem *i = item(name);
        return i ? i->mapRectToScene(QRectF(0, 0, i->width(), i->height())) : QRectF();
    }

    // One tidy panel at every size: the banner names the button on screen,
    // one "Reload" and one "Try a demo", nothing drawn over anything else.
    void loadFailure_data()
    {
        // Each row gives a language, a theme, a window size and the expected panel texts.
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("reload");
        QTest::addColumn<QString>("demo");
        const QString en[] = {QStringLiteral("Couldn't open the sign-in page"), QStringLiteral("Reload"), QStringLiteral("Try a demo")};
        const QString pl[] = {QStringLiteral("Nie udało się otworzyć strony logowania"), QStringLiteral("Wczytaj ponownie"), QStringLiteral("Wypróbuj demo")};
        // Two sizes times two language and theme pairs give four rows, named for example "pl dark
        // 360x560".
        for (const QSize size : {QSize(1024, 720), QSize(360, 560)}) {
            const QByteArray at = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
            QTest::newRow("en light " + at) << "en" << false << size << en[0] << en[1] << en[2];
            QTest::newRow("pl dark " + at) << "pl" << true << size << pl[0] << pl[1] << pl[2];
        }
    }

    void loadFailure()
    {
        QFETCH(QString, language);
        QFETCH(bool, dark);
        QFETCH(QSize, size);
        // The appearance is set before open() so the theme starts in it.
        m_settings->setAppearance(dark ? AppAppearance::dark : AppAppearance::light);
        // The server fails every page load from here until this is switched off again below.
        m_server->setFailPageLoad(true);
        open();
        // Language and size change after open(), because open() always starts in English.
        m_language->setLanguage(language);
        m_window->resize(size);
        // Waits until the content item has taken the new size before layout is measured.
        QTRY_COMPARE(m_window->contentItem()->size(), QSizeF(size));
        QTRY_COMPARE_WITH_TIMEOUT(controller()->notice(), QStringLiteral("loadFailed"), 20000);
        // The full notice text is checked only in English; the Polish rows check the panel labels
        // through the data columns.
        if (language == QLatin1String("en"))
            QCOMPARE(item("noticeText")->property("text").toString(),
                     QStringLiteral("The sign-in page could not finish loading. Check your connection, then choose Reload."));
        QVERIFY(visible("signInFailure"));
        // The loader is hidden while the failure panel shows.
        QVERIFY(!visible("webLoader"));
        QTEST(item("failureTitle")->property("text").toString(), "title");
        QTEST(item("failureReload")->property("text").toString(), "reload");
        // The banner names the one Reload on screen; one way into the sample school.
        QFETCH(QString, reload);
        QFETCH(QString, demo);
        // The banner must name the same Reload label that appears on the screen.
        QVERIFY(item("noticeText")->property("text").toString().contains(reload));
        // Exactly one visible Reload and one visible demo button, counted across the whole window.
        QCOMPARE(shownButtons(m_window->contentItem(), reload).size(), 1);
        QCOMPARE(shownButtons(m_window->contentItem(), demo).size(), 1);
        // None of the title, Options and the banner may overlap each other at either size.
        QVERIFY2(!sceneRect("optionsButton").intersects(sceneRect("noticeBar")), "Options lies over the banner");
        QVERIFY2(!sceneRect("screenTitle").intersects(sceneRect("noticeBar")), "the title runs under the banner");
        QVERIFY(!sceneRect("screenTitle").intersects(sceneRect("optionsButton")));
        // The panel keeps to its place: what does not fit scrolls inside it.
        const QRectF panel = sceneRect("signInFailure");
        // The panel stays clear of the demo button and the banner, and clips its contents so that
        // overflow scrolls inside it.
        QVERIFY(!panel.intersects(sceneRect("demoButton")));
        QVERIFY(!panel.intersects(sceneRect("noticeBar")));
        QVERIFY(item("signInFailure")->property("clip").toBool());
        TOLLO_VERIFY_ACCESSIBLE(m_window.get());
        // Names the file from the row, for example login_failed_en_light_1024x720.
        screenshot(QStringLiteral("login_failed_%1_%2_%3x%4")
                       .arg(language, dark ? QStringLiteral("dark") : QStringLiteral("light"))
                       .arg(size.width())
                       .arg(size.height()));

        // The school is back: Reload on the panel loads the page again.
        m_server->setFailPageLoad(false);
        QQuickItem *reloadButton = item("failureReload");
        QQuickItem *panelItem = item("signInFailure"); // a short window scrolls to it
        // Scrolls the panel to its end: with contentHeight 700 and height 400 contentY becomes
        // 300, and it stays 0 when everything fits.
        panelItem->setProperty("contentY", qMax(0.0, panelItem->property("contentHeight").toReal() - panelItem->height()));
        // A real mouse click at the button's centre in scene coordinates, so it only lands if the
        // button is actually on screen there.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                          reloadButton->mapToScene(QPointF(reloadButton->width() / 2, reloadButton->height() / 2)).toPoint());
        // Checked at once rather than with a wait, so the click itself must clear the notice and
        // hide the panel.
        QCOMPARE(controller()->notice(), QString());
        QVERIFY(!visible("signInFailure"));
        // The page is requested again and the loader shows while it loads.
        QTRY_VERIFY_WITH_TIMEOUT(m_server->webRequests(QStringLiteral("/auth/token")) > 0, 20000);
        QVERIFY(visible("webLoader"));
        m_language->setLanguage(QStringLiteral("en"));
    }

    // The options menu opens inside the window, in the longer Polish too; the
    // screen names all it shows for a screen reader.
    void optionsMenuAndNames_data()
    {
        // Polish is included because its longer labels test the menu width.
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("pl") << "pl";
    }

    void optionsMenuAndNames()
    {
        QFETCH(QString, language);
        open();
        m_language->setLanguage(language);
        // A narrow window is the hard case for a menu that must fit inside it.
        m_window->resize(360, 640);
        QTRY_COMPARE(m_window->width(), 360);
        // The page has started before the screen is checked for accessible names.
        QTRY_VERIFY_WITH_TIMEOUT(m_server->webRequests(QStringLiteral("/auth/token")) > 0, 20000);
        TOLLO_VERIFY_ACCESSIBLE(m_window.get());
        QMetaObject::invokeMethod(item("optionsButton"), "clicked");
        // Found by object name among the window's QObject children.
        QObject *menu = m_window->findChild<QObject *>(QStringLiteral("optionsMenu"));
        QTRY_VERIFY(menu->property("opened").toBool());
        QQuickItem *clear = item("clearItem");
        const QRectF shown = clear->mapRectToScene(QRectF(0, 0, clear->width(), clear->height()));
        // The longest item must lie fully between 0 and the window's 360 px width; the message
        // gives its right edge.
        QVERIFY2(shown.left() >= 0 && shown.right() <= m_window->width(), qPrintable(QString::number(shown.right())));
        // ...and wide enough for the whole of its longest item.
        QVERIFY2(clear->implicitWidth() <= clear->width() + 0.5, qPrintable(QString::number(clear->implicitWidth())));
        screenshot(QStringLiteral("login_menu_%1").arg(language));
        QMetaObject::invokeMethod(menu, "close");
        m_language->setLanguage(QStringLiteral("en"));
    }

    // Save needs an "@"; Forget removes the remembered address.
    void rememberedEmailDialog()
    {
        open();
        // With no remembered address there is an option to remember one and nothing to copy.
        QVERIFY(visible("rememberEmailButton"));
        QVERIFY(!visible("copyEmailButton"));
        QMetaObject::invokeMethod(item("rememberEmailButton"), "clicked");
        QQuickItem *field = item("emailField");
        QVERIFY(field);
        QQuickItem *save = item("saveButton");
        QTRY_VERIFY(field->isVisible());
        // Forget is offered only when there is an address to forget.
        QVERIFY(!item("forgetButton")->isVisible());
        // Save waits for a whole address.
        for (const char *partial : {"maja.kowalczyk", "ala@", "@szkola.pl", "ala@szkola", "ala@szkola.", "a b@szkola.pl"}) {
            field->setProperty("text", QString::fromLatin1(partial));
            QVERIFY2(!save->isEnabled(), partial);
        }
        // Surrounding spaces still allow Save, and the stored value has them trimmed.
        field->setProperty("text", QStringLiteral("  ") + email + QStringLiteral(" "));
        QVERIFY(save->isEnabled());
        QMetaObject::invokeMethod(save, "clicked");
        QCOMPARE(prefs().value(QLatin1String(PrefKeys::loginEmail)).toString(), email);
        QCOMPARE(controller()->email(), email);
        QTRY_VERIFY(visible("copyEmailButton"));
        QCOMPARE(item("rememberedEmail")->property("text").toString(), email);

        // Copy, then "Copied" for a moment.
        QMetaObject::invokeMethod(item("copyEmailButton"), "clicked");
        QCOMPARE(QGuiApplication::clipboard()->text(), email);
        // The label changes at once and returns to its original text within 3 s.
        QCOMPARE(item("copyEmailButton")->property("text").toString(), QStringLiteral("Copied"));
        QTRY_COMPARE_WITH_TIMEOUT(item("copyEmailButton")->property("text").toString(), QStringLiteral("Copy email"), 3000);

        // Editing opens the field filled with the stored address, with Forget available.
        QMetaObject::invokeMethod(item("editEmailButton"), "clicked");
        QTRY_VERIFY(item("forgetButton")->isVisible());
        QCOMPARE(field->property("text").toString(), email);
        QMetaObject::invokeMethod(item("forgetButton"), "clicked");
        // Forget removes the key itself, not just its value.
        QVERIFY(!prefs().contains(QLatin1String(PrefKeys::loginEmail)));
        QCOMPARE(controller()->email(), QString());
        QTRY_VERIFY(visible("rememberEmailButton"));
    }

    void tryDemo()
    {
        open();
        QMetaObject::invokeMethod(item("demoButton"), "clicked");
        // Choosing the demo puts the state into demo mode and out of sign-in.
        QTRY_VERIFY(m_state->isDemo());
        QVERIFY(!m_state->needsSignIn());
    }

    // Every language and theme pair gives one screenshot.
    void screenshots_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("dark");
        QTest::newRow("en light") << "en" << false;
        QTest::newRow("en dark") << "en" << true;
        QTest::newRow("pl light") << "pl" << false;
        QTest::newRow("pl dark") << "pl" << true;
    }

    void screenshots()
    {
        QFETCH(QString, language);
        QFETCH(bool, dark);
        m_settings->setAppearance(dark ? AppAppearance::dark : AppAppearance::light);
        open();
        m_language->setLanguage(language);
        // Waits until the page has made its first token request, so the shot shows a running page.
        QTRY_VERIFY_WITH_TIMEOUT(m_server->webRequests(QStringLiteral("/auth/token")) > 0, 20000);
        if (language == QLatin1String("pl"))
            QCOMPARE(item("demoButton")->property("text").toString(), QStringLiteral("Wypróbuj demo"));
        screenshot(QStringLiteral("login_%1_%2").arg(language, dark ? QStringLiteral("dark") : QStringLiteral("light")));
    }
};

int main(int argc, char *argv[])
{
    // Under a display (Xvfb in scripts/test) the window is drawn with OpenGL.
    if (qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Must run before the QGuiApplication is constructed, as QtWebEngine requires.
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("tst_login_screen"));
    // The style is set before any QML is loaded, because it cannot change afterwards.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    int result = 0;
    {
        TestLoginScreen test;
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "tst_login_screen.moc"
