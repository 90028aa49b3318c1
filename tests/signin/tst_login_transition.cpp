/*
 * Table-driven Qt tests for the sign-in transition. They check how a LoginObservation judges an
 * address against a given origin, how LoginTransition turns each observation into a LoginDecision,
 * how LoginObservation::fromProbe reads the probe's JSON text, and how WebNavigation sorts a
 * navigation target. Each *_data slot fills rows that the slot of the same name fetches column by
 * column. The navigation rows reconfigure SchoolWeb, so WebNavigation's answers depend on that
 * shared configuration.
 */
#include "login_transition.h"
#include "session.h"
#include "web_page.h"

#include <QTest>

namespace {

// No port is written, so the https default of 443 applies; the rows show that an explicit :443
// matches and :8443 does not.
const QUrl school(QStringLiteral("https://eskra.example.edu"));
// This origin names port 8443 explicitly; its rows show that the port must be present in the
// address to match.
const QUrl stand(QStringLiteral("https://127.0.0.1:8443"));

// Builds an observation without parsing, so the origin and observe rows test the predicates and
// decisions alone. The token defaults to none and input to false.
LoginObservation seen(const QString &href, std::optional<QString> token = std::nullopt, bool input = false)
{
    LoginObservation o;
    // An empty href leaves the address unset rather than holding an empty QUrl; the "no href" row
    // expects such an observation to match neither predicate.
    if (!href.isEmpty())
        o.href = QUrl(href);
    o.token = std::move(token);
    o.requiresUserInput = input;
    return o;
}

} // namespace

class TestLoginTransition : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void origin_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QUrl>("origin");
        QTest::addColumn<bool>("schoolOrigin");
        QTest::addColumn<bool>("knownPage");

        // Origin matching compares the scheme, the host without regard to letter case, and the
        // effective port. A host that only begins with the school's name
        // ("eskra.example.edu.evil.test") does not match.
        QTest::newRow("front page") << "https://eskra.example.edu/" << school << true << false;
        QTest::newRow("letter case") << "HTTPS://ESKRA.Example.EDU/x" << school << true << false;
        QTest::newRow("explicit 443") << "https://eskra.example.edu:443/" << school << true << false;
        QTest::newRow("other port") << "https://eskra.example.edu:8443/" << school << false << false;
        QTest::newRow("plain http") << "http://eskra.example.edu/" << school << false << false;
        QTest::newRow("other host") << "https://eskra.example.edu.evil.test/" << school << false << false;
        QTest::newRow("no href") << "" << school << false << false;
        // A known page needs the school origin and a route in the fragment: course_dashboard with
        // a non-empty id, or form with path=my_homework_list_edit and an id. An empty or missing
        // id fails.
        QTest::newRow("dashboard") << "https://eskra.example.edu/#/temp/course_dashboard?id=7" << school << true << true;
        QTest::newRow("dashboard, empty id") << "https://eskra.example.edu/#/temp/course_dashboard?id=" << school << true << false;
        QTest::newRow("dashboard, no id") << "https://eskra.example.edu/#/temp/course_dashboard" << school << true << false;
        QTest::newRow("homework form") << "https://eskra.example.edu/#/temp/form?path=my_homework_list_edit&id=hw-1" << school << true << true;
        QTest::newRow("other form") << "https://eskra.example.edu/#/temp/form?path=grades&id=1" << school << true << false;
        // The same route in the path instead of after '#' is not a known page, although the origin
        // still matches.
        QTest::newRow("route in the path, not the fragment") << "https://eskra.example.edu/temp/course_dashboard?id=7" << school << true << false;
        QTest::newRow("dashboard elsewhere") << "https://evil.test/#/temp/course_dashboard?id=7" << school << false << false;
        QTest::newRow("stand-in with its port") << "https://127.0.0.1:8443/#/temp/course_dashboard?id=student-17" << stand << true << true;
        QTest::newRow("stand-in without its port") << "https://127.0.0.1/#/temp/course_dashboard?id=1" << stand << false << false;
    }

    void origin()
    {
        QFETCH(QString, href);
        QFETCH(QUrl, origin);
        QFETCH(bool, schoolOrigin);
        QFETCH(bool, knownPage);
        // Both predicates run on one observation against the row's origin, so knownPage is never
        // true where schoolOrigin is false.
        const LoginObservation o = seen(href);
        QCOMPARE(o.isSchoolOrigin(origin), schoolOrigin);
        QCOMPARE(o.isKnownSchoolPage(origin), knownPage);
    }

    void observe_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("input");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("finish");

        const QString dashboard = QStringLiteral("https://eskra.example.edu/#/temp/course_dashboard?id=7");
        const QString front = QStringLiteral("https://eskra.example.edu/");
        const QString token16 = QStringLiteral("0123456789abcdef");
        using K = LoginDecisionKind;
        // A foreign origin needs the browser even when it offers a full token.
        QTest::newRow("other origin") << "https://evil.test/" << token16 << false << int(K::browserRequired) << false;
        QTest::newRow("token, no input") << front << token16 << false << int(K::token) << true;
        // A token is still taken while an input shows, but then finish is false.
        QTest::newRow("token while an input shows") << front << token16 << true << int(K::token) << false;
        // The 16-character token is taken and its first 15 characters are not. With no usable
        // token, a known page without input gives finishing.
        QTest::newRow("15 characters are no token") << dashboard << token16.left(15) << false << int(K::finishing) << false;
        QTest::newRow("known page without input") << dashboard << QString() << false << int(K::finishing) << false;
        // Any required input on a school page, whether a dialog or the sign-in form, gives
        // browserRequired.
        QTest::newRow("known page with a dialog") << dashboard << QString() << true << int(K::browserRequired) << false;
        QTest::newRow("sign-in form") << front << QString() << true << int(K::browserRequired) << false;
    }

    void observe()
    {
        QFETCH(QString, href);
        QFETCH(QString, token);
        QFETCH(bool, input);
        QFETCH(int, kind);
        QFETCH(bool, finish);
        LoginTransition transition;
        // QString() in the rows is a null string and maps to no token. Any other string, even an
        // empty one, is passed as a token.
        const LoginDecision d = transition.observe(seen(href, token.isNull() ? std::nullopt : std::optional(token), input), school);
        QCOMPARE(int(d.kind), kind);
        QCOMPARE(d.finish, finish);
        // The decision carries a token only when its kind is token, and done() turns true in
        // exactly that case.
        QCOMPARE(d.token.has_value(), kind == int(LoginDecisionKind::token));
        QCOMPARE(transition.done(), kind == int(LoginDecisionKind::token));
    }

    // Once the token is taken, nothing more is decided on this visit.
    void quietAfterToken()
    {
        LoginTransition transition;
        // The first observation yields its token and ends the visit, as the loop below checks.
        const auto first = transition.observe(seen(QStringLiteral("https://eskra.example.edu/"), QStringLiteral("first-token-0123456789")), school);
        QCOMPARE(first.token, QStringLiteral("first-token-0123456789"));
        for (const QString &href : {QStringLiteral("https://evil.test/"), QStringLiteral("https://eskra.example.edu/#/temp/course_dashboard?id=7")}) {
            // Each later observation offers a new full token, yet gives kind none and no token,
            // whatever its origin.
            const auto later = transition.observe(seen(href, QStringLiteral("second-token-0123456789")), school);
            QCOMPARE(int(later.kind), int(LoginDecisionKind::none));
            QVERIFY(!later.token);
        }
    }

    void probeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("input");

        // A probe is valid only when its text is a JSON object with a string href. Other fields
        // degrade instead of failing the parse.
        QTest::newRow("full") << R"({"href":"https://a.test/","token":"abc","requiresUserInput":false})" << true << "https://a.test/" << "abc" << false;
        QTest::newRow("null token") << R"({"href":"https://a.test/","token":null,"requiresUserInput":false})" << true << "https://a.test/" << QString() << false;
        // A requiresUserInput that is not a boolean counts as true, so uncertain probes lean
        // toward showing the browser.
        QTest::newRow("input not a boolean counts as needed") << R"({"href":"https://a.test/","requiresUserInput":"no"})" << true << "https://a.test/" << QString() << true;
        // A number is not a string, so no token is taken despite its 17 digits.
        QTest::newRow("token not a string") << R"({"href":"https://a.test/","token":12345678901234567,"requiresUserInput":false})" << true << "https://a.test/" << QString() << false;
        // An href that is a string but not a valid address still gives a valid observation, only
        // without an address.
        QTest::newRow("unparsable href") << R"({"href":"http://[::1","requiresUserInput":false})" << true << QString() << QString() << false;
        QTest::newRow("href missing") << R"({"token":"abc"})" << false << QString() << QString() << false;
        QTest::newRow("href not a string") << R"({"href":5})" << false << QString() << QString() << false;
        QTest::newRow("array") << R"(["https://a.test/"])" << false << QString() << QString() << false;
        // Text that is not JSON, including empty text, gives no observation at all.
        QTest::newRow("not JSON") << "undefined" << false << QString() << QString() << false;
        QTest::newRow("empty") << "" << false << QString() << QString() << false;
    }

    void probeText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, href);
        QFETCH(QString, token);
        QFETCH(bool, input);
        const auto o = LoginObservation::fromProbe(text);
        QCOMPARE(o.has_value(), valid);
        if (!o)
            return;
        // An absent address is compared as an empty string against the row's expectation.
        QCOMPARE(o->href ? o->href->toString() : QString(), href);
        QCOMPARE(o->token.value_or(QString()), token);
        QCOMPARE(o->requiresUserInput, input);
    }

    // Addresses exactly as the page's location reports them.
    void probedAddress_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<bool>("schoolOrigin");
        QTest::addColumn<bool>("knownPage");
        // Braces, bars and carets arrive unencoded, as the page's location reports them. They must
        // not stop the origin or route from matching, whether they are in the query or in the
        // fragment.
        QTest::newRow("braces and bars in the query") << "https://eskra.example.edu/?ref={a}|^b#/temp/course_dashboard?id=7" << true << true;
        QTest::newRow("braces in the route") << "https://eskra.example.edu/#/temp/form?path=my_homework_list_edit&id=hw-1&f={x|y^z}" << true << true;
        QTest::newRow("elsewhere, same characters") << "https://evil.test/?{a}#/temp/course_dashboard?id=7" << false << false;
    }

    void probedAddress()
    {
        QFETCH(QString, href);
        QFETCH(bool, schoolOrigin);
        QFETCH(bool, knownPage);
        // The href is placed raw inside a JSON string by arg(). These rows hold no quotes or
        // backslashes, so the text stays valid JSON.
        const auto o = LoginObservation::fromProbe(QStringLiteral(R"({"href":"%1","token":null,"requiresUserInput":false})").arg(href));
        QVERIFY(o && o->href);
        QCOMPARE(o->isSchoolOrigin(school), schoolOrigin);
        QCOMPARE(o->isKnownSchoolPage(school), knownPage);
    }

    // What a school page shown inside the app does with each navigation.
    void navigation_data()
    {
        QTest::addColumn<QUrl>("origin");
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("decision");
        QTest::addColumn<bool>("canOpen");

        using D = WebNavigation::Decision;
        // No address is blocked. about:blank is allowed but cannot be opened as a school page.
        QTest::newRow("no address") << school << "" << int(D::blocked) << false;
        QTest::newRow("about:blank") << school << "about:blank" << int(D::allowed) << false;
        QTest::newRow("school page") << school << "https://eskra.example.edu/#/temp/form/my_homework_list_edit?id=1" << int(D::allowed) << true;
        QTest::newRow("school page, odd case") << school << "HTTPS://Eskra.Example.edu/x" << int(D::allowed) << true;
        // A school host on another port, or with a user part, is sent outside as external rather
        // than blocked.
        QTest::newRow("school host, other port") << school << "https://eskra.example.edu:8443/" << int(D::external) << false;
        QTest::newRow("school host with a user") << school << "https://someone@eskra.example.edu/" << int(D::external) << false;
        QTest::newRow("another https site") << school << "https://example.org/worksheet.pdf" << int(D::external) << false;
        QTest::newRow("mail") << school << "mailto:teacher@example.edu" << int(D::external) << false;
        // Plain http, even to the school host, is blocked, unlike foreign https and mailto, which
        // are external.
        QTest::newRow("plain http") << school << "http://eskra.example.edu/" << int(D::blocked) << false;
        QTest::newRow("javascript") << school << "javascript:alert(1)" << int(D::blocked) << false;
        QTest::newRow("file") << school << "file:///etc/passwd" << int(D::blocked) << false;
        QTest::newRow("data") << school << "data:text/html,hi" << int(D::blocked) << false;
        QTest::newRow("stand-in page") << stand << "https://127.0.0.1:8443/" << int(D::allowed) << true;
        QTest::newRow("stand-in host, port 443") << stand << "https://127.0.0.1/" << int(D::external) << false;
    }

    void navigation()
    {
        QFETCH(QUrl, origin);
        QFETCH(QString, url);
        QFETCH(int, decision);
        QFETCH(bool, canOpen);
        // configure sets the shared origin that both the static decide and a freshly built
        // WebNavigation read. Each row therefore sets it again before checking.
        SchoolWeb::configure(origin);
        QCOMPARE(int(WebNavigation::decide(QUrl(url))), decision);
        QCOMPARE(WebNavigation().canOpen(QUrl(url)), canOpen);
    }
};

// Runs the tests without a GUI application. The moc include supplies the Q_OBJECT code for a class
// declared in this .cpp.
QTEST_GUILESS_MAIN(TestLoginTransition)
#include "tst_login_transition.moc"
