// The whole app against the school's stand-in, in a real window with the real
// web engine and secret store: signing in on the school's page, a silent
// renewal, a page of the school's site, signing out, and a renewal the school
// refuses without the code. One app for all steps, in order, as one student's
// visit.
#include "app_fixture.h"
#include "fake_eskra.h"
#include "session.h"
#include "view_main.h"
#include "web_test.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QSignalSpy>

using namespace std::chrono_literals;

namespace {

const QString email = QStringLiteral("maja.kowalczyk@example.org");

// What the app hands to the system's browser and mail program.
class SystemPrograms : public QObject
{
    Q_OBJECT
public:
    SystemPrograms()
    {
        for (const char *scheme : {"https", "http", "mailto", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "openUrl");
    }
    ~SystemPrograms() override
    {
        for (const char *scheme : {"https", "http", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QList<QUrl> opened;
public Q_SLOTS:
    void openUrl(const QUrl &url) { opened << url; }
};

} // namespace

class TestAppSignIn : public QObject
{
    Q_OBJECT

    std::optional<TestTls> m_tls;
    std::unique_ptr<FakeEskra> m_server;
    AppFixture m_app;

    // From the window's root, so popups (the account sheet, dialogs) count too.
    QQuickItem *item(const char *name) const
    {
        QQuickWindow *w = m_app.window();
        return w ? AppFixture::find(w->contentItem(), QLatin1String(name)) : nullptr;
    }
    bool shown(const char *name) const { return AppFixture::shown(item(name)); }
    AppState &state() { return m_app.app->state(); }
    QStringList texts() const { return AppFixture::visibleTexts(m_app.window()->contentItem()); }

    // The e-mail steps the school had seen when the sign-in page last came up.
    int m_emailSteps = 0;

    // The student types the code the school sent into the page, once the app
    // has sent the remembered e-mail.
    void typeCode()
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_server->webRequests(QStringLiteral("/auth/email")) > m_emailSteps, 20000);
        QQuickItem *view = item("signInWebView");
        QVERIFY(view);
        m_app.window()->requestActivate();
        view->forceActiveFocus();
        QTest::qWait(1000); // the code step draws and focuses its field
        for (const QChar digit : m_server->lastCode())
            QTest::keyClick(m_app.window(), digit.toLatin1());
        QTest::keyClick(m_app.window(), Qt::Key_Return);
    }

    // Signed in by the student, with the school's data on Today and one
    // assignment starred.
    void signInAndStar()
    {
        typeCode();
        QTRY_VERIFY_WITH_TIMEOUT(shown("todayScreen"), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!state().refreshing() && state().user().has_value(), 30000);
        QVERIFY(!state().homework().isEmpty());
        state().toggleStar(state().homework()[0].id);
        QVERIFY(Storage::instance().preferences().contains(QLatin1String(PrefKeys::starredHomework)));
    }

    void confirmSignOut()
    {
        AppFixture::click(AppFixture::find(item("tab0"), QStringLiteral("accountButton")));
        QTRY_VERIFY(shown("accountSignOut"));
        AppFixture::click(item("accountSignOut"));
        QTRY_VERIFY(shown("confirmSignOut"));
        AppFixture::click(item("confirmSignOut"));
    }

    // Nothing of the account is left: not in the secret store, the files,
    // the preferences or on screen; the remembered e-mail stays.
    void verifyAccountGone()
    {
        QVERIFY(state().needsSignIn());
        QVERIFY(!state().auth().token() && !state().user() && state().homework().isEmpty());
        AuthStore reread(Storage::instance());
        awaitSync(reread.load());
        QVERIFY(!reread.token());
        QVERIFY(!QFile::exists(Storage::instance().filePath(QLatin1String(SchoolCache::fileName))));
        QSettings &prefs = Storage::instance().preferences();
        for (const char *key : {PrefKeys::dismissedHomework, PrefKeys::starredHomework, PrefKeys::targetGrades,
                                PrefKeys::showOverdueHomework, PrefKeys::seenHomework, PrefKeys::tokenMintedAt})
            QVERIFY2(!prefs.contains(QLatin1String(key)), key);
        QCOMPARE(prefs.value(QLatin1String(PrefKeys::loginEmail)).toString(), email);
        QVERIFY(!SignOut::pending());
        QTRY_VERIFY_WITH_TIMEOUT(shown("loginScreen"), 20000);
        for (const QString &text : texts())
            QVERIFY2(!text.contains(QLatin1String("Maja")) && !text.contains(QLatin1String("Physics")), qPrintable(text));
    }

    // The sign-in page that comes up finds nothing of the old account: no
    // storage of the school's origin holds anything, the page asks for the
    // e-mail without a session, and the app stays signed out.
    void verifySignInPageFindsNothing()
    {
        {
            QWebEnginePage page(SchoolWeb::profile());
            QVERIFY(WebTest::setHtml(page, QStringLiteral("<html></html>"), Eskra::webUrl(m_server->origin())));
            QCOMPARE(WebTest::storedEverywhere(page), QStringLiteral("[]"));
        }
        const int minted = m_server->mintedTokens().size();
        QTRY_VERIFY_WITH_TIMEOUT(m_server->webRequests(QStringLiteral("/auth/email")) > m_emailSteps, 20000);
        QTest::qWait(3000);
        QCOMPARE(m_server->mintedTokens().size(), minted);
        QVERIFY(state().needsSignIn());
        QVERIFY(!state().auth().token());
    }

    // Clicks a link of the stand-in's links page, which puts link n at 60 + 60 n px.
    void clickLink(int n)
    {
        QQuickItem *view = item("schoolWebView");
        QVERIFY(view);
        const QPointF at = view->mapToScene(QPointF(60, 60 + 60 * n + 20));
        QTest::mouseClick(m_app.window(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The web engine comes from its plugin once the application exists;
        // it complains when the application was not prepared for it.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("initialized from a plugin")));
        m_tls = TestTls::generate();
        QVERIFY(m_tls);
        m_server = std::make_unique<FakeEskra>();
        QVERIFY(m_server->start(*m_tls));
        m_app.school = EskraConnection{m_server->origin(), {m_tls->certificate}};
        m_app.secretService = QStringLiteral("TolloSignInTest");
        m_app.preferences.insert(QLatin1String(PrefKeys::loginEmail), email);
        // No school session of an earlier run; before the sign-in page starts loading.
        awaitSync(clearSchoolWebsiteData());
        // Monday 31 March 2025, during the first lesson of the stand-in's timetable.
        QVERIFY(m_app.start(SchoolTime::fromWall(2025, 3, 31, 9, 0)));
        m_app.window()->resize(1000, 760);
        QVERIFY(state().needsSignIn());
    }

    void cleanupTestCase()
    {
        if (m_app.app)
            awaitSync(m_app.app->auth().clear());
        m_app.stop();
        m_server.reset();
    }

    // The remembered address is filled in and sent by the app, the student
    // types the code, and the window lands on Today with the school's data.
    void signInLandsOnToday()
    {
        QTRY_VERIFY(shown("loginScreen"));
        QVERIFY(!item("mainShell"));
        typeCode();
        QTRY_VERIFY_WITH_TIMEOUT(shown("todayScreen"), 30000);
        QVERIFY(!item("loginScreen"));
        QTRY_VERIFY_WITH_TIMEOUT(!state().refreshing() && state().user().has_value(), 30000);
        QCOMPARE(state().auth().token(), std::optional<QString>(m_server->mintedTokens().last()));
        // What the school has for this student, on Today.
        QTRY_VERIFY2(texts().contains(QStringLiteral("Physics")), qPrintable(texts().join(QLatin1String(" | "))));
        QTRY_VERIFY2(texts().contains(QStringLiteral("Lab report: refraction of light")), qPrintable(texts().join(QLatin1String(" | "))));
        QVERIFY(!state().banner());
        AppFixture::screenshot(m_app.window(), QStringLiteral("app_signed_in_today"));
    }

    // A token the school stops honouring is renewed in the background; the
    // refresh goes on and the sign-in screen never shows.
    void expiredTokenIsRenewedSilently()
    {
        QVERIFY(state().auth().token());
        const QString before = *state().auth().token();
        bool askedToSignIn = false;
        const auto watch = connect(&state(), &AppState::changed, this, [&] { askedToSignIn |= state().needsSignIn(); });
        const auto unwatch = qScopeGuard([watch] { QObject::disconnect(watch); });
        m_server->expireTokens();
        m_app.window()->requestActivate();
        QTest::keyClick(m_app.window(), Qt::Key_F5);
        QTRY_VERIFY(state().refreshing());
        QTRY_VERIFY_WITH_TIMEOUT(!state().refreshing(), 30000);
        QVERIFY(!askedToSignIn);
        QVERIFY(!state().banner());
        QCOMPARE(m_server->mintedTokens().size(), 2);
        QCOMPARE(state().auth().token(), std::optional<QString>(m_server->mintedTokens().last()));
        QVERIFY(*state().auth().token() != before);
        QVERIFY(shown("todayScreen"));
        // The renewed token is the one kept in the secret store.
        AuthStore reread(Storage::instance());
        awaitSync(reread.load());
        QCOMPARE(reread.token(), state().auth().token());
    }

    // A page of the school opens inside, already signed in; other web sites
    // and mail addresses go to the system's programs; anything else is blocked.
    void schoolPagesStayInside()
    {
        SystemPrograms programs;
        QQmlComponent opener(&m_app.app->engine());
        opener.setData("import QtQuick\nimport Tollo\n"
                       "QtObject { function open(stack, url) { return WebPages.push(stack, \"School links\", url) } }",
                       QUrl());
        std::unique_ptr<QObject> pages(opener.create());
        QVERIFY2(pages, qPrintable(opener.errorString()));
        QVariant page;
        const QUrl links(m_server->origin().toString() + QStringLiteral("/school/links"));
        QVERIFY(QMetaObject::invokeMethod(pages.get(), "open", Q_RETURN_ARG(QVariant, page),
                                          Q_ARG(QVariant, QVariant::fromValue<QObject *>(item("rootStack"))),
                                          Q_ARG(QVariant, links)));
        QVERIFY(page.value<QObject *>());
        QTRY_VERIFY(shown("webPage"));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->webRequests(QStringLiteral("/school/links")), 1, 20000);
        QCOMPARE(m_server->signedInWebRequests(QStringLiteral("/school/links")), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!item("schoolWebView")->property("loading").toBool(), 20000);
        AppFixture::screenshot(m_app.window(), QStringLiteral("app_school_page"));

        enum Link { inside, outside, mail, plain, file };
        clickLink(outside);
        QTRY_COMPARE(programs.opened, QList<QUrl>({QUrl(QStringLiteral("https://example.org/help?x=1"))}));
        clickLink(mail);
        QTRY_COMPARE(programs.opened.size(), 2);
        QCOMPARE(programs.opened.last(), QUrl(QStringLiteral("mailto:office@example.org")));
        clickLink(plain);
        clickLink(file);
        QTest::qWait(1500);
        QCOMPARE(programs.opened.size(), 2);
        QCOMPARE(item("schoolWebView")->property("url").toUrl(), links);

        clickLink(inside);
        QTRY_COMPARE_WITH_TIMEOUT(m_server->webRequests(QStringLiteral("/school/next")), 1, 20000);
        QTRY_COMPARE(item("schoolWebView")->property("url").toUrl().path(), QStringLiteral("/school/next"));
        QCOMPARE(programs.opened.size(), 2);

        AppFixture::click(AppFixture::find(item("webPage"), QStringLiteral("backButton")));
        QTRY_VERIFY(!item("webPage"));
        QVERIFY(shown("todayScreen"));
    }

    // "Cancel" keeps everything; "Sign out" forgets the account everywhere
    // except the remembered e-mail, and the sign-in page comes back.
    void signOutFromTheAccountSheet()
    {
        const auto askToSignOut = [this] {
            AppFixture::click(AppFixture::find(item("tab0"), QStringLiteral("accountButton")));
            QTRY_VERIFY(shown("accountSignOut"));
            AppFixture::click(item("accountSignOut"));
            QTRY_VERIFY(shown("confirmSignOut"));
        };
        QObject *dialog = m_app.window()->findChild<QObject *>(QStringLiteral("signOutDialog"));
        QVERIFY(dialog);
        const auto cancel = [&] {
            AppFixture::click(item("cancelSignOut"));
            // Closed, with its fade-out over.
            QTRY_VERIFY(!dialog->property("visible").toBool());
            QVERIFY(state().auth().token());
            QVERIFY(shown("todayScreen"));
        };
        askToSignOut();
        AppFixture::screenshot(m_app.window(), QStringLiteral("app_sign_out_dialog_en_light"));
        cancel();

        SettingsStore &settings = m_app.app->settings();
        settings.setLanguage(LanguageChoice::pl);
        settings.setAppearance(AppAppearance::dark);
        askToSignOut();
        QCOMPARE(item("confirmSignOut")->property("text").toString(), QStringLiteral("Wyloguj się"));
        AppFixture::screenshot(m_app.window(), QStringLiteral("app_sign_out_dialog_pl_dark"));
        cancel();
        settings.setLanguage(LanguageChoice::en);
        settings.setAppearance(AppAppearance::light);

        askToSignOut();
        const int frontPageCalls = m_server->webRequests(QStringLiteral("/auth/token"));
        m_emailSteps = m_server->webRequests(QStringLiteral("/auth/email"));
        AppFixture::click(item("confirmSignOut"));
        QTRY_VERIFY_WITH_TIMEOUT(shown("loginScreen"), 20000);
        QVERIFY(!item("mainShell"));
        QVERIFY(!state().auth().token());
        QVERIFY(!state().user() && state().homework().isEmpty());
        for (const QString &text : texts())
            QVERIFY2(!text.contains(QLatin1String("Maja")) && !text.contains(QLatin1String("Physics")), qPrintable(text));
        AuthStore reread(Storage::instance());
        awaitSync(reread.load());
        QVERIFY(!reread.token());
        QCOMPARE(Storage::instance().preferences().value(QLatin1String(PrefKeys::loginEmail)).toString(), email);
        // The school's web session went too: the front page can no longer mint a token.
        QTRY_VERIFY_WITH_TIMEOUT(m_server->webRequests(QStringLiteral("/auth/token")) > frontPageCalls, 20000);
        const int minted = m_server->mintedTokens().size();
        QTest::qWait(3000);
        QCOMPARE(m_server->mintedTokens().size(), minted);
        QVERIFY(!state().auth().token());
    }

    // A refresh that fails for the expired session while the sign-out runs
    // (the shell goes at once) and a blank page that stalls: the sign-out
    // still ends with nothing of the account left, covered while it works
    // and never started twice, and the sign-in page is held back until the
    // school's storage is empty.
    void signOutThroughAFailingRefreshAndAStalledPage()
    {
        signInAndStar();
        {
            QWebEnginePage page(SchoolWeb::profile());
            QVERIFY(WebTest::setHtml(page, QStringLiteral("<html></html>"), Eskra::webUrl(m_server->origin())));
            QVERIFY(WebTest::storeEverywhere(page, *state().auth().token()));
        }
        SignOut &signOut = m_app.app->signOut();
        QSignalSpy runs(&signOut, &SignOut::runningChanged);
        SchoolWeb::setClearingLimits(1ms, 1ms);
        auto limits = qScopeGuard([] { SchoolWeb::setClearingLimits(10s, 5s); });
        const int frontPages = m_server->webRequests(QStringLiteral("/"));
        m_emailSteps = m_server->webRequests(QStringLiteral("/auth/email"));
        confirmSignOut();
        QVERIFY(signOut.running());
        QVERIFY(shown("signingOutCover"));
        QCOMPARE(item("signingOutText")->property("text").toString(), QStringLiteral("Signing out…"));
        // A refresh fails for the expired session right now.
        state().report(std::make_exception_ptr(SchoolException(SchoolErrorKind::unauthorized)));
        signOut.start();
        QTRY_VERIFY_WITH_TIMEOUT(!signOut.running(), 20000);
        QCOMPARE(runs.size(), 2);
        QVERIFY(!shown("signingOutCover"));
        verifyAccountGone();

        // Nothing was confirmed clear: the sign-in page waits, says so, and never loaded.
        QVERIFY(SchoolWebData::instance().pending());
        auto *controller = item("loginScreen")->property("controller").value<QObject *>();
        QVERIFY(controller);
        QTRY_COMPARE(controller->property("notice").toString(), QStringLiteral("loadFailed"));
        QCOMPARE(item("signInWebView")->property("url").toUrl(), QUrl(QStringLiteral("about:blank")));
        QCOMPARE(m_server->webRequests(QStringLiteral("/")), frontPages);

        // Reload, with the engine answering again: cleared first, then the page.
        limits.dismiss();
        SchoolWeb::setClearingLimits(10s, 5s);
        QMetaObject::invokeMethod(controller, "reload");
        QTRY_VERIFY_WITH_TIMEOUT(!SchoolWebData::instance().pending(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_server->webRequests(QStringLiteral("/")) > frontPages, 20000);
        verifySignInPageFindsNothing();
    }

    // The window closes while the sign-out runs: the next start finishes it
    // before anything of the account is shown.
    void windowClosedMidSignOut()
    {
        signInAndStar();
        m_emailSteps = m_server->webRequests(QStringLiteral("/auth/email"));
        confirmSignOut();
        QVERIFY(m_app.app->signOut().running());
        m_app.stop();
        QVERIFY(SignOut::pending());

        QVERIFY(m_app.start(SchoolTime::fromWall(2025, 3, 31, 9, 0)));
        m_app.window()->resize(1000, 760);
        verifyAccountGone();
        verifySignInPageFindsNothing();
    }

    // Signed in again; then the school wants the code for a renewal too: the
    // hidden renewal gives up at its limit and the sign-in page comes back with
    // nothing of the account left on screen or on disk.
    void renewalThatNeedsTheCodeEndsOnTheSignInScreen()
    {
        typeCode();
        QTRY_VERIFY_WITH_TIMEOUT(shown("todayScreen"), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!state().refreshing() && state().user().has_value(), 30000);
        const QString snapshot = Storage::instance().filePath(QLatin1String(SchoolCache::fileName));
        QVERIFY(QFile::exists(snapshot));

        m_server->expireTokens();
        m_server->requireCodeAgain();
        // Each time the state turns to the sign-in screen.
        int signOuts = 0;
        bool signedOut = state().needsSignIn();
        const auto watch = connect(&state(), &AppState::changed, this, [&] {
            signOuts += !signedOut && state().needsSignIn();
            signedOut = state().needsSignIn();
        });
        const auto unwatch = qScopeGuard([watch] { QObject::disconnect(watch); });
        QElapsedTimer waited;
        waited.start();
        m_app.window()->requestActivate();
        QTest::keyClick(m_app.window(), Qt::Key_F5);
        QTRY_VERIFY_WITH_TIMEOUT(shown("loginScreen"), 40000);
        // The renewal had its full time (18 s, with the timer's slack).
        QVERIFY2(waited.elapsed() > 17000, qPrintable(QString::number(waited.elapsed())));
        // The refused token is gone from the page's storage, so the sign-in
        // page has nothing to sign itself in with: it stays, once.
        QTest::qWait(6000);
        QVERIFY(state().needsSignIn());
        QVERIFY(shown("loginScreen"));
        QCOMPARE(signOuts, 1);
        QVERIFY(!item("mainShell"));
        QVERIFY(!state().auth().token() && !state().user() && state().homework().isEmpty());
        for (const QString &text : texts())
            QVERIFY2(!text.contains(QLatin1String("Maja")) && !text.contains(QLatin1String("Physics")), qPrintable(text));
        QVERIFY(!QFile::exists(snapshot));
        AuthStore reread(Storage::instance());
        awaitSync(reread.load());
        QVERIFY(!reread.token());
    }
};

TOLLO_VIEW_TEST_MAIN(TestAppSignIn)
#include "tst_app_sign_in.moc"
