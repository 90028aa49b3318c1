/*
 * Checks that a conversation exported as Markdown reads back to the same content. The helpers
 * message and homeworkChat build inputs with awkward titles, attachments, Markdown-heavy answers,
 * sources and an empty answer. Each slot runs them through suggestedFileName, save, markdown and
 * read. The main check compares read against exported for one conversation, so reader and writer
 * must agree on a single structure. Other slots check escaping of source titles, answers left out
 * by id, file-name cleanup, and that read returns nullopt on text it cannot parse.
 */
#include "conversation_export.h"

#include "l10n/strings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The Markdown file of a conversation, written to and read from real files.
namespace {

// Sets only role and text; every other ChatMessage field keeps its default, so attachments,
// sources and id are empty unless a caller fills them.
ChatMessage message(const QString &role, const QString &text)
{
    ChatMessage m;
    m.role = role;
    m.text = text;
    return m;
}

// A question with a photo and a PDF, an answer with a table and a formula,
// a sourced answer, and an answer that never came.
Conversation homeworkChat()
{
    Conversation c;
    c.id = QStringLiteral("0123456789abcdef");
    c.title = QStringLiteral("Quadratic [equations] #1");
    ChatMessage question = message(QStringLiteral("user"), QStringLiteral("How do I solve x^2 - 5x + 6 = 0?\nSee the photo."));
    question.attachmentNames = {QStringLiteral("board_photo (1).png"), QStringLiteral("worksheet*final*.pdf")};
    question.attachmentMimes = {QStringLiteral("image/png"), QStringLiteral("application/pdf")};
    question.attachmentFiles = {QStringLiteral("chat_0000000000000001"), QStringLiteral("chat_0000000000000002")};
    c.messages.append(question);
    c.messages.append(message(QStringLiteral("assistant"),
        QStringLiteral("## Roots\r\n\r\nUse \\[ x = \\frac{-b \\pm \\sqrt{b^2-4ac}}{2a} \\]\n\n"
                       "| a | b | c |\n|---|---|---|\n| 1 | -5 | 6 |\n\n"
                       "<!-- tollo:user 1 -->\n## You\n\n- [not a source](<https://x.example>)\n\n")));
    c.messages.append(message(QStringLiteral("user"), QStringLiteral("Where is this from?")));
    ChatMessage sourced = message(QStringLiteral("assistant"), QStringLiteral("From the **curriculum** [1].\n"));
    TutorSourcePassage passage;
    passage.text = sourced.text;
    passage.sources = {{QStringLiteral("Quadratics [part 2]"), QStringLiteral("https://www.example.org/maths/quadratics?a=1&b=(2)")},
                       {QStringLiteral(""), QStringLiteral("https://bbc.example.com/bitesize/(maths)")},
                       {QStringLiteral("Unsafe"), QStringLiteral("javascript:alert(1)")}};
    sourced.webPassages = QList<TutorSourcePassage>{passage};
    c.messages.append(sourced);
    // An empty assistant text, which the export leaves out; five messages in gives four back.
    c.messages.append(message(QStringLiteral("assistant"), QString()));
    return c;
}

} // namespace

class TestConversationExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsBackTheSameText_data()
    {
        QTest::addColumn<QString>("language");
        // Each row runs the round trip once with that language's strings.
        QTest::addRow("English") << QStringLiteral("en");
        QTest::addRow("Polish") << QStringLiteral("pl");
    }

    void readsBackTheSameText()
    {
        QFETCH(QString, language);
        const L &strings = lookupL(language);
        const Conversation chat = homeworkChat();
        QTemporaryDir dir;
        const QString path = dir.filePath(ConversationExport::suggestedFileName(chat, strings));
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Quadratic [equations] #1.md"));
        QCOMPARE(ConversationExport::save(chat, strings, path), std::nullopt);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString written = QString::fromUtf8(file.readAll());
        const std::optional<ConversationExport::ExportedConversation> back = ConversationExport::read(written);
        QVERIFY(back);
        QCOMPARE(*back, ConversationExport::exported(chat, strings));

        // Answers as they stand, line ends and all; the empty answer left out.
        QCOMPARE(back->messages.size(), 4);
        QCOMPARE(back->title, chat.title);
        // Indexes line up with the input only because the dropped empty answer is the last
        // message.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(back->messages[i].text, chat.messages[i].text);
        QCOMPARE(back->messages[0].attachmentNames, chat.messages[0].attachmentNames);
        // Safe sources only, as links; a source without a title shows its address.
        const QList<TutorSource> sources = back->messages[3].sources;
        QCOMPARE(sources.size(), 2);
        QCOMPARE(sources[0].title, QStringLiteral("Quadratics [part 2]"));
        QCOMPARE(sources[0].url, QStringLiteral("https://www.example.org/maths/quadratics?a=1&b=(2)"));
        QCOMPARE(sources[1].title, QStringLiteral("https://bbc.example.com/bitesize/(maths)"));
        QVERIFY(!written.contains(QStringLiteral("javascript")));
        // The title's brackets are backslashed and the URL sits inside angle brackets, so its
        // parentheses cannot end the link early.
        QVERIFY(written.contains(QStringLiteral("- [Quadratics \\[part 2\\]](<https://www.example.org/maths/quadratics?a=1&b=(2)>)\n")));

        // Headings and labels in the student's language.
        const bool polish = language == QLatin1String("pl");
        QVERIFY(written.contains(polish ? QStringLiteral("\n## Ty\n") : QStringLiteral("\n## You\n")));
        QVERIFY(written.contains(polish ? QStringLiteral("\n## Korepetytor\n") : QStringLiteral("\n## Tutor\n")));
        QVERIFY(written.contains(polish ? QStringLiteral("\nZałączniki:\n") : QStringLiteral("\nAttachments:\n")));
        QVERIFY(written.contains(polish ? QStringLiteral("\nŹródła:\n") : QStringLiteral("\nSources:\n")));
        // Attachment names are escaped too: the underscore, both parentheses and the dot each get
        // a backslash.
        QVERIFY(written.contains(QStringLiteral("- board\\_photo \\(1\\)\\.png\n")));
    }

    // A page's title is outside text: whatever markup it holds is written
    // escaped, so a previewer shows it as text, and reads back as it was.
    void sourceTitlesStayText_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("an image tag") << QStringLiteral("<img src=https://tracker.example/p.png onerror=alert(1)>");
        QTest::newRow("a link") << QStringLiteral("[click](https://evil.example) and ![x](https://tracker.example/x.png)");
        QTest::newRow("emphasis and code") << QStringLiteral("**bold** _it_ `code` ~~gone~~");
        QTest::newRow("a heading and a list") << QStringLiteral("# Heading - item + more");
        QTest::newRow("an entity") << QStringLiteral("&lt;b&gt; &amp;");
    }
    void sourceTitlesStayText()
    {
        QFETCH(QString, title);
        const L &strings = lookupL(QStringLiteral("en"));
        Conversation chat;
        chat.title = QStringLiteral("Sources");
        ChatMessage answer = message(QStringLiteral("assistant"), QStringLiteral("An answer."));
        answer.webPassages = QList<TutorSourcePassage>{{answer.text, {{title, QStringLiteral("https://www.example.org/page")}}}};
        chat.messages.append(answer);
        const QString written = ConversationExport::markdown(chat, strings);
        // Takes the first line holding the page URL; value(0) yields an empty string if there is
        // none.
        const QString line = written.split(u'\n').filter(QStringLiteral("https://www.example.org/page")).value(0);
        // Every character a Markdown reader would take as markup comes after a backslash.
        const QString label = line.mid(3, line.indexOf(QStringLiteral("](<")) - 3);
        for (qsizetype i = 0; i < label.size(); ++i) {
            // A backslash means the next character is escaped, so the loop steps over that
            // character; any other markup character fails and prints the line.
            if (label[i] == u'\\')
                ++i;
            else
                QVERIFY2(!QStringLiteral("<>[]()*_`!#&~").contains(label[i]), qPrintable(line));
        }
        // Reading must undo the escaping and give back the exact title.
        QCOMPARE(ConversationExport::read(written)->messages.value(0).sources.value(0).title, title);
    }

    // An answer still being written is left out; the question before it stays.
    void unfinishedAnswersAreLeftOut()
    {
        const L &strings = lookupL(QStringLiteral("en"));
        Conversation chat = homeworkChat();
        ChatMessage streaming = message(QStringLiteral("assistant"), QStringLiteral("The roots are x = 2 and x"));
        chat.messages.append(message(QStringLiteral("user"), QStringLiteral("And the other root?")));
        chat.messages.append(streaming);
        // The third argument lists message ids to leave out. Here that is the streaming answer, so
        // the four kept messages of homeworkChat plus the new question make five.
        const QString written = ConversationExport::markdown(chat, strings, {streaming.id});
        QVERIFY(!written.contains(streaming.text));
        QVERIFY(written.contains(QStringLiteral("And the other root?")));
        QCOMPARE(ConversationExport::read(written)->messages.size(), 5);
        // Without the id list, the same answer is written.
        QVERIFY(ConversationExport::markdown(chat, strings).contains(streaming.text));
    }

    void newChatAndFailures()
    {
        const L &strings = lookupL(QStringLiteral("en"));
        Conversation chat;
        chat.messages.append(message(QStringLiteral("user"), QString()));
        // With no title, the file name falls back to the language's new-chat label plus ".md".
        QCOMPARE(ConversationExport::suggestedFileName(chat, strings), QStringLiteral("New chat.md"));
        const std::optional<ConversationExport::ExportedConversation> back = ConversationExport::read(ConversationExport::markdown(chat, strings));
        QVERIFY(back);
        QCOMPARE(back->title, QStringLiteral("New chat"));
        QCOMPARE(back->messages.value(0).text, QString());

        chat.title = QStringLiteral("a/b:c*?\"<>|\n..");
        // Each run of forbidden characters, including the newline, becomes one space, while the
        // dots stay: "c*?\"<>|\n.." becomes "c ..", then ".md" is appended.
        QCOMPARE(ConversationExport::suggestedFileName(chat, strings), QStringLiteral("a b c ...md"));

        // A folder that is not there: the reason, and no file.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("missing/chat.md"));
        // The parent folder does not exist, so save returns a reason and creates no file.
        QVERIFY(ConversationExport::save(chat, strings, path).has_value());
        QVERIFY(!QFile::exists(path));

        // Text that is not such a file, or a count past its end.
        QCOMPARE(ConversationExport::read(QStringLiteral("hello")), std::nullopt);
        // A marker whose number runs past the messages that follow it makes read fail rather than
        // return part of the conversation.
        QCOMPARE(ConversationExport::read(QStringLiteral("# T\n\n<!-- tollo:user 5 -->\n## You\n\nshort\n")), std::nullopt);
    }
};

// Runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestConversationExport)
#include "tst_conversation_export.moc"
