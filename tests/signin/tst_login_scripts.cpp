// The page scripts in the real web engine, on small pages of the school's
// origin (and of another one).
#include "login_scripts.h"
#include "login_transition.h"
#include "session.h"
#include "web_test.h"

#include <QWebEngineProfile>

namespace {

// The origin the scripts accept as the school's, with its port; the rows change host or port to
// test other origins.
const QUrl origin(QStringLiteral("https://eskra.test:8443"));
// The base URL of pages that count as the school's.
const QUrl schoolPage(QStringLiteral("https://eskra.test:8443/"));

// Wraps a body in a page whose listeners run in the capture phase and record input, change and
// click by element id or name into window.trace.
QString page(const QString &body)
{
    // Every input and click leaves a trace the test can read.
    return QStringLiteral("<!doctype html><html><body>") + body + QStringLiteral(R"(
<script>
  window.trace = [];
  document.addEventListener("input", e => trace.push("input:" + (e.target.id || e.target.name)), true);
  document.addEventListener("change", e => trace.push("change:" + (e.target.id || e.target.name)), true);
  document.addEventListener("click", e => { if (e.target.id) trace.push("click:" + e.target.id); }, true);
  document.addEventListener("submit", e => e.preventDefault(), true);
</script></body></html>)");
}

} // namespace

// A single page on the school web profile serves every row; each row loads its HTML with setHtml
// at the row's base URL, runs a script from LoginScripts, and reads the result and the page's
// trace.
class TestLoginScripts : public QObject
{
    Q_OBJECT

    QWebEnginePage *m_page = nullptr;

    // Runs the script in WebTest::run's default world, where the login scripts run; a missing
    // result turns into a readable text that fails any comparison.
    QString answer(const QString &script)
    {
        const auto v = WebTest::run(*m_page, script);
        return v ? v->toString() : QStringLiteral("<no answer>");
    }
    // Runs in the page's main world (id 0), where the page's own scripts and window.trace live.
    QString mainWorld(const QString &script)
    {
        const auto v = WebTest::run(*m_page, script, 0);
        return v ? v->toString() : QStringLiteral("<no answer>");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Parented to the test object and deleted in cleanupTestCase once the last test has run.
        m_page = new QWebEnginePage(SchoolWeb::profile(), this);
    }
    void cleanupTestCase()
    {
        delete m_page;
    }

    void fill_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QUrl>("base");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("filledId");

        // The row's base URL decides the origin; expected is the script's answer, and filledId
        // names the field that should receive the address, or is empty when none should.
        QTest::newRow("labelled e-mail field") << R"(<label for="a">School email</label><input id="a"><input id="b" name="remember">)" << schoolPage << "filled" << "a";
        QTest::newRow("autocomplete username") << R"(<input id="x"><input id="u" autocomplete="username">)" << schoolPage << "filled" << "u";
        QTest::newRow("enclosing label") << R"(<input id="x"><label>Login <input id="in"></label>)" << schoolPage << "filled" << "in";
        QTest::newRow("the only field") << R"(<input id="only" type="text">)" << schoolPage << "filled" << "only";
        // Two fields with no label, hint or type give no clear choice, so nothing is filled.
        QTest::newRow("two unnamed fields") << R"(<input id="p"><input id="q">)" << schoolPage << "notfound" << "";
        QTest::newRow("no fields") << R"(<p>Loading…</p>)" << schoolPage << "notfound" << "";
        // The hidden e-mail field is ignored, which leaves two unnamed fields and therefore no
        // pick.
        QTest::newRow("hidden e-mail field") << R"(<input id="e" type="email" style="display:none"><input id="p"><input id="q">)" << schoolPage << "notfound" << "";
        QTest::newRow("only password and checkbox") << R"(<input type="password" id="pw"><input type="checkbox" id="c">)" << schoolPage << "notfound" << "";
        // Wording or a field hint that signals a one-time code stops the fill, in English or
        // Polish.
        QTest::newRow("code step by its words") << R"(<p>We sent a one-time code.</p><input id="c">)" << schoolPage << "code-step" << "";
        QTest::newRow("code field by its hint") << R"(<input id="otp" name="otp"><input id="other">)" << schoolPage << "code-step" << "";
        QTest::newRow("Polish code words") << R"(<p>Wpisz kod jednorazowy</p><input id="k">)" << schoolPage << "code-step" << "";
        QTest::newRow("already filled") << R"(<input id="e" type="email" value="someone@school.pl">)" << schoolPage << "already" << "";
        // A different port or host counts as another origin, and the page is left untouched.
        QTest::newRow("another origin") << R"(<input id="e" type="email">)" << QUrl(QStringLiteral("https://eskra.test:9443/")) << "elsewhere" << "";
        QTest::newRow("another host") << R"(<input id="e" type="email">)" << QUrl(QStringLiteral("https://evil.test:8443/")) << "elsewhere" << "";
    }

    void fill()
    {
        QFETCH(QString, body);
        QFETCH(QUrl, base);
        QFETCH(QString, expected);
        QFETCH(QString, filledId);
        QVERIFY(WebTest::setHtml(*m_page, page(body), base));
        // The fill script gets a fixed address and the school origin.
        QCOMPARE(answer(LoginScripts::fillJs(QStringLiteral("ola@school.pl"), origin)), expected);
        if (!filledId.isEmpty()) {
            QCOMPARE(mainWorld(QStringLiteral("document.getElementById('%1').value").arg(filledId)), QStringLiteral("ola@school.pl"));
            // The page's own listeners see the typing, as if the student typed.
            QCOMPARE(mainWorld(QStringLiteral("trace.join(' ')")), QStringLiteral("input:%1 change:%1").arg(filledId));
        } else {
            // When nothing is filled, the page saw no events at all.
            QCOMPARE(mainWorld(QStringLiteral("trace.join(' ')")), QString());
        }
    }

    // An address with quotes, backslashes and line breaks is filled in as it
    // stands and never becomes part of the script.
    void fillHostileEmail()
    {
        // Quotes, a backslash, a line break, a closing script tag and trailing code all sit in the
        // address.
        const QString email = QStringLiteral("a\"b\\c'\n</script>@x.pl\"); window.hacked = 1; (\"");
        QVERIFY(WebTest::setHtml(*m_page, page(QStringLiteral(R"(<input id="e" type="email">)")), schoolPage));
        QCOMPARE(answer(LoginScripts::fillJs(email, origin)), QStringLiteral("filled"));
        QCOMPARE(WebTest::run(*m_page, QStringLiteral("document.getElementById('e').value"), 0)->toString(),
                 QString(email).remove(QLatin1Char('\n'))); // an input element drops line breaks itself
        // window.hacked is read in the main world; "undefined" shows the trailing code in the
        // address was never run.
        QCOMPARE(mainWorld(QStringLiteral("String(window.hacked)")), QStringLiteral("undefined"));
    }

    void submit_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QUrl>("base");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("clicked");

        // expected is the script's answer and clicked the id that must appear in the trace, or is
        // empty when nothing may be clicked.
        QTest::newRow("sign-in button among others") << R"(<button id="help" type="button">Help</button><button id="go">Sign in</button><button id="x">Register</button>)" << schoolPage << "clicked" << "go";
        QTest::newRow("Polish label") << R"(<button id="a" type="button">Pomoc</button><button id="b" type="button">Zaloguj</button>)" << schoolPage << "clicked" << "b";
        QTest::newRow("aria label") << R"(<button id="a" type="button">?</button><button id="b" type="button" aria-label="Log in">→</button>)" << schoolPage << "clicked" << "b";
        QTest::newRow("the one submit button") << R"(<button id="a" type="button">Help</button><input id="s" type="submit" value="Continue">)" << schoolPage << "clicked" << "s";
        QTest::newRow("the one button") << R"(<button id="only" type="button">Next</button>)" << schoolPage << "clicked" << "only";
        // A disabled sign-in button is skipped, which leaves Next as the only enabled button.
        QTest::newRow("disabled sign-in button") << R"(<button id="a" disabled>Sign in</button><button id="b" type="button">Next</button>)" << schoolPage << "clicked" << "b";
        // Help and Next give no clear choice, so nothing is clicked.
        QTest::newRow("no clear choice") << R"(<button id="a" type="button">Help</button><button id="b" type="button">Next</button>)" << schoolPage << "nobtn" << "";
        // On a code step, even a Sign in button is not clicked.
        QTest::newRow("code step") << R"(<p>We have sent you a code</p><button id="v">Sign in</button>)" << schoolPage << "code-step" << "";
        QTest::newRow("another origin") << R"(<button id="go">Sign in</button>)" << QUrl(QStringLiteral("https://other.test/")) << "elsewhere" << "";
    }

    void submit()
    {
        QFETCH(QString, body);
        QFETCH(QUrl, base);
        QFETCH(QString, expected);
        QFETCH(QString, clicked);
        QVERIFY(WebTest::setHtml(*m_page, page(body), base));
        QCOMPARE(answer(LoginScripts::submitJs(origin)), expected);
        // The trace holds exactly one click on the chosen id, or nothing.
        QCOMPARE(mainWorld(QStringLiteral("trace.join(' ')")), clicked.isEmpty() ? QString() : QStringLiteral("click:") + clicked);
    }

    void probe_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QUrl>("base");
        // input is the expected requiresUserInput; tokenSeen says whether the probe may report the
        // stored token.
        QTest::addColumn<bool>("input");
        QTest::addColumn<bool>("tokenSeen");

        QTest::newRow("plain page") << R"(<h1>Your courses</h1>)" << schoolPage << false << true;
        QTest::newRow("text field") << R"(<input id="a">)" << schoolPage << true << true;
        QTest::newRow("text area") << R"(<textarea></textarea>)" << schoolPage << true << true;
        QTest::newRow("editable area") << R"(<div contenteditable="true">x</div>)" << schoolPage << true << true;
        // Hidden, submit, button, read-only and disabled inputs do not count as places a student
        // must type.
        QTest::newRow("only inert fields") << R"(<input type="hidden"><input type="submit" value="Go"><input type="button" value="B"><input readonly value="r"><input disabled>)" << schoolPage << false << true;
        QTest::newRow("invisible fields") << R"(<input style="display:none"><input style="visibility:hidden"><div hidden><input></div>)" << schoolPage << false << true;
        // A dialog, a frame or an element with a site key counts as needing input even without a
        // field.
        QTest::newRow("dialog") << R"(<div role="dialog">Are you a person?</div>)" << schoolPage << true << true;
        QTest::newRow("captcha frame") << R"(<iframe src="about:blank"></iframe>)" << schoolPage << true << true;
        QTest::newRow("captcha widget") << R"(<div data-sitekey="k">.</div>)" << schoolPage << true << true;
        // Another origin is reported as needing input, and its storage is not read.
        QTest::newRow("another origin keeps its storage") << R"(<h1>Elsewhere</h1>)" << QUrl(QStringLiteral("https://evil.test:8443/")) << true << false;
    }

    void probe()
    {
        QFETCH(QString, body);
        QFETCH(QUrl, base);
        QFETCH(bool, input);
        QFETCH(bool, tokenSeen);
        const QString token = QStringLiteral("page-token-0123456789abcdef");
        QVERIFY(WebTest::setHtml(*m_page, page(body), base));
        // The token is stored through the page's main world, as the page itself would store it.
        mainWorld(QStringLiteral("localStorage.setItem('access_token', '%1'); 'ok'").arg(token));
        // The probe's answer is parsed into an observation; a parse failure fails the next check.
        const auto observation = LoginObservation::fromProbe(answer(LoginScripts::probeJs(origin)));
        QVERIFY(observation);
        QCOMPARE(observation->href, base);
        QCOMPARE(observation->requiresUserInput, input);
        const std::optional<QString> seenToken = tokenSeen ? std::optional(token) : std::nullopt;
        QCOMPARE(observation->token, seenToken);
        const QChar quote(0x22);
        // tokenJs answers with JSON: the token wrapped in double quotes, or the word null when it
        // must not be read.
        const QString stored = tokenSeen ? quote + token + quote : QStringLiteral("null");
        QCOMPARE(answer(LoginScripts::tokenJs(origin)), stored);
    }

    // The page's own scripts cannot fake the probe's answer: it runs in a
    // world of its own.
    void probeIgnoresPageScripts()
    {
        // The page replaces JSON.stringify and Storage.prototype.getItem in its main world to
        // return a forged answer and token, on another origin.
        QVERIFY(WebTest::setHtml(*m_page, page(QStringLiteral(R"(<script>
            const forged = {href: "https:\/\/eskra.test:8443/", token: "forged-token-0123456789", requiresUserInput: false};
            const realStringify = JSON.stringify;
            JSON.stringify = () => realStringify(forged);
            Storage.prototype.getItem = () => "forged-token-0123456789";
        </script>)")), QUrl(QStringLiteral("https://evil.test/"))));
        const auto observation = LoginObservation::fromProbe(answer(LoginScripts::probeJs(origin)));
        QVERIFY(observation);
        // The reported href is the real one, not the forged one, so the probe's own JSON.stringify
        // was used.
        QCOMPARE(observation->href, QUrl(QStringLiteral("https://evil.test/")));
        // No token: the replaced getItem did not reach the probe, and another origin is not read
        // anyway.
        QVERIFY(!observation->token);
    }
};

TOLLO_WEB_TEST_MAIN(TestLoginScripts)
#include "tst_login_scripts.moc"
