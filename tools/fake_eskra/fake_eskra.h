#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractHttpServer;
class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponder;
class QTemporaryDir;

// A self-signed certificate for 127.0.0.1 and localhost, made with openssl
// in a temporary directory.
struct TestTls {
    QSslCertificate certificate;
    QSslKey key;

    // nullopt when openssl is missing or fails.
    static std::optional<TestTls> generate();
    // Starts `server` with this certificate on 127.0.0.1 (a free port for 0);
    // `accepted` runs for every TCP connection. The port, or 0 when it could not listen.
    quint16 listen(QAbstractHttpServer &server, quint16 port, QObject *context, const std::function<void()> &accepted) const;
};

// What one answer of the stand-in does instead of the normal view.
struct EskraFault {
    enum class Kind {
        none,
        redirect,      // 302 to `location` (resolved by the client against the request URL)
        stall,         // accepts the request and never answers
        stallBody,     // sends the headers and part of the body, then nothing
        closeMidBody,  // sends a 200 with part of its body, then closes the connection
        reset,         // drops the connection with a TCP reset
        status,        // answers `status` with a short JSON body
        notJson,       // 200 with a body that is not JSON
        notUtf8,       // 200 with JSON whose string holds bytes that are not UTF-8
        bareString,    // 200 with a bare JSON string
        namelessProfile, // the profile without first and last name
        body,          // 200 with `body` as it stands
    };
    Kind kind = Kind::none;
    QByteArray location;
    int status = 0;
    QByteArray body;
    // How many API requests the fault answers before the views come back; -1: all.
    int times = -1;
};

// One request as the stand-in received it.
struct ReceivedRequest {
    QByteArray method;
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;

    QByteArray header(const QByteArray &name) const;
};

// A local HTTPS stand-in of the school system. Serves the JSON API views
// from fixture files, checks the token and has fault modes per test.
//
//   FakeEskra server;
//   server.start(tls);               // binds 127.0.0.1 on a free port
//   EskraConnection c{server.origin(), {tls.certificate}};
//   server.setFault({EskraFault::Kind::status, {}, 503});
class FakeEskra : public QObject
{
    Q_OBJECT
public:
    // The token the stand-in honours unless told otherwise.
    static constexpr const char *defaultToken = "fake-eskra-token-0123456789abcdef";

    explicit FakeEskra(QObject *parent = nullptr);
    ~FakeEskra() override;

    // Listens on 127.0.0.1; port 0 picks a free one. False when it cannot.
    bool start(const TestTls &tls, quint16 port = 0);
    quint16 port() const { return m_port; }
    // "https://127.0.0.1:<port>"
    QUrl origin() const;

    // Fixture files: me.json, my_homework_list.json, grades_student_list.json,
    // calendar_sp.json, my_homework_list_edit_<id>.json.
    void setFixtureDir(const QString &dir) { m_fixtureDir = dir; }
    QString fixtureDir() const { return m_fixtureDir; }
    // Serves `body` for a fixture name instead of the file.
    void setFixture(const QString &name, const QByteArray &body) { m_fixtureOverrides.insert(name, body); }
    // Holds back every answer of one fixture by `ms` milliseconds, so later
    // requests can be answered first; 0 answers at once again.
    void setDelay(const QString &name, int ms) { m_delays.insert(name, ms); }

    void setTokens(const QSet<QString> &tokens) { m_tokens = tokens; }
    // Every API answer sets this cookie ("name=value"), as a load balancer in front of the school system might.
    void setApiCookie(const QByteArray &cookie) { m_apiCookie = cookie; }
    void setFault(const EskraFault &fault) { m_fault = fault; }
    void clearFault() { m_fault = EskraFault(); }

    // The web front end: the sign-in page (e-mail step, then a one-time code),
    // the pages shown after sign-in, and a cookie session that lets the front
    // page mint a fresh token without the code.
    //
    // The code sent by the last e-mail step ("" before any), as a student reads it.
    QString lastCode() const { return m_pendingCode; }
    // Tokens minted by sign-ins and renewals, oldest first.
    const QStringList &mintedTokens() const { return m_minted; }
    // Every token the API honoured so far is refused from now on.
    void expireTokens() { m_tokens.clear(); }
    // Every sign-in session ends: the next sign-in needs the code again.
    void requireCodeAgain() { m_sessions.clear(); }
    // The front page asks for the e-mail even with a live session; the e-mail
    // step then mints a token without the code.
    void setEmailStepAlways(bool on) { m_emailStepAlways = on; }
    // A sign-in ends on the page after sign-in without storing a token.
    void setWithholdToken(bool on) { m_withholdToken = on; }
    // Pages after sign-in put a dialog in front of themselves after this many
    // milliseconds; none: no dialog.
    void setDialogAfter(std::optional<int> ms) { m_dialogAfter = ms; }
    // The front page's connection is dropped instead of answered.
    void setFailPageLoad(bool on) { m_failPageLoad = on; }
    // How many requests reached a path of the web front end ("/auth/token" ...).
    int webRequests(const QString &path) const { return m_webRequests.value(path); }
    // ... and how many of them came with a live sign-in session.
    int signedInWebRequests(const QString &path) const { return m_signedInWebRequests.value(path); }

    // Every request that reached a route, in order; and every TCP connection accepted.
    const QList<ReceivedRequest> &requests() const { return m_requests; }
    int connectionCount() const { return m_connections; }
    void clearRecord();

private:
    void addApiRoutes();
    void addWebRoutes();
    QString mintToken();
    bool hasSession(const QHttpServerRequest &request) const;
    static void resetConnection(QHttpServerResponder &responder);
    void serveApi(const QHttpServerRequest &request, QHttpServerResponder &&responder, const QString &fixture, bool tokenInQuery);
    // True when a fault took the answer over.
    bool applyFault(const QHttpServerRequest &request, QHttpServerResponder &responder);
    void record(const QHttpServerRequest &request);
    std::optional<QByteArray> fixture(const QString &name) const;

    std::unique_ptr<QHttpServer> m_server;
    quint16 m_port = 0;
    QString m_fixtureDir;
    QHash<QString, QByteArray> m_fixtureOverrides;
    QSet<QString> m_tokens;
    QByteArray m_apiCookie;
    EskraFault m_fault;
    QHash<QString, int> m_delays;
    QList<ReceivedRequest> m_requests;
    int m_connections = 0;
    QSet<QString> m_sessions;
    QString m_pendingId;
    QString m_pendingCode;
    QStringList m_minted;
    QHash<QString, int> m_webRequests;
    QHash<QString, int> m_signedInWebRequests;
    bool m_emailStepAlways = false;
    bool m_withholdToken = false;
    bool m_failPageLoad = false;
    std::optional<int> m_dialogAfter;
    // Answers held back on purpose (stall modes) until the server goes.
    std::vector<std::unique_ptr<QHttpServerResponder>> m_stalled;
};
