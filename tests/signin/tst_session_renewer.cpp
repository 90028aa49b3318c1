// Renewal in a hidden page against the stand-in's real sign-in page.
#include "app_state.h"
#include "await_sync.h"
#include "eskra_client.h"
#include "fake_eskra.h"
#include "session.h"
#include "sign_in.h"
#include "sign_out.h"
#include "storage.h"
#include "web_test.h"

#include "l10n/strings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace {

QCoro::Task<> renewInto(SessionRenewer *renewer, QString refused, std::optional<QString> *out, int *finished)
{
    *out = co_await renewer->renew(refused);
    ++*finished;
}

} // namespace

class TestSessionRenewer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::optional<TestTls> m_tls;
    std::unique_ptr<FakeEskra> m_server;

    QSettings &prefs() { return Storage::instance().preferences(); }

    // A page of the school's origin whose storage the test sets directly.
    void storeInPage(const std::optional<QString> &token)
    {
        QWebEnginePage page(SchoolWeb::profile());
        QVERIFY(WebTest::setHtml(page, QStringLiteral("<html></html>"), Eskra::webUrl(m_server->origin())));
        WebTest::run(page, token ? QStringLiteral("localStorage.setItem('access_token', '%1'); 1").arg(*token)
                                 : QStringLiteral("localStorage.clear(); 1"), 0);
    }

    // What the school's page would find in its storage now, as JSON.
    QString storedInPage()
    {
        QWebEnginePage page(SchoolWeb::profile());
        if (!WebTest::setHtml(page, QStringLiteral("<html></html>"), Eskra::webUrl(m_server->origin())))
            return QStringLiteral("<no page>");
        const auto v = WebTest::run(page, QStringLiteral("JSON.stringify(localStorage.getItem('access_token'))"), 0);
        return v ? v->toString() : QStringLiteral("<no answer>");
    }

    bool apiAccepts(const QString &token)
    {
        EskraClient client(EskraConnection{m_server->origin(), {m_tls->certificate}});
        try {
            awaitSync(client.fetchUser(token));
            return true;
        } catch (const SchoolException &) {
            return false;
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        StorageOptions options;
        options.directory = m_dir.filePath(QStringLiteral("data"));
        options.settingsFile = m_dir.filePath(QStringLiteral("prefs.ini"));
        Storage::open(options);
        m_tls = TestTls::generate();
        QVERIFY(m_tls);
    }

    // Each case starts with a fresh school and no session in the profile.
    void init()
    {
        m_server = std::make_unique<FakeEskra>();
        QVERIFY(m_server->start(*m_tls));
        SchoolWeb::configure(m_server->origin(), {m_tls->certificate});
        awaitSync(clearSchoolWebsiteData());
        prefs().remove(QLatin1String(PrefKeys::loginEmail));
    }

    void cleanup()
    {
        m_server.reset();
    }

    // A token refused by the API is replaced by one the school mints from the
    // live session, without the code.
    void renewsFromTheSession()
    {
        const QString old = WebTest::signIn(*m_server);
        QVERIFY(old.size() >= 16);
        QVERIFY(apiAccepts(old));
        m_server->expireTokens();
        QVERIFY(!apiAccepts(old));
        const int codes = m_server->webRequests(QStringLiteral("/auth/code"));

        SessionRenewer renewer;
        const auto fresh = awaitSync(renewer.renew(old));
        QVERIFY(fresh);
        QVERIFY(*fresh != old);
        QCOMPARE(*fresh, m_server->mintedTokens().last());
        QVERIFY(apiAccepts(*fresh));
        QCOMPARE(m_server->webRequests(QStringLiteral("/auth/code")), codes);
        QVERIFY(!renewer.isRenewing());
    }

    // Two loads refused at once share one renewal and its token.
    void concurrentCallsShareOneRun()
    {
        const QString old = WebTest::signIn(*m_server);
        QVERIFY(!old.isEmpty());
        m_server->expireTokens();
        const int pages = m_server->webRequests(QStringLiteral("/"));

        SessionRenewer renewer;
        std::optional<QString> first, second;
        int finished = 0;
        auto a = renewInto(&renewer, old, &first, &finished);
        auto b = renewInto(&renewer, old, &second, &finished);
        QVERIFY(renewer.isRenewing());
        QTRY_COMPARE_WITH_TIMEOUT(finished, 2, 20000);
        QVERIFY(first);
        QCOMPARE(first, second);
        QCOMPARE(m_server->webRequests(QStringLiteral("/")), pages + 1);
    }

    // Without a live session the stored token decides: the refused one or a
    // short one never ends the renewal, another full one does. A renewal that
    // fails takes the refused token out of the page's storage, so the sign-in
    // page cannot sign in with it again; anything else stays.
    void storedToken_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("left");
        QTest::newRow("the refused token") << "refused-token-0123456789" << false << false;
        QTest::newRow("the refused token with spaces") << "  refused-token-0123456789  " << false << false;
        QTest::newRow("15 characters") << "short-012345678" << false << true;
        QTest::newRow("another token") << "another-token-0123456789" << true << true;
    }

    void storedToken()
    {
        QFETCH(QString, stored);
        QFETCH(bool, taken);
        QFETCH(bool, left);
        storeInPage(stored);
        SessionRenewer renewer({}, 4s);
        const auto token = awaitSync(renewer.renew(QStringLiteral("refused-token-0123456789")));
        QCOMPARE(token, taken ? std::optional(stored.trimmed()) : std::nullopt);
        QCOMPARE(storedInPage(), left ? QLatin1Char('"') + stored + QLatin1Char('"') : QStringLiteral("null"));
    }

    // The school wants the code again: the remembered e-mail is filled in and
    // sent, and the renewal gives up at its time limit.
    void codeRequiredEndsAtTheLimit()
    {
        const QString old = WebTest::signIn(*m_server);
        QVERIFY(!old.isEmpty());
        m_server->expireTokens();
        m_server->requireCodeAgain();
        prefs().setValue(QLatin1String(PrefKeys::loginEmail), QStringLiteral("maja.kowalczyk@example.org"));
        const int emailSteps = m_server->webRequests(QStringLiteral("/auth/email"));

        SessionRenewer renewer({}, 5s);
        QElapsedTimer clock;
        clock.start();
        const auto token = awaitSync(renewer.renew(old));
        QVERIFY(!token);
        QVERIFY(clock.elapsed() >= 4500); // coarse timers may fire up to 5 % early
        QCOMPARE(m_server->webRequests(QStringLiteral("/auth/email")), emailSteps + 1);
        QCOMPARE(m_server->mintedTokens().size(), 1);
    }

    // A live session behind an e-mail step: the remembered address is enough.
    void emailStepWithLiveSession()
    {
        const QString old = WebTest::signIn(*m_server);
        QVERIFY(!old.isEmpty());
        m_server->expireTokens();
        m_server->setEmailStepAlways(true);
        prefs().setValue(QLatin1String(PrefKeys::loginEmail), QStringLiteral("maja.kowalczyk@example.org"));

        SessionRenewer renewer;
        const auto token = awaitSync(renewer.renew(old));
        QVERIFY(token);
        QVERIFY(apiAccepts(*token));
    }

    // No remembered e-mail and no session: none at the limit.
    void nothingToRenewWith()
    {
        SessionRenewer renewer({}, 3s);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!awaitSync(renewer.renew(QStringLiteral("refused-token-0123456789"))));
        // It waited for its limit (coarse timers may fire 5 % early, and the clock rounds) on a page that asked for the e-mail.
        QVERIFY2(clock.elapsed() >= 2700, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(m_server->webRequests(QStringLiteral("/auth/token")) > 0);
        QCOMPARE(m_server->webRequests(QStringLiteral("/auth/email")), 0);
    }

    // A page that does not load ends the renewal at once, long before its limit.
    void loadFailureEndsAtOnce()
    {
        m_server->setFailPageLoad(true);
        SessionRenewer renewer({}, 120s);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!awaitSync(renewer.renew()));
        QVERIFY(clock.elapsed() < 60000);
    }

    // A certificate the configuration does not name is never taken.
    void untrustedCertificate()
    {
        storeInPage(QStringLiteral("another-token-0123456789"));
        const auto other = TestTls::generate();
        QVERIFY(other);
        // Another host name: the engine keeps the certificates it accepted per host.
        SchoolWeb::configure(QUrl(QStringLiteral("https://localhost:%1").arg(m_server->port())), {other->certificate});
        SessionRenewer renewer({}, 60s);
        QVERIFY(!awaitSync(renewer.renew()));
        QCOMPARE(m_server->webRequests(QStringLiteral("/")), 0);
    }

    // Clearing ends the school session and empties every storage of the
    // page. A blank page that stalls leaves the clearing unconfirmed (and so
    // pending) rather than silently skipped; the next try finishes it.
    void clearingRemovesCookiesAndStorage_data()
    {
        QTest::addColumn<bool>("stalls");
        QTest::newRow("blank page loads") << false;
        QTest::newRow("blank page stalls once") << true;
    }
    void clearingRemovesCookiesAndStorage()
    {
        QFETCH(bool, stalls);
        const QString old = WebTest::signIn(*m_server);
        QVERIFY(!old.isEmpty());
        {
            QWebEnginePage page(SchoolWeb::profile());
            QVERIFY(WebTest::setHtml(page, QStringLiteral("<html></html>"), Eskra::webUrl(m_server->origin())));
            QVERIFY(WebTest::storeEverywhere(page, old));
            QVERIFY(WebTest::storedEverywhere(page).contains(QLatin1String("indexeddb:eskra")));
        }
        if (stalls) {
            SchoolWeb::setClearingLimits(1ms, 1ms);
            const bool cleared = awaitSync(clearSchoolWebsiteData());
            SchoolWeb::setClearingLimits(10s, 5s);
            QVERIFY(!cleared);
            QVERIFY(SchoolWebData::instance().pending());
        }
        QVERIFY(awaitSync(clearSchoolWebsiteData()));
        QVERIFY(!SchoolWebData::instance().pending());

        QWebEnginePage page(SchoolWeb::profile());
        QVERIFY(WebTest::setHtml(page, QStringLiteral("<html></html>"), Eskra::webUrl(m_server->origin())));
        QCOMPARE(WebTest::storedEverywhere(page), QStringLiteral("[]"));
        // The cookie is gone: the front page cannot mint a token any more.
        m_server->expireTokens();
        SessionRenewer renewer({}, 4s);
        QVERIFY(!awaitSync(renewer.renew(old)));
        QCOMPARE(m_server->mintedTokens().size(), 1);
    }

    // A renewal abandoned at sign-out ends at once with none; the next one
    // opens its own page instead of joining it.
    void abandonedRenewalEndsAtOnce()
    {
        const QString old = WebTest::signIn(*m_server);
        QVERIFY(!old.isEmpty());
        m_server->expireTokens();
        m_server->requireCodeAgain();
        SessionRenewer renewer({}, 60s);
        std::optional<QString> first = QStringLiteral("not yet");
        int finished = 0;
        auto waiting = renewInto(&renewer, old, &first, &finished);
        QTRY_VERIFY_WITH_TIMEOUT(m_server->webRequests(QStringLiteral("/auth/token")) > 0, 20000);
        const int pages = m_server->webRequests(QStringLiteral("/"));
        renewer.abandon();
        QTRY_COMPARE(finished, 1);
        QCOMPARE(first, std::nullopt);
        QVERIFY(!renewer.isRenewing());

        std::optional<QString> second;
        auto next = renewInto(&renewer, old, &second, &finished);
        QVERIFY(renewer.isRenewing());
        QTRY_VERIFY_WITH_TIMEOUT(m_server->webRequests(QStringLiteral("/")) > pages, 20000);
        renewer.abandon();
        QTRY_COMPARE(finished, 2);
    }

    // The app's own state against the stand-in: an expired token is renewed
    // once, silently, and the refresh goes on.
    void stateRenewsSilently()
    {
        AuthStore auth(Storage::instance());
        auto state = makeState(auth);
        SessionRenewer renewer;
        int renewals = 0;
        state->renewSession = [&](std::optional<QString> refused) {
            ++renewals;
            return renewer.renew(refused);
        };
        const QString first = WebTest::signIn(*m_server);
        QVERIFY(!first.isEmpty());
        awaitSync(state->didAuthenticate(first));
        QVERIFY(!state->needsSignIn());
        QCOMPARE(state->user()->firstName, QStringLiteral("Maja"));

        m_server->expireTokens();
        awaitSync(state->refresh());
        QCOMPARE(renewals, 1);
        QVERIFY(!state->needsSignIn());
        QVERIFY(!state->banner());
        QCOMPARE(state->auth().token(), m_server->mintedTokens().last());
        QVERIFY(*state->auth().token() != first);
        QCOMPARE(state->user()->firstName, QStringLiteral("Maja"));
        QVERIFY(!state->homework().isEmpty());
    }

    // A renewal that needs the code ends at its limit on the sign-in screen,
    // with nothing of the old account left.
    void stateSignsOutWhenTheCodeIsNeeded()
    {
        AuthStore auth(Storage::instance());
        auto state = makeState(auth);
        SessionRenewer renewer({}, 4s);
        state->renewSession = [&](std::optional<QString> refused) { return renewer.renew(refused); };
        prefs().setValue(QLatin1String(PrefKeys::loginEmail), QStringLiteral("maja.kowalczyk@example.org"));
        awaitSync(state->didAuthenticate(WebTest::signIn(*m_server)));
        QVERIFY(!state->homework().isEmpty());
        QVERIFY(QFile::exists(Storage::instance().filePath(QLatin1String(SchoolCache::fileName))));

        m_server->expireTokens();
        m_server->requireCodeAgain();
        awaitSync(state->refresh());
        QVERIFY(state->needsSignIn());
        QVERIFY(!state->user());
        QVERIFY(state->homework().isEmpty() && state->grades().isEmpty() && state->events().isEmpty());
        QVERIFY(!state->banner());
        QVERIFY(!QFile::exists(Storage::instance().filePath(QLatin1String(SchoolCache::fileName))));
    }

    // Signing out keeps the e-mail, forgets the account everywhere else.
    void signOutEverywhere()
    {
        AuthStore auth(Storage::instance());
        auto state = makeState(auth);
        prefs().setValue(QLatin1String(PrefKeys::loginEmail), QStringLiteral("maja.kowalczyk@example.org"));
        awaitSync(state->didAuthenticate(WebTest::signIn(*m_server)));
        QVERIFY(!state->homework().isEmpty());
        state->toggleStar(state->homework()[0].id);
        state->markHomeworkDone(state->homework()[0].id);
        const auto file = [](const char *name) { return QFile::exists(Storage::instance().filePath(QLatin1String(name))); };
        QVERIFY(file(SchoolCache::fileName));

        SignOut signOut(*state);
        signOut.clearWebsiteData = [] { return clearSchoolWebsiteData(); };
        awaitSync(signOut.run());
        QVERIFY(!signOut.running());
        QVERIFY(!SignOut::pending());
        QVERIFY(state->needsSignIn());
        QVERIFY(!state->user() && state->homework().isEmpty());
        QVERIFY(!file(SchoolCache::fileName));
        QVERIFY(!file("tollo_changes.json"));
        for (const char *key : {PrefKeys::dismissedHomework, PrefKeys::starredHomework, PrefKeys::targetGrades,
                                PrefKeys::showOverdueHomework, PrefKeys::seenHomework, PrefKeys::tokenMintedAt})
            QVERIFY2(!prefs().contains(QLatin1String(key)), key);
        QCOMPARE(prefs().value(QLatin1String(PrefKeys::loginEmail)).toString(), QStringLiteral("maja.kowalczyk@example.org"));
        // The token is gone from the secret store, not only from memory.
        AuthStore reread(Storage::instance());
        awaitSync(reread.load());
        QVERIFY(!reread.token());
        // And the school's web session with it.
        m_server->expireTokens();
        SessionRenewer renewer({}, 3s);
        QVERIFY(!awaitSync(renewer.renew()));
    }

private:
    std::unique_ptr<AppState> makeState(AuthStore &auth)
    {
        return std::make_unique<AppState>(auth, []() -> const L & { return lookupL(QStringLiteral("en")); },
                                          std::make_unique<EskraClient>(EskraConnection{m_server->origin(), {m_tls->certificate}}));
    }
};

TOLLO_WEB_TEST_MAIN(TestSessionRenewer)
#include "tst_session_renewer.moc"
