// The stand-in's web front end: the sign-in page and the small JSON calls its
// script makes. The page itself is web/index.html.
#include "fake_eskra.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

using Responder = QHttpServerResponder;
using Method = QHttpServerRequest::Method;

namespace {

// Cookie names for the signed-in session and for the sign-in waiting for its code; every sign-in
// reply names the same student id.
constexpr auto sessionCookie = "eskra_session";
constexpr auto pendingCookie = "eskra_pending";
constexpr auto studentId = "student-17";

// Each random byte becomes two hex characters, so 16 bytes give a 32-character string.
QString randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char &c : raw)
        c = char(QRandomGenerator::global()->bounded(256));
    return QString::fromLatin1(raw.toHex());
}

// Splits the Cookie header on ';' and trims each pair; eq > 0 skips pairs without a name, names
// match case-sensitively, the first match wins, and an absent cookie gives an empty string.
QString cookie(const QHttpServerRequest &request, const QByteArray &name)
{
    for (const QByteArray &part : request.value("Cookie").split(';')) {
        const QByteArray pair = part.trimmed();
        const qsizetype eq = pair.indexOf('=');
        if (eq > 0 && pair.left(eq) == name)
            return QString::fromLatin1(pair.mid(eq + 1));
    }
    return {};
}

QByteArray setCookie(const char *name, const QString &value)
{
    // Max-Age 2592000 seconds is 30 days; Secure restricts the cookie to HTTPS, which this server
    // always uses.
    return QByteArray(name) + '=' + value.toLatin1() + "; Path=/; Secure; HttpOnly; SameSite=Lax; Max-Age=2592000";
}

// Every web answer carries an explicit length and no-store, so a browser never replays a cached
// sign-in answer.
void send(Responder &responder, Responder::StatusCode status, const QByteArray &contentType, const QByteArray &body,
          const QByteArray &cookieHeader = {})
{
    responder.writeStatusLine(status);
    responder.writeHeader("Content-Type", contentType);
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    responder.writeHeader("Cache-Control", "no-store");
    if (!cookieHeader.isEmpty())
        responder.writeHeader("Set-Cookie", cookieHeader);
    responder.writeBody(body);
}

void sendJson(Responder &responder, Responder::StatusCode status, const QJsonObject &body, const QByteArray &cookieHeader = {})
{
    send(responder, status, "application/json", QJsonDocument(body).toJson(QJsonDocument::Compact), cookieHeader);
}

QJsonObject bodyOf(const QHttpServerRequest &request)
{
    // A body that is not a JSON object gives an empty object, so field lookups below yield empty
    // strings.
    return QJsonDocument::fromJson(request.body()).object();
}

} // namespace

QString FakeEskra::mintToken()
{
    // The new token, "eskra-" plus 32 hex characters, is honoured by the API immediately and is
    // also listed in mintedTokens().
    const QString token = QStringLiteral("eskra-") + randomHex(16);
    m_tokens.insert(token);
    m_minted.append(token);
    return token;
}

bool FakeEskra::hasSession(const QHttpServerRequest &request) const
{
    // A session counts only if its cookie id is still in m_sessions, so requireCodeAgain
    // invalidates every browser's cookie at once.
    const QString id = cookie(request, sessionCookie);
    return !id.isEmpty() && m_sessions.contains(id);
}

void FakeEskra::addWebRoutes()
{
    const auto counted = [this](const QString &path, auto handler) {
        return [this, path, handler](const QHttpServerRequest &request, Responder &&responder) {
            // Counts each request before its handler runs, so dropped page loads and refused calls
            // are counted too; the signed-in count needs a live session.
            ++m_webRequests[path];
            if (hasSession(request))
                ++m_signedInWebRequests[path];
            handler(request, responder);
        };
    };

    m_server->route(QStringLiteral("/"), Method::Get, counted(QStringLiteral("/"), [this](const QHttpServerRequest &, Responder &responder) {
        // The request is still counted even though the connection is reset instead of answered.
        if (m_failPageLoad) {
            resetConnection(responder);
            return;
        }
        // FAKE_ESKRA_WEB is a path fixed at build time; a missing page becomes a 500 rather than a
        // dropped connection.
        QFile page(QStringLiteral(FAKE_ESKRA_WEB "/index.html"));
        if (!page.open(QIODevice::ReadOnly)) {
            send(responder, Responder::StatusCode::InternalServerError, "text/plain", "page missing");
            return;
        }
        send(responder, Responder::StatusCode::Ok, "text/html; charset=utf-8", page.readAll());
    }));

    // A page that is not the school's once it is reached under another host
    // name: it keeps a token-like item of its own.
    m_server->route(QStringLiteral("/elsewhere"), Method::Get, counted(QStringLiteral("/elsewhere"), [](const QHttpServerRequest &, Responder &responder) {
        send(responder, Responder::StatusCode::Ok, "text/html; charset=utf-8",
             "<!doctype html><html><body><h1>Another site</h1><p>We sent you here.</p>"
             "<script>localStorage.setItem('access_token', 'elsewhere-token-0123456789abcdef')</script>"
             "</body></html>");
    }));

    // Two pages of the school's site as the app shows them: one with links of
    // every kind, and the one its inside link leads to.
    m_server->route(QStringLiteral("/school/links"), Method::Get, counted(QStringLiteral("/school/links"), [this](const QHttpServerRequest &request, Responder &responder) {
        const QByteArray who = hasSession(request) ? "Signed in as Maja Kowalczyk" : "Not signed in";
        send(responder, Responder::StatusCode::Ok, "text/html; charset=utf-8",
             // Each link a block at a fixed place, so a test can click it where a student would.
             "<!doctype html><html><head><style>body{margin:0;font:16px sans-serif}"
             "a{position:absolute;left:16px;width:320px;height:40px;line-height:40px}</style></head><body>"
             "<p id='who' style='position:absolute;left:16px;top:0'>" + who + "</p>"
             "<a id='inside' style='top:60px' href='/school/next'>Next page</a>"
             "<a id='outside' style='top:120px' href='https://example.org/help?x=1'>Help elsewhere</a>"
             "<a id='mail' style='top:180px' href='mailto:office@example.org'>Write to the office</a>"
             "<a id='plain' style='top:240px' href='http://example.org/'>Plain web</a>"
             "<a id='file' style='top:300px' href='file:///etc/hostname'>A file</a>"
             "</body></html>");
    }));
    m_server->route(QStringLiteral("/school/next"), Method::Get, counted(QStringLiteral("/school/next"), [](const QHttpServerRequest &, Responder &responder) {
        send(responder, Responder::StatusCode::Ok, "text/html; charset=utf-8",
             "<!doctype html><html><body><h1>Next page</h1></body></html>");
    }));

    m_server->route(QStringLiteral("/auth/token"), Method::Get, counted(QStringLiteral("/auth/token"), [this](const QHttpServerRequest &request, Responder &responder) {
        // Either no live session or the forced e-mail step answers 401 with the step to show;
        // otherwise every call mints a fresh token.
        if (!hasSession(request) || m_emailStepAlways) {
            sendJson(responder, Responder::StatusCode::Unauthorized, {{QStringLiteral("step"), QStringLiteral("email")}});
            return;
        }
        sendJson(responder, Responder::StatusCode::Ok,
                 {{QStringLiteral("token"), mintToken()}, {QStringLiteral("studentId"), QLatin1String(studentId)}});
    }));

    m_server->route(QStringLiteral("/auth/email"), Method::Post, counted(QStringLiteral("/auth/email"), [this](const QHttpServerRequest &request, Responder &responder) {
        const QString email = bodyOf(request).value(QStringLiteral("email")).toString().trimmed();
        // Only the presence of '@' is checked; the address is not stored or used further.
        if (!email.contains(QLatin1Char('@'))) {
            sendJson(responder, Responder::StatusCode::BadRequest, {{QStringLiteral("error"), QStringLiteral("email")}});
            return;
        }
        // With a live session the e-mail step mints a token without any code, which is how
        // setEmailStepAlways still reaches sign-in.
        if (hasSession(request)) {
            sendJson(responder, Responder::StatusCode::Ok,
                     {{QStringLiteral("token"), mintToken()}, {QStringLiteral("studentId"), QLatin1String(studentId)}});
            return;
        }
        // A new pending id replaces the previous one, so the cookie and code of an earlier e-mail
        // step stop working.
        m_pendingId = randomHex(16);
        // bounded(100000, 1000000) excludes the upper bound, giving a six-digit code from 100000
        // to 999999.
        m_pendingCode = QString::number(QRandomGenerator::global()->bounded(100000, 1000000));
        sendJson(responder, Responder::StatusCode::Ok, {{QStringLiteral("step"), QStringLiteral("code")}},
                 setCookie(pendingCookie, m_pendingId));
    }));

    m_server->route(QStringLiteral("/auth/code"), Method::Post, counted(QStringLiteral("/auth/code"), [this](const QHttpServerRequest &request, Responder &responder) {
        const QString code = bodyOf(request).value(QStringLiteral("code")).toString().trimmed();
        // All three must hold: an e-mail step is pending, the browser carries its pending cookie,
        // and the code matches.
        if (m_pendingId.isEmpty() || cookie(request, pendingCookie) != m_pendingId || code != m_pendingCode) {
            sendJson(responder, Responder::StatusCode::Unauthorized, {{QStringLiteral("error"), QStringLiteral("code")}});
            return;
        }
        // Clearing the pending id makes the code single-use; m_pendingCode is kept so lastCode()
        // still reports it.
        m_pendingId.clear();
        const QString session = randomHex(16);
        m_sessions.insert(session);
        QJsonObject body{{QStringLiteral("studentId"), QLatin1String(studentId)}};
        // Withholding the token still creates the session, so a later /auth/token call can mint
        // one.
        if (!m_withholdToken)
            body.insert(QStringLiteral("token"), mintToken());
        sendJson(responder, Responder::StatusCode::Ok, body, setCookie(sessionCookie, session));
    }));

    m_server->route(QStringLiteral("/auth/state"), Method::Get, counted(QStringLiteral("/auth/state"), [this](const QHttpServerRequest &request, Responder &responder) {
        if (!hasSession(request)) {
            sendJson(responder, Responder::StatusCode::Unauthorized, {{QStringLiteral("step"), QStringLiteral("email")}});
            return;
        }
        QJsonObject body;
        // The delay is only included when one is set; the page shows no dialog without it.
        if (m_dialogAfter)
            body.insert(QStringLiteral("dialogDelay"), *m_dialogAfter);
        sendJson(responder, Responder::StatusCode::Ok, body);
    }));

    m_server->route(QStringLiteral("/auth/dialog"), Method::Post, counted(QStringLiteral("/auth/dialog"), [this](const QHttpServerRequest &, Responder &responder) {
        // One post clears the dialog for the whole server, so later pages after sign-in show none
        // until setDialogAfter is called again.
        m_dialogAfter.reset();
        sendJson(responder, Responder::StatusCode::Ok, {});
    }));
}
