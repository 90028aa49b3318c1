#pragma once

#include "chat_file_writer.h"
#include "chat_records.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class Storage;

// Every tutor conversation of this installation, in one JSON file, with the
// attachment files of the student's messages, and the two tutor preferences
// that belong to chats. Sessions edit messages in place, then commit().
// Each change is followed by one changed(). Files are written on a thread of
// their own, in order; flush() waits for them, and so does the destructor.
class ChatStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hintsFirstByDefault READ hintsFirstByDefault WRITE setHintsFirstByDefault NOTIFY changed)
    Q_PROPERTY(bool usesPreviousChatContext READ usesPreviousChatContext WRITE setUsesPreviousChatContext NOTIFY changed)
    Q_PROPERTY(int chatCount READ chatCount NOTIFY changed)

public:
    static constexpr auto fileName = "tollo_chats.json";
    // Where a file that could not be read whole is kept before it is first
    // replaced; when that name is taken, the same with a number before ".json".
    static constexpr auto unreadableFileName = "tollo_chats.unreadable.json";
    static constexpr auto attachmentPrefix = "chat_";
    static constexpr int titleLength = 48;

    // Reads both preferences, then the file.
    explicit ChatStore(Storage &storage, QObject *parent = nullptr);
    ~ChatStore() override;

    // In file order, new ones last; conversations without messages included.
    QList<const Conversation *> conversations() const;
    // The first conversation with that id; stays valid until it is deleted.
    // The next save looks for changes in a conversation handed out here or
    // by ensure(), so edit it before that save, not through a pointer kept past it.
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
    // A message still being written is left out of every save until it is done.
    void markWriting(const QString &conversationId, const QString &messageId);
    void doneWriting(const QString &messageId);
    // Returns once everything saved so far is on disk (exit, sign-out).
    void flush();

    // Stores an attachment's bytes under a new file name and returns the name.
    QString storeAttachment(const QByteArray &bytes);
    // The bytes of a stored attachment; none for a name this store does not give, or a missing file.
    std::optional<QByteArray> attachment(const QString &fileName) const;
    // Removes every conversation with that id and its attachment files.
    Q_INVOKABLE void deleteConversation(const QString &id);
    // Removes the conversation from the chats (and the file) but keeps it, with
    // its attachment files, until the next such delete, forgetDeleted() or the
    // store's end, so undoDelete() can bring it back. False when there is none.
    bool deleteUndoably(const QString &id);
    // The conversation back where it was; its id, or empty when none was kept.
    QString undoDelete();
    void forgetDeleted();
    const Conversation *deleted() const { return m_deleted.get(); }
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
    // What the store knows of a conversation beyond its record.
    struct Slot {
        // Its place in the file: larger is later; never given twice.
        quint64 place = 0;
        // What the last save handed over of it (none: it is not in the file).
        // A copy shares its messages with the conversation until they change.
        std::shared_ptr<const Conversation> saved;
    };

    void load();
    void save();
    void deleteAttachments(const Conversation &conversation);
    Conversation &add(std::unique_ptr<Conversation> conversation, quint64 place);
    // Takes the conversation out of the chats and the file; its id then names the next one that has it.
    std::unique_ptr<Conversation> take(std::vector<std::unique_ptr<Conversation>>::iterator at);
    Conversation *markChanged(Conversation *conversation);
    // What the file should hold of a conversation: none when it has no finished message.
    std::shared_ptr<const Conversation> fileCopy(const Conversation &conversation, const Slot &slot) const;

    Storage &m_storage;
    std::vector<std::unique_ptr<Conversation>> m_conversations;
    QHash<const Conversation *, Slot> m_slots;
    // The first conversation with each id, so a turn finds its chat at once.
    QHash<QString, Conversation *> m_byId;
    quint64 m_nextPlace = 1;
    // Changed since the last save: only these are looked at and handed to the writer.
    QSet<Conversation *> m_changed;
    // The places of conversations that left the file since the last save.
    QList<quint64> m_gone;
    // The next save lists every conversation (the first of this store, and after everything was cleared).
    bool m_replaceAll = true;
    // The writer's copy of the file, shared by every save of this store.
    std::shared_ptr<ChatFileWriter::FiledChats> m_filed;
    QHash<QString, bool> m_pendingHintsFirst;
    bool m_hintsFirstByDefault = false;
    bool m_usesPreviousChatContext = true;
    // The last conversation deleted undoably, and where it stood.
    std::unique_ptr<Conversation> m_deleted;
    quint64 m_deletedPlace = 0;
    // Messages being written, by id, with their conversation's id.
    QHash<QString, QString> m_writing;
    // The file held something that did not load (or could not be read at
    // all); it is set aside before the first save replaces it.
    std::shared_ptr<std::atomic_bool> m_keepUnreadable = std::make_shared<std::atomic_bool>(false);
};
