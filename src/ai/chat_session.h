#pragma once

#include "ai_service.h"
#include "chat_records.h"
#include "tutor_search.h"

#include <QByteArray>
#include <QCoroAsyncGenerator>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class AiStore;
class AppState;
class ChatStore;
class L;

// A file chosen for the next message.
struct PendingAttachment {
    QByteArray bytes;
    QString mimeType;
    QString name;

    bool isImage() const { return mimeType.startsWith(QLatin1String("image/")); }
    bool operator==(const PendingAttachment &) const = default;
};

// The text shown for a provider failure, in the language of `strings`. For a
// model server on the student's computer, `server` is the address asked.
QString aiErrorText(const L &strings, const AiException &error, AiProvider provider = AiProvider::gemini,
                    const QString &server = QString());

// Runs one open tutor conversation: stores the student's message, decides
// whether the turn searches the web, streams the answer into a placeholder
// message of the conversation, and stores, trims or removes it at the end.
// Failures become a text in the student's language. One per open chat view;
// destroying it ends a running answer, which then is not kept.
class ChatSession : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString conversationId READ conversationId CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool searching READ searching NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString error READ errorText NOTIFY changed)
    Q_PROPERTY(QString pendingId READ pendingIdText NOTIFY changed)
    Q_PROPERTY(int attachmentCount READ attachmentCount NOTIFY changed)

public:
    static constexpr int maxImages = 6;
    static constexpr qsizetype textAttachmentLimit = 60000;
    // Observers of the store hear a streaming answer at most this often.
    static constexpr int redrawIntervalMs = 60;
    // A reply whose start is longer than this is shown, whatever it might become.
    static constexpr qsizetype markerProbeLength = 1024;

    // `connection`: where the providers are; by default the build's.
    explicit ChatSession(QString conversationId, AiConnection connection = AiConnection(), QObject *parent = nullptr);
    ~ChatSession() override;

    const QString &conversationId() const { return m_conversationId; }
    bool busy() const { return m_busy; }
    bool searching() const { return m_searching; }
    const std::optional<QString> &error() const { return m_error; }
    bool hasError() const { return m_error.has_value(); }
    QString errorText() const { return m_error.value_or(QString()); }
    const std::optional<QString> &pendingId() const { return m_pendingId; }
    QString pendingIdText() const { return m_pendingId.value_or(QString()); }
    const QList<PendingAttachment> &attachments() const { return m_attachments; }
    int attachmentCount() const { return int(m_attachments.size()); }

    // One student turn. Ignored while a turn runs, or without text and attachments.
    QCoro::Task<void> send(AiStore &ai, std::optional<QString> aiContext, AppState &state, ChatStore &chats, const L &strings,
                           QString text);
    // The turn again for the last question, without a new student message.
    QCoro::Task<void> retry(AiStore &ai, AppState &state, ChatStore &chats, const L &strings);

    // Up to six images, or exactly one other file.
    void addAttachment(const PendingAttachment &attachment);
    void removeAttachment(const PendingAttachment &attachment);
    Q_INVOKABLE void removeAttachmentAt(int index);
    // Ends the running answer early, keeping what has arrived.
    Q_INVOKABLE void stop();
    // Ends a running answer without keeping it, and stops notifying.
    void dispose();

    static bool usesDemoTutor(const AppState &state, const AiStore &ai);
    static QString stripDirectives(const QString &text);

    // The conversation as it goes to the provider: the messages with text
    // or attachments, oldest first; only the last question carries its files.
    // The question is the last message sent; attachments come from the store.
    static QList<AiChatMessage> requestMessages(const Conversation &conversation, const ChatStore &chats);

Q_SIGNALS:
    void changed();

private:
    struct Turn;
    // A turn: begin (the question, the search decision, the placeholder),
    // open the stream (the key, the request), stream, finish.
    QCoro::Task<void> runTurn(AiStore &ai, AppState &state, ChatStore &chats, const L &strings);
    std::optional<Turn> beginTurn(AiStore &ai, AppState &state, ChatStore &chats, const L &strings);
    QCoro::Task<std::optional<QCoro::AsyncGenerator<QString>>> openStream(Turn &turn);
    // The whole reply, or none when the turn failed or the session went away.
    QCoro::Task<std::optional<QString>> streamAnswer(Turn &turn, QCoro::AsyncGenerator<QString> &pieces);
    QCoro::Task<void> finishTurn(Turn &turn, const QString &reply);
    QCoro::Task<void> webSearch(Turn &turn);
    void failTurn(ChatStore &chats, const QString &text);
    // The turn is over: the answer (if any) is done and saved.
    void endTurn(ChatStore &chats);
    ChatMessage *placeholder(ChatStore &chats) const;
    void removePlaceholder(ChatStore &chats);
    void notify();
    bool gone() const { return m_disposed; }

    QString m_conversationId;
    AiService m_service;
    TutorWebSearch m_webSearch;
    bool m_busy = false;
    bool m_searching = false;
    std::optional<QString> m_error;
    std::optional<QString> m_pendingId;
    QList<PendingAttachment> m_attachments;
    // Set by stop() while an answer streams; the stream ends at once.
    bool m_stopRequested = false;
    bool m_streaming = false;
    bool m_disposed = false;
    // The store of the running turn, to take its placeholder out on dispose.
    QPointer<ChatStore> m_turnChats;
};
