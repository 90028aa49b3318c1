#pragma once

#include "chat_records.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class L;

// A tutor conversation as a Markdown file a student can keep or share: the
// title, then each message under a "You" or "Tutor" heading with its text as
// it stands, the student's attachments by name and an answer's sources as
// links. A hidden comment before each message gives its role and the number
// of lines of its text, so the file reads back exactly whatever the texts hold.
namespace ConversationExport {

struct ExportedMessage {
    QString role; // "user" or "assistant"
    QString text;
    QStringList attachmentNames;
    QList<TutorSource> sources;

    bool operator==(const ExportedMessage &) const = default;
};

struct ExportedConversation {
    QString title;
    QList<ExportedMessage> messages;

    bool operator==(const ExportedConversation &) const = default;
};

// What the file shows of a conversation: answers without text, and the
// messages in `unfinished` (ids of answers still being written), are left
// out, and only sources with a safe address.
ExportedConversation exported(const Conversation &conversation, const L &strings, const QSet<QString> &unfinished = {});
// The file's text, headings and labels in the language of `strings`.
QString markdown(const Conversation &conversation, const L &strings, const QSet<QString> &unfinished = {});
// A file markdown() wrote; none when the text is not one.
std::optional<ExportedConversation> read(const QString &markdown);
// Writes the file whole or not at all (UTF-8); the reason when it could not.
std::optional<QString> save(const Conversation &conversation, const L &strings, const QString &path, const QSet<QString> &unfinished = {});
// A file name for the conversation: its title without characters file systems refuse.
QString suggestedFileName(const Conversation &conversation, const L &strings);

} // namespace ConversationExport
