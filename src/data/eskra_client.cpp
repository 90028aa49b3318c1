/*
 * Fetches the student's data from the school system's API as JSON and hands it to EskraParse. Each
 * fetch builds its request outside the coroutine, then awaits getJson. getJson runs one GET with
 * its own timeouts, follows redirects itself within the origin, and turns each failure into a
 * SchoolException of a fitting kind. All requests share one network manager whose cookie jar
 * stores nothing, so only the token authorises them: as a bearer header, or in the query for the
 * calendar.
 */
#include "eskra_client.h"

#include "eskra.h"
#include "eskra_parse.h"
#include "school_time.h"

#include <QCoroNetworkReply>

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTimer>

#include <algorithm>

namespace {

const QString timedOutMessage = QStringLiteral("The request timed out.");
const QString mePath = QStringLiteral("/v2/eskra/me");
const QString homeworkListPath = QStringLiteral("/v2/eskra/view/my_homework_list");
const QString gradesPath = QStringLiteral("/v2/eskra/view/grades_student_list");
const QString homeworkDetailView = QStringLiteral("my_homework_list_edit");
const QString idKey = QStringLiteral("id");

// status stays 0 when no HTTP status came back. location holds only the current hop's header.
struct RawResponse {
    int status = 0;
    std::optional<QByteArray> location;
    QByteArray body;
};

struct ReplyDeleter {
    // Deletion is deferred to the event loop, so the reply is not destroyed while it may still be
    // emitting signals.
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};

[[noreturn]] void fail(SchoolErrorKind kind, std::optional<QString> message = std::nullopt)
{
    throw SchoolException(kind, std::move(message));
}

// Failure texts of the HTTP layer may quote the request URL, and the
// calendar's URL carries the token.
QString withoutSecret(QString message, const QString &secret)
{
    // An empty secret is returned untouched, because replacing an empty string would insert the
    // ellipsis at every position.
    if (secret.isEmpty())
        return message;
    const QString hidden = QStringLiteral("\u2026");
    message.replace(secret, hidden);
    // Hides the token in each of the three forms a URL may carry: raw, percent-encoded, and
    // form-encoded with "+" for spaces.
    message.replace(QString::fromLatin1(QUrl::toPercentEncoding(secret)), hidden);
    message.replace(Eskra::encodeQueryComponent(secret), hidden);
    return message;
}

bool isHttpStatusError(QNetworkReply::NetworkError e)
{
    // Qt's content errors (201–299), server errors (401–499) and invalid-operation error come from
    // HTTP statuses. When a status is present, getJson maps the status instead.
    const int code = int(e);
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499) || e == QNetworkReply::ProtocolInvalidOperationError;
}

// Connection-level failures: the school system could not be reached, or the
// line broke before it answered. A line that breaks after the answer began is
// the server's doing, not the student's connection.
bool isOffline(QNetworkReply::NetworkError e, bool answered)
{
    switch (e) {
    case QNetworkReply::RemoteHostClosedError: // a reset reads the same as a close here
        return !answered;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return true;
    default:
        break;
    }
    const int code = int(e);
    return code >= 101 && code <= 199; // the proxy could not be reached or dropped the line
}

// The API is authorised by the token alone. A jar would keep one student's
// cookies for the next student's requests, so the client keeps none.
class NoCookies final : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    // Sends no cookies and stores none of those the server sets.
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

QString joinQuery(const QList<std::pair<QString, QString>> &query)
{
    QStringList parts;
    // Names and values are form-encoded, so ("id", "a b&c") gives "id=a+b%26c".
    for (const auto &[name, value] : query)
        parts.append(Eskra::encodeQueryComponent(name) + QLatin1Char('=') + Eskra::encodeQueryComponent(value));
    return parts.join(QLatin1Char('&'));
}

QUrl withQuery(const QString &url, const QList<std::pair<QString, QString>> &query)
{
    QUrl u(url);
    // An empty pair list leaves the URL without a query.
    if (!query.isEmpty())
        u.setQuery(joinQuery(query), QUrl::TolerantMode);
    return u;
}

} // namespace

EskraClient::EskraClient(EskraConnection connection)
    : m_connection(std::move(connection))
    , m_network(std::make_unique<QNetworkAccessManager>())
{
    // A connection without an origin talks to the build's school system.
    if (m_connection.origin.isEmpty())
        m_connection.origin = Eskra::origin();
    m_network->setCookieJar(new NoCookies(m_network.get()));
}

EskraClient::~EskraClient() = default;

QNetworkRequest EskraClient::baseRequest(const QUrl &url) const
{
    QNetworkRequest request(url);
    // The network layer would otherwise add the computer's own languages; the
    // school system hears only the app's language.
    request.setRawHeader("Accept-Language", languageTag());
    // Redirects are followed here, within the origin only, so the token stays with the school system.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Custom authorities replace the default set for this request rather than extend it. With none
    // given, the defaults apply.
    if (!m_connection.trustedCertificates.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(m_connection.trustedCertificates);
        request.setSslConfiguration(tls);
    }
    return request;
}

QNetworkRequest EskraClient::standardRequest(const QUrl &url, const QString &token) const
{
    QNetworkRequest request = baseRequest(url);
    // Every request except the calendar's carries the token in this bearer header.
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Content-Language", languageTag());
    return request;
}

QCoro::Task<Json> EskraClient::getJson(QNetworkRequest request, QString secret)
{
    RawResponse response;
    // Each pass is one hop, and i counts the redirects already followed.
    for (int i = 0;; ++i) {
        std::unique_ptr<QNetworkReply, ReplyDeleter> reply(m_network->get(request));
        bool timedOut = false;
        bool headersArrived = false;
        // The timer belongs to the reply and is destroyed with it. It first allows headersTimeout
        // for the answer to begin. On the first metadata it restarts once with bodyTimeout for the
        // rest. When it fires, it aborts the reply and sets timedOut.
        auto *timer = new QTimer(reply.get());
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, reply.get(), [&timedOut, r = reply.get()] {
            timedOut = true;
            r->abort();
        });
        QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, timer, [&headersArrived, timer, this] {
            if (!headersArrived) {
                headersArrived = true;
                timer->start(m_connection.bodyTimeout);
            }
        });
        timer->start(m_connection.headersTimeout);
        co_await reply.get();
        timer->stop();

        const QNetworkReply::NetworkError error = reply->error();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Both the client's own abort and Qt's own timeout count as a network failure with a fixed
        // message, never as offline.
        if (timedOut || error == QNetworkReply::TimeoutError)
            fail(SchoolErrorKind::network, timedOutMessage);
        // Errors that carry an HTTP status fall through to the status checks below. All others end
        // here: as offline when isOffline says so, otherwise as a network error with the secret
        // masked.
        if (error != QNetworkReply::NoError && !(status.isValid() && isHttpStatusError(error))) {
            if (isOffline(error, headersArrived || status.isValid()))
                fail(SchoolErrorKind::offline);
            // Cached connections are dropped so that the next request starts a new TLS handshake
            // rather than reusing a cached connection.
            if (error == QNetworkReply::SslHandshakeFailedError)
                m_network->clearConnectionCache();
            fail(SchoolErrorKind::network, withoutSecret(reply->errorString(), secret));
        }

        response.status = status.toInt();
        // Cleared on each hop so that an earlier redirect's Location cannot be followed again.
        response.location.reset();
        if (reply->hasRawHeader("Location"))
            response.location = reply->rawHeader("Location");
        response.body = reply->readAll();

        // Up to five redirects are followed, while i runs from 0 to 4. A sixth 3xx, or a 3xx
        // without Location, falls through to the status checks and ends as badResponse.
        if (response.status >= 300 && response.status <= 399 && response.location && i <= 4) {
            // The target is resolved against the current URL, so a relative "/x" keeps the origin.
            // Any target off the origin fails before the bearer token could be sent there.
            const QUrl next = request.url().resolved(QUrl::fromEncoded(*response.location));
            if (!Eskra::isSchoolUrl(next, m_connection.origin))
                fail(SchoolErrorKind::badResponse);
            request.setUrl(next);
            continue;
        }
        break;
    }

    const int status = response.status;
    // Only a 2xx answer whose body parses as JSON succeeds. A 404 or a leftover 3xx, for example,
    // ends as badResponse.
    if (status >= 200 && status <= 299) {
        auto json = JsonUtil::parse(response.body);
        if (!json)
            fail(SchoolErrorKind::badResponse);
        co_return std::move(*json);
    }
    if (status == 401)
        fail(SchoolErrorKind::unauthorized);
    if (status == 403)
        fail(SchoolErrorKind::forbidden);
    if (status >= 500 && status <= 599)
        fail(SchoolErrorKind::portalUnavailable);
    fail(SchoolErrorKind::badResponse);
}

// URLs and requests are built outside the coroutines: g++ 12 miscompiles
// QStringLiteral temporaries inside a coroutine body.
QNetworkRequest EskraClient::viewRequest(const QString &path, const QString &token) const
{
    return standardRequest(QUrl(Eskra::apiBase(m_connection.origin) + path), token);
}

QNetworkRequest EskraClient::namedViewRequest(const QString &token, const QString &view, QList<std::pair<QString, QString>> query) const
{
    // The view name becomes a path segment, so any name with characters other than letters, digits
    // and underscore is refused before a request is made.
    static const QRegularExpression viewName(QStringLiteral("\\A[A-Za-z0-9_]+\\z"));
    if (!viewName.match(view).hasMatch())
        fail(SchoolErrorKind::badResponse);
    // Sorts by name, stably, so the same parameters give the same URL in any order, and repeated
    // names keep their relative order.
    std::stable_sort(query.begin(), query.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return standardRequest(withQuery(Eskra::apiBase(m_connection.origin) + QStringLiteral("/v2/eskra/view/") + view, query), token);
}

QNetworkRequest EskraClient::calendarRequest(const QString &token, const QDateTime &from, const QDateTime &to) const
{
    // The calendar view takes the token in the query and nothing but Accept.
    const QUrl url = withQuery(Eskra::apiBase(m_connection.origin) + QStringLiteral("/v3/veridane/view/calendar_sp"),
                               {std::pair(QStringLiteral("access_token"), token),
                                std::pair(QStringLiteral("begin"), SchoolTime::formatDate(from)),
                                std::pair(QStringLiteral("end"), SchoolTime::formatDate(to))});
    QNetworkRequest request = baseRequest(url);
    request.setRawHeader("Accept", "application/json");
    return request;
}

QCoro::Task<SchoolUser> EskraClient::fetchUser(QString token)
{
    const Json json = co_await getJson(viewRequest(mePath, token), token);
    co_return EskraParse::parseUser(json);
}

QCoro::Task<QList<Homework>> EskraClient::fetchHomework(QString token)
{
    const Json json = co_await getJson(viewRequest(homeworkListPath, token), token);
    co_return EskraParse::parseHomeworkList(json);
}

QCoro::Task<QList<Grade>> EskraClient::fetchGrades(QString token)
{
    const Json json = co_await getJson(viewRequest(gradesPath, token), token);
    co_return EskraParse::parseGrades(json);
}

QCoro::Task<Json> EskraClient::fetchView(QString token, QString view, QList<std::pair<QString, QString>> query)
{
    const QNetworkRequest request = namedViewRequest(token, view, std::move(query));
    Json json = co_await getJson(request, token);
    co_return json;
}

QCoro::Task<HomeworkDetail> EskraClient::fetchHomeworkDetail(QString token, QString homeworkId)
{
    // The assignment's id travels as the id query parameter of the detail view.
    QList<std::pair<QString, QString>> query{{idKey, homeworkId}};
    const Json json = co_await fetchView(token, homeworkDetailView, std::move(query));
    co_return EskraParse::parseHomeworkDetail(json);
}

QCoro::Task<QList<CalendarEvent>> EskraClient::fetchCalendar(QString token, QDateTime from, QDateTime to)
{
    // A reversed range is an error. An empty range returns no events without contacting the
    // server.
    if (to < from)
        fail(SchoolErrorKind::invalidRange);
    if (to == from)
        co_return QList<CalendarEvent>();
    const Json json = co_await getJson(calendarRequest(token, from, to), token);
    co_return EskraParse::parseCalendar(json, from, to);
}
