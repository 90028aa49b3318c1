#pragma once

#include "row_list_model.h"
#include "screen_model.h"

#include "chat_session.h"
#include "tutor_starter.h"

#include <QUrl>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <memory>

// A file sent with a student's message.
struct AttachmentChip {
    Q_GADGET
    QML_VALUE_TYPE(attachmentChip)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool image MEMBER image)
    // Its file could not be stored: it goes with this run's questions only.
    Q_PROPERTY(bool lost MEMBER lost)
public:
    QString name;
    bool image = false;
    bool lost = false;

    bool operator==(const AttachmentChip &) const = default;
};

// A web page an answer cites: its title (the host when it has none) and the
// letter its badge shows.
struct SourceChip {
    Q_GADGET
    QML_VALUE_TYPE(sourceChip)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(QString host MEMBER host)
    Q_PROPERTY(QString letter MEMBER letter)
public:
    QString title;
    QString url;
    QString host;
    QString letter;

    bool operator==(const SourceChip &) const = default;
};

// A passage of an answer found on the web, with the sources it rests on.
struct SourcedBlock {
    Q_GADGET
    QML_VALUE_TYPE(sourcedBlock)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QList<SourceChip> sources MEMBER sources)
public:
    QString text;
    QList<SourceChip> sources;

    bool operator==(const SourcedBlock &) const = default;
};

// One of the provider's search suggestions.
struct SuggestionChip {
    Q_GADGET
    QML_VALUE_TYPE(suggestionChip)
    Q_PROPERTY(QString query MEMBER query)
    Q_PROPERTY(QString url MEMBER url)
public:
    QString query;
    QString url;

    bool operator==(const SuggestionChip &) const = default;
};

// A model of the chosen provider in the model menu.
struct ModelOptionRow {
    Q_GADGET
    QML_VALUE_TYPE(modelOptionRow)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString tier MEMBER tier)
    Q_PROPERTY(bool current MEMBER current)
public:
    QString id;
    QString label;
    QString tier;
    bool current = false;

    bool operator==(const ModelOptionRow &) const = default;
};

// One message of the conversation as the view draws it. Answers without
// text or reasoning are left out: the thinking row stands for them.
struct ChatMessageRow {
    QString messageId;
    bool fromStudent = false;
    QString text;
    // The files of a student's message.
    QList<AttachmentChip> attachments;
    // An answer found on the web: its passages with their sources.
    bool sourced = false;
    QList<SourcedBlock> blocks;
    QList<SuggestionChip> suggestions;
    // Every source the answer cites, for the sources sheet.
    QList<SourceChip> cited;
    // Not the answer being written: it can be copied.
    bool finished = true;
    // What the model thought before answering, shown folded above the answer.
    QString reasoning;

    bool operator==(const ChatMessageRow &) const = default;
};

class ChatMessageListModel : public RowListModel<ChatMessageRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("filled by TutorChatModel")

public:
    enum Role {
        MessageIdRole = Qt::UserRole + 1,
        FromStudentRole,
        TextRole,
        AttachmentsRole,
        SourcedRole,
        BlocksRole,
        SuggestionsRole,
        CitedRole,
        FinishedRole,
        ReasoningRole,
    };

    using RowListModel::RowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Appended rows are inserted and changed rows updated, so a view keeps
    // its delegates and its place while an answer streams in.
    void update(QList<ChatMessageRow> rows);
};

struct StarterRow {
    QString title;
    QString subtitle;

    bool operator==(const StarterRow &) const = default;
};

class StarterListModel : public RowListModel<StarterRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("filled by TutorChatModel")

public:
    enum Role { TitleRole = Qt::UserRole + 1, SubtitleRole };
    using RowListModel::RowListModel;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

// A file waiting to go with the next message.
struct PendingRow {
    QString name;
    bool image = false;

    bool operator==(const PendingRow &) const = default;
};

class PendingListModel : public RowListModel<PendingRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("filled by TutorChatModel")

public:
    enum Role { NameRole = Qt::UserRole + 1, ImageRole };
    using RowListModel::RowListModel;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

// One conversation as the chat view shows it, and its session: created on
// first use, ended with the model (a running answer then is not kept).
class TutorChatModel : public ScopeModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString conversationId READ conversationId WRITE setConversationId NOTIFY conversationIdChanged)
    // Sent once by sendInitial(), with its hidden context (a homework chat).
    Q_PROPERTY(QString initialMessage READ initialMessage WRITE setInitialMessage NOTIFY changed)
    Q_PROPERTY(QString initialContext READ initialContext WRITE setInitialContext NOTIFY changed)

    // The stored title; empty while the chat has none ("New chat").
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool canChat READ canChat NOTIFY changed)
    Q_PROPERTY(bool demo READ demo NOTIFY changed)
    Q_PROPERTY(bool home READ home NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool searching READ searching NOTIFY changed)
    Q_PROPERTY(bool thinking READ thinking NOTIFY changed)
    // The model runs on the student's computer (and may be slow to start).
    Q_PROPERTY(bool onThisComputer READ onThisComputer NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString firstName READ firstName NOTIFY changed)
    Q_PROPERTY(bool hintsFirst READ hintsFirst NOTIFY changed)
    // The current model's name; empty while the sample tutor answers.
    Q_PROPERTY(QString modelName READ modelName NOTIFY changed)
    // [{id, label, tier, current}] of the provider's offered models.
    Q_PROPERTY(QList<ModelOptionRow> modelOptions READ modelOptions NOTIFY changed)
    // The last question of this chat, for recalling it into the field.
    Q_PROPERTY(QString lastQuestion READ lastQuestion NOTIFY changed)
    Q_PROPERTY(int messageCount READ messageCount NOTIFY changed)
    Q_PROPERTY(ChatMessageListModel *messages READ messages CONSTANT)
    Q_PROPERTY(StarterListModel *starters READ starters CONSTANT)
    Q_PROPERTY(PendingListModel *attachments READ attachments CONSTANT)

public:
    // Why a chosen file was not attached.
    enum class Notice { None, TooLarge, Unsupported };
    Q_ENUM(Notice)

    static constexpr qint64 maxFileBytes = 20 * 1024 * 1024;

    explicit TutorChatModel(QObject *parent = nullptr);
    ~TutorChatModel() override;

    QString conversationId() const { return m_conversationId; }
    void setConversationId(const QString &id);
    QString initialMessage() const { return m_initialMessage; }
    void setInitialMessage(const QString &text);
    QString initialContext() const { return m_initialContext; }
    void setInitialContext(const QString &text);

    QString title() const { return m_title; }
    bool canChat() const { return m_canChat; }
    bool demo() const { return m_demo; }
    bool home() const { return m_home; }
    bool busy() const { return m_session && m_session->busy(); }
    bool searching() const { return m_session && m_session->searching(); }
    bool thinking() const { return m_thinking; }
    bool onThisComputer() const { return m_onThisComputer; }
    bool hasError() const { return m_session && m_session->hasError(); }
    QString errorText() const { return m_session ? m_session->errorText() : QString(); }
    QString firstName() const { return m_firstName; }
    bool hintsFirst() const { return m_hintsFirst; }
    QString modelName() const { return m_modelName; }
    QList<ModelOptionRow> modelOptions() const { return m_modelOptions; }
    QString lastQuestion() const { return m_lastQuestion; }
    int messageCount() const { return m_messageCount; }
    ChatMessageListModel *messages() { return &m_messages; }
    StarterListModel *starters() { return &m_starters; }
    PendingListModel *attachments() { return &m_attachments; }

    // Whether Send is enabled for what the field holds.
    Q_INVOKABLE bool canSend(const QString &text) const;
    Q_INVOKABLE void send(const QString &text);
    Q_INVOKABLE void sendInitial();
    Q_INVOKABLE void sendStarter(int index);
    Q_INVOKABLE void retry();
    Q_INVOKABLE void stop();
    // Every file in turn; the last refusal is returned for the notice.
    Q_INVOKABLE TutorChatModel::Notice addFiles(const QList<QUrl> &files);
    Q_INVOKABLE void removeAttachment(int index);
    // The answer's text on the clipboard.
    Q_INVOKABLE void copyMessage(int row);
    Q_INVOKABLE void setModel(const QString &id);
    Q_INVOKABLE void turnOffHintsFirst();
    // A source or suggestion in the system browser; only safe http(s) addresses.
    Q_INVOKABLE bool openLink(const QString &url) const;
    // Where an exported conversation goes unless the student says otherwise.
    Q_INVOKABLE QString exportSuggestion() const;
    // Writes the conversation as a Markdown file; what happened, for the note.
    Q_INVOKABLE QString exportConversation(const QString &path) const;

    // The media type of a file name the tutor takes; empty for any other.
    static QString mimeTypeFor(const QString &fileName);
    ChatSession *session() const { return m_session.get(); }

Q_SIGNALS:
    void conversationIdChanged();
    void changed();
    // A turn ended (the view scrolls to the end).
    void turnFinished();

private:
    void rebuild() override;
    ChatSession &ensureSession();
    void sendWith(const QString &text, const std::optional<QString> &context);
    void endSession();

    QString m_conversationId;
    QString m_initialMessage;
    QString m_initialContext;
    bool m_initialSent = false;
    bool m_wasBusy = false;
    std::unique_ptr<ChatSession> m_session;
    QList<TutorStarter> m_starterList;

    QString m_title;
    bool m_canChat = false;
    bool m_demo = false;
    bool m_home = true;
    bool m_thinking = false;
    bool m_onThisComputer = false;
    QString m_firstName;
    bool m_hintsFirst = false;
    QString m_modelName;
    QList<ModelOptionRow> m_modelOptions;
    QString m_lastQuestion;
    int m_messageCount = 0;
    ChatMessageListModel m_messages;
    StarterListModel m_starters;
    PendingListModel m_attachments;
};
