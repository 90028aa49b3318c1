#pragma once

#include "row_list_model.h"

#include "chat_store.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// One stored conversation in the history.
struct ChatHistoryRow {
    QString conversationId;
    // Empty for a chat without a title of its own ("New chat").
    QString title;
    QString updatedText;
    bool current = false;

    bool operator==(const ChatHistoryRow &) const = default;
};

// The tutor's chat history: the conversations with messages, newest first,
// those whose title or any message holds the search text (case ignored).
class ChatHistoryModel : public RowListModel<ChatHistoryRow>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ChatStore *chats READ chats WRITE setChats NOTIFY chatsChanged)
    Q_PROPERTY(QString currentId READ currentId WRITE setCurrentId NOTIFY currentIdChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    // What the last delete did, while it can be undone; empty otherwise.
    Q_PROPERTY(QString undoText READ undoText NOTIFY undoChanged)

public:
    enum Role { ConversationIdRole = Qt::UserRole + 1, TitleRole, UpdatedRole, CurrentRole };

    explicit ChatHistoryModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    ChatStore *chats() const { return m_chats; }
    void setChats(ChatStore *chats);
    QString currentId() const { return m_currentId; }
    void setCurrentId(const QString &id);
    QString search() const { return m_search; }
    void setSearch(const QString &text);
    QString language() const { return m_language; }
    void setLanguage(const QString &language);

    // Deletes, undoably for a while; true when it was the current chat (a new one starts).
    Q_INVOKABLE bool remove(const QString &id);
    QString undoText() const { return m_undoText; }
    // Brings the deleted chat back; its id when it was the current one (to reopen it), else empty.
    Q_INVOKABLE QString undo();
    // The deleted chat's files go for good.
    Q_INVOKABLE void forgetUndo();
    Q_INVOKABLE void rename(const QString &id, const QString &title);
    // A fresh conversation id.
    Q_INVOKABLE QString newId() const { return newChatId(); }

    static bool matches(const Conversation &conversation, const QString &search);

Q_SIGNALS:
    void chatsChanged();
    void currentIdChanged();
    void searchChanged();
    void languageChanged();
    void undoChanged();

private:
    void rebuild();

    QPointer<ChatStore> m_chats;
    QString m_currentId;
    QString m_search;
    QString m_language;
    QString m_undoText;
    bool m_deletedWasCurrent = false;
};
