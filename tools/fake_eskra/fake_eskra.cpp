#include "fake_eskra.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QProcess>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QPointer>
#include <QUrlQuery>

#include <sys/socket.h>

using Responder = QHttpServerResponder;

quint16 TestTls::listen(QAbstractHttpServer &server, quint16 port, QObject *context, const std::function<void()> &accepted) const
{
    // The certificate is installed before listen so that every bound listener speaks TLS from its
    // first connection.
    server.sslSetup(certificate, key);
    const quint16 bound = server.listen(QHostAddress::LocalHost, port);
    if (bound != 0) {
        // The connection callback is only attached after a successful bind; it runs in `context`
        // and stops when `context` is destroyed.
        for (QTcpServer *listener : server.servers())
            QObject::connect(listener, &QTcpServer::newConnection, context, accepted);
    }
    return bound;
}

// The temporary directory and both PEM files are deleted when `dir` goes out of scope, so their
// contents are read into memory before returning.
std::optional<TestTls> TestTls::generate()
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return std::nullopt;
    const QString keyPath = dir.filePath(QStringLiteral("key.pem"));
    const QString certPath = dir.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-keyout"), keyPath, QStringLiteral("-out"), certPath,
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
    // A binary that cannot be started makes waitForFinished return false, so a missing openssl
    // also ends in nullopt; the wait is capped at 60 seconds.
    if (!openssl.waitForFinished(60'000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        return std::nullopt;
    QFile certFile(certPath), keyFile(keyPath);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return std::nullopt;
    TestTls tls;
    tls.certificate = QSslCertificate(certFile.readAll(), QSsl::Pem);
    tls.key = QSslKey(keyFile.readAll(), QSsl::Rsa, QSsl::Pem);
    // Unparsable PEM gives null objects, so a run that wrote files but not a usable pair is still
    // rejected.
    if (tls.certificate.isNull() || tls.key.isNull())
        return std::nullopt;
    return tls;
}

QByteArray ReceivedRequest::header(const QByteArray &name) const
{
    // Names are compared without case, as HTTP header names are; the first match wins, and an
    // absent header gives the same empty array as an empty value.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

FakeEskra::FakeEskra(QObject *parent)
    : QObject(parent)
    , m_server(std::make_unique<QHttpServer>())
    , m_fixtureDir(QStringLiteral(FAKE_ESKRA_FIXTURES))
    , m_tokens({QString::fromLatin1(defaultToken)})
{
    // Routes exist from construction, so they are in place before start binds a port.
    addApiRoutes();
    addWebRoutes();
}

FakeEskra::~FakeEskra()
{
    // Drops the parked responders in the destructor body, before any member, the HTTP server
    // included, is destroyed.
    m_stalled.clear();
}

bool FakeEskra::start(const TestTls &tls, quint16 port)
{
    // Counts accepted TCP connections, not requests; several requests on one kept-alive connection
    // count once.
    m_port = tls.listen(*m_server, port, this, [this] { ++m_connections; });
    return m_port != 0;
}

QUrl FakeEskra::origin() const
{
    // Uses the literal IP the certificate names; before start the port is 0.
    return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(m_port));
}

void FakeEskra::clearRecord()
{
    // Only the record is cleared; faults, tokens, delays and the web counters stay as they are.
    m_requests.clear();
    m_connections = 0;
}

void FakeEskra::record(const QHttpServerRequest &request)
{
    ReceivedRequest r;
    // The method's enum key is upper-cased, for example Get gives "GET".
    r.method = QByteArray(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method()))).toUpper();
    r.url = request.url();
    r.headers = request.headers();
    m_requests.append(r);
}

std::optional<QByteArray> FakeEskra::fixture(const QString &name) const
{
    // An override beats the file; otherwise "me" reads <dir>/me.json, and a missing or unreadable
    // file gives nullopt, which serveApi answers with 404.
    if (const auto it = m_fixtureOverrides.constFind(name); it != m_fixtureOverrides.constEnd())
        return *it;
    QFile file(m_fixtureDir + QLatin1Char('/') + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The API: four views that take a bearer token and the calendar that takes it
// in the query. More areas of the site (the web front end) get their own
// add...Routes().
void FakeEskra::addApiRoutes()
{
    // Builds one handler per route, each capturing its fixture name and where its token comes
    // from.
    const auto view = [this](const QString &fixture, bool tokenInQuery) {
        return [this, fixture, tokenInQuery](const QHttpServerRequest &request, Responder &&responder) {
            serveApi(request, std::move(responder), fixture, tokenInQuery);
        };
    };
    m_server->route(QStringLiteral("/dashboard-service/v2/eskra/me"), view(QStringLiteral("me"), false));
    m_server->route(QStringLiteral("/dashboard-service/v2/eskra/view/my_homework_list"), view(QStringLiteral("my_homework_list"), false));
    m_server->route(QStringLiteral("/dashboard-service/v2/eskra/view/grades_student_list"), view(QStringLiteral("grades_student_list"), false));
    m_server->route(QStringLiteral("/dashboard-service/v3/veridane/view/calendar_sp"), view(QStringLiteral("calendar_sp"), true));
    m_server->route(QStringLiteral("/dashboard-service/v2/eskra/view/my_homework_list_edit"),
                    [this](const QHttpServerRequest &request, Responder &&responder) {
                        // Anchored at both ends, so the whole id must be 1 to 64 letters, digits,
                        // '_' or '-'; no '/' or '.' can reach the file path. For example id=42
                        // serves my_homework_list_edit_42.
                        static const QRegularExpression safeId(QStringLiteral("\\A[A-Za-z0-9_-]{1,64}\\z"));
                        const QString id = request.query().queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded);
                        // An id that cannot name a file gets the not-found answer below.
                        const QString name = safeId.match(id).hasMatch() ? QStringLiteral("my_homework_list_edit_") + id : QString();
                        serveApi(request, std::move(responder), name, false);
                    });
}

void FakeEskra::serveApi(const QHttpServerRequest &request, Responder &&responder, const QString &fixtureName, bool tokenInQuery)
{
    // Recording comes first, so faulted, unauthorized and not-found requests all appear in
    // requests(); faults are applied before the token check and answer even a request without a
    // token.
    record(request);
    if (applyFault(request, responder))
        return;
    const QByteArray cookie = m_apiCookie + "; Path=/; Secure; HttpOnly";
    const auto answer = [&](const QByteArray &body, Responder::StatusCode status) {
        if (m_apiCookie.isEmpty())
            responder.write(body, {{"Content-Type", "application/json"}}, status);
        else
            responder.write(body, {{"Content-Type", "application/json"}, {"Set-Cookie", cookie}}, status);
    };

    QString token;
    if (tokenInQuery) {
        token = request.query().queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded);
    } else {
        // The header must start with exactly "Bearer " (case-sensitive, one space); mid(7) skips
        // those seven bytes.
        const QByteArray auth = request.value("Authorization");
        if (auth.startsWith("Bearer "))
            token = QString::fromUtf8(auth.mid(7));
    }
    // An empty token is refused even if the empty string was put in the token set.
    if (token.isEmpty() || !m_tokens.contains(token)) {
        answer(QByteArray(R"({"error":"unauthorized"})"), Responder::StatusCode::Unauthorized);
        return;
    }
    // An empty name, as for an edit id that failed the pattern, goes straight to 404 without
    // touching the files.
    const auto body = fixtureName.isEmpty() ? std::nullopt : fixture(fixtureName);
    if (!body) {
        answer(QByteArray(R"({"error":"not found"})"), Responder::StatusCode::NotFound);
        return;
    }
    // Delays are keyed by fixture name, so for the edit view each id has its own key; zero or a
    // negative value answers at once.
    const int delay = m_delays.value(fixtureName, 0);
    if (delay <= 0) {
        answer(*body, Responder::StatusCode::Ok);
        return;
    }
    // Kept until the server goes, in case the client has closed the
    // connection by the time the answer is due.
    m_stalled.push_back(std::make_unique<Responder>(std::move(responder)));
    // The raw pointer stays valid because the unique_ptr in m_stalled keeps the responder alive
    // until destruction; growing the vector moves only the pointers.
    Responder *held = m_stalled.back().get();
    // QPointer turns null once the socket object is deleted, which is how the timer learns that
    // the client has gone.
    const QPointer<QTcpSocket> socket = held->socket();
    const QByteArray setCookie = m_apiCookie.isEmpty() ? QByteArray() : cookie;
    QTimer::singleShot(delay, this, [held, socket, setCookie, answerBody = *body] {
        if (!socket)
            return;
        if (setCookie.isEmpty())
            held->write(answerBody, {{"Content-Type", "application/json"}}, Responder::StatusCode::Ok);
        else
            held->write(answerBody, {{"Content-Type", "application/json"}, {"Set-Cookie", setCookie}}, Responder::StatusCode::Ok);
    });
}

void FakeEskra::resetConnection(Responder &responder)
{
    if (QTcpSocket *socket = responder.socket()) {
        // SO_LINGER with a zero time turns the close into a reset.
        const linger hard{1, 0};
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        socket->abort();
    }
}

bool FakeEskra::applyFault(const QHttpServerRequest &request, Responder &responder)
{
    // A count of 0 means the fault is used up; -1 is never decremented, so it never reaches 0 and
    // applies to every request.
    if (m_fault.kind == EskraFault::Kind::none || m_fault.times == 0)
        return false;
    if (m_fault.times > 0)
        --m_fault.times;
    // The copy is taken after the countdown, so the last counted request still gets the fault.
    const EskraFault fault = m_fault;
    const QHttpServerResponder::HeaderList json{{"Content-Type", "application/json"}};
    switch (fault.kind) {
    case EskraFault::Kind::none:
        return false;
    case EskraFault::Kind::redirect:
        // A bare redirect with an explicit zero length so the client does not wait for a body.
        responder.write({{"Location", fault.location}, {"Content-Length", "0"}}, Responder::StatusCode::Found);
        return true;
    case EskraFault::Kind::stall:
        // Moving the responder into m_stalled keeps the connection open with nothing written.
        m_stalled.push_back(std::make_unique<Responder>(std::move(responder)));
        return true;
    case EskraFault::Kind::stallBody:
        responder.writeStatusLine(Responder::StatusCode::Ok);
        // The declared length of 1000 is far more than the seven bytes sent, so the client keeps
        // waiting for the rest.
        responder.writeHeaders({{"Content-Type", "application/json"}, {"Content-Length", "1000"}});
        responder.writeBody(QByteArray(R"({"id":")"));
        m_stalled.push_back(std::make_unique<Responder>(std::move(responder)));
        return true;
    case EskraFault::Kind::closeMidBody:
        responder.writeStatusLine(Responder::StatusCode::Ok);
        responder.writeHeaders({{"Content-Type", "application/json"}, {"Content-Length", "1000"}});
        responder.writeBody(QByteArray(R"({"id":")"));
        // Unlike reset, disconnectFromHost lets the partial body be sent before the orderly close.
        if (QTcpSocket *socket = responder.socket())
            socket->disconnectFromHost();
        return true;
    case EskraFault::Kind::reset:
        resetConnection(responder);
        return true;
    case EskraFault::Kind::status:
        // The configured number is cast straight to a status code and sent as it is.
        responder.write(QByteArray(R"({"error":"fault"})"), json, Responder::StatusCode(fault.status));
        return true;
    case EskraFault::Kind::notJson:
        responder.write(QByteArray("<html><body>Service maintenance</body></html>"), {{"Content-Type", "text/html"}}, Responder::StatusCode::Ok);
        return true;
    case EskraFault::Kind::notUtf8:
        responder.write(QByteArray("{\"id\":\"1\",\"firstName\":\"Ma\xC5\x82gorzata\xFF\xFE\"}"), json, Responder::StatusCode::Ok);
        return true;
    case EskraFault::Kind::bareString:
        responder.write(QByteArray(R"("just a string")"), json, Responder::StatusCode::Ok);
        return true;
    case EskraFault::Kind::namelessProfile:
        responder.write(QByteArray(R"({"id":"student-17","email":"someone@example.org"})"), json, Responder::StatusCode::Ok);
        return true;
    case EskraFault::Kind::body:
        responder.write(fault.body, json, Responder::StatusCode::Ok);
        return true;
    }
    Q_UNUSED(request);
    return false;
}
