#pragma once

#include "chat_records.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class Storage;

// Every tutor conversation of this installation, in one JSON file, with the
// attachment files of the student's messages, and the two tutor preferences
// that belong to chats. Sessions edit messages in place, then commit().
// Each change is followed by one changed().
class ChatStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hintsFirstByDefault READ hintsFirstByDefault WRITE setHintsFirstByDefault NOTIFY changed)
    Q_PROPERTY(bool usesPreviousChatContext READ usesPreviousChatContext WRITE setUsesPreviousChatContext NOTIFY changed)
    Q_PROPERTY(int chatCount READ chatCount NOTIFY changed)

public:
    static constexpr auto fileName = "tollo_chats.json";
    // Where a file that could not be read whole is kept before it is first replaced.
    static constexpr auto unreadableFileName = "tollo_chats.unreadable.json";
    static constexpr auto attachmentPrefix = "chat_";
    static constexpr int titleLength = 48;

    // Reads both preferences, then the file.
    explicit ChatStore(Storage &storage, QObject *parent = nullptr);
    ~ChatStore() override;

    // In file order, new ones last; conversations without messages included.
    QList<const Conversation *> conversations() const;
    // The first conversation with that id; stays valid until it is deleted.
    Conversation *conversation(const QString &id);
    const Conversation *conversation(const QString &id) const;
    // The conversation, created (and not yet saved) when missing.
    Conversation &ensure(const QString &id);
    // Adds the message (creating the conversation), names a new chat, saves.
    void append(ChatMessage message, const QString &id);
    // Saves and notifies after messages were edited in place.
    void commit();
    // Notifies without saving (an answer streaming in).
    void touch();
    // Removes every conversation with that id and its attachment files.
    Q_INVOKABLE void deleteConversation(const QString &id);
    Q_INVOKABLE void clearAll();
    // The student's own title, trimmed and cut to the title length; an empty one changes nothing.
    void rename(const QString &id, const QString &title);
    // Conversations with at least one message, newest update first.
    QList<const Conversation *> recent() const;
    int chatCount() const;

    Q_INVOKABLE bool hintsFirst(const QString &id) const;
    // Turns hints first off for that chat, also before it has a record.
    Q_INVOKABLE void setHintsFirst(const QString &id);
    bool hintsFirstByDefault() const { return m_hintsFirstByDefault; }
    void setHintsFirstByDefault(bool on);
    bool usesPreviousChatContext() const { return m_usesPreviousChatContext; }
    void setUsesPreviousChatContext(bool on);

    // Excerpts of other chats that share words with the question, for the
    // per-turn context; empty when there are none or the preference is off.
    QString previousChatContext(const QString &currentId, const QString &question) const;

    // Whether a name is one this store gives attachment files ("chat_" and 16
    // hex digits). Other names in a stored message are never read or deleted.
    static bool isAttachmentFileName(const QString &name);
    // A first student message's title: its text, or its first attachment's name.
    static QString titleFor(const ChatMessage &message);

Q_SIGNALS:
    void changed();

private:
    void load();
    void save();
    void deleteAttachments(const Conversation &conversation);

    Storage &m_storage;
    std::vector<std::unique_ptr<Conversation>> m_conversations;
    QHash<QString, bool> m_pendingHintsFirst;
    bool m_hintsFirstByDefault = false;
    bool m_usesPreviousChatContext = true;
    // The file held something that did not load; it is kept aside before
    // the first save replaces it.
    bool m_keepUnreadable = false;
};
