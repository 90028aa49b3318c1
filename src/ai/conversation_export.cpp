/*
 * Renders a conversation as Markdown and reads such text back. exported() filters the conversation
 * into plain records, markdown() lays them out, save() writes that text through QSaveFile, and
 * read() rebuilds the same records. Before each message, a hidden marker holds its role and its
 * number of lines, so read() takes exactly that many lines as the text and never interprets
 * Markdown inside it. Titles, attachment names and source titles are flattened to one line and
 * backslash-escaped on the way out, then unescaped on the way in.
 */
#include "conversation_export.h"

#include "l10n/strings.h"

#include <QRegularExpression>
#include <QSaveFile>

namespace ConversationExport {

namespace {

// Shared by writer and reader: markdown() compares against userRole to choose the heading, and the
// marker pattern accepts only these two words.
const QString userRole = QStringLiteral("user");
const QString assistantRole = QStringLiteral("assistant");

// CR and LF are replaced separately, so "a\r\nb" becomes "a  b" with two spaces; nothing passed
// through here can add a line to the one-line layout read() expects.
QString oneLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    text.replace(QChar(0x2028), u' ');
    text.replace(QChar(0x2029), u' ');
    return text;
}

QString titleOf(const Conversation &c, const L &l)
{
    const QString title = oneLine(c.title).trimmed();
    // The raw stored placeholder title, or a title that is blank once flattened, shows as the
    // translated "New chat".
    return title.isEmpty() || c.title == Conversation::newChatTitle ? l.translate("ConversationExport", "New chat") : title;
}

// Markdown punctuation a name could carry, shown as itself.
QString escaped(const QString &text)
{
    // Each listed character gets a backslash; unescaped() drops any backslash and keeps what
    // follows, so "a_b" is written "a\_b" and reads back as "a_b".
    static const QString special = QStringLiteral("\\`*_{}[]()<>#+-.!|~&");
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : oneLine(text)) {
        if (special.contains(c))
            out += u'\\';
        out += c;
    }
    return out;
}

QString unescaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A trailing lone backslash has nothing to protect and is kept as it is.
        if (text[i] == u'\\' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

const QRegularExpression &markerPattern()
{
    // The count is capped at nine digits, so toLongLong() in read() cannot overflow.
    static const QRegularExpression re(QStringLiteral("^<!-- tollo:(user|assistant) ([0-9]{1,9}) -->$"));
    return re;
}

// "- [title](<address>)": the title escaped, the address percent-encoded.
const QRegularExpression &sourcePattern()
{
    // Capture 1 takes characters other than backslash and ']', or a backslash with any character,
    // so an escaped ']' stays inside the title; capture 2 is the address, with no angle brackets
    // or whitespace.
    static const QRegularExpression re(QStringLiteral("^- \\[((?:[^\\\\\\]]|\\\\.)*)\\]\\(<([^<>\\s]*)>\\)$"));
    return re;
}

} // namespace

// An answer is kept only when it has text, and any message whose id is in `unfinished` is dropped.
// A source is kept only when TutorSource::safeUrl() yields a URL; a blank title falls back to the
// encoded address.
ExportedConversation exported(const Conversation &conversation, const L &strings, const QSet<QString> &unfinished)
{
    ExportedConversation out;
    out.title = titleOf(conversation, strings);
    for (const ChatMessage &m : conversation.messages) {
        const bool user = m.isUser();
        // An answer without text is one that never came; half of one is not an answer yet.
        if ((!user && m.text.isEmpty()) || unfinished.contains(m.id))
            continue;
        ExportedMessage e;
        e.role = user ? userRole : assistantRole;
        e.text = m.text;
        if (user) {
            for (const QString &name : m.attachmentNames)
                e.attachmentNames.append(oneLine(name));
        } else {
            for (const TutorSource &source : m.citedSources()) {
                if (const std::optional<QUrl> url = TutorSource::safeUrl(source.url))
                {
                    const QString address = QString::fromLatin1(url->toEncoded());
                    const QString title = oneLine(source.title).trimmed();
                    e.sources.append({title.isEmpty() ? address : title, address});
                }
            }
        }
        out.messages.append(std::move(e));
    }
    return out;
}

// The marker's count is the number of '\n' in the text plus one: "a\nb" gives 2, and an empty text
// still gives 1, an empty line.
QString markdown(const Conversation &conversation, const L &strings, const QSet<QString> &unfinished)
{
    const ExportedConversation c = exported(conversation, strings, unfinished);
    QString out = QStringLiteral("# ") + escaped(c.title) + u'\n';
    for (const ExportedMessage &m : c.messages) {
        const bool user = m.role == userRole;
        const qsizetype lines = m.text.count(u'\n') + 1;
        out += QStringLiteral("\n<!-- tollo:%1 %2 -->\n").arg(m.role).arg(lines);
        out += u"## ";
        out += user ? strings.translate("ConversationExport", "You") : strings.translate("ConversationExport", "Tutor");
        out += u"\n\n";
        out += m.text;
        out += u'\n';
        if (!m.attachmentNames.isEmpty()) {
            out += u'\n' + strings.translate("ConversationExport", "Attachments:") + QStringLiteral("\n\n");
            for (const QString &name : m.attachmentNames)
                out += QStringLiteral("- ") + escaped(name) + u'\n';
        }
        if (!m.sources.isEmpty()) {
            out += u'\n' + strings.translate("ConversationExport", "Sources:") + QStringLiteral("\n\n");
            // A page's title is outside text like any other: markup in it is shown as written.
            for (const TutorSource &source : m.sources)
                out += QStringLiteral("- [%1](<%2>)\n").arg(escaped(source.title), source.url);
        }
    }
    return out;
}

// Only empty lines may stand between messages. Any other line outside a message, or a heading that
// is out of place, makes the whole text unreadable.
std::optional<ExportedConversation> read(const QString &text)
{
    const QStringList lines = text.split(u'\n');
    if (lines.isEmpty() || !lines[0].startsWith(u"# "))
        return std::nullopt;
    ExportedConversation c;
    c.title = unescaped(QStringView(lines[0]).sliced(2));
    qsizetype i = 1;
    while (i < lines.size()) {
        const QRegularExpressionMatch marker = markerPattern().match(lines[i]);
        if (!marker.hasMatch()) {
            if (!lines[i].isEmpty())
                return std::nullopt;
            ++i;
            continue;
        }
        ExportedMessage m;
        m.role = marker.captured(1);
        const qsizetype count = marker.captured(2).toLongLong();
        // The heading and the blank line under it, then exactly that many lines.
        if (count < 1 || i + 3 + count > lines.size() || !lines[i + 1].startsWith(u"## ") || !lines[i + 2].isEmpty())
            return std::nullopt;
        m.text = lines.mid(i + 3, count).join(u'\n');
        i += 3 + count;
        // Until the next message: a label, then attachments or sources as list items.
        for (; i < lines.size() && !lines[i].startsWith(u"<!-- tollo:"); ++i) {
            if (!lines[i].startsWith(u"- "))
                continue;
            // For a user message, every "- " line is an attachment name. For an answer, it must be
            // a well-formed source link, or the read fails.
            if (m.role == userRole) {
                m.attachmentNames.append(unescaped(QStringView(lines[i]).sliced(2)));
                continue;
            }
            const QRegularExpressionMatch source = sourcePattern().match(lines[i]);
            if (!source.hasMatch())
                return std::nullopt;
            m.sources.append({unescaped(source.capturedView(1)), source.captured(2)});
        }
        c.messages.append(std::move(m));
    }
    return c;
}

// QSaveFile replaces `path` only on commit(), so a failed or short write leaves any existing file
// untouched. The result is the error text, or none on success.
std::optional<QString> save(const Conversation &conversation, const L &strings, const QString &path, const QSet<QString> &unfinished)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QByteArray bytes = markdown(conversation, strings, unfinished).toUtf8();
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

QString suggestedFileName(const Conversation &conversation, const L &strings)
{
    static const QRegularExpression refused(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]+"));
    QString name = titleOf(conversation, strings);
    name.replace(refused, QStringLiteral(" "));
    name = name.simplified().left(80).trimmed();
    // Leading dots are dropped so the name never starts with a dot; a title of only dots ends up
    // empty and falls back to "New chat".
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    if (name.isEmpty())
        name = strings.translate("ConversationExport", "New chat");
    return name + QStringLiteral(".md");
}

} // namespace ConversationExport
