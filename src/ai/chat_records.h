#pragma once

#include "tutor_source.h"

#include "json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// 16 lower-case hex digits from the system's secure random source.
QString newChatId();

// One message of a tutor conversation.
struct ChatMessage {
    QString id = newChatId();
    QString role; // "user" or "assistant"
    QString text;
    // Sent to the model instead of the visible text.
    std::optional<QString> aiContext;
    QStringList attachmentNames;
    QStringList attachmentFiles; // file names in the application-support directory
    QStringList attachmentMimes;
    // An answer found by web search: its passages with their sources.
    std::optional<QList<TutorSourcePassage>> webPassages;
    // The provider's search-suggestion markup of such an answer.
    std::optional<QString> webSuggestions;
    // What a reasoning model thought before it answered: shown folded above
    // the answer, never part of it (not sent back, copied or exported).
    QString reasoning;

    bool isUser() const { return role == QLatin1String("user"); }
    QList<TutorSource> citedSources() const;

    bool operator==(const ChatMessage &) const = default;
};

struct Conversation {
    static inline const QString newChatTitle = QStringLiteral("__new_chat__");

    QString id;
    QString title = newChatTitle;
    QList<ChatMessage> messages;
    QDateTime createdAt;
    QDateTime updatedAt;
    bool hintsFirst = false;

    bool operator==(const Conversation &) const = default;
};

Json toJson(const ChatMessage &message);
Json toJson(const Conversation &conversation);
// Throw JsonShapeError when a required member is missing or of the wrong type.
ChatMessage chatMessageFromJson(const Json &j);
Conversation conversationFromJson(const Json &j);
