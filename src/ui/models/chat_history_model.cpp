/*
 * Lists the tutor's chat history for the view, rebuilt whole from the ChatStore whenever the store
 * changes or the current id, the search or the language changes; each setter ignores a value equal
 * to the one it holds. Rows keep the order of the store's recent() list, filtered by matches.
 * Deleting goes through the store's undoable delete: rebuild derives undoText from the store's
 * deleted conversation, and m_deletedWasCurrent, set in remove, decides whether undo hands back an
 * id to reopen.
 */
#include "chat_history_model.h"

#include "l10n/fmt.h"

#include "l10n/strings.h"
#include "screen_model.h"

ChatHistoryModel::ChatHistoryModel(QObject *parent)
    : RowListModel(parent)
{
}

QVariant ChatHistoryModel::data(const QModelIndex &index, int role) const
{
    const ChatHistoryRow *r = rowAt(index);
    // An index with no row gives an empty QVariant.
    if (!r)
        return {};
    switch (role) {
    case ConversationIdRole: return r->conversationId;
    case TitleRole: return r->title;
    case UpdatedRole: return r->updatedText;
    case CurrentRole: return r->current;
    }
    return {};
}

QHash<int, QByteArray> ChatHistoryModel::roleNames() const
{
    return {{ConversationIdRole, "conversationId"}, {TitleRole, "chatTitle"}, {UpdatedRole, "updatedText"}, {CurrentRole, "current"}};
}

void ChatHistoryModel::setChats(ChatStore *chats)
{
    if (chats == m_chats)
        return;
    // Drops every connection from the old store so its changes stop rebuilding this list.
    if (m_chats)
        disconnect(m_chats, nullptr, this, nullptr);
    m_chats = chats;
    if (m_chats)
        connect(m_chats, &ChatStore::changed, this, &ChatHistoryModel::rebuild);
    Q_EMIT chatsChanged();
    // Runs even for a null store, which leaves the list empty.
    rebuild();
}

void ChatHistoryModel::setCurrentId(const QString &id)
{
    if (id == m_currentId)
        return;
    m_currentId = id;
    Q_EMIT currentIdChanged();
    rebuild();
}

void ChatHistoryModel::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    Q_EMIT searchChanged();
    rebuild();
}

void ChatHistoryModel::setLanguage(const QString &language)
{
    if (language == m_language)
        return;
    m_language = language;
    Q_EMIT languageChanged();
    rebuild();
}

bool ChatHistoryModel::matches(const Conversation &conversation, const QString &search)
{
    // Both sides are lower-cased; an empty search matches every conversation, and the title is
    // tried before the messages, stopping at the first hit.
    const QString needle = search.toLower();
    if (needle.isEmpty() || conversation.title.toLower().contains(needle))
        return true;
    for (const ChatMessage &m : conversation.messages) {
        if (m.text.toLower().contains(needle))
            return true;
    }
    return false;
}

bool ChatHistoryModel::remove(const QString &id)
{
    if (!m_chats || id.isEmpty())
        return false;
    // Kept for undo; a later remove overwrites it.
    m_deletedWasCurrent = id == m_currentId;
    // The bar counts its seconds from a new text, also when this chat's
    // line reads like the last one's.
    if (!m_undoText.isEmpty()) {
        m_undoText.clear();
        Q_EMIT undoChanged();
    }
    m_chats->deleteUndoably(id);
    return m_deletedWasCurrent;
}

QString ChatHistoryModel::undo()
{
    if (!m_chats)
        return {};
    const QString id = m_chats->undoDelete();
    // The store's id is passed on only when the deleted chat was the open one.
    return m_deletedWasCurrent ? id : QString();
}

void ChatHistoryModel::forgetUndo()
{
    if (m_chats && m_chats->deleted()) {
        m_chats->forgetDeleted();
        // Recomputes undoText from the store now that the deleted chat is forgotten.
        rebuild();
    }
}

void ChatHistoryModel::rename(const QString &id, const QString &title)
{
    if (m_chats)
        m_chats->rename(id, title);
}

void ChatHistoryModel::rebuild()
{
    const L &l = stringsFor(m_language);
    const Fmt fmt(l);
    QString undoText;
    if (const Conversation *gone = m_chats ? m_chats->deleted() : nullptr) {
        // A chat still carrying the sentinel title is named by the translated "New chat" in the
        // undo line.
        const QString title = gone->title == Conversation::newChatTitle ? l.translate("TutorScreen", "New chat") : gone->title;
        undoText = l.translate("ChatHistory", "Deleted \u201C%1\u201D").arg(title);
    }
    // The signal goes only on a change; remove clears the text first, so an identical line after a
    // second delete still signals.
    if (undoText != m_undoText) {
        m_undoText = undoText;
        Q_EMIT undoChanged();
    }
    QList<ChatHistoryRow> rows;
    if (m_chats) {
        for (const Conversation *c : m_chats->recent()) {
            if (!matches(*c, m_search))
                continue;
            // The sentinel title becomes an empty title, and a missing update time an empty time
            // text.
            rows.append(ChatHistoryRow{c->id, c->title == Conversation::newChatTitle ? QString() : c->title,
                                       c->updatedAt.isValid() ? fmt.dateTime(c->updatedAt) : QString(), c->id == m_currentId});
        }
    }
    setRows(rows);
}
