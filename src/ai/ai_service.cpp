// The network side of AiService: sending, reading streamed replies line by
// line under time limits, and the model lists.
#include "ai_service.h"

#include "build_config.h"
#include "server_address.h"
#include "sse_reply_parser.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QTimer>

#include <coroutine>
#include <deque>
#include <limits>

namespace {

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

// An error body is a short JSON message; what is past this is not read.
constexpr qsizetype errorBodyCap = 256 * 1024;
// A streamed line longer than this is no event of any provider.
constexpr qsizetype streamLineCap = 4 * 1024 * 1024;

// The providers are authorised by the key alone; nothing a server sets
// travels with the next request.
class NoCookies final : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

// The key as a header value. A key has no control characters; one pasted
// with a line break in it would otherwise end the header and start another.
QByteArray headerKey(const QString &key)
{
    QByteArray value;
    for (char c : key.toUtf8()) {
        if (uchar(c) >= 0x20 && uchar(c) != 0x7F)
            value += c;
    }
    return value;
}

// A server may quote what it was sent; the key never leaves in a message.
QString withoutKey(QString message, const QString &key)
{
    if (key.isEmpty())
        return message;
    const QString hidden = QStringLiteral("\u2026");
    const QString sent = QString::fromUtf8(headerKey(key));
    for (const QString &form : {key, sent}) {
        if (form.isEmpty())
            continue;
        message.replace(form, hidden);
        message.replace(QString::fromLatin1(QUrl::toPercentEncoding(form)), hidden);
    }
    return message;
}

std::optional<QString> withoutKey(std::optional<QString> message, const QString &key)
{
    if (message)
        return withoutKey(std::move(*message), key);
    return message;
}

// Follows one reply: its headers, its body as lines or whole, and the time
// limits. The coroutine reading it waits on change() and looks at the state.
class ReplyReader final : public QObject
{
public:
    enum class BodyMode { lines, whole };

    // firstLineLimit: from the headers to the first line of a streamed
    // body, when that may take longer than the idle limit between lines.
    // wholeCap: the most bytes a successful whole body may hold.
    ReplyReader(QNetworkReply *reply, std::optional<std::chrono::milliseconds> headersLimit, std::chrono::milliseconds bodyLimit,
                BodyMode mode, std::optional<std::chrono::milliseconds> firstLineLimit = std::nullopt,
                qsizetype wholeCap = std::numeric_limits<qsizetype>::max())
        : m_reply(reply)
        , m_wholeCap(wholeCap)
        , m_bodyLimit(bodyLimit)
        , m_firstLineLimit(firstLineLimit.value_or(bodyLimit))
        , m_mode(mode)
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // An error body ends at its deadline with what came of it: the
            // status is the answer.
            m_timedOut = !isError();
            m_finished = true;
            drop();
            wake();
        });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] { headersArrived(); });
        connect(reply, &QNetworkReply::readyRead, this, [this] { read(); });
        connect(reply, &QNetworkReply::finished, this, [this] { ended(); });
        if (headersLimit)
            m_timer.start(*headersLimit);
    }

    ~ReplyReader() override { drop(); }

    // Stops at once: no more events, and the connection is closed.
    void close()
    {
        m_waiter = nullptr;
        drop();
    }

    struct Change {
        ReplyReader *reader;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { reader->m_waiter = waiter; }
        void await_resume() const noexcept {}
    };
    // Resumes the waiting coroutine at the next event of the reply.
    Change change() { return Change{this}; }

    bool headersIn() const { return m_headersIn; }
    bool finished() const { return m_finished; }
    bool isError() const { return m_headersIn && !isSuccess(m_status); }
    bool timedOut() const { return m_timedOut; }
    int status() const { return m_status; }
    std::optional<QByteArray> takeLine()
    {
        if (m_lines.empty())
            return std::nullopt;
        QByteArray line = std::move(m_lines.front());
        m_lines.pop_front();
        return line;
    }
    const QByteArray &body() const { return m_body; }
    QByteArray contentType() const { return m_contentType; }

    // The failure of the transfer as the tutor names it; nothing when it went well.
    void throwIfFailed(const QString &key, QNetworkAccessManager &network) const
    {
        if (m_overlong)
            throw AiException(AiErrorKind::badResponse);
        if (m_timedOut || m_error == QNetworkReply::TimeoutError)
            throw AiException(AiErrorKind::timedOut);
        if (m_error == QNetworkReply::NoError)
            return;
        switch (m_error) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
            throw AiException(AiErrorKind::offline);
        case QNetworkReply::SslHandshakeFailedError:
            // Later requests must not reuse the refused peer's session.
            network.clearConnectionCache();
            break;
        default:
            if (int(m_error) >= 101 && int(m_error) <= 199) // the proxy could not be reached or dropped the line
                throw AiException(AiErrorKind::offline);
            break;
        }
        const QString lower = m_errorString.toLower();
        if (lower.contains(QLatin1String("failed host lookup")) || lower.contains(QLatin1String("network is unreachable"))
            || lower.contains(QLatin1String("connection")))
            throw AiException(AiErrorKind::offline);
        throw AiException(AiErrorKind::network, std::nullopt, withoutKey(m_errorString, key));
    }

private:
    void wake()
    {
        // The coroutine may end the stream and close this reader before
        // resume() returns; nothing of this object is touched after it.
        if (auto waiter = std::exchange(m_waiter, nullptr))
            waiter.resume();
    }

    void headersArrived()
    {
        if (m_headersIn || !m_reply)
            return;
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            return;
        m_headersIn = true;
        m_status = status.toInt();
        m_contentType = m_reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        // An error answer is read whole, whatever the mode.
        if (!isSuccess(m_status))
            m_mode = BodyMode::whole;
        m_timer.start(m_mode == BodyMode::lines ? m_firstLineLimit : m_bodyLimit);
        wake();
    }

    // Ends the reply past a cap.
    void stopReading()
    {
        m_capped = true;
        m_finished = true;
        m_timer.stop();
    }

    void take(const QByteArray &data)
    {
        if (data.isEmpty() || m_capped)
            return;
        if (m_mode == BodyMode::whole) {
            m_body += data;
            // An error body has one deadline from its headers and a size
            // cap, so a slow or endless one still ends.
            if (isError() && m_body.size() >= errorBodyCap) {
                m_body.truncate(errorBodyCap);
                stopReading();
            } else if (!isError() && m_body.size() > m_wholeCap) {
                // An answer this large is no answer of a provider.
                m_overlong = true;
                m_body.clear();
                stopReading();
            }
            return;
        }
        const qsizetype before = qsizetype(m_lines.size());
        m_pending.clear();
        m_splitter.feed(data, m_pending);
        for (QByteArray &line : m_pending) {
            if (line.size() > streamLineCap)
                m_overlong = true;
            m_lines.push_back(std::move(line));
        }
        if (m_overlong || m_splitter.pendingSize() > streamLineCap) {
            // One line that never ends would grow without bound.
            m_overlong = true;
            m_lines.clear();
            stopReading();
            return;
        }
        if (qsizetype(m_lines.size()) != before)
            m_timer.start(m_bodyLimit); // the idle limit runs from the last line
    }

    void read()
    {
        if (!m_reply)
            return;
        headersArrived();
        take(m_reply->readAll());
        if (m_capped) {
            // Aborting inside the reply's own readyRead upsets it.
            QMetaObject::invokeMethod(
                this, [this] {
                    drop();
                    wake();
                },
                Qt::QueuedConnection);
            return;
        }
        wake();
    }

    void ended()
    {
        if (!m_reply || m_capped)
            return;
        headersArrived();
        // An aborted reply is closed: there is nothing left to read.
        if (m_reply->isOpen())
            take(m_reply->readAll());
        m_error = m_reply->error();
        m_errorString = m_reply->errorString();
        if (m_error == QNetworkReply::NoError && m_mode == BodyMode::lines) {
            if (auto last = m_splitter.finish())
                m_lines.push_back(std::move(*last));
        }
        m_finished = true;
        m_timer.stop();
        wake();
    }

    // Lets go of the reply: aborting closes its connection.
    void drop()
    {
        m_timer.stop();
        if (QNetworkReply *reply = m_reply.data()) {
            m_reply.clear();
            disconnect(reply, nullptr, this, nullptr);
            reply->abort();
            reply->deleteLater();
        }
    }

    QPointer<QNetworkReply> m_reply;
    qsizetype m_wholeCap;
    QTimer m_timer;
    std::chrono::milliseconds m_bodyLimit;
    std::chrono::milliseconds m_firstLineLimit;
    BodyMode m_mode;
    std::coroutine_handle<> m_waiter;
    bool m_headersIn = false;
    bool m_finished = false;
    bool m_timedOut = false;
    bool m_overlong = false;
    bool m_capped = false;
    int m_status = 0;
    QByteArray m_contentType;
    QNetworkReply::NetworkError m_error = QNetworkReply::NoError;
    QString m_errorString;
    SseLineSplitter m_splitter;
    QList<QByteArray> m_pending;
    std::deque<QByteArray> m_lines;
    QByteArray m_body;
};

// The reader goes with the coroutine frame that owns it, also when a
// listener stops a stream midway; the reply is aborted at once.
struct ReaderDeleter {
    void operator()(ReplyReader *reader) const
    {
        reader->close();
        // Later: the reader may be in the middle of one of its own handlers.
        reader->deleteLater();
    }
};
using ReaderPtr = std::unique_ptr<ReplyReader, ReaderDeleter>;

// Text of an error body under the charset its answer declares.
QString decodeDeclared(const QByteArray &body, const QByteArray &contentType)
{
    const QByteArray type = contentType.toLower();
    const qsizetype at = type.indexOf("charset=");
    QByteArray charset = at < 0 ? QByteArray() : type.mid(at + 8).trimmed();
    if (const qsizetype end = charset.indexOf(';'); end >= 0)
        charset.truncate(end);
    charset = charset.trimmed();
    if (charset.startsWith('"') && charset.endsWith('"') && charset.size() >= 2)
        charset = charset.mid(1, charset.size() - 2);
    if (charset == "utf-8" || charset == "utf8")
        return QString::fromUtf8(body);
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "latin-1")
        return QString::fromLatin1(body);
    QString text;
    text.reserve(body.size());
    for (char c : body)
        text += uchar(c) < 0x80 ? QChar::fromLatin1(c) : QChar(QChar::ReplacementCharacter);
    return text;
}

} // namespace

AiService::AiService(AiConnection connection)
    : m_connection(std::move(connection))
    , m_network(std::make_unique<QNetworkAccessManager>())
{
    if (m_connection.openAiBase.isEmpty())
        m_connection.openAiBase = QString::fromUtf8(BuildConfig::openAiApiBase);
    if (m_connection.anthropicBase.isEmpty())
        m_connection.anthropicBase = QString::fromUtf8(BuildConfig::anthropicApiBase);
    if (m_connection.geminiBase.isEmpty())
        m_connection.geminiBase = QString::fromUtf8(BuildConfig::geminiApiBase);
    m_localServer = QString::fromUtf8(BuildConfig::localAiServer);
    m_network->setCookieJar(new NoCookies(m_network.get()));
}

AiService::~AiService() = default;

QString AiService::base(AiProvider provider) const
{
    switch (provider) {
    case AiProvider::openai: return m_connection.openAiBase;
    case AiProvider::claude: return m_connection.anthropicBase;
    case AiProvider::local: return m_localServer;
    case AiProvider::gemini: break;
    }
    return m_connection.geminiBase;
}

QList<std::pair<QByteArray, QByteArray>> AiService::keyHeaders(AiProvider provider, const QString &key)
{
    const AiProviderWire &wire = aiProviderWire(provider);
    QList<std::pair<QByteArray, QByteArray>> headers;
    const QByteArray sent = headerKey(key);
    if (!sent.isEmpty() || wire.keyRequired)
        headers.emplaceBack(wire.keyHeader, wire.keyPrefix + sent);
    if (*wire.versionHeader)
        headers.emplaceBack(wire.versionHeader, wire.version);
    return headers;
}

QList<std::pair<QByteArray, QByteArray>> AiService::jsonHeaders(AiProvider provider, const QString &key)
{
    auto headers = keyHeaders(provider, key);
    headers.emplaceBack(aiProviderWire(provider).contentTypeHeader, "application/json");
    return headers;
}

AiRequest AiService::buildRequest(const QString &key, Json body, const QString &model, AiProvider provider) const
{
    AiRequest request;
    request.method = "POST";
    request.headers = jsonHeaders(provider, key);
    switch (aiProviderWire(provider).format) {
    case AiWireFormat::openai:
        request.url = QUrl(base(provider) + QStringLiteral("/chat/completions"));
        body["stream"] = true;
        break;
    case AiWireFormat::claude:
        request.url = QUrl(base(provider) + QStringLiteral("/messages"));
        body["stream"] = true;
        break;
    case AiWireFormat::gemini:
        // The model id is one path segment, whatever it holds.
        request.url = QUrl(base(provider) + QStringLiteral("/models/") + QString::fromLatin1(QUrl::toPercentEncoding(model))
                           + QStringLiteral(":streamGenerateContent?alt=sse"));
        break;
    }
    request.body = JsonUtil::dump(body);
    return request;
}

AiRequest AiService::modelListRequest(AiProvider provider, const QString &key) const
{
    AiRequest request;
    request.method = "GET";
    request.url = QUrl(base(provider) + QStringLiteral("/models"));
    request.headers = keyHeaders(provider, key);
    return request;
}

void AiService::checkDestination(const AiRequest &request)
{
    // The settings take no such address; this holds against a hand-edited one.
    if (!ServerAddress::mayCarryKey(request.url))
        throw AiException(AiErrorKind::network, std::nullopt,
                          QStringLiteral("Refused to send to %1: plain http only reaches this computer.").arg(request.url.host()));
}

QNetworkRequest AiService::networkRequest(const AiRequest &request) const
{
    QNetworkRequest r(request.url);
    for (const auto &[name, value] : request.headers)
        r.setRawHeader(name, value);
    // A redirect would carry the key to wherever it points.
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!m_connection.trustedCertificates.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(m_connection.trustedCertificates);
        r.setSslConfiguration(tls);
    }
    return r;
}

QCoro::AsyncGenerator<QString> AiService::stream(QString key, QList<AiChatMessage> messages, QString model, AiProvider provider,
                                                 QString system, std::optional<QString> context,
                                                 std::function<void(const QString &)> reasoning)
{
    if (key.isEmpty() && aiProviderWire(provider).keyRequired)
        throw AiException(AiErrorKind::noKey);
    const AiRequest request = buildRequest(key, bodyFor(provider, context, messages, model, system), model, provider);
    checkDestination(request);
    // A local model may answer its headers at once and think for minutes
    // before the first token, or the other way round: the longer limit
    // covers both waits.
    const bool local = provider == AiProvider::local;
    const auto headersLimit = local ? m_connection.localHeadersTimeout : m_connection.headersTimeout;
    ReaderPtr reader(new ReplyReader(m_network->post(networkRequest(request), request.body), headersLimit, m_connection.idleTimeout,
                                     ReplyReader::BodyMode::lines,
                                     local ? std::optional(m_connection.localHeadersTimeout) : std::nullopt));
    while (!reader->headersIn() && !reader->finished())
        co_await reader->change();
    if (!reader->headersIn())
        reader->throwIfFailed(key, *m_network);

    if (!isSuccess(reader->status())) {
        while (!reader->finished())
            co_await reader->change();
        if (reader->timedOut())
            throw AiException(AiErrorKind::timedOut);
        const std::optional<QString> message = errorMessage(QString::fromUtf8(reader->body()));
        throw AiException(AiErrorKind::http, reader->status(), withoutKey(message, key));
    }

    SseReplyParser parser(aiProviderWire(provider).format);
    // Models on the student's computer often write their reasoning into the answer.
    parser.setSplitsThinkTags(local);
    const auto failed = [&] {
        try {
            reader->throwIfFailed(key, *m_network);
        } catch (const AiException &e) {
            // A server on this computer that drops the connection mid-answer has stopped.
            if (local && e.kind() == AiErrorKind::offline)
                throw AiException(AiErrorKind::serverStopped, std::nullopt, std::nullopt, parser.text());
            throw;
        }
    };
    for (;;) {
        if (auto line = reader->takeLine()) {
            auto piece = parser.line(strictUtf8(*line));
            if (parser.text().size() + parser.reasoning().size() > m_connection.answerCap)
                throw AiException(AiErrorKind::badResponse);
            if (QString thought = parser.takeReasoningPiece(); !thought.isEmpty() && reasoning)
                reasoning(thought);
            if (piece)
                co_yield *piece;
            continue;
        }
        if (reader->finished()) {
            failed();
            break;
        }
        co_await reader->change();
    }
    if (auto rest = parser.flush())
        co_yield *rest;
    // Every model server ends a reply with its stop reason and the end mark;
    // a body without either was cut off, and the connection may even have
    // closed as if all were well.
    if (local && !parser.errorMessage() && !parser.finishReason() && !parser.sawDone())
        throw AiException(AiErrorKind::serverStopped, std::nullopt, std::nullopt, parser.text());
    parser.finish();
}

QCoro::Task<QString> AiService::send(QString key, QList<AiChatMessage> messages, QString model, AiProvider provider)
{
    QString reply;
    auto pieces = stream(std::move(key), std::move(messages), std::move(model), provider, connectionTestSystem);
    for (auto it = co_await pieces.begin(); it != pieces.end(); co_await ++it)
        reply += *it;
    if (reply.isEmpty())
        throw AiException(AiErrorKind::badResponse);
    co_return reply;
}

QCoro::Task<QStringList> AiService::listModels(AiProvider provider, QString key)
{
    const AiRequest request = modelListRequest(provider, key);
    checkDestination(request);
    ReaderPtr reader(new ReplyReader(m_network->get(networkRequest(request)), m_connection.modelListHeadersTimeout,
                                     m_connection.modelListTimeout, ReplyReader::BodyMode::whole, std::nullopt, m_connection.wholeBodyCap));
    while (!reader->finished())
        co_await reader->change();
    if (!reader->headersIn() || isSuccess(reader->status()) || reader->timedOut())
        reader->throwIfFailed(key, *m_network);
    if (!isSuccess(reader->status())) {
        const QString body = decodeDeclared(reader->body(), reader->contentType());
        throw AiException(AiErrorKind::http, reader->status(), withoutKey(errorMessage(body), key));
    }
    co_return modelsFromList(provider, reader->body());
}

QCoro::Task<QByteArray> AiService::fetch(AiRequest request, QString key)
{
    if (key.isEmpty())
        throw AiException(AiErrorKind::noKey);
    checkDestination(request);
    QNetworkReply *reply = request.method == "GET" ? m_network->get(networkRequest(request))
                                                   : m_network->post(networkRequest(request), request.body);
    ReaderPtr reader(new ReplyReader(reply, m_connection.plainHeadersTimeout, m_connection.plainBodyTimeout, ReplyReader::BodyMode::whole,
                                     std::nullopt, m_connection.wholeBodyCap));
    while (!reader->headersIn() && !reader->finished())
        co_await reader->change();
    if (!reader->headersIn())
        reader->throwIfFailed(key, *m_network);
    // The status is the whole answer: its body is never read.
    if (!isSuccess(reader->status()))
        throw AiException(AiErrorKind::http, reader->status());
    while (!reader->finished())
        co_await reader->change();
    reader->throwIfFailed(key, *m_network);
    co_return reader->body();
}

void AiService::abortAll()
{
    // Each reader hears its reply finish and wakes the coroutine waiting on it.
    const auto replies = m_network->findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly);
    for (QNetworkReply *reply : replies) {
        if (reply->isRunning())
            reply->abort();
    }
}
