/*
 * Runs the tutor turns of one conversation held in a ChatStore. send stores the student's message
 * and its attachments, then runTurn takes the turn through beginTurn, openStream, streamAnswer and
 * finishTurn, or goes to webSearch instead. The stages share the session's state: m_busy, m_error,
 * m_pendingId (the id of the assistant placeholder appended to the conversation), m_streaming and
 * m_stopRequested. After every await the code checks a QPointer to itself and gone(), because the
 * session may have been destroyed or disposed while the coroutine was suspended. Failures become
 * text in the student's language through aiErrorText, and failTurn or endTurn closes the turn and
 * commits the store.
 */
#include "chat_session.h"

#include "ai_store.h"
#include "chat_store.h"
#include "demo_tutor.h"
#include "prompt_text.h"
#include "tutor_prompt.h"

#include "app_state.h"
#include "ecma_regex.h"
#include "html_text.h"
#include "storage.h"

#include "l10n/strings.h"

#include <QCoroAsyncGenerator>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// The fallback text for an unreadable reply and for any exception that is not one of the known
// kinds.
QString readFailureText(const L &l)
{
    return l.translate("ChatSession", "Couldn't read the AI response.");
}

// Used by finishTurn when the model's reply asks for a search but this turn may not run one,
// although the provider could.
QString searchUnavailableText(const L &l)
{
    return l.translate("ChatSession", "This answer needs a web search, which isn't available for this message. Turn on Automatic web search in Tutor settings and ask again with a text-only question.");
}

// The model server on the student's computer has no search tool at all.
QString localSearchText(const L &l)
{
    return l.translate("ChatSession", "The tutor on this computer can't search the web. Ask without a web search, "
                                      "or choose a cloud provider in Tutor settings.");
}

// Only the incomplete kind gets its own wording; every other search error kind gets the no-sources
// text.
QString searchFailureText(const L &l, TutorSearchError kind)
{
    if (kind == TutorSearchError::incomplete)
        return l.translate("ChatSession", "The web search did not finish. Try again; this answer has not been saved.");
    return l.translate("ChatSession", "The search returned no cited sources. Try a more specific question.");
}

// A text file's content. UTF-8 (or UTF-16 with its mark) as it is; anything
// else is most likely a Windows file in the Central European code page.
std::optional<QString> decodeText(const QByteArray &bytes)
{
    // encodingForData recognises a byte order mark; without one the bytes are tried as UTF-8.
    const auto marked = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(marked.value_or(QStringConverter::Utf8));
    QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        return text;
    // Falls back only when the first decoding reported errors. isValid is false where this Qt
    // build cannot decode that code page, and the file is then given up.
    QStringDecoder central("windows-1250");
    if (central.isValid()) {
        text = central.decode(bytes);
        if (!central.hasError())
            return text;
    }
    // A nullopt makes requestMessages skip the file without a message.
    return std::nullopt;
}

// The same rule picks the question in beginTurn and requestMessages, so an empty placeholder
// answer never counts as the last message.
bool sendable(const ChatMessage &m)
{
    return !m.text.isEmpty() || !m.attachmentFiles.isEmpty();
}

} // namespace

namespace {

// A server's own message, as much of it as a line under the chat can hold.
QString serverMessage(const AiException &e)
{
    const QString message = HtmlText::trim(e.message().value_or(QString()));
    // Example: a 500-character message becomes its first 399 characters plus an ellipsis, 400 in
    // all. A message of 400 or fewer is kept whole.
    return message.size() > 400 ? message.left(399) + QChar(0x2026) : message;
}

// What is true of a model server on the student's computer; none where the
// cloud wording holds.
std::optional<QString> localErrorText(const L &l, const AiException &e, const QString &server)
{
    // With no status the number reads "0".
    const QString status = QString::number(e.status().value_or(0));
    const QString message = serverMessage(e);
    // Only offline, and http with 404 or 500 and above, get wording for a local server. Every
    // other case returns nullopt so the cloud wording applies.
    switch (e.kind()) {
    case AiErrorKind::offline:
        return l.translate("ChatSession", "Nothing answers at %1. Start the program that runs your models, then try again.").arg(server);
    case AiErrorKind::http: {
        const int code = e.status().value_or(0);
        if (code == 404) {
            if (!message.isEmpty())
                return l.translate("ChatSession", "The model server couldn't find the model or the address (404): %1").arg(message);
            return l.translate("ChatSession", "The model server couldn't find the model or the address (404). Choose a model it holds in Tutor settings, and check the address.");
        }
        if (code >= 500) {
            if (!message.isEmpty())
                return l.translate("ChatSession", "The model server reported an error (%1): %2").arg(status, message);
            return l.translate("ChatSession", "The model server reported an error (%1). Check the program that runs your models.").arg(status);
        }
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

} // namespace

// Local wording is tried first, then the cloud wording by kind and status. Example: http 429 gives
// the too-many-requests text; http 400 with message "bad model" gives "couldn't process this
// request (400): bad model".
QString aiErrorText(const L &l, const AiException &e, AiProvider provider, const QString &server)
{
    if (provider == AiProvider::local) {
        if (auto text = localErrorText(l, e, server))
            return *text;
    }
    const QString status = QString::number(e.status().value_or(0));
    switch (e.kind()) {
    case AiErrorKind::noKey: return l.translate("ChatSession", "No API key set. Add one in AI Tutor settings.");
    case AiErrorKind::http: {
        const int code = e.status().value_or(0);
        if (code == 401 || code == 403)
            return l.translate("ChatSession", "The API key was rejected (%1). Check it in settings.").arg(status);
        if (code == 402)
            return l.translate("ChatSession", "The AI provider reported a billing problem with this API key (402). Check the account's plan or credit.");
        if (code == 404)
            return l.translate("ChatSession", "The AI provider doesn't offer the selected model to this API key (404). Choose another model in Tutor settings.");
        if (code == 413)
            return l.translate("ChatSession", "This request is too large for the AI provider (413). Remove an attachment or start a new chat.");
        if (code == 429)
            return l.translate("ChatSession", "The AI provider is getting too many requests from this key right now (429). Wait a minute, then try again.");
        if (code >= 500)
            return l.translate("ChatSession", "The AI provider is busy or unavailable right now (%1). Try again in a moment.").arg(status);
        // Reached for 4xx codes not listed above, and for codes below 400.
        if (e.message() && !e.message()->isEmpty())
            return l.translate("ChatSession", "The AI provider couldn't process this request (%1): %2").arg(status, *e.message());
        return l.translate("ChatSession", "The AI provider couldn't process this request (%1).").arg(status);
    }
    // A network error shows the provider's own message as it came, when it has one.
    case AiErrorKind::network:
        if (e.message() && !e.message()->isEmpty())
            return *e.message();
        return readFailureText(l);
    case AiErrorKind::badResponse: return readFailureText(l);
    case AiErrorKind::refused: return l.translate("ChatSession", "The AI provider declined to answer this. Try asking in a different way.");
    case AiErrorKind::truncated:
        return l.translate("ChatSession", "The answer was cut off at the length limit before it was complete. Try again, or ask for something shorter.");
    case AiErrorKind::offline: return l.translate("ChatSession", "You're offline. Connect to Wi‑Fi or mobile data, then try again.");
    case AiErrorKind::timedOut: return l.translate("ChatSession", "The AI provider took too long to answer. Try again, or ask for a shorter answer.");
    case AiErrorKind::serverStopped:
        return l.translate("ChatSession", "The program that runs your models stopped in the middle of the answer. It may have run out of memory: "
                                          "try a smaller model, or start the program again.");
    }
    // Reached only when the kind is none of the enumerators handled in the switch.
    return readFailureText(l);
}

// A snapshot taken by beginTurn and passed by reference through every stage. The stores and
// strings are raw pointers, so they must outlive the turn. key stays empty until openStream or
// webSearch reads it.
struct ChatSession::Turn {
    AiStore *ai = nullptr;
    AppState *state = nullptr;
    ChatStore *chats = nullptr;
    const L *strings = nullptr;
    QString question;
    // The student asked for a web search in so many words.
    bool asks = false;
    bool demo = false;
    // Whether the provider can search the web at all.
    bool searches = false;
    // Whether the model may send this turn to a search by itself: the provider searches, automatic
    // search is on, the student did not forbid it, and the question has no attachments and no
    // aiContext.
    bool available = false;
    AiProvider provider = AiProvider::gemini;
    QString model;
    QString server; // a model server's address
    std::optional<QString> key;

    bool polish() const { return strings->isPolish(); }
    QString errorText(const AiException &e) const { return aiErrorText(*strings, e, provider, server); }
};

// The chat service and the web search are both built from the same connection.
ChatSession::ChatSession(QString conversationId, AiConnection connection, QObject *parent)
    : QObject(parent)
    , m_conversationId(std::move(conversationId))
    , m_service(connection)
    , m_webSearch(connection)
{
}

// A running turn that resumes later finds its QPointer null and stops. dispose takes its
// unfinished answer out of the store first.
ChatSession::~ChatSession()
{
    dispose();
}

// After dispose the session stays silent, even while a suspended turn winds down.
void ChatSession::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

bool ChatSession::usesDemoTutor(const AppState &state, const AiStore &ai)
{
    // The demo tutor answers only in demo state and only while the AI store is not ready.
    return state.isDemo() && !ai.ready();
}

QString ChatSession::stripDirectives(const QString &text)
{
    // Matches "[[", optional whitespace, one of the four keywords as a whole word, anything except
    // "]", then "]]", ignoring case. Example: "Done. [[cards deck=x]]" loses the bracketed part,
    // and the rest goes through HtmlText::trim.
    static const QRegularExpression directive(QStringLiteral("\\[\\[" ECMA_S "*(QUIZ|CARDS|EMAIL|LANGUAGE)\\b[^\\]]*\\]\\]"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.remove(directive);
    return HtmlText::trim(out);
}

void ChatSession::addAttachment(const PendingAttachment &attachment)
{
    // Images add up to maxImages, and adding one drops any non-image file. A non-image replaces
    // everything. Example: with six images pending, a seventh is ignored and no change is
    // notified.
    if (attachment.isImage()) {
        const auto images = std::count_if(m_attachments.begin(), m_attachments.end(), [](const PendingAttachment &a) { return a.isImage(); });
        if (images >= maxImages)
            return;
        m_attachments.removeIf([](const PendingAttachment &a) { return !a.isImage(); });
        m_attachments.append(attachment);
    } else {
        m_attachments = {attachment};
    }
    notify();
}

void ChatSession::removeAttachment(const PendingAttachment &attachment)
{
    // Equality compares bytes, MIME type and name, so the first identical entry is the one
    // removed.
    const qsizetype at = m_attachments.indexOf(attachment);
    if (at >= 0)
        removeAttachmentAt(int(at));
}

void ChatSession::removeAttachmentAt(int index)
{
    // An index out of range is ignored and notifies nothing.
    if (index < 0 || index >= m_attachments.size())
        return;
    m_attachments.removeAt(index);
    notify();
}

void ChatSession::stop()
{
    // Only acts while an answer streams; a second stop during the same stream does nothing.
    if (!m_streaming || m_stopRequested)
        return;
    m_stopRequested = true;
    // A network stream ends at once (the running turn hears it before this
    // returns); the sample stream ends at its next piece.
    m_service.abortAll();
}

void ChatSession::dispose()
{
    if (m_disposed)
        return;
    // From here on the running turn touches nothing of this session; the
    // answer it was writing is not kept.
    m_disposed = true;
    // m_turnChats is a QPointer, so a store destroyed first is left alone. The writing mark is
    // cleared before the commit so the save includes the conversation without the answer.
    if (m_busy && m_turnChats) {
        removePlaceholder(*m_turnChats);
        if (m_pendingId)
            m_turnChats->doneWriting(*m_pendingId);
        // Saved without the answer it was writing.
        m_turnChats->commit();
    }
    // Clearing the flags makes the properties read idle at once, although the coroutine may resume
    // later.
    m_busy = m_searching = m_streaming = false;
    m_pendingId.reset();
    // Aborting after m_disposed is set means the turn sees gone() when it resumes and touches
    // nothing more.
    m_service.abortAll();
    m_webSearch.abort();
}

// Searches from the end because the placeholder was appended last. The non-const conversation()
// lookup also marks the conversation changed for the next save.
ChatMessage *ChatSession::placeholder(ChatStore &chats) const
{
    if (!m_pendingId)
        return nullptr;
    Conversation *c = chats.conversation(m_conversationId);
    if (!c)
        return nullptr;
    for (qsizetype i = c->messages.size() - 1; i >= 0; --i) {
        if (c->messages[i].id == *m_pendingId)
            return &c->messages[i];
    }
    return nullptr;
}

// Removes every message with the pending id. m_pendingId itself stays set until endTurn or dispose
// clears it.
void ChatSession::removePlaceholder(ChatStore &chats)
{
    if (!m_pendingId)
        return;
    if (Conversation *c = chats.conversation(m_conversationId)) {
        const QString id = *m_pendingId;
        c->messages.removeIf([&](const ChatMessage &m) { return m.id == id; });
    }
}

// The error is set before endTurn so the single notification from endTurn carries both the idle
// state and the error.
void ChatSession::failTurn(ChatStore &chats, const QString &text)
{
    removePlaceholder(chats);
    m_error = text;
    endTurn(chats);
}

// Example: [student A, tutor B, student C with an image, cut-off tutor D] gives question index 2.
// A and B go as text only, C carries its image, and D is dropped.
QList<AiChatMessage> ChatSession::requestMessages(const Conversation &conversation, const ChatStore &chats)
{
    const QList<ChatMessage> &all = conversation.messages;
    qsizetype lastSendable = -1, lastUser = -1;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (!sendable(all[i]))
            continue;
        lastSendable = i;
        if (all[i].isUser())
            lastUser = i;
    }
    const qsizetype question = lastUser >= 0 ? lastUser : lastSendable;
    QList<AiChatMessage> out;
    // The question is the newest message sent: an answer to it that was cut
    // off is not sent, so the model answers afresh instead of going on.
    for (qsizetype i = 0; i <= question; ++i) {
        const ChatMessage &m = all[i];
        if (!sendable(m))
            continue;
        AiChatMessage sent;
        sent.role = m.isUser() ? ChatRole::user : ChatRole::assistant;
        // aiContext, when present, is sent in place of the shown text.
        sent.text = m.aiContext.value_or(m.text);
        if (i == question) {
            // Attachment files the store cannot return are skipped.
            for (qsizetype f = 0; f < m.attachmentFiles.size(); ++f) {
                const auto bytes = chats.attachment(m.attachmentFiles[f]);
                if (!bytes)
                    continue;
                // value(f) gives an empty string when the lists are shorter, and such a file
                // matches no branch and is dropped.
                const QString mime = m.attachmentMimes.value(f);
                const QString name = m.attachmentNames.value(f);
                if (mime.startsWith(QLatin1String("image/"))) {
                    sent.images.append(InlineAttachment{*bytes, mime, name});
                } else if (mime == QLatin1String("application/pdf")) {
                    // Only one document goes per message; a later PDF replaces an earlier one.
                    sent.document = InlineAttachment{*bytes, mime, name};
                } else if (mime.startsWith(QLatin1String("text/"))) {
                    const auto content = decodeText(*bytes);
                    if (!content)
                        continue;
                    // Text files are inlined after the message between triple quotes, cut by
                    // PromptText::head to textAttachmentLimit (60000).
                    sent.text += QStringLiteral("\n\nAttached file \u201C") + name + QStringLiteral("\u201D:\n\"\"\"\n")
                        + PromptText::head(*content, textAttachmentLimit) + QStringLiteral("\n\"\"\"");
                }
            }
        } else if (sent.text.isEmpty() && !m.attachmentFiles.isEmpty()) {
            // Earlier attachments are never sent again.
            sent.text = QStringLiteral("(sent an attachment)");
        }
        out.append(std::move(sent));
    }
    return out;
}

QCoro::Task<void> ChatSession::send(AiStore &ai, std::optional<QString> aiContext, AppState &state, ChatStore &chats, const L &strings,
                                    QString text)
{
    // Ignored while a turn runs, or when both the trimmed text and the pending attachments are
    // empty.
    const QString trimmed = HtmlText::trim(text);
    if (m_busy || (trimmed.isEmpty() && m_attachments.isEmpty()))
        co_return;
    // The pending list is emptied before the turn starts, so the view clears even if the turn then
    // fails.
    const QList<PendingAttachment> taken = std::exchange(m_attachments, {});
    ChatMessage message;
    message.role = QStringLiteral("user");
    message.text = trimmed;
    message.aiContext = std::move(aiContext);
    for (const PendingAttachment &a : taken) {
        message.attachmentNames << a.name;
        message.attachmentFiles << chats.storeAttachment(a.bytes);
        message.attachmentMimes << a.mimeType;
    }
    // append creates the conversation if it does not exist yet and saves it.
    chats.append(std::move(message), m_conversationId);
    auto turn = runTurn(ai, state, chats, strings);
    co_await std::move(turn);
}

QCoro::Task<void> ChatSession::retry(AiStore &ai, AppState &state, ChatStore &chats, const L &strings)
{
    // A retry starts a fresh placeholder; requestMessages leaves out any earlier cut-off answer
    // after the question.
    if (m_busy)
        co_return;
    auto turn = runTurn(ai, state, chats, strings);
    co_await std::move(turn);
}

QCoro::Task<void> ChatSession::runTurn(AiStore &ai, AppState &state, ChatStore &chats, const L &strings)
{
    // Guards every later resume: the session may be destroyed while this coroutine waits.
    const QPointer<ChatSession> self(this);
    std::optional<Turn> turn = beginTurn(ai, state, chats, strings);
    if (!turn)
        co_return;
    // The student's explicit request goes straight to search. The demo tutor may also decide to
    // search, but only when the turn allows one.
    if (turn->asks || (turn->demo && turn->available && DemoTutor::wantsSearch(turn->question))) {
        auto search = webSearch(*turn);
        co_await std::move(search);
        co_return;
    }
    auto opening = openStream(*turn);
    std::optional<QCoro::AsyncGenerator<QString>> pieces = co_await std::move(opening);
    // nullopt means openStream has already failed the turn, or the session went away.
    if (!pieces || !self || gone())
        co_return;
    auto streaming = streamAnswer(*turn, *pieces);
    const std::optional<QString> reply = co_await std::move(streaming);
    if (!reply || !self || gone())
        co_return;
    auto finishing = finishTurn(*turn, *reply);
    co_await std::move(finishing);
}

// Returns nullopt, with m_busy false again, when the session is disposed, the conversation is
// missing, nothing can be sent, or the search request cannot be met.
std::optional<ChatSession::Turn> ChatSession::beginTurn(AiStore &ai, AppState &state, ChatStore &chats, const L &strings)
{
    if (m_disposed)
        return std::nullopt;
    Conversation *conversation = chats.conversation(m_conversationId);
    if (!conversation)
        return std::nullopt;
    // Set before the checks so the view shows the session busy. Every early exit below clears it
    // again.
    m_busy = true;
    m_error.reset();
    notify();

    // The last question: the last student message that can be sent, or the
    // last message that can when the student has none.
    const ChatMessage *lastUser = nullptr;
    const ChatMessage *lastAny = nullptr;
    for (const ChatMessage &m : conversation->messages) {
        if (!sendable(m))
            continue;
        lastAny = &m;
        if (m.isUser())
            lastUser = &m;
    }
    const ChatMessage *last = lastUser ? lastUser : lastAny;
    if (!last) {
        m_busy = false;
        notify();
        return std::nullopt;
    }
    Turn turn;
    turn.ai = &ai;
    turn.state = &state;
    turn.chats = &chats;
    turn.strings = &strings;
    turn.question = last->text;
    const bool hasAttachments = !last->attachmentFiles.isEmpty();
    // Forbidding wins: a question that both asks for and forbids a search does not search.
    const bool forbids = TutorSearchDecision::forbidsSearch(turn.question);
    turn.asks = !forbids && TutorSearchDecision::asksForSearch(turn.question);
    turn.demo = usesDemoTutor(state, ai);
    // A model on the student's computer has no search tool.
    turn.searches = turn.demo || aiProviderWire(ai.provider()).webSearch;
    turn.available = turn.searches && ai.automaticWebSearch() && !forbids && !hasAttachments && !last->aiContext;
    // These refusals happen before any placeholder exists, so nothing in the store needs undoing.
    if (turn.asks && hasAttachments) {
        m_error = strings.translate("ChatSession", "Web search uses a text question. Remove the attachments and ask again.");
        m_busy = false;
        notify();
        return std::nullopt;
    }
    if (turn.asks && !turn.searches) {
        m_error = localSearchText(strings);
        m_busy = false;
        notify();
        return std::nullopt;
    }

    // The answer is written into this message; no save takes it until it is done.
    ChatMessage answer;
    answer.role = QStringLiteral("assistant");
    // m_pendingId is set first so placeholder() can find the message. markWriting keeps it out of
    // saved copies until doneWriting.
    m_pendingId = answer.id;
    chats.markWriting(m_conversationId, answer.id);
    // The conversation pointer came from the non-const lookup, so this edit is already marked for
    // the next save.
    conversation->messages.append(std::move(answer));
    // Kept so dispose can remove the placeholder from this store.
    m_turnChats = &chats;
    // Only signals the views; nothing is saved here.
    chats.touch();

    // Provider, model and server are fixed for the whole turn, so a settings change mid-turn does
    // not affect it.
    turn.provider = ai.provider();
    turn.model = ai.model();
    turn.server = ai.localServer();
    return turn;
}

QCoro::Task<std::optional<QCoro::AsyncGenerator<QString>>> ChatSession::openStream(Turn &turn)
{
    using Pieces = std::optional<QCoro::AsyncGenerator<QString>>;
    // The demo tutor needs no key and streams a canned reply in the student's language.
    if (turn.demo)
        co_return Pieces(DemoTutor::stream(DemoTutor::reply(turn.polish())));
    const QPointer<ChatSession> self(this);
    ChatStore &chats = *turn.chats;
    auto reading = turn.ai->key(turn.provider);
    turn.key = co_await std::move(reading);
    if (!self || gone())
        co_return Pieces();
    // A key is required only where the provider's wire description says so; a local server may
    // have none.
    if ((!turn.key || turn.key->isEmpty()) && aiProviderWire(turn.provider).keyRequired) {
        failTurn(chats, turn.errorText(AiException(AiErrorKind::noKey)));
        co_return Pieces();
    }
    if (turn.model.isEmpty()) {
        failTurn(chats, turn.strings->translate("ChatSession", "No model chosen. Choose one in Tutor settings."));
        co_return Pieces();
    }
    // Looked up again after the await, because the conversation may have been deleted meanwhile.
    const Conversation *conversation = chats.conversation(m_conversationId);
    if (!conversation) {
        failTurn(chats, readFailureText(*turn.strings));
        co_return Pieces();
    }
    AppState &state = *turn.state;
    const QList<AiChatMessage> messages = requestMessages(*conversation, chats);
    // The system prompt mentions search whenever the provider can search with automatic search on.
    // Whether this particular turn may search is passed separately through turnNote.
    const QString system = TutorPrompt::stableSystemPrompt(state, turn.ai->answerMode(), turn.searches && turn.ai->automaticWebSearch());
    const QString context = TutorPrompt::turnContext(state, chats.hintsFirst(m_conversationId),
                                                     chats.previousChatContext(m_conversationId, turn.question), turn.question,
                                                     TutorSearchDecision::turnNote(turn.available));
    m_service.setLocalServer(turn.server);
    // The model's reasoning goes beside the answer, into the same message.
    const QPointer<ChatSession> session(this);
    // Reasoning pieces are appended to the placeholder's reasoning. Nothing is appended once the
    // session is gone or the placeholder has been removed.
    const auto thought = [session, &chats](const QString &piece) {
        if (!session || session->gone())
            return;
        if (ChatMessage *p = session->placeholder(chats))
            p->reasoning += piece;
    };
    // A missing key is sent as an empty string.
    co_return Pieces(m_service.stream(turn.key.value_or(QString()), messages, turn.model, turn.provider, system, context, thought));
}

// Pieces are collected in held while the reply's start could still be the search marker. Once it
// cannot, held moves into the placeholder and later pieces are appended directly. Example: a reply
// whose first 1025 characters arrive without deciding it stops being held and is shown.
QCoro::Task<std::optional<QString>> ChatSession::streamAnswer(Turn &turn, QCoro::AsyncGenerator<QString> &pieces)
{
    const QPointer<ChatSession> self(this);
    const auto alive = [&] { return self && !self->gone(); };
    ChatStore &chats = *turn.chats;
    // The reply grows by appending: into the shown answer once it cannot be
    // the search marker, into `held` until then.
    QString held;
    bool maybeMarker = true;
    QElapsedTimer sinceRedraw;
    sinceRedraw.start();
    std::optional<QString> failure;
    // Both flags are reset here; stop() only acts while m_streaming is true.
    m_stopRequested = false;
    m_streaming = true;
    try {
        for (auto it = co_await pieces.begin(); it != pieces.end(); co_await ++it) {
            // stop() has already aborted the service; this break covers a stream, such as the
            // sample, that still yields a piece.
            if (!alive() || m_stopRequested)
                break;
            ChatMessage *p = placeholder(chats);
            if (maybeMarker) {
                held += *it;
                // Only the reply's start can be the marker; a long start is not.
                maybeMarker = held.size() <= markerProbeLength && TutorSearchDecision::mightBeMarker(held);
                if (!maybeMarker && p)
                    p->text = std::exchange(held, QString());
            } else if (p) {
                p->text += *it;
            }
            // With redrawIntervalMs at 60, observers hear of a fast stream at most about every 60
            // ms. The text itself is already in the store.
            if (sinceRedraw.elapsed() > redrawIntervalMs) {
                sinceRedraw.restart();
                chats.touch();
            }
        }
    } catch (const AiException &e) {
        // A truncated or server-stopped answer with partial text keeps that text and sets m_error
        // but no failure, so the turn finishes with the partial. m_error stays after endTurn
        // because only beginTurn clears it.
        const bool cutOff = e.kind() == AiErrorKind::truncated || e.kind() == AiErrorKind::serverStopped;
        if (cutOff && e.partial() && !e.partial()->isEmpty()) {
            // The cut-off answer stays, with the reason under it.
            if (alive()) {
                if (ChatMessage *p = placeholder(chats))
                    p->text = *e.partial();
                held.clear();
                maybeMarker = false;
                m_error = turn.errorText(e);
                chats.touch();
            }
        } else {
            failure = turn.errorText(e);
        }
    } catch (...) {
        failure = readFailureText(*turn.strings);
    }
    // Disposed or destroyed: return without touching the session or the store.
    if (!alive())
        co_return std::nullopt;
    m_streaming = false;
    // A stream ended by stop() keeps what arrived, whatever the ending said.
    if (std::exchange(m_stopRequested, false))
        failure.reset();
    if (failure) {
        failTurn(chats, *failure);
        co_return std::nullopt;
    }
    // A reply that is still held was never shown. finishTurn decides whether it is the search
    // request.
    if (maybeMarker)
        co_return held;
    const ChatMessage *p = placeholder(chats);
    co_return p ? p->text : QString();
}

QCoro::Task<void> ChatSession::finishTurn(Turn &turn, const QString &reply)
{
    ChatStore &chats = *turn.chats;
    // A marker reply starts a search if this turn allows one. Otherwise the turn fails with text
    // that depends on whether the provider can search at all.
    if (TutorSearchDecision::requestsSearch(reply)) {
        if (turn.available) {
            auto search = webSearch(turn);
            co_await std::move(search);
        } else {
            failTurn(chats, turn.searches ? searchUnavailableText(*turn.strings) : localSearchText(*turn.strings));
        }
        co_return;
    }
    if (ChatMessage *p = placeholder(chats)) {
        // Directives are stripped; an answer left empty is removed instead of saved.
        p->text = stripDirectives(reply);
        if (p->text.isEmpty())
            removePlaceholder(chats);
    }
    endTurn(chats);
}

// doneWriting comes before commit so the save includes the finished answer. m_error is left as it
// is.
void ChatSession::endTurn(ChatStore &chats)
{
    if (m_pendingId)
        chats.doneWriting(*m_pendingId);
    m_pendingId.reset();
    m_busy = false;
    m_searching = false;
    chats.commit();
    notify();
}

// Reached from runTurn for an explicit request, where openStream has not run, or from finishTurn
// for a marker reply. Any text already in the placeholder is cleared while the search runs.
QCoro::Task<void> ChatSession::webSearch(Turn &turn)
{
    const QPointer<ChatSession> self(this);
    const auto alive = [&] { return self && !self->gone(); };
    ChatStore &chats = *turn.chats;
    const L &strings = *turn.strings;
    m_searching = true;
    if (ChatMessage *p = placeholder(chats))
        p->text.clear();
    notify();

    std::optional<TutorSearchAnswer> answer;
    QString failure;
    try {
        if (turn.demo) {
            auto call = DemoTutor::searchAnswer(turn.polish());
            answer = co_await std::move(call);
        } else {
            // The key is read here only when openStream has not already read it.
            if (!turn.key) {
                auto reading = turn.ai->key(turn.provider);
                turn.key = co_await std::move(reading);
                if (!alive())
                    co_return;
            }
            // Thrown inside the try so it becomes the same no-key text as any other AiException.
            if (!turn.key || turn.key->isEmpty())
                throw AiException(AiErrorKind::noKey);
            auto call = m_webSearch.search(*turn.key, turn.model, turn.provider, turn.question);
            answer = co_await std::move(call);
        }
    } catch (const TutorSearchException &e) {
        failure = searchFailureText(strings, e.kind());
    } catch (const AiException &e) {
        failure = turn.errorText(e);
    } catch (...) {
        failure = readFailureText(strings);
    }
    if (!alive())
        co_return;
    m_searching = false;
    // Without an answer, the text set by the catch that ran becomes the turn's error.
    if (!answer) {
        failTurn(chats, failure);
        co_return;
    }
    if (ChatMessage *p = placeholder(chats)) {
        p->text = answer->text();
        // The passages and rendered suggestions are stored with the answer text.
        p->webPassages = answer->passages;
        p->webSuggestions = answer->renderedContent;
    }
    endTurn(chats);
}
