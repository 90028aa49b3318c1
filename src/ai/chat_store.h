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

// The tutor conversations of one account, in one JSON file, with the
// attachment files of the student's messages, and the two tutor preferences
// that belong to chats. Each account (and the sample school) has a folder of
// its own; chats of an account not known yet, and those kept from before
// chats had owners, lie in the directory itself until an account takes them.
// Sessions edit messages in place, then commit(). Each change is followed by
// one changed(). Files are written on a thread of their own, in order;
// flush() waits for them, and so does the destructor.
class ChatStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hintsFirstByDefault READ hintsFirstByDefault WRITE setHintsFirstByDefault NOTIFY changed)
    Q_PROPERTY(bool usesPreviousChatContext READ usesPreviousChatContext WRITE setUsesPreviousChatContext NOTIFY changed)
    Q_PROPERTY(int chatCount READ chatCount NOTIFY changed)
    // Why the last save failed; empty once a save succeeds.
    Q_PROPERTY(QString saveFailure READ saveFailure NOTIFY changed)
    // Where a history that could not be read was kept, until the student has been told.
    Q_PROPERTY(QString keptAsidePath READ keptAsidePath NOTIFY changed)

public:
    static constexpr auto fileName = "tollo_chats.json";
    // Where a file that could not be read whole is kept before it is first
    // replaced; when that name is taken, the same with a number before ".json".
    static constexpr auto unreadableFileName = "tollo_chats.unreadable.json";
    static constexpr auto attachmentPrefix = "chat_";
    static constexpr int titleLength = 48;
    // The folder of every account's chats, inside the directory.
    static constexpr auto accountsFolder = "chats";
    // The account whose chats are open, kept for the next start.
    static constexpr auto accountKey = "tutor_chats_account";
    static constexpr auto sampleAccount = "sample";

    // The account of a school user: a digest of the id, so no id from the
    // school names a folder.
    static QString accountFor(const QString &userId);

    // Reads both preferences, then the file of the account open at the last run.
    explicit ChatStore(Storage &storage, QObject *parent = nullptr);
    ~ChatStore() override;

    // The chats of `account` (accountFor(), sampleAccount): the ones shown
    // before are saved and closed, and a delete that could still be undone
    // becomes final. An empty account is one signed in and not known yet;
    // none: no one is signed in, nothing is shown or saved. A school account
    // takes the chats that lie in the directory itself.
    void setAccount(const std::optional<QString> &account);
    const std::optional<QString> &account() const { return m_account; }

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
    // The ids of the messages still being written.
    QSet<QString> writing() const;
    // Returns once everything saved so far is on disk (exit, sign-out).
    void flush();

    // Stores an attachment's bytes under a new file name and returns the name;
    // empty when there is nowhere to store it.
    QString storeAttachment(const QByteArray &bytes);
    // Deletes every attachment file of this account; the messages keep naming them.
    Q_INVOKABLE void clearAttachmentFiles();
    // Attachments whose files could not be written (file names).
    bool attachmentLost(const QString &fileName) const { return m_lostAttachments.contains(fileName); }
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
    const QString &saveFailure() const { return m_saveFailure; }
    const QString &keptAsidePath() const { return m_keptAside; }
    // The student has read where the earlier history was kept.
    Q_INVOKABLE void dismissKeptAside();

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
    // `removeAfter`: a file whose chats this save now holds.
    void save(const QString &removeAfter = {});
    // A name in the directory for a file of the open account.
    QString nameOf(const QString &file) const { return m_folder + file; }
    bool isOpen() const;
    void closeChats();
    // Moves the chats of the directory itself into this account's folder.
    void takeUnclaimed();
    ChatFileWriter::Reporter reporter();
    void reported(const ChatFileWriter::Report &report);
    void deleteAttachments(const Conversation &conversation);
    Conversation &add(std::unique_ptr<Conversation> conversation, quint64 place);
    // Takes the conversation out of the chats and the file; its id then names the next one that has it.
    std::unique_ptr<Conversation> take(std::vector<std::unique_ptr<Conversation>>::iterator at);
    Conversation *markChanged(Conversation *conversation);
    // What the file should hold of a conversation: none when it has no finished message.
    std::shared_ptr<const Conversation> fileCopy(const Conversation &conversation, const Slot &slot) const;

    Storage &m_storage;
    // The open account, and where its files are ("" for the directory itself).
    std::optional<QString> m_account = QString();
    QString m_folder;
    QString m_saveFailure;
    QString m_keptAside;
    QSet<QString> m_lostAttachments;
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
