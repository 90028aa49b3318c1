#pragma once

#include "ai_error.h"
#include "ai_provider.h"
#include "json.h"

#include <QCoroAsyncGenerator>
#include <QCoroTask>

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;
class QNetworkRequest;

enum class ChatRole { user, assistant };

struct InlineAttachment {
    QByteArray bytes;
    QString mimeType; // an "image/" type or "application/pdf"
    QString name;     // as the student sees it
};

// One message as it goes to a provider.
struct AiChatMessage {
    ChatRole role = ChatRole::user;
    QString text; // may already hold the contents of text attachments
    QList<InlineAttachment> images;
    std::optional<InlineAttachment> document; // one PDF
};

// One HTTP request, ready to send.
struct AiRequest {
    QByteArray method;
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const;
};

// Where and how the service connects. The defaults are the providers of this
// build; tests point it at a local stand-in that only its own certificate may
// vouch for, and shorten the time limits.
struct AiConnection {
    // API bases with their version path ("https://host/v1"); empty: the build's.
    QString openAiBase;
    QString anthropicBase;
    QString geminiBase;
    QList<QSslCertificate> trustedCertificates; // empty: the system's authorities; otherwise only these
    std::chrono::milliseconds headersTimeout{120'000};
    // Between two lines of a streamed reply.
    std::chrono::milliseconds idleTimeout{180'000};
    // For the whole body of a model list, once its headers are in.
    std::chrono::milliseconds modelListTimeout{60'000};
    // A plain (web-search) answer: its headers, then its whole body.
    std::chrono::milliseconds plainHeadersTimeout{90'000};
    std::chrono::milliseconds plainBodyTimeout{120'000};
    // The headers of a reply from a model on the student's computer: it may
    // first have to load gigabytes from disk and read the long system prompt
    // at CPU speed, minutes before its first token on a laptop.
    std::chrono::milliseconds localHeadersTimeout{600'000};
    // The headers of a model list: a server that takes the connection and
    // never answers must not keep the settings screen waiting.
    std::chrono::milliseconds modelListHeadersTimeout{30'000};
    // The most a whole answer body (a model list, a search answer) may hold,
    // in bytes, and the most text (answer and reasoning) one streamed reply
    // may bring, in characters. A mis-set server cannot fill the memory.
    qsizetype wholeBodyCap = 32 * 1024 * 1024;
    qsizetype answerCap = 4 * 1024 * 1024;
};

// Builds provider requests, streams replies, tests a key and lists models.
// Owns one HTTP client; every stream and task it hands out must end before it goes.
class AiService
{
public:
    explicit AiService(AiConnection connection = AiConnection());
    ~AiService();
    AiService(const AiService &) = delete;
    AiService &operator=(const AiService &) = delete;

    static inline const QString connectionTestSystem = QStringLiteral("You are a connection test. Reply with the single word: OK.");

    // The body of one turn, without the "stream" flag that buildRequest adds.
    static Json bodyFor(AiProvider provider, const std::optional<QString> &context, const QList<AiChatMessage> &messages,
                        const QString &model, const QString &system);
    AiRequest buildRequest(const QString &key, Json body, const QString &model, AiProvider provider) const;
    AiRequest modelListRequest(AiProvider provider, const QString &key) const;

    static QString identitySystem(const QString &system, AiProvider provider, const QString &model);
    // The provider's key header and API version, from its wire row. The key
    // goes without control characters, so it stays one header.
    static QList<std::pair<QByteArray, QByteArray>> keyHeaders(AiProvider provider, const QString &key);
    // Those, then the JSON content type: the headers of a request with a body.
    static QList<std::pair<QByteArray, QByteArray>> jsonHeaders(AiProvider provider, const QString &key);
    // The part of a long conversation that is sent: at most 30 messages, cut in
    // steps of six so the sent prefix stays the same for a while.
    static QList<AiChatMessage> window(const QList<AiChatMessage> &messages);

    static bool openAIReasons(const QString &model);
    static bool claudeTakesEffort(const QString &model);
    static bool geminiTakesThinkingLevel(const QString &model);

    // The provider's message in a JSON error body.
    static std::optional<QString> errorMessage(const QString &body);
    // 0 for the cheapest families, 1 for the middle ones, 2 for the rest.
    static int modelRank(const QString &id);
    static void sortByRank(QStringList &ids);
    // The usable model ids of a model-list answer; empty when it is not a JSON object.
    static QStringList modelsFromList(AiProvider provider, const QByteArray &body);

    // The reply's pieces as they arrive. Nothing is sent before the first
    // begin(); destroying the generator stops reading and drops the connection.
    // Fails with AiException, or MalformedTextError for bytes that are not UTF-8.
    // The model's reasoning, where it streams any, goes to `reasoning` piece by
    // piece and never among the answer's pieces.
    QCoro::AsyncGenerator<QString> stream(QString key, QList<AiChatMessage> messages, QString model, AiProvider provider,
                                          QString system, std::optional<QString> context = std::nullopt,
                                          std::function<void(const QString &)> reasoning = {});
    // The connection test: the whole reply to `messages`, never empty.
    QCoro::Task<QString> send(QString key, QList<AiChatMessage> messages, QString model, AiProvider provider);
    QCoro::Task<QStringList> listModels(AiProvider provider, QString key);
    // One request answered in one piece: the body of a 2xx answer. Fails with
    // AiException (http without the body's message, offline, timedOut, network).
    QCoro::Task<QByteArray> fetch(AiRequest request, QString key);
    // Ends every request in flight at once; their streams and tasks fail.
    void abortAll();

    // The API base of a provider, with its version path.
    QString base(AiProvider provider) const;
    // Where the local provider's server is (the student's setting).
    void setLocalServer(const QString &base) { m_localServer = base; }

    const AiConnection &connection() const { return m_connection; }

private:
    QNetworkRequest networkRequest(const AiRequest &request) const;

    // Refuses a request that would carry a key in plain text off this computer.
    static void checkDestination(const AiRequest &request);

    AiConnection m_connection;
    QString m_localServer;
    std::unique_ptr<QNetworkAccessManager> m_network;
};
