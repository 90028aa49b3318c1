/*
 * Exercises EskraClient against two local FakeEskra HTTPS servers that present one generated test
 * certificate: m_server answers as the school and records every request, while m_other only has to
 * show it was never contacted. Each test builds a fresh client through client(), sets a fault on
 * m_server when needed, drives the client's coroutine tasks to completion with awaitSync, then
 * checks the result or the SchoolException kind against what m_server logged. initTestCase must
 * run first to make the certificate and start both servers, and init clears faults and logs so
 * request counts start from zero in every test. The URL helpers of Eskra are checked directly,
 * without any server.
 */
#include "await_sync.h"
#include "eskra.h"
#include "eskra_client.h"
#include "fake_eskra.h"
#include "school_time.h"

#include <QCoroTask>

#include <QTcpServer>
#include <QTest>

using namespace std::chrono_literals;
using Kind = EskraFault::Kind;

namespace {

// The token every test sends unless it checks a rejection; m_server accepts it unless setTokens
// replaces the list.
const QString token = QString::fromLatin1(FakeEskra::defaultToken);

// What a failed task threw: the error kind and the optional message, kept so tests can check the
// message never echoes the token.
struct Failure {
    SchoolErrorKind kind;
    std::optional<QString> message;
};

template<typename T>
std::optional<Failure> failureOf(QCoro::Task<T> &&task)
{
    try {
        awaitSync(std::move(task));
    } catch (const SchoolException &e) {
        return Failure{e.kind(), e.message()};
    }
    return std::nullopt;
}

// Hour and minute default to midnight, so calendar tests pass whole days as range bounds.
QDateTime wall(int y, int mo, int d, int h = 0, int mi = 0)
{
    return SchoolTime::fromWall(y, mo, d, h, mi);
}

} // namespace

// Registered so QTest data columns can carry faults and error kinds.
Q_DECLARE_METATYPE(EskraFault)
Q_DECLARE_METATYPE(SchoolErrorKind)

class TestEskraClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void schoolUrl_data();
    void schoolUrl();
    void addresses();

    void views_data();
    void views();
    void parallelFetches();
    void cookiesNeverTravel();
    void calendarRequest();
    void homeworkDetailRequest();
    void bareJsonStringIsReturned();

    void failures_data();
    void failures();
    void redirectWithinOriginKeepsHeaders();
    void fiveRedirectsAreFollowed();
    void redirectsNeverCarryTheTokenAway_data();
    void redirectsNeverCarryTheTokenAway();
    void timeLimits_data();
    void timeLimits();
    void unreachable_data();
    void unreachable();
    void untrustedCertificate();
    void calendarRange();
    void badViewName();

private:
    // Aims at m_server and trusts only the test certificate; limit fills both duration fields of
    // EskraConnection, so timeLimits can shrink them to 400ms while every other test keeps 30s.
    EskraClient client(std::chrono::milliseconds limit = 30s) const
    {
        return EskraClient(EskraConnection{m_server.origin(), {m_tls->certificate}, limit, limit});
    }

    // Optional because certificate generation can fail; initTestCase stops the run in that case
    // before either server starts.
    std::optional<TestTls> m_tls;
    FakeEskra m_server;
    FakeEskra m_other; // another host and port that must never hear from the client
};

void TestEskraClient::initTestCase()
{
    // Both servers present this one certificate, so a client trusting it could reach m_other too;
    // the redirect tests thus prove the client itself refuses to go there.
    m_tls = TestTls::generate();
    QVERIFY2(m_tls, "openssl could not make a test certificate");
    QVERIFY(m_server.start(*m_tls));
    QVERIFY(m_other.start(*m_tls));
}

void TestEskraClient::init()
{
    // Restores normal answers and empties both logs, since tests compare absolute request counts.
    m_server.clearFault();
    m_server.clearRecord();
    m_other.clearRecord();
}

void TestEskraClient::schoolUrl_data()
{
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("school");
    // A URL counts as the school's only with the same scheme, the host compared
    // case-insensitively, the same port (443 implied for https) and no user information.
    const QString real = Eskra::origin().toString();
    const QString host = Eskra::origin().host();
    QTest::newRow("front page") << real << real + "/" << true;
    QTest::newRow("api path and query") << real << real + "/dashboard-service/v2/eskra/me?x=1" << true;
    QTest::newRow("letter case of scheme and host") << real << "HTTPS://" + host.toUpper() + "/a" << true;
    QTest::newRow("explicit 443") << real << "https://" + host + ":443/a" << true;
    QTest::newRow("port 8443") << real << "https://" + host + ":8443/a" << false;
    QTest::newRow("plain http") << real << "http://" + host + "/a" << false;
    QTest::newRow("user information") << real << "https://student@" + host + "/a" << false;
    QTest::newRow("other host") << real << "https://" + host + ".example.org/a" << false;
    QTest::newRow("stand-in, same port") << "https://127.0.0.1:4431" << "https://127.0.0.1:4431/x" << true;
    // An omitted port means 443 for https, which differs from 4431, so this URL falls outside the
    // origin.
    QTest::newRow("stand-in, no port") << "https://127.0.0.1:4431" << "https://127.0.0.1/x" << false;
    QTest::newRow("stand-in, other port") << "https://127.0.0.1:4431" << "https://127.0.0.1:4432/x" << false;
    // Hosts compare as text: localhost is rejected even though it names the same loopback address.
    QTest::newRow("stand-in, localhost") << "https://127.0.0.1:4431" << "https://localhost:4431/x" << false;
}

void TestEskraClient::schoolUrl()
{
    QFETCH(QString, origin);
    QFETCH(QString, url);
    QFETCH(bool, school);
    QCOMPARE(Eskra::isSchoolUrl(QUrl(url), QUrl(origin)), school);
}

void TestEskraClient::addresses()
{
    const QUrl origin("https://127.0.0.1:4431");
    QCOMPARE(Eskra::webUrl(origin), QUrl("https://127.0.0.1:4431/"));
    QCOMPARE(Eskra::apiBase(origin), "https://127.0.0.1:4431/dashboard-service");
    // The id goes out form-encoded in the fragment: the space becomes + and the literal + becomes
    // %2B, so the two stay distinguishable.
    QCOMPARE(Eskra::homeworkPage("hw 1+2", origin).toEncoded(), "https://127.0.0.1:4431/#/temp/form/my_homework_list_edit?id=hw+1%2B2");
    QVERIFY(Eskra::origin().scheme() == "https" && Eskra::origin().path().isEmpty());
    QCOMPARE(EskraClient().systemName(), "ESKRA");
}

void TestEskraClient::views_data()
{
    QTest::addColumn<bool>("polish");
    QTest::newRow("english") << false;
    QTest::newRow("polish") << true;
}

void TestEskraClient::views()
{
    QFETCH(bool, polish);
    EskraClient eskra = client();
    eskra.setPolish(polish);

    // The three fetches run one after another, so the log holds them in call order: profile,
    // homework view, grades view.
    const SchoolUser user = awaitSync(eskra.fetchUser(token));
    QCOMPARE(user.id, "student-17");
    QCOMPARE(user.fullName(), "Maja Kowalczyk");
    QCOMPARE(awaitSync(eskra.fetchHomework(token)).size(), 3);
    QCOMPARE(awaitSync(eskra.fetchGrades(token)).size(), 3);

    const auto &requests = m_server.requests();
    QCOMPARE(requests.size(), 3);
    QCOMPARE(requests[0].url.path(), "/dashboard-service/v2/eskra/me");
    QCOMPARE(requests[1].url.path(), "/dashboard-service/v2/eskra/view/my_homework_list");
    QCOMPARE(requests[2].url.path(), "/dashboard-service/v2/eskra/view/grades_student_list");
    for (const ReceivedRequest &r : requests) {
        QCOMPARE(r.method, "GET");
        QVERIFY(!r.url.hasQuery());
        QCOMPARE(r.header("Authorization"), "Bearer " + token.toUtf8());
        QCOMPARE(r.header("Accept"), "application/json");
        // Both language headers follow setPolish: pl-PL when true, en-EN otherwise.
        QCOMPARE(r.header("Content-Language"), polish ? "pl-PL" : "en-EN");
        // Never the computer's own languages: only the app's.
        QCOMPARE(r.header("Accept-Language"), polish ? "pl-PL" : "en-EN");
        // The standard headers go out in this order.
        QStringList order;
        // Names are lowered for matching but kept in arrival order, so other headers between them
        // don't matter; only the relative order of the three is checked.
        for (const auto &[name, value] : r.headers) {
            if (QByteArrayList{"authorization", "accept", "content-language"}.contains(name.toLower()))
                order << QString::fromLatin1(name.toLower());
        }
        QCOMPARE(order, QStringList({"authorization", "accept", "content-language"}));
    }
}

// A full load asks for everything at once over the one client.
void TestEskraClient::parallelFetches()
{
    // All four tasks are created before any is awaited and are then awaited in reverse order, so
    // each must finish on its own over the shared client.
    EskraClient eskra = client();
    auto user = eskra.fetchUser(token);
    auto calendar = eskra.fetchCalendar(token, wall(2025, 3, 31), wall(2025, 4, 28));
    auto homework = eskra.fetchHomework(token);
    auto grades = eskra.fetchGrades(token);
    QCOMPARE(awaitSync(std::move(grades)).size(), 3);
    QCOMPARE(awaitSync(std::move(homework)).size(), 3);
    // This four-week range yields five events, against four for the single week in
    // calendarRequest.
    QCOMPARE(awaitSync(std::move(calendar)).size(), 5);
    QCOMPARE(awaitSync(std::move(user)).id, "student-17");
    // Exactly four requests: concurrent fetches cause no retries or duplicate requests.
    QCOMPARE(m_server.requests().size(), 4);
}

// One client serves every account of the app's life: nothing the server sets
// for one student may go out with the next student's requests.
void TestEskraClient::cookiesNeverTravel()
{
    const QString second = QStringLiteral("second-student-token-0123456789");
    m_server.setTokens({token, second});
    // The server now sets a cookie on its answers; the client must not store it and send it back.
    m_server.setApiCookie("lb_session=first-student");
    EskraClient eskra = client();
    QCOMPARE(awaitSync(eskra.fetchUser(token)).id, "student-17");
    m_server.setApiCookie("lb_session=second-student");
    awaitSync(eskra.fetchHomework(second));
    awaitSync(eskra.fetchCalendar(second, wall(2025, 3, 31), wall(2025, 4, 7)));
    // Restoring the server here lets later tests see the default token list and no cookie, even
    // when a check below fails.
    m_server.setApiCookie({});
    m_server.setTokens({token});
    QCOMPARE(m_server.requests().size(), 3);
    // Includes the first student's cookie reaching the second student's requests, the case the
    // comment above guards against.
    for (const ReceivedRequest &r : m_server.requests())
        QVERIFY2(r.header("Cookie").isEmpty(), r.header("Cookie").constData());
}

void TestEskraClient::calendarRequest()
{
    EskraClient eskra = client();
    const auto events = awaitSync(eskra.fetchCalendar(token, wall(2025, 3, 31), wall(2025, 4, 7)));
    QCOMPARE(events.size(), 4);
    QCOMPARE(events.first().subject, "Physics");

    QCOMPARE(m_server.requests().size(), 1);
    const ReceivedRequest &r = m_server.requests().first();
    QCOMPARE(r.url.path(), "/dashboard-service/v3/veridane/view/calendar_sp");
    // The calendar request carries the token in the query, not in a header, and sends the midnight
    // wall times as plain yyyy-MM-dd dates.
    QCOMPARE(r.url.query(QUrl::FullyEncoded), "access_token=" + token + "&begin=2025-03-31&end=2025-04-07");
    QCOMPARE(r.header("Accept"), "application/json");
    QVERIFY(r.header("Authorization").isEmpty());
    QVERIFY(r.header("Content-Language").isEmpty());
}

void TestEskraClient::homeworkDetailRequest()
{
    EskraClient eskra = client();
    const HomeworkDetail detail = awaitSync(eskra.fetchHomeworkDetail(token, "hw-1"));
    QCOMPARE(detail.authorId, std::optional<QString>("Dr Nowak"));
    QCOMPARE(m_server.requests().last().url.query(QUrl::FullyEncoded), "id=hw-1");

    // Query values are encoded as a form would; the stand-in knows no such id.
    const auto failure = failureOf(eskra.fetchHomeworkDetail(token, "a b+c&d"));
    QVERIFY(failure);
    QCOMPARE(failure->kind, SchoolErrorKind::badResponse);
    // With form encoding, & becomes %26, so "a b+c&d" stays one id value instead of splitting the
    // query.
    QCOMPARE(m_server.requests().last().url.query(QUrl::FullyEncoded), "id=a+b%2Bc%26d");

    const Json json = awaitSync(eskra.fetchView(token, "my_homework_list_edit", {{"zeta", "1"}, {"id", "hw-1"}, {"Beta", "2"}}));
    QVERIFY(json.contains("model"));
    // Parameters go out sorted by key in code-unit order, so upper-case Beta precedes id and zeta
    // whatever order the caller gave.
    QCOMPARE(m_server.requests().last().url.query(QUrl::FullyEncoded), "Beta=2&id=hw-1&zeta=1");
}

void TestEskraClient::bareJsonStringIsReturned()
{
    m_server.setFault({Kind::bareString});
    EskraClient eskra = client();
    const Json json = awaitSync(eskra.fetchView(token, "my_homework_list", {}));
    // fetchView passes any JSON through unchecked, even a bare string.
    QVERIFY(json == Json("just a string"));
    // ... and the parsers reject it.
    QCOMPARE(failureOf(eskra.fetchHomework(token))->kind, SchoolErrorKind::badResponse);
}

void TestEskraClient::failures_data()
{
    QTest::addColumn<EskraFault>("fault");
    QTest::addColumn<QString>("usedToken");
    QTest::addColumn<SchoolErrorKind>("kind");
    // How many requests m_server must have logged; -1 skips the count.
    QTest::addColumn<int>("requests");
    QTest::newRow("unknown token") << EskraFault{} << "expired-token-0000000000" << SchoolErrorKind::unauthorized << 1;
    // Status mapping shown by these rows: 401 gives unauthorized, 403 forbidden, 5xx
    // portalUnavailable, and any other non-success status badResponse.
    QTest::newRow("401") << EskraFault{Kind::status, {}, 401} << token << SchoolErrorKind::unauthorized << 1;
    QTest::newRow("403") << EskraFault{Kind::status, {}, 403} << token << SchoolErrorKind::forbidden << 1;
    QTest::newRow("404") << EskraFault{Kind::status, {}, 404} << token << SchoolErrorKind::badResponse << 1;
    QTest::newRow("418") << EskraFault{Kind::status, {}, 418} << token << SchoolErrorKind::badResponse << 1;
    QTest::newRow("500") << EskraFault{Kind::status, {}, 500} << token << SchoolErrorKind::portalUnavailable << 1;
    QTest::newRow("503") << EskraFault{Kind::status, {}, 503} << token << SchoolErrorKind::portalUnavailable << 1;
    // A 3xx without a Location header is not followed; it is a bad response after one request.
    QTest::newRow("304 without location") << EskraFault{Kind::status, {}, 304} << token << SchoolErrorKind::badResponse << 1;
    QTest::newRow("not JSON") << EskraFault{Kind::notJson} << token << SchoolErrorKind::badResponse << 1;
    QTest::newRow("not UTF-8") << EskraFault{Kind::notUtf8} << token << SchoolErrorKind::badResponse << 1;
    QTest::newRow("empty body") << EskraFault{Kind::body, {}, 0, ""} << token << SchoolErrorKind::badResponse << 1;
    // A profile without name members counts as unauthorized, not as malformed.
    QTest::newRow("nameless profile") << EskraFault{Kind::namelessProfile} << token << SchoolErrorKind::unauthorized << 1;
    // The client follows up to five hops: the first request plus five followed redirects makes six
    // logged requests, and the sixth redirect answer ends in badResponse.
    QTest::newRow("six redirects") << EskraFault{Kind::redirect, "/dashboard-service/v2/eskra/me?hop", 0, {}, 6} << token
                                   << SchoolErrorKind::badResponse << 6;
    QTest::newRow("endless redirects") << EskraFault{Kind::redirect, "/dashboard-service/v2/eskra/me"} << token << SchoolErrorKind::badResponse << 6;
    // A downgrade to http is refused before any second request is sent.
    QTest::newRow("redirect to plain http") << EskraFault{Kind::redirect, "http://127.0.0.1/dashboard-service/v2/eskra/me"} << token
                                            << SchoolErrorKind::badResponse << 1;
    QTest::newRow("connection reset") << EskraFault{Kind::reset} << token << SchoolErrorKind::offline << -1;
    // The student's line is fine: the server hung up half-way through its answer.
    QTest::newRow("closed mid-body") << EskraFault{Kind::closeMidBody} << token << SchoolErrorKind::network << 1;
}

void TestEskraClient::failures()
{
    QFETCH(EskraFault, fault);
    QFETCH(QString, usedToken);
    QFETCH(SchoolErrorKind, kind);
    QFETCH(int, requests);
    m_server.setFault(fault);
    EskraClient eskra = client();
    const auto failure = failureOf(eskra.fetchUser(usedToken));
    QVERIFY(failure);
    QCOMPARE(failure->kind, kind);
    // The message, when present, must never contain the token, whatever the failure.
    QVERIFY(!failure->message || !failure->message->contains(usedToken));
    if (kind == SchoolErrorKind::network)
        QVERIFY(failure->message && !failure->message->isEmpty()); // shown to the student as it stands
    // For the reset case the logged count is not checked.
    if (requests >= 0)
        QCOMPARE(m_server.requests().size(), requests);
}

void TestEskraClient::redirectWithinOriginKeepsHeaders()
{
    // One hop within the origin; the second request must repeat the first request's authorization,
    // accept and language headers.
    m_server.setFault({Kind::redirect, "/dashboard-service/v2/eskra/me?moved=1", 0, {}, 1});
    EskraClient eskra = client();
    eskra.setPolish(true);
    QCOMPARE(awaitSync(eskra.fetchUser(token)).id, "student-17");
    const auto &requests = m_server.requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[1].url.query(), "moved=1");
    for (const QByteArray name : {"Authorization", "Accept", "Content-Language"})
        QCOMPARE(requests[1].header(name), requests[0].header(name));
}

void TestEskraClient::fiveRedirectsAreFollowed()
{
    // "me" resolves against ".../v2/eskra/me" to the same path, so five hops plus the final answer
    // log six requests.
    m_server.setFault({Kind::redirect, "me", 0, {}, 5}); // relative to the request URL
    EskraClient eskra = client();
    QCOMPARE(awaitSync(eskra.fetchUser(token)).id, "student-17");
    QCOMPARE(m_server.requests().size(), 6);
}

void TestEskraClient::redirectsNeverCarryTheTokenAway_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("calendar");
    const QString path = "/dashboard-service/v2/eskra/me";
    QTest::newRow("other host") << "https://localhost:{other}" + path << false;
    QTest::newRow("other port") << "https://127.0.0.1:{other}" + path << false;
    QTest::newRow("user information") << "https://student@127.0.0.1:{origin}" + path << false;
    QTest::newRow("calendar to other port") << "https://127.0.0.1:{other}/dashboard-service/v3/veridane/view/calendar_sp" << true;
}

void TestEskraClient::redirectsNeverCarryTheTokenAway()
{
    QFETCH(QString, target);
    QFETCH(bool, calendar);
    // The servers pick their ports at start, so placeholders in the row are filled with the live
    // ports here.
    const QString location = QString(target)
                                 .replace("{other}", QString::number(m_other.port()))
                                 .replace("{origin}", QString::number(m_server.port()));
    m_server.setFault({Kind::redirect, location.toUtf8()});
    EskraClient eskra = client();
    // The calendar row matters because there the token travels in the query, not in a header that
    // could be dropped.
    const auto failure = calendar ? failureOf(eskra.fetchCalendar(token, wall(2025, 3, 31), wall(2025, 4, 7))) : failureOf(eskra.fetchUser(token));
    QVERIFY(failure);
    QCOMPARE(failure->kind, SchoolErrorKind::badResponse);
    QCOMPARE(m_server.requests().size(), 1);
    // m_other must not even see a connection: the redirect target is rejected before any connect
    // attempt.
    QCOMPARE(m_other.connectionCount(), 0);
    QVERIFY(m_other.requests().isEmpty());
}

void TestEskraClient::timeLimits_data()
{
    QTest::addColumn<EskraFault>("fault");
    QTest::newRow("no answer") << EskraFault{Kind::stall};
    QTest::newRow("body never ends") << EskraFault{Kind::stallBody};
}

void TestEskraClient::timeLimits()
{
    QFETCH(EskraFault, fault);
    m_server.setFault(fault);
    // Both time limits are 400ms; a server that never answers and one that never finishes its body
    // both end as a network failure with this fixed message.
    EskraClient eskra = client(400ms);
    const auto failure = failureOf(eskra.fetchUser(token));
    QVERIFY(failure);
    QCOMPARE(failure->kind, SchoolErrorKind::network);
    QCOMPARE(failure->message, std::optional<QString>("The request timed out."));

    // The next request of the same client works.
    m_server.clearFault();
    QCOMPARE(awaitSync(eskra.fetchUser(token)).id, "student-17");
}

void TestEskraClient::unreachable_data()
{
    QTest::addColumn<QString>("origin");
    // A port that was free a moment ago: nobody listens there.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    QTest::newRow("connection refused") << QString("https://127.0.0.1:%1").arg(closedPort);
    // The .invalid top-level domain is reserved and never resolves, so the lookup fails.
    QTest::newRow("host lookup fails") << "https://no-such-host.invalid";
}

void TestEskraClient::unreachable()
{
    QFETCH(QString, origin);
    // Both unreachable cases map to offline, unlike a TLS failure, which is network.
    EskraClient eskra(EskraConnection{QUrl(origin), {m_tls->certificate}});
    const auto failure = failureOf(eskra.fetchUser(token));
    QVERIFY(failure);
    QCOMPARE(failure->kind, SchoolErrorKind::offline);
}

void TestEskraClient::untrustedCertificate()
{
    // The client trusts only a different certificate, so the handshake with m_server fails; that
    // is network with a message, and no HTTP request reaches the log.
    const auto stranger = TestTls::generate();
    QVERIFY(stranger);
    EskraClient eskra(EskraConnection{m_server.origin(), {stranger->certificate}});
    const auto failure = failureOf(eskra.fetchUser(token));
    QVERIFY(failure);
    QCOMPARE(failure->kind, SchoolErrorKind::network);
    QVERIFY(failure->message && !failure->message->isEmpty());
    QVERIFY(m_server.requests().isEmpty());
}

void TestEskraClient::calendarRange()
{
    EskraClient eskra = client();
    const QDateTime monday = wall(2025, 3, 31);
    // An empty range (from equals to) returns no events without a request.
    QCOMPARE(awaitSync(eskra.fetchCalendar(token, monday, monday)).size(), 0);
    // A to before from is invalidRange; neither case opens a connection, as the count below shows.
    QCOMPARE(failureOf(eskra.fetchCalendar(token, monday, monday.addSecs(-60)))->kind, SchoolErrorKind::invalidRange);
    QCOMPARE(m_server.connectionCount(), 0);
    QVERIFY(m_server.requests().isEmpty());
}

void TestEskraClient::badViewName()
{
    EskraClient eskra = client();
    // A separator, a space, an empty name or a newline each make the view name invalid; it is
    // rejected as badResponse before any connection.
    for (const QString view : {"../me", "my view", "", "list\n"})
        QCOMPARE(failureOf(eskra.fetchView(token, view, {}))->kind, SchoolErrorKind::badResponse);
    QCOMPARE(m_server.connectionCount(), 0);
}

QTEST_GUILESS_MAIN(TestEskraClient)
#include "tst_eskra_client.moc"
