/*
 * Checks that text from outside sources reaches every screen as the characters that were written.
 * This covers school records, AI provider replies and a chat stored by the student. The text holds
 * tags, an entity and an image that points to PixelCounter, so any screen that draws it as markup
 * either shows styled text or sends a request the counter sees. initTestCase starts both TLS
 * servers, prepares the token, the AI key and a chat in storage, then starts the app and waits for
 * its first refresh. schoolScreens and tutorScreens move through the screens with invokable
 * methods on the main shell and run checkScreen on each. The test slots run in the order they are
 * written, and each one expects the window to be in the state the previous one left it in.
 */
#include "ai_provider.h"
#include "app_fixture.h"
#include "chat_store.h"
#include "fake_ai.h"
#include "fake_eskra.h"
#include "scope.h"
#include "tutor_chat_model.h"
#include "view_main.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextDocument>

using namespace std::chrono_literals;

// A plain HTTP server on 127.0.0.1 that counts every request: an image a
// text fetched on its own would show up here.
class PixelCounter : public QObject
{
    Q_OBJECT
public:
    // Listens only on the loopback address, on a port the system picks. hostile() reads that port,
    // so start must run before hostile().
    QTcpServer server;
    // Counts incoming connections. Any connection means some text item tried to load the image.
    int requests = 0;

    bool start()
    {
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // The loop takes every pending connection, including several that arrive in the same
            // signal.
            while (QTcpSocket *s = server.nextPendingConnection()) {
                ++requests;
                connect(s, &QTcpSocket::readyRead, s, [s] {
                    s->readAll();
                    // Answers 404 with no body and closes the connection, so the item that made
                    // the request does not hang waiting for data.
                    s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    s->disconnectFromHost();
                });
                // The socket is deleted only after it disconnects, since the reply has to be
                // written first.
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        return server.listen(QHostAddress::LocalHost);
    }
};

// Whatever the school, a provider or the student wrote reads as the
// characters they wrote, on every screen: tags are not styled, entities not
// decoded, and no image is fetched.
class TestInertText : public QObject
{
    Q_OBJECT

    PixelCounter m_pixels;
    std::optional<TestTls> m_tls;
    FakeEskra m_school;
    FakeAi m_ai;
    AppFixture m_app;
    QTemporaryDir m_files;
    QString m_hostile;
    QString m_chatId;
    QString m_homeworkId = QStringLiteral("hw-1");

    // Tag-like text as anyone outside may write it.
    QString hostile() const
    {
        // The image URL uses the PixelCounter port, so loading the image would add to
        // PixelCounter's count.
        return QStringLiteral("<b>x</b> <img src=\"http://127.0.0.1:%1/pixel.png\"> &amp; <br>").arg(m_pixels.server.serverPort());
    }
    // The same text as HTML carries it, so that it reads the same once decoded.
    QString escaped() const { return m_hostile.toHtmlEscaped(); }
    // Encodes a one-element JSON array and cuts off the brackets, leaving a quoted and escaped
    // JSON string. For example, a"b becomes ["a\"b"] and then "a\"b", ready to splice into the
    // fixture text.
    static QByteArray json(const QString &s) { return QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact).mid(1).chopped(1); }

    QQuickWindow *window() const { return m_app.window(); }
    // Climbs from the content item to the top of the window's item tree, so items that sit beside
    // the content item are searched too.
    QQuickItem *top() const
    {
        QQuickItem *i = window()->contentItem();
        while (i->parentItem())
            i = i->parentItem();
        return i;
    }
    // Returns the first item with that object name that is shown, or nullptr. Callers use nullptr
    // to tell that a screen or popup has closed.
    QQuickItem *item(const char *name) const
    {
        for (QQuickItem *i : AppFixture::shownItems(top(), QLatin1String(name)))
            if (AppFixture::shown(i))
                return i;
        return nullptr;
    }
    QObject *shell() const { return AppFixture::find(top(), QStringLiteral("mainShell")); }
    // The shell's stack of pages; its busy flag is set while a page is changing.
    QObject *rootStack() const { return shell()->property("rootStack").value<QObject *>(); }
    void settled()
    {
        QTRY_VERIFY(!rootStack()->property("busy").toBool());
        // Long enough for a styled text to have asked for its images.
        QTest::qWait(300);
    }

    // Text and TextEdit take the same numbers for their formats.
    static bool drawsMarkup(QQuickItem *t)
    {
        const int format = t->property("textFormat").toInt();
        // Text and TextEdit use 0 for PlainText; other values are markup formats.
        if (format == 0) // PlainText
            return false;
        // AutoText draws markup only when Qt::mightBeRichText finds the text looks like markup, so
        // the check depends on the text itself.
        if (format == 2) // AutoText
            return Qt::mightBeRichText(t->property("text").toString());
        return true;
    }

    static void texts(QQuickItem *from, QList<QQuickItem *> &out)
    {
        // Collects every Text, TextEdit and TextInput, hidden ones included, so text that is built
        // but not shown is checked too.
        if (from->inherits("QQuickText") || from->inherits("QQuickTextEdit") || from->inherits("QQuickTextInput"))
            out << from;
        for (QQuickItem *c : from->childItems())
            texts(c, out);
    }

    // Every text item of the window, shown or not: none draws the hostile text
    // as markup; the shown ones that carry it read it literally, and `where`
    // shows it at least once.
    void checkScreen(const char *where, bool mustShow = true)
    {
        settled();
        QList<QQuickItem *> all;
        texts(top(), all);
        QStringList styled;
        int literal = 0;
        for (QQuickItem *t : all) {
            const QString text = t->property("text").toString();
            // TextInput never draws markup, so only its literal text is checked.
            const bool markup = !t->inherits("QQuickTextInput") && drawsMarkup(t);
            // Markup the app builds holds outside text only escaped: no tag
            // of it, and its "&amp;" as "&amp;amp;".
            if (markup
                && (text.contains(QLatin1String("<b>x</b>")) || text.contains(QLatin1String("<img")) || text.contains(QLatin1String("<br>"))
                    || (text.contains(QLatin1String("&amp; ")) && !text.contains(QLatin1String("&amp;amp;")))))
                styled << QStringLiteral("%1 %2: %3").arg(QString::fromLatin1(t->metaObject()->className()), t->objectName(), text);
            // Counts the shown items that show the text correctly. A markup item has to hold the
            // escaped form, which draws as the original characters; a plain item has to hold the
            // raw string.
            if (AppFixture::shown(t) && (markup ? text.contains(m_hostile.toHtmlEscaped()) : text.contains(m_hostile)))
                ++literal;
        }
        QVERIFY2(styled.isEmpty(), qPrintable(QStringLiteral("%1 styles outside text (%2 image requests so far):\n")
                                                  .arg(QLatin1String(where))
                                                  .arg(m_pixels.requests)
                                              + styled.join(u'\n')));
        // Passing false for mustShow lets a screen pass without showing the text, while it still
        // has to show no markup and cause no image requests.
        QVERIFY2(literal > 0 || !mustShow, qPrintable(QStringLiteral("%1 shows none of the outside text").arg(QLatin1String(where))));
        // Checked after the wait in settled(), so any image request from this screen has already
        // been counted.
        QCOMPARE(m_pixels.requests, 0);
    }

// A QVERIFY inside checkScreen returns only from checkScreen, so this macro ends the test too once
// a check has failed.
#define CHECK_SCREEN(...)                                                                                             \
    do {                                                                                                               \
        checkScreen(__VA_ARGS__);                                                                                        \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

    // Passes the argument as a QVariant, since the shell's methods take untyped values. A null
    // target fails the test before any call is made.
    void invoke(QObject *target, const char *method, const QVariant &arg = {})
    {
        QVERIFY(target);
        if (arg.isValid())
            QVERIFY(QMetaObject::invokeMethod(target, method, Q_ARG(QVariant, arg)));
        else
            QVERIFY(QMetaObject::invokeMethod(target, method));
    }

    void serveSchool()
    {
        // h holds the raw text, for fields the school sends as plain text. e holds the
        // HTML-escaped text, for fields the app decodes as HTML; decoding gives back the same
        // characters.
        const QByteArray h = json(m_hostile), e = json(escaped());
        m_school.setFixture(QStringLiteral("me"), R"({"id":"s-1","firstName":)" + h + R"(,"lastName":)" + h
                                                      + R"(,"email":"maja@example.org","roles":["student"]})");
        // Builds lesson pop-up info in HTML with the school's own bold labels around the escaped
        // text. Only the school's own tags may be drawn as markup.
        const QByteArray quick = json(QStringLiteral("<div><b>Topic:</b> %1</div><div><b>Teacher:</b> %1</div><div><b>Room:</b> %1</div>"
                                                     "<div><b>Lesson Mode:</b> %1</div>")
                                          .arg(escaped()));
        // The lesson content holds the raw text twice, separated by a line break.
        const QByteArray content = json(m_hostile + QStringLiteral("\n") + m_hostile);
        m_school.setFixture(QStringLiteral("calendar_sp"),
                            R"({"calendar_lesson_sp":[)"
                            R"({"Id":"L-1","StartTime":"2025-03-31 09:35","EndTime":"2025-03-31 10:30","app_eventContent":)" + content
                                + R"(,"quickInfoContent":)" + quick + R"(},)"
                                  R"({"Id":"L-2","StartTime":"2025-03-31 10:40","EndTime":"2025-03-31 11:35","app_eventContent":)" + content
                                + R"(,"quickInfoContent":)" + quick + R"(}],)"
                                  R"("calendar_lesson_cancelled_sp":[{"Id":"C-1","StartTime":"2025-03-31 12:40","EndTime":"2025-03-31 13:35",)"
                                  R"("app_eventContent":)" + content + R"(,"quickInfoContent":"<div><b>Status:</b> Cancelled</div>"}],)"
                                  R"("calendar_exam_sp":[{"Id":"E-1","StartTime":"2025-04-01 08:30","EndTime":"2025-04-01 09:25",)"
                                  R"("app_eventContent":)" + content + R"(}]})");
        // The second assignment is graded and has a first submission, so it belongs on the past
        // homework screen.
        m_school.setFixture(QStringLiteral("my_homework_list"),
                            R"({"data":{"grid":{"rowsData":[)"
                            R"({"id":"hw-1","homework_name":)" + e + R"(,"ci_name":)" + e
                                + R"(,"deadline":"2025-04-01 23:59","status":"assigned","hw_type":"H","grade":"-","comment":)" + e + R"(},)"
                                  R"({"id":"hw-2","homework_name":)" + e + R"(,"ci_name":)" + e
                                + R"(,"deadline":"2025-03-20 23:59","status":"graded","hw_type":"T","grade":"7","comment":)" + e
                                + R"(,"first_submit":"2025-03-19 10:00"}]}}})");
        // The grade row mixes raw fields with an escaped comment. Its course name is the raw text,
        // which schoolScreens uses to open the subject page.
        m_school.setFixture(QStringLiteral("grades_student_list"),
                            R"({"data":[{"rowsData":[{"ci_name":)" + h + R"(,"column_name":)" + h + R"(,"group_name":)" + h
                                + R"(,"grade":"8","comment":)" + e + R"(,"teacher_id":)" + h + R"(}]}]})");
        // The detail page for hw-1: the description and answer are escaped text inside a paragraph
        // tag, and the author is raw.
        m_school.setFixture(QStringLiteral("my_homework_list_edit_hw-1"),
                            R"({"model":{"description":)" + json(QStringLiteral("<p>%1</p>").arg(escaped())) + R"(,"author_id":)" + h
                                + R"(,"teacher_feedback":)" + e + R"(,"answer":)" + json(QStringLiteral("<p>%1</p>").arg(escaped())) + "}}");
    }

    // A chat the student wrote, with an attachment and an answer whose source a web page titled.
    void storeChat(Storage &storage)
    {
        // The chat is written straight to storage before the app starts, so the app finds it
        // already saved when it starts.
        ChatStore chats(storage);
        ChatMessage question;
        question.role = QStringLiteral("user");
        question.text = m_hostile;
        // A file name cannot hold a slash.
        question.attachmentNames = {QStringLiteral("<b>x</b> &amp; <br>.png")};
        question.attachmentFiles = {QStringLiteral("chat_") + newChatId()};
        question.attachmentMimes = {QStringLiteral("image/png")};
        // Writes bytes for the attachment so the file it names exists.
        storage.writeBytes(question.attachmentFiles.first(), "png");
        ChatMessage answer;
        answer.role = QStringLiteral("assistant");
        answer.text = m_hostile;
        // The passage text, the source title and the chat title all hold the raw text, so each of
        // them can be drawn on the sources list and the chat list.
        answer.webPassages = QList<TutorSourcePassage>{
            {m_hostile, {TutorSource{m_hostile, QStringLiteral("https://example.org/a%20page")}}}};
        m_chatId = newChatId();
        chats.append(question, m_chatId);
        chats.append(answer, m_chatId);
        chats.rename(m_chatId, m_hostile);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(qgetenv("TOLLO_KEYRING") == "1", "run through scripts/test: it starts a private session bus with a keyring");
        QVERIFY(m_pixels.start());
        // Built only after the counter is listening, so the URL has a real port.
        m_hostile = hostile();
        m_tls = TestTls::generate();
        QVERIFY(m_tls && m_school.start(*m_tls) && m_ai.start(*m_tls));
        serveSchool();

        // The app talks to the school server over TLS and trusts only the test certificate.
        m_app.school = EskraConnection{m_school.origin(), {m_tls->certificate}, 5s, 5s};
        m_app.secretService = QStringLiteral("TolloInertTextTest-%1").arg(QCoreApplication::applicationPid());
        m_app.preferences.insert(QString::fromLatin1(PrefKeys::appLanguage), QStringLiteral("en"));
        m_app.preferences.insert(QString::fromLatin1(PrefKeys::aiProvider), QStringLiteral("openai"));
        StorageOptions options;
        options.settingsFile = m_app.dir.filePath(QStringLiteral("prefs.ini"));
        options.directory = m_app.dir.filePath(QStringLiteral("data"));
        // Storage is created ahead of the app, so the directory has to exist first.
        QDir().mkpath(*options.directory);
        options.secretService = m_app.secretService;
        {
            // Uses the same files and secret service as the app, so the token, the AI key and the
            // chat written here are what the app reads when it starts.
            Storage &storage = Storage::open(options);
            awaitSync(AuthStore(storage).save(QString::fromLatin1(FakeEskra::defaultToken)));
            awaitSync(storage.secrets().write(AiStore::keyAccount(AiProvider::openai), QString::fromLatin1(FakeAi::defaultKey)));
            storeChat(storage);
        }
        // Starts the app with its clock set to the time given here, then sets the window wide
        // enough for the homework detail to appear beside the list.
        QVERIFY(m_app.start(SchoolTime::fromWall(2025, 3, 31, 10, 0)));
        window()->resize(1280, 900);
        // Waits up to 20 seconds for the first refresh to finish, so the school fixtures are in
        // the state before any screen is checked.
        QTRY_VERIFY_WITH_TIMEOUT(!m_app.app->state().refreshing() && m_app.app->state().lastUpdated(), 20000);
        // Every AI provider is routed to FakeAi, trusting the test certificate.
        AppScope::of(&m_app.app->engine())
            ->setAiConnection(AiConnection{m_ai.base(FakeAiApi::openai), m_ai.base(FakeAiApi::claude), m_ai.base(FakeAiApi::gemini),
                                           {m_tls->certificate}, 10s, 10s, 10s, 10s, 10s});
        // What the provider names.
        m_ai.setModelList(FakeAiApi::openai, R"({"object":"list","data":[{"id":)" + json(QStringLiteral("gpt-") + m_hostile)
                                                 + R"(,"object":"model"}]})");
        // A status whose text carries the provider's own message.
        AiScript failing;
        failing.status = 400;
        failing.errorMessage = m_hostile;
        // From this point every chat request gets status 400, with the raw text as the provider's
        // error message.
        m_ai.setScript(failing);
    }

    void cleanupTestCase()
    {
        // Clears the token from the keyring so it does not stay in the private session.
        if (m_app.app)
            awaitSync(m_app.app->auth().clear());
        m_app.stop();
    }

    void schoolScreens()
    {
        // The fixture reached the records as written.
        QCOMPARE(m_app.app->state().user()->firstName, m_hostile);
        invoke(shell(), "openTab", 0);
        CHECK_SCREEN("Today");
        invoke(shell(), "openTab", 1);
        CHECK_SCREEN("Schedule");
        // Opens the first event, one of the lessons whose content and info hold the text.
        invoke(shell(), "openLesson", m_app.app->state().events().first().id);
        CHECK_SCREEN("Lesson");
        invoke(shell(), "openTab", 2);
        CHECK_SCREEN("Homework");
        invoke(shell(), "openAssignment", m_homeworkId);
        // Wide: the detail shows beside the list.
        QTRY_VERIFY(item("homeworkPaneDetail"));
        QTRY_VERIFY(item("detailTitle"));
        // Gives the detail download time to arrive, so the description is on screen when it is
        // checked.
        QTest::qWait(500);
        CHECK_SCREEN("Homework detail");
        invoke(shell(), "openTab", 2);
        // Going back to the Homework tab shows the list again, which has the link to past
        // homework.
        invoke(item("homeworkScreen"), "openPast");
        QTRY_VERIFY(item("pastHomeworkScreen"));
        CHECK_SCREEN("Past homework", false);
        invoke(shell(), "openTab", 3);
        CHECK_SCREEN("Grades", false);
        // Opens the subject by its course name, which is the raw text.
        invoke(item("gradesScreen"), "openSubject", m_hostile);
        QTRY_VERIFY(item("subjectGradesScreen"));
        CHECK_SCREEN("Subject grades", false);
        invoke(shell(), "openTab", 0);
        invoke(shell(), "showAccount");
        CHECK_SCREEN("Account");
        // Key events reach the window only while it is active, so the Escape below closes the
        // account panel.
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!item("accountPanel"));
    }

    void tutorScreens()
    {
        invoke(shell(), "openTab", 4);
        QQuickItem *tutor = item("tutorScreen");
        QTRY_VERIFY(tutor);
        invoke(tutor, "openChat", m_chatId);
        // Waits until the chat the test stored is the one on screen.
        QTRY_COMPARE(tutor->property("conversationId").toString(), m_chatId);
        CHECK_SCREEN("Tutor chat");

        // The stored answer's sources, while its message is in view.
        QQuickItem *sources = item("sourcesButton");
        QVERIFY(sources);
        AppFixture::click(sources);
        QTRY_VERIFY(item("sourceRow"));
        CHECK_SCREEN("Sources");
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!item("sourceRow"));

        // The provider's own error text.
        auto *chat = tutor->property("chat").value<TutorChatModel *>();
        QVERIFY(chat);
        QQuickItem *field = item("composerField");
        QVERIFY(field);
        // The composer field also gets the raw text, so the text field is checked too.
        field->setProperty("text", m_hostile);
        // Sends the message directly through the chat model. The script set up earlier makes every
        // send fail with the text in the error.
        QMetaObject::invokeMethod(chat, "send", Q_ARG(QString, m_hostile));
        QTRY_VERIFY_WITH_TIMEOUT(chat->hasError(), 15000);
        QTRY_VERIFY(item("errorCard"));
        QVERIFY2(chat->errorText().contains(m_hostile), qPrintable(chat->errorText()));
        CHECK_SCREEN("Tutor error");
        QQuickItem *error = item("errorText");
        QVERIFY(error);
        // The error item may show markup or plain text, but it has to show the provider's message
        // as its original characters either way.
        QVERIFY2(drawsMarkup(error) ? error->property("text").toString().contains(escaped()) : error->property("text").toString().contains(m_hostile),
                 qPrintable(error->property("text").toString()));

        // The models the provider names, found from the tutor settings and
        // offered in the composer's menu.
        invoke(shell(), "showTutorSettings");
        QTRY_VERIFY(item("tutorSettingsScreen"));
        QQuickItem *discover = AppFixture::find(item("tutorSettingsScreen"), QStringLiteral("discoverRow"));
        QVERIFY(discover);
        // Counted before the click, so the wait below can tell a new request from earlier ones.
        const qsizetype asked = m_ai.requests().size();
        QMetaObject::invokeMethod(discover, "clicked");
        // The row being enabled again means the model list download has finished.
        QTRY_VERIFY_WITH_TIMEOUT(m_ai.requests().size() > asked && discover->property("enabled").toBool(), 10000);
        CHECK_SCREEN("Tutor settings", false);
        invoke(shell(), "openTab", 4);
        // Depth 1 means the settings page has been closed and the tutor page is showing.
        QTRY_COMPARE(rootStack()->property("depth").toInt(), 1);
        QQuickItem *pill = nullptr;
        // The model menu includes the "gpt-" model whose name holds the raw text.
        QTRY_VERIFY((pill = item("modelPill")));
        AppFixture::click(pill);
        QTRY_VERIFY(item("modelOption"));
        CHECK_SCREEN("Model menu");
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!item("modelOption"));
        invoke(shell(), "showSettings");
        CHECK_SCREEN("Settings", false);
    }
};

// Starts the app under test with a window, since these tests drive the real screens.
TOLLO_VIEW_TEST_MAIN(TestInertText)
#include "tst_inert_text.moc"
