/*
 * Turns one stored conversation and its live chat session into what a QML chat view reads: row
 * lists for messages, starters and pending files, plus a set of plain properties. Conversation id
 * or initial text changes, session signals, sends, retries and file adds are each followed by
 * rebuild(), which recomputes everything from the scope's stores and emits changed.
 * ensureSession() creates the session on the first send or attachment, and endSession() disposes
 * of it when the conversation changes or the model is destroyed. ChatMessageListModel::update
 * compares the rebuilt rows with the old ones, so a streaming answer updates its row in place.
 */
#include "tutor_chat_model.h"

#include "conversation_export.h"
#include "export_target.h"
#include "html_text.h"
#include "scope.h"
#include "tutor_search.h"

#include "l10n/strings.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

// Uses the host when the page has no title. The badge letter is the host's first character in
// upper case, or "?" when there is no host: host "example.org" gives "E".
SourceChip sourceChip(const TutorSource &s)
{
    const QString host = s.host();
    return {s.title.isEmpty() ? host : s.title, s.url, host, host.isEmpty() ? QStringLiteral("?") : host.left(1).toUpper()};
}

// Flattens one stored message into a view row. writing marks the answer still being produced, so
// finished is false only for that row, and a student's row never carries reasoning.
ChatMessageRow rowOf(const ChatMessage &m, bool writing, const ChatStore &chats)
{
    ChatMessageRow row;
    row.messageId = m.id;
    row.fromStudent = m.isUser();
    row.text = m.text;
    row.finished = !writing;
    row.reasoning = row.fromStudent ? QString() : m.reasoning;
    // The loop runs over the names; mimes and files may be shorter lists. value(i) gives an empty
    // mime past the end, and an attachment with no file entry at i is never marked lost.
    for (qsizetype i = 0; i < m.attachmentNames.size(); ++i) {
        const QString mime = m.attachmentMimes.value(i);
        // A file entry that is empty, or that the store reports lost, marks the chip lost.
        const bool lost = i < m.attachmentFiles.size() && (m.attachmentFiles[i].isEmpty() || chats.attachmentLost(m.attachmentFiles[i]));
        row.attachments.append({m.attachmentNames[i], mime.startsWith(QLatin1String("image/")), lost});
    }
    // Only answers with web passages get the sourced layout: one block per passage with its
    // sources, then any search suggestions and the full cited list.
    if (!row.fromStudent && m.webPassages) {
        row.sourced = true;
        for (const TutorSourcePassage &block : TutorSourceLayout::passages(*m.webPassages)) {
            SourcedBlock sourced{block.text, {}};
            // Called on a one-passage list, uniqueSources yields that passage's sources without
            // repeats.
            for (const TutorSource &s : uniqueSources({block}))
                sourced.sources.append(sourceChip(s));
            row.blocks.append(sourced);
        }
        if (m.webSuggestions) {
            for (const SuggestionLink &link : TutorWebSearch::suggestionLinks(*m.webSuggestions))
                row.suggestions.append({link.query, link.link.toString()});
        }
        for (const TutorSource &s : m.citedSources())
            row.cited.append(sourceChip(s));
    }
    return row;
}

} // namespace

QVariant ChatMessageListModel::data(const QModelIndex &index, int role) const
{
    // Gives an empty QVariant for an index rowAt cannot resolve and for any role not listed below.
    const ChatMessageRow *r = rowAt(index);
    if (!r)
        return {};
    switch (role) {
    case MessageIdRole: return r->messageId;
    case FromStudentRole: return r->fromStudent;
    case TextRole: return r->text;
    case AttachmentsRole: return QVariant::fromValue(r->attachments);
    case SourcedRole: return r->sourced;
    case BlocksRole: return QVariant::fromValue(r->blocks);
    case SuggestionsRole: return QVariant::fromValue(r->suggestions);
    case CitedRole: return QVariant::fromValue(r->cited);
    case FinishedRole: return r->finished;
    case ReasoningRole: return r->reasoning;
    }
    return {};
}

// These are the names QML delegates bind to; renaming one breaks every delegate that reads it.
QHash<int, QByteArray> ChatMessageListModel::roleNames() const
{
    return {{MessageIdRole, "messageId"}, {FromStudentRole, "fromStudent"}, {TextRole, "messageText"},
            {AttachmentsRole, "attachmentList"}, {SourcedRole, "sourced"}, {BlocksRole, "blocks"},
            {SuggestionsRole, "suggestions"}, {CitedRole, "cited"}, {FinishedRole, "finished"}, {ReasoningRole, "reasoning"}};
}

// Example: old ids [a, b] and new [a, b', c], where b' is b with more text. Row 1 gets dataChanged
// and row 2 is inserted. New lists [a, c] or [b, a] fail the prefix test and go to setRows as a
// whole list.
void ChatMessageListModel::update(QList<ChatMessageRow> rows)
{
    const qsizetype before = m_rows.size();
    // The same messages, perhaps with more after them: edit in place, then append.
    bool prefix = rows.size() >= before;
    // The size test above already fails a shorter list; this loop stops at the first id that
    // differs.
    for (qsizetype i = 0; prefix && i < before; ++i)
        prefix = rows[i].messageId == m_rows[i].messageId;
    if (!prefix) {
        setRows(std::move(rows));
        return;
    }
    for (qsizetype i = 0; i < before; ++i) {
        // Rows are compared with the defaulted ==, so only rows with some changed field notify the
        // view.
        if (rows[i] == m_rows[i])
            continue;
        m_rows[i] = rows[i];
        Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
    // countChanged is emitted here only when rows are appended; patched rows leave the count as it
    // was.
    if (rows.size() > before) {
        beginInsertRows({}, int(before), int(rows.size() - 1));
        m_rows.append(rows.mid(before));
        endInsertRows();
        Q_EMIT countChanged();
    }
}

// Same pattern as the message model: no row or an unknown role gives an empty QVariant.
QVariant StarterListModel::data(const QModelIndex &index, int role) const
{
    const StarterRow *r = rowAt(index);
    if (!r)
        return {};
    switch (role) {
    case TitleRole: return r->title;
    case SubtitleRole: return r->subtitle;
    }
    return {};
}

QHash<int, QByteArray> StarterListModel::roleNames() const
{
    return {{TitleRole, "starterTitle"}, {SubtitleRole, "starterSubtitle"}};
}

QVariant PendingListModel::data(const QModelIndex &index, int role) const
{
    const PendingRow *r = rowAt(index);
    if (!r)
        return {};
    switch (role) {
    case NameRole: return r->name;
    case ImageRole: return r->image;
    }
    return {};
}

QHash<int, QByteArray> PendingListModel::roleNames() const
{
    return {{NameRole, "fileName"}, {ImageRole, "image"}};
}

TutorChatModel::TutorChatModel(QObject *parent)
    : ScopeModel(parent)
{
}

// endSession drops the connection before disposing, so nothing the session emits while shutting
// down calls rebuild on a model that is being destroyed.
TutorChatModel::~TutorChatModel()
{
    endSession();
}

// The old session ends before the id changes, so its pending answer and attachments never show
// under the new id. The next send creates a session for the new id.
void TutorChatModel::setConversationId(const QString &id)
{
    if (id == m_conversationId)
        return;
    endSession();
    m_conversationId = id;
    Q_EMIT conversationIdChanged();
    rebuild();
}

// m_initialSent is not reset here, so sendInitial sends at most once for the life of this model
// even if the text is replaced.
void TutorChatModel::setInitialMessage(const QString &text)
{
    if (text == m_initialMessage)
        return;
    m_initialMessage = text;
    rebuild();
}

void TutorChatModel::setInitialContext(const QString &text)
{
    if (text == m_initialContext)
        return;
    m_initialContext = text;
    rebuild();
}

// Disconnects before dispose so the lambda in ensureSession is not reached during shutdown, then
// destroys the session. Does nothing when there is no session.
void TutorChatModel::endSession()
{
    if (!m_session)
        return;
    disconnect(m_session.get(), nullptr, this, nullptr);
    m_session->dispose();
    m_session.reset();
}

// The session takes the conversation id and the scope's AI connection as they are at creation. Its
// changed signal drives rebuild, and turnFinished fires on the busy-to-idle edge kept in
// m_wasBusy.
ChatSession &TutorChatModel::ensureSession()
{
    if (!m_session) {
        m_session = std::make_unique<ChatSession>(m_conversationId, m_scope ? m_scope->aiConnection() : AiConnection());
        connect(m_session.get(), &ChatSession::changed, this, [this] {
            const bool nowBusy = m_session && m_session->busy();
            // Example: m_wasBusy true and busy() now false gives ended, so turnFinished follows
            // rebuild. Two idle changes in a row emit nothing.
            const bool ended = m_wasBusy && !nowBusy;
            m_wasBusy = nowBusy;
            rebuild();
            if (ended)
                Q_EMIT turnFinished();
        });
    }
    return *m_session;
}

bool TutorChatModel::canSend(const QString &text) const
{
    if (!m_canChat || busy())
        return false;
    // Text counts only if HtmlText::trim leaves something. Pending attachments alone also allow
    // sending, and there are none without a session.
    return !HtmlText::trim(text).isEmpty() || (m_session && m_session->attachmentCount() > 0);
}

// Shared by send, sendInitial and sendStarter. Does nothing without all three stores or a
// conversation id, or while a turn runs. context, when set, goes to session.send alongside the
// visible text.
void TutorChatModel::sendWith(const QString &text, const std::optional<QString> &context)
{
    if (!m_scope || !m_scope->state() || !m_scope->ai() || !m_scope->chats() || m_conversationId.isEmpty())
        return;
    ChatSession &session = ensureSession();
    if (session.busy())
        return;
    // Started in its own statement: the task runs on by itself.
    auto task = session.send(*m_scope->ai(), context, *m_scope->state(), *m_scope->chats(), stringsOf(m_scope), text);
    // The task is not awaited here; later progress reaches rebuild through the session's changed
    // signal. Recording busy right after starting lets that lambda detect the busy-to-idle edge
    // that ends this turn.
    Q_UNUSED(task)
    m_wasBusy = session.busy();
    rebuild();
}

void TutorChatModel::send(const QString &text)
{
    if (!canSend(text))
        return;
    sendWith(text, std::nullopt);
}

void TutorChatModel::sendInitial()
{
    if (m_initialSent || m_initialMessage.isEmpty())
        return;
    // The flag is set before sendWith runs, so any later call returns at once whatever sendWith
    // did.
    m_initialSent = true;
    // An empty context is passed as none rather than as an empty string.
    sendWith(m_initialMessage, m_initialContext.isEmpty() ? std::nullopt : std::optional<QString>(m_initialContext));
}

void TutorChatModel::sendStarter(int index)
{
    // Same gate as canSend, without the text check. index counts into the starters from the last
    // rebuild, which exist only on the home screen.
    if (index < 0 || index >= m_starterList.size() || !m_canChat || busy())
        return;
    // Copied rather than referenced because the rebuild inside sendWith clears or remakes
    // m_starterList.
    const TutorStarter starter = m_starterList[index];
    sendWith(starter.prompt, starter.aiContext);
}

void TutorChatModel::retry()
{
    // Needs an existing idle session, so there is nothing to retry before a first send.
    if (!m_scope || !m_scope->state() || !m_scope->ai() || !m_scope->chats() || !m_session || m_session->busy())
        return;
    auto task = m_session->retry(*m_scope->ai(), *m_scope->state(), *m_scope->chats(), stringsOf(m_scope));
    Q_UNUSED(task)
    m_wasBusy = m_session->busy();
    rebuild();
}

void TutorChatModel::stop()
{
    if (m_session)
        m_session->stop();
}

// Looks up the text after the last dot, lowercased. "Notes.PDF" gives "application/pdf",
// "archive.tar.gz" looks up "gz" and gets empty, and "README" has no dot and gets empty.
QString TutorChatModel::mimeTypeFor(const QString &fileName)
{
    static const QHash<QString, QString> types{
        {QStringLiteral("png"), QStringLiteral("image/png")},   {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")}, {QStringLiteral("gif"), QStringLiteral("image/gif")},
        {QStringLiteral("webp"), QStringLiteral("image/webp")}, {QStringLiteral("heic"), QStringLiteral("image/heic")},
        {QStringLiteral("pdf"), QStringLiteral("application/pdf")}, {QStringLiteral("txt"), QStringLiteral("text/plain")},
        {QStringLiteral("md"), QStringLiteral("text/plain")},   {QStringLiteral("csv"), QStringLiteral("text/plain")},
    };
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    return types.value(fileName.mid(dot + 1).toLower());
}

// Non-local URLs, non-regular files and files that fail to open are skipped without a notice. Too
// large or unknown types set the notice, and a later refusal overwrites an earlier one: [big.png,
// notes.xyz] returns Unsupported.
TutorChatModel::Notice TutorChatModel::addFiles(const QList<QUrl> &files)
{
    Notice notice = Notice::None;
    for (const QUrl &url : files) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        if (!info.isFile())
            continue;
        if (info.size() > maxFileBytes) {
            notice = Notice::TooLarge;
            continue;
        }
        const QString mime = mimeTypeFor(info.fileName());
        if (mime.isEmpty()) {
            notice = Notice::Unsupported;
            continue;
        }
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Read no more than the limit, whatever the file grew to meanwhile.
        const QByteArray bytes = file.read(maxFileBytes + 1);
        // Reading one byte past the limit separates a file at the limit from one over it. A file
        // of exactly 20,971,520 bytes passes; a longer one reads 20,971,521 bytes and is refused.
        if (bytes.size() > maxFileBytes) {
            notice = Notice::TooLarge;
            continue;
        }
        // Creates the session on the first attachment, so files can be staged before any message
        // is sent.
        ensureSession().addAttachment(PendingAttachment{bytes, mime, info.fileName()});
    }
    // Rebuilds even when nothing was added, so the pending list matches the session after every
    // call.
    rebuild();
    return notice;
}

void TutorChatModel::removeAttachment(int index)
{
    if (m_session)
        m_session->removeAttachmentAt(index);
}

void TutorChatModel::copyMessage(int row)
{
    const QList<ChatMessageRow> &rows = m_messages.rows();
    // row counts into the view's rows, not the conversation's messages. rebuild drops empty
    // answers, so the two indexes can differ.
    if (row < 0 || row >= rows.size())
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(rows[row].text);
}

void TutorChatModel::setModel(const QString &id)
{
    if (m_scope && m_scope->ai())
        m_scope->ai()->setModel(id);
}

void TutorChatModel::turnOffHintsFirst()
{
    if (m_scope && m_scope->chats() && !m_conversationId.isEmpty())
        m_scope->chats()->setHintsFirst(m_conversationId);
}

bool TutorChatModel::openLink(const QString &url) const
{
    const std::optional<QUrl> safe = TutorSource::safeUrl(url);
    // TutorSource::safeUrl decides which addresses pass; anything it rejects returns false without
    // opening.
    return safe && QDesktopServices::openUrl(*safe);
}

QString TutorChatModel::exportSuggestion() const
{
    const ChatStore *chats = m_scope ? m_scope->chats() : nullptr;
    const Conversation *conversation = chats && !m_conversationId.isEmpty() ? chats->conversation(m_conversationId) : nullptr;
    // Empty when the store holds no conversation with this id.
    return conversation ? ExportTarget::suggestion(ConversationExport::suggestedFileName(*conversation, stringsOf(m_scope))) : QString();
}

QString TutorChatModel::exportConversation(const QString &given) const
{
    const ChatStore *chats = m_scope ? m_scope->chats() : nullptr;
    const Conversation *conversation = chats && !m_conversationId.isEmpty() ? chats->conversation(m_conversationId) : nullptr;
    if (!conversation)
        return {};
    const L &l = stringsOf(m_scope);
    // resolve receives both what the student typed and the suggested file name. An empty path back
    // is answered with a prompt to enter a location.
    const QString path = ExportTarget::resolve(given, ConversationExport::suggestedFileName(*conversation, l));
    if (path.isEmpty())
        return l.translate("TutorChatModel", "Enter where to save the file.");
    // save returns an error text on failure and nothing on success.
    if (const std::optional<QString> error = ConversationExport::save(*conversation, l, path, chats->writing()))
        return l.translate("TutorChatModel", "Couldn't save the conversation: %1").arg(*error);
    // The reported path uses the platform's native separators.
    return l.translate("TutorChatModel", "Saved the conversation to %1.").arg(QDir::toNativeSeparators(path));
}

// Recomputes every property and all three row lists, then emits changed once. With a missing scope
// or store the conversation is null, so the view shows an empty chat with no model menu.
void TutorChatModel::rebuild()
{
    AppState *state = m_scope ? m_scope->state() : nullptr;
    AiStore *ai = m_scope ? m_scope->ai() : nullptr;
    ChatStore *chats = m_scope ? m_scope->chats() : nullptr;
    const L &l = stringsOf(m_scope);

    const Conversation *conversation = chats && !m_conversationId.isEmpty() ? chats->conversation(m_conversationId) : nullptr;
    m_demo = state && ai && ChatSession::usesDemoTutor(*state, *ai);
    // The demo tutor can always answer; otherwise the AI store must report ready.
    m_canChat = m_demo || (ai && ai->ready());
    // The placeholder newChatTitle is shown as an empty title.
    m_title = conversation && conversation->title != Conversation::newChatTitle ? conversation->title : QString();
    const bool sessionBusy = busy();
    const QList<ChatMessage> none;
    const QList<ChatMessage> &all = conversation ? conversation->messages : none;
    m_messageCount = int(all.size());
    // home means nothing has been said, nothing is running and no initial message is waiting,
    // which is the only time starters are built. thinking below shows the placeholder row only
    // until the last answer has text or reasoning.
    m_home = all.isEmpty() && !sessionBusy && m_initialMessage.isEmpty();
    // Reasoning that streams in shows in the answer's own row.
    m_thinking = sessionBusy
                 && (all.isEmpty() || all.last().isUser() || (all.last().text.isEmpty() && all.last().reasoning.isEmpty()));
    m_onThisComputer = !m_demo && ai && ai->provider() == AiProvider::local;
    m_firstName = state && state->user() ? state->user()->firstName.trimmed() : QString();
    m_hintsFirst = chats && !m_conversationId.isEmpty() && chats->hintsFirst(m_conversationId);

    // The newest student message that has text. Attachment-only messages are passed over.
    m_lastQuestion.clear();
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (it->isUser() && !it->text.isEmpty()) {
            m_lastQuestion = it->text;
            break;
        }
    }

    QList<ChatMessageRow> rows;
    rows.reserve(all.size());
    // pendingIdText names the answer being streamed; only that row gets finished false.
    const QString writing = m_session ? m_session->pendingIdText() : QString();
    for (const ChatMessage &m : all) {
        // An answer that has web passages is kept even when it has no text.
        if (!m.isUser() && m.text.isEmpty() && !m.webPassages && m.reasoning.isEmpty())
            continue;
        rows.append(rowOf(m, !writing.isEmpty() && m.id == writing, *chats));
    }
    m_messages.update(std::move(rows));

    // Outside that case the list is cleared, which also makes sendStarter refuse every index.
    if (m_home && m_canChat && state)
        m_starterList = TutorStarter::make(*state, l);
    else
        m_starterList.clear();
    QList<StarterRow> starters;
    for (const TutorStarter &s : m_starterList)
        starters.append(StarterRow{s.title, s.subtitle.value_or(QString())});
    m_starters.setRows(starters);

    QList<PendingRow> pending;
    if (m_session) {
        for (const PendingAttachment &a : m_session->attachments())
            pending.append(PendingRow{a.name, a.isImage()});
    }
    m_attachments.setRows(pending);

    m_modelOptions.clear();
    // The demo tutor gets no model name and no menu entries.
    if (ai && !m_demo) {
        m_modelName = AiModels::modelName(ai->provider(), ai->model());
        for (const AiModelOption &o : AiModels::options(ai->provider()))
            m_modelOptions.append({o.id, o.label, AiModels::tierDescription(o.tier, l), o.id == ai->model()});
        // A model server's models, as it listed them at the last look.
        if (ai->provider() == AiProvider::local) {
            // Server models follow the provider's fixed options. Each id doubles as its label, and
            // the provider's display name fills the tier slot.
            const QString where = aiProviderDisplayName(AiProvider::local, l);
            for (const QString &id : ai->localModels())
                m_modelOptions.append({id, id, where, id == ai->model()});
        }
    } else {
        m_modelName.clear();
    }
    // One changed signal covers every property that notifies through it.
    Q_EMIT changed();
}
