/*
 * Drives the app's real window through Qt Test to check the AI tutor: the tutor tab and its chat,
 * the history with search, rename, delete and undo, attachments, export, and the tutor settings
 * for the cloud providers and the local server. TestTutor owns an AppFixture that starts the app
 * in the sample school, two FakeAi servers (m_server over TLS for the three cloud APIs, m_local
 * over plain HTTP) and a TutorLinks object that receives https links. Its helpers find items by
 * objectName from the root of the item tree, send key events to the window and wait with QTRY
 * macros, while the tests also set and read ChatStore, AiStore and SettingsStore directly. Qt Test
 * runs the private slots in the order they are declared, and they all share one app, one chat
 * store and one secret store. So several tests first create a chat if none is left, and most undo
 * the keys, providers, looks and chats they changed.
 */
#include "accessibility_check.h"
#include "ai_provider.h"
#include "app_fixture.h"
#include "contrast_check.h"
#include "conversation_export.h"
#include "fake_ai.h"
#include "homework_ai.h"
#include "scope.h"
#include "tutor_chat_model.h"
#include "view_main.h"

#include "l10n/strings.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>

using namespace std::chrono_literals;

// Opened links land here instead of in the system's browser.
class TutorLinks : public QObject
{
    Q_OBJECT
public:
    // Every URL handed to open, in the order it came; tests clear it just before a tap and then
    // compare, so only that tap's links count.
    QList<QUrl> opened;
public Q_SLOTS:
    // initTestCase registers this slot with QDesktopServices::setUrlHandler by the name "open",
    // and Qt calls it by that name, so renaming the slot would stop links from reaching the list.
    void open(const QUrl &url) { opened << url; }
};

// The tutor tab, its chat page and its settings in the real window of the
// app over the sample school: first with no key (the sample tutor answers),
// then with a key for the local stand-in of the providers.
class TestTutor : public QObject
{
    Q_OBJECT

    AppFixture m_app;
    // Receives each https link the app opens while the handler from initTestCase is set;
    // cleanupTestCase removes the handler.
    TutorLinks m_links;
    // Empty until initTestCase fills it from TestTls::generate; useStandIn reads
    // m_tls->certificate, so useStandIn may only run after initTestCase has succeeded.
    std::optional<TestTls> m_tls;
    // Serves the OpenAI, Claude and Gemini APIs over TLS at the base URLs that useStandIn passes
    // to the app; tests script its replies, make its model list stall, change the key it accepts,
    // and count the requests it records.
    FakeAi m_server;
    // Started with startPlain in initTestCase; tests point the app at it through setLocalServer
    // with m_local.base(FakeAiApi::local), and restoreDefaults puts back its model list and
    // script.
    FakeAi m_local; // a model server on this computer, plain HTTP
    // Holds the files made by writeFile; a QTemporaryDir removes its folder when it is destroyed,
    // so those files live as long as the test object.
    QTemporaryDir m_files;

    QQuickWindow *window() const { return m_app.window(); }
    // Searches start from the root of the whole item tree, not only from the window's content
    // item.
    QQuickItem *top() const
    {
        // Starts at the content item and climbs parent by parent until an item has no parent; that
        // item is the root.
        QQuickItem *i = window()->contentItem();
        while (i->parentItem())
            i = i->parentItem();
        return i;
    }
    // Returns whatever AppFixture::find meets first, which may be a hidden copy; tests that must
    // act on the visible item use shownItem instead.
    QQuickItem *item(const char *name) const { return AppFixture::find(top(), QLatin1String(name)); }
    // The shown item of that name (a hidden copy may come first in the tree).
    QQuickItem *shownItem(const char *name) const
    {
        // Collects every item of that name, then returns the first one AppFixture::shown accepts,
        // so a hidden copy earlier in the tree is passed over.
        const QList<QQuickItem *> all = AppFixture::shownItems(top(), QLatin1String(name));
        for (QQuickItem *i : all) {
            if (AppFixture::shown(i))
                return i;
        }
        // No shown item of that name: callers get nullptr, and tap then fails with "nothing to
        // tap".
        return nullptr;
    }
    // A popup by name: it belongs to the item that declares it, wherever that is shown.
    QObject *popup(const char *name) const
    {
        // A std::function is used because the lambda must call itself, which a plain lambda cannot
        // do by name. Each item is asked for a direct QObject child of that name before its child
        // items are searched, depth first, so the first match in tree order wins. QObject children
        // are searched, not child items, because a popup is not one of the visual children.
        std::function<QObject *(QQuickItem *)> search = [&](QQuickItem *from) -> QObject * {
            if (QObject *p = from->findChild<QObject *>(QLatin1String(name), Qt::FindDirectChildrenOnly))
                return p;
            for (QQuickItem *c : from->childItems()) {
                if (QObject *p = search(c))
                    return p;
            }
            return nullptr;
        };
        // The search covers the whole tree from the root, so a popup is found wherever its
        // declaring item is placed.
        return search(top());
    }
    // Looks only inside from, so the children with the same name in different rows, for example
    // each row's deleteChat, are told apart.
    QQuickItem *in(QQuickItem *from, const char *name) const { return AppFixture::find(from, QLatin1String(name)); }
    // What a screen reader says for the item.
    static QString spoken(QQuickItem *item)
    {
        // A null item, or one with no accessible interface, gives an empty string, so a missing
        // item fails the comparison instead of crashing the test.
        QAccessibleInterface *a = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return a ? a->text(QAccessible::Name) : QString();
    }
    QStringList texts() const { return AppFixture::visibleTexts(top()); }
    SettingsStore &settings() { return m_app.app->settings(); }
    ChatStore &chats() { return m_app.app->chats(); }
    AiStore &ai() { return m_app.app->ai(); }
    QObject *shell() const { return item("mainShell"); }
    // The shell's stack of full pages; depth 1 means nothing is pushed above the shell, 2 and 3
    // mean the settings pages on top of it.
    QObject *rootStack() const { return shell()->property("rootStack").value<QObject *>(); }
    int depth() const { return rootStack()->property("depth").toInt(); }
    // The stack is busy while a page moves in or out; waiting until it is idle makes onTop see the
    // new page instead of the one that is leaving.
    void settled() { QTRY_VERIFY(!rootStack()->property("busy").toBool()); }
    // An item of the page on top of the root stack (pages that were closed may linger a moment).
    QQuickItem *onTop(const char *name) const
    {
        // currentItem is null when the stack is empty; then onTop gives nullptr instead of
        // searching.
        auto *page = rootStack()->property("currentItem").value<QQuickItem *>();
        return page ? AppFixture::find(page, QLatin1String(name)) : nullptr;
    }
    QQuickItem *screen() const { return item("tutorScreen"); }
    // Tests compare this id before and after an action to know that a different chat was opened, a
    // new one started, or an old one brought back.
    QString currentId() const { return screen()->property("conversationId").toString(); }
    TutorChatModel *chat() const
    {
        // Null-safe so it can be called before the tutor screen exists, for example inside the
        // scope guard of reasoningReplyIsFolded.
        return screen() ? screen()->property("chat").value<TutorChatModel *>() : nullptr;
    }

    void setLook(int width, bool dark, LanguageChoice language, int height = 800)
    {
        // The look is set on the fixture; height defaults to 800 when a test gives only width,
        // theme and language.
        m_app.setLook(width, dark, language, height);
    }

    void activate()
    {
        // Key presses reach focused items only while the window is active, so tests that check
        // hasActiveFocus or use Ctrl shortcuts activate the window first.
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
    }

    // The tutor tab, nothing above the shell.
    void openTutor()
    {
        // QML functions take QVariant arguments, so the tab index is wrapped in Q_ARG(QVariant,
        // …).
        QMetaObject::invokeMethod(shell(), "openTab", Q_ARG(QVariant, 4));
        // Then waits until the stack is back to the shell alone, no move is running, and the tutor
        // screen is shown.
        QTRY_COMPARE(depth(), 1);
        settled();
        QTRY_VERIFY(AppFixture::shown(screen()));
    }

    void frame()
    {
        // The spy is made before update is asked for, so a swap that happens at once is still
        // caught; waiting for one swapped frame makes the positions and sizes of items final
        // before they are clicked, counted or measured.
        QSignalSpy frames(window(), &QQuickWindow::frameSwapped);
        window()->update();
        QTRY_VERIFY(!frames.isEmpty());
    }

    void tap(QQuickItem *target)
    {
        // A null target or one not in any window fails here with a message instead of crashing in
        // the click.
        QVERIFY2(target, "nothing to tap");
        QVERIFY2(target->window(), "not in the window");
        // One frame first, so the click lands where the item is now drawn, not where it was before
        // the last layout.
        frame();
        AppFixture::click(target);
    }

    // Deletes the chat that is open from its row in the history.
    void deleteOpenChat()
    {
        // The history is filled in after the chat list, so this waits for the first row before
        // looking.
        QTRY_VERIFY(shownItem("historyRow0"));
        QQuickItem *openRow = nullptr;
        // Looks only at historyRow0 and historyRow1 and takes the first with current set; the
        // history holds two chats wherever this is called.
        for (int i = 0; i < 2 && !openRow; ++i) {
            QQuickItem *r = shownItem(qPrintable(QStringLiteral("historyRow%1").arg(i)));
            if (r && r->property("current").toBool())
                openRow = r;
        }
        QVERIFY2(openRow, "no open chat in the history");
        // The row's own deleteChat button, found inside that row so another row's button is never
        // hit.
        tap(in(openRow, "deleteChat"));
    }

    // Each character as a key press with its text, as a keyboard sends it.
    void typeText(const QString &text)
    {
        for (const QChar c : text) {
            // Qt key codes for ASCII letters and digits equal the upper-case character code: 'a'
            // becomes 'A', that is Qt::Key_A, and '7' becomes Qt::Key_7. A space becomes
            // Key_Space; anything else, such as '-' or 'ł', becomes Key_unknown, but the event
            // still carries the character as its text, so a text field still receives it.
            const Qt::Key key = c.isLetterOrNumber() && c.unicode() < 128 ? Qt::Key(c.toUpper().unicode())
                                : c == QLatin1Char(' ')                  ? Qt::Key_Space
                                                                         : Qt::Key_unknown;
            // Sent to the window so the item with active focus gets it; a press and a release for
            // each character, as from a real keyboard.
            QTest::sendKeyEvent(QTest::Press, window(), key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, window(), key, QString(c), Qt::NoModifier);
        }
    }

    void type(const QString &text)
    {
        // Focus is forced into the composer, so typing goes there whatever had focus before.
        QQuickItem *field = shownItem("composerField");
        QVERIFY(field);
        field->forceActiveFocus();
        typeText(text);
    }

    // Asks in the composer and waits for the whole answer.
    void ask(const QString &question)
    {
        type(question);
        // Return in the composer sends the question.
        QTest::keyClick(window(), Qt::Key_Return);
        // Waiting for busy first matters: without it the next wait for not busy could pass at
        // once, before the turn has even begun.
        QTRY_VERIFY(chat()->busy());
        // The sample replies and the scripted replies arrive in timed pieces; 20 s covers a whole
        // answer.
        QTRY_VERIFY_WITH_TIMEOUT(!chat()->busy(), 20000);
    }

    // Every delegate of the conversation list that exists now.
    int builtMessages() const
    {
        // A list view builds delegates only near the visible part, so this counts the rows that
        // exist, not the messages in the model; 0 when no chat list is shown.
        QQuickItem *list = shownItem("chatList");
        return list ? int(AppFixture::shownItems(list, QStringLiteral("studentMessage")).size()
                          + AppFixture::shownItems(list, QStringLiteral("answerMessage")).size())
                    : 0;
    }

    QString writeFile(const QString &name, qint64 size, const QByteArray &fill = "x")
    {
        // An empty string comes back when the file cannot be opened for writing.
        const QString path = m_files.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        // Above 1 MiB the file is only resized, which fills it with zero bytes without building
        // the data in memory; the 25 MiB file in attachments is made this way.
        if (size > 1024 * 1024) {
            f.resize(size);
        } else {
            QByteArray bytes;
            // Smaller files repeat fill until the size is reached and are then cut: size 100 with
            // "notes " (6 bytes) takes 17 copies, 102 bytes, of which left(100) keeps 100.
            while (bytes.size() < size)
                bytes += fill;
            f.write(bytes.left(size));
        }
        return path;
    }

    void useStandIn()
    {
        // Points all three cloud APIs at m_server, trusts the certificate from m_tls, and sets the
        // five time limits to 10 s each. It saves no key, so tests that need one call saveKey
        // after this.
        AppScope::of(&m_app.app->engine())
            ->setAiConnection(AiConnection{m_server.base(FakeAiApi::openai), m_server.base(FakeAiApi::claude),
                                           m_server.base(FakeAiApi::gemini), {m_tls->certificate}, 10s, 10s, 10s, 10s, 10s});
        // OpenAI is the provider the tests with a key use; the tests that switch away come back to
        // it.
        ai().setProvider(AiProvider::openai);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Stops before anything starts when the environment variable is not exactly "1", since the
        // tests need a keyring for the secret store.
        QVERIFY2(qgetenv("TOLLO_KEYRING") == "1", "run through scripts/test: it starts a private session bus with a keyring");
        // Done before the app starts, like the URL handler below, so both are in place from the
        // first window on.
        AccessibilityCheck::activate();
        // From now on every https link the app opens through QDesktopServices calls m_links.open
        // instead of the system's browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_links, "open");
        // The TLS material has to exist before m_server can start with it; a failure to make it or
        // to start the server ends the test case here.
        m_tls = TestTls::generate();
        QVERIFY(m_tls && m_server.start(*m_tls));
        QVERIFY(m_local.startPlain());
        // The secret service name holds the process id, so two runs at once do not share entries
        // in the keyring.
        m_app.secretService = QStringLiteral("TolloTutorTest-%1").arg(QCoreApplication::applicationPid());
        // Signed out: the sample school is the way in.
        m_app.startInSampleSchool(SchoolTime::fromWall(2025, 3, 10, 11, 20));
        // QVERIFY inside a called function returns only from that function, so this check makes
        // initTestCase fail when starting the app failed.
        QVERIFY(!QTest::currentTestFailed());
    }

    void cleanupTestCase()
    {
        // The handler is removed before the app stops, so m_links is never called after that.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        m_app.stop();
    }

    void init()
    {
        // When the app did not start, m_app.app is null and there is no look to set.
        if (!m_app.app)
            return;
        // Each test starts 1280 wide, light, in English; tests that change the look mostly set it
        // back themselves, and this covers the rest.
        setLook(1280, false, LanguageChoice::en);
    }

    // The sample tutor: the starters greet the student; a question shows
    // the thinking row, then the answer growing in pieces; the answer can be
    // copied; the chat is listed in the history under its question.
    void sampleTutorAnswers()
    {
        openTutor();
        // With no key saved, the chat model runs in demo mode.
        QVERIFY(chat()->demo());
        QVERIFY(AppFixture::shown(shownItem("starters")));
        QVERIFY(AppFixture::shown(shownItem("demoNote")));
        QCOMPARE(shownItem("startersHeader")->property("text").toString(),
                 QStringLiteral("What are we working on, %1?").arg(m_app.app->state().user()->firstName));
        QVERIFY(shownItem("starter0"));
        QCOMPARE(shownItem("modelPillText")->property("text").toString(), QStringLiteral("Sample replies (demo)"));
        // Send stays disabled while the composer is empty.
        QVERIFY(!shownItem("sendButton")->isEnabled());

        const QString question = QStringLiteral("How do I start my essay?");
        type(question);
        QVERIFY(shownItem("sendButton")->isEnabled());
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(chat()->busy());
        // The composer is emptied as soon as the question is sent.
        QCOMPARE(shownItem("composerField")->property("text").toString(), QString());
        // Either may be seen first: the first piece of the answer can arrive before the thinking
        // row is caught.
        QTRY_VERIFY(AppFixture::shown(shownItem("thinkingRow")) || AppFixture::shown(shownItem("answerText")));
        QVERIFY(AppFixture::shown(shownItem("stopButton")));
        // The answer arrives in pieces: it is seen growing before the turn ends.
        QStringList seen;
        // QTRY evaluates the lambda on every poll; it records each new text of the answer and ends
        // the wait once the chat is no longer busy.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     if (QQuickItem *a = shownItem("answerText")) {
                                         const QString t = a->property("text").toString();
                                         if (seen.isEmpty() || seen.last() != t)
                                             seen << t;
                                     }
                                     return !chat()->busy();
                                 }()),
                                 20000);
        // At least three different texts were seen, so the answer grew over several polls; on
        // failure all of them are printed, split by " | ".
        QVERIFY2(seen.size() >= 3, qPrintable(seen.join(QLatin1String(" | "))));
        const Conversation *c = chats().conversation(currentId());
        QVERIFY(c);
        // Exactly two messages are stored: the question and the answer.
        QCOMPARE(c->messages.size(), 2);
        QCOMPARE(c->messages[0].text, question);
        const QString answer = c->messages[1].text;
        QVERIFY(!answer.isEmpty());
        // What the screen shows ends as the stored text.
        QTRY_COMPARE(shownItem("answerText")->property("text").toString(), answer);
        QVERIFY(!AppFixture::shown(shownItem("thinkingRow")));
        QVERIFY(!AppFixture::shown(shownItem("starters")));
        // Drawn as markdown: the plan is a table under its header row, and no markup shows as characters.
        QQuickItem *drawn = shownItem("answerText");
        QTRY_VERIFY(AppFixture::shown(in(drawn, "markdownTable")));
        // The header cell of the plan's table is read as "Due".
        QCOMPARE(spoken(in(drawn, "markdownHeaderCell")), QStringLiteral("Due"));
        const QList<QQuickItem *> paragraphs = AppFixture::shownItems(drawn, QStringLiteral("markdownParagraph"));
        QVERIFY(!paragraphs.isEmpty());
        // Every paragraph is read without "**", so bold markup was drawn, not printed.
        for (QQuickItem *p : paragraphs)
            QVERIFY2(!spoken(p).contains(QLatin1String("**")), qPrintable(spoken(p)));

        // Copy puts the whole answer on the clipboard and says so.
        QGuiApplication::clipboard()->clear();
        tap(shownItem("copyButton"));
        // The clipboard holds the stored text of the answer.
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), answer);
        QTRY_VERIFY(AppFixture::shown(item("chatNotice")));
        QCOMPARE(item("chatNoticeText")->property("text").toString(), QStringLiteral("Copied"));
        // The notice hides itself; 3 s is its limit.
        QTRY_VERIFY_WITH_TIMEOUT(!AppFixture::shown(item("chatNotice")), 3000);

        // The history lists it, selected, under its question; the title bar says it too.
        QQuickItem *row = shownItem("historyRow0");
        QVERIFY(row);
        // The row's title is the question.
        QCOMPARE(in(row, "historyTitle")->property("text").toString(), question);
        QVERIFY(row->property("current").toBool());
        // The screen title is the question as well.
        QCOMPARE(screen()->property("title").toString(), question);
        // Up in the empty field brings the question back.
        shownItem("composerField")->forceActiveFocus();
        QTest::keyClick(window(), Qt::Key_Up);
        QCOMPARE(shownItem("composerField")->property("text").toString(), question);
        // The composer is emptied again, so later tests start with an empty field.
        shownItem("composerField")->setProperty("text", QString());
    }

    // New chat starts empty with the starters; the old one stays in the
    // history; search finds a chat by a word of its answer; opening a row
    // shows that chat; deleting the open chat starts a new one.
    void historyNewChatAndSearch()
    {
        openTutor();
        // A first chat is needed; it is made here when no earlier test left one.
        if (chats().recent().isEmpty())
            ask(QStringLiteral("How do I start my essay?"));
        const QString first = currentId();
        // The first chat's answer is kept for the search below.
        const QString answer = chats().conversation(first)->messages.last().text;

        activate();
        // Ctrl+N starts a new chat; the window was activated just before for this shortcut.
        QTest::keyClick(window(), Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(currentId() != first);
        QTRY_VERIFY(AppFixture::shown(shownItem("starters")));
        QCOMPARE(screen()->property("title").toString(), QStringLiteral("New chat"));
        // No message rows are built in a new chat.
        QCOMPARE(builtMessages(), 0);
        // A web question: the sample tutor answers it differently.
        ask(QStringLiteral("How tall is the highest mountain?"));
        const QString second = currentId();
        // Exactly two chats exist: the first one and this one.
        QCOMPARE(chats().recent().size(), 2);

        // A word only the first answer holds.
        QStringList words = answer.split(QRegularExpression(QStringLiteral("\\W+")), Qt::SkipEmptyParts);
        QString word;
        const Conversation *other = chats().conversation(second);
        // Takes the first word longer than four characters that is in no message of the second
        // chat and not in the first chat's question, ignoring case, so a search for it can only
        // match the first chat through its answer, not through its title.
        for (const QString &w : words) {
            bool elsewhere = false;
            for (const ChatMessage &m : other->messages)
                elsewhere = elsewhere || m.text.contains(w, Qt::CaseInsensitive);
            if (w.size() > 4 && !elsewhere && !chats().conversation(first)->messages[0].text.contains(w, Qt::CaseInsensitive)) {
                word = w;
                break;
            }
        }
        QVERIFY2(!word.isEmpty(), qPrintable(answer));
        // Ctrl+F moves the focus into the history search.
        QTest::keyClick(window(), Qt::Key_F, Qt::ControlModifier);
        QQuickItem *search = shownItem("historySearch");
        QTRY_VERIFY(search->hasActiveFocus());
        // Typed in upper case, so the search must ignore case to find it.
        typeText(word.toUpper());
        // Only the first chat matches, and its row carries its question.
        QTRY_COMPARE(shownItem("historyList")->property("count").toInt(), 1);
        QCOMPARE(in(shownItem("historyRow0"), "historyTitle")->property("text").toString(), QStringLiteral("How do I start my essay?"));
        tap(shownItem("historyRow0"));
        // Tapping the row opens that chat, and its answer is drawn again.
        QTRY_COMPARE(currentId(), first);
        QTRY_COMPARE(shownItem("answerText")->property("text").toString(), answer);

        // Nothing matches: the empty state.
        search->setProperty("text", QStringLiteral("zzqqxx"));
        QTRY_VERIFY(AppFixture::shown(shownItem("historyEmpty")));
        QVERIFY(texts().contains(QStringLiteral("No chats yet")));
        search->setProperty("text", QString());
        // Clearing the search brings both chats back.
        QTRY_COMPARE(shownItem("historyList")->property("count").toInt(), 2);

        // Deleting the open chat starts a new one; the other stays.
        QQuickItem *openRow = nullptr;
        // Picks the row marked current, which is the chat open now.
        for (int i = 0; i < 2; ++i) {
            QQuickItem *r = shownItem(qPrintable(QStringLiteral("historyRow%1").arg(i)));
            if (r && r->property("current").toBool())
                openRow = r;
        }
        QVERIFY(openRow);
        // The title is kept for the undo message and for the check after the undo.
        const QString firstTitle = chats().conversation(first)->title;
        tap(in(openRow, "deleteChat"));
        QTRY_VERIFY(currentId() != first);
        // The chat leaves the store at once, while the other one stays.
        QVERIFY(!chats().conversation(first));
        QVERIFY(chats().conversation(second));
        QTRY_COMPARE(shownItem("historyList")->property("count").toInt(), 1);
        QTRY_VERIFY(AppFixture::shown(shownItem("starters")));

        // For a few seconds it can be brought back, and it opens again.
        QTRY_VERIFY(shownItem("chatUndo"));
        QQuickItem *undo = shownItem("chatUndo");
        QCOMPARE(undo->property("text").toString(), QStringLiteral("Deleted \u201C%1\u201D").arg(firstTitle));
        tap(in(undo, "undoButton"));
        QTRY_COMPARE(currentId(), first);
        QCOMPARE(chats().conversation(first)->title, firstTitle);
        QTRY_COMPARE(shownItem("historyList")->property("count").toInt(), 2);
        QTRY_VERIFY(!AppFixture::shown(undo));
        // A new ChatStore over the same storage reads what was written, so the chat brought back
        // was saved again, not only kept in memory.
        QCOMPARE(ChatStore(Storage::instance()).recent().size(), 2);

        // Deleted again soon after the Undo: the new bar keeps its own full
        // time on the real clock, and its Undo still brings the chat back.
        QTest::qWait(1500);
        deleteOpenChat();
        QElapsedTimer sinceDelete;
        sinceDelete.start();
        QTRY_VERIFY(AppFixture::shown(undo));
        // Waits until 5.5 s after the delete: if the bar took 200 ms to show, 5300 ms more;
        // std::max keeps the wait at 0 if that time has already passed.
        QTest::qWait(int(std::max<qint64>(0, 5500 - sinceDelete.elapsed())));
        QVERIFY2(AppFixture::shown(undo), "the bar left before its time");
        // deleted() stays non-empty while the delete can still be undone.
        QVERIFY2(chats().deleted(), "the delete was made final before its time");
        tap(in(undo, "undoButton"));
        QTRY_COMPARE(currentId(), first);
        QTRY_VERIFY(!AppFixture::shown(undo));

        // Deleted again and let go: the bar leaves on its own, and the chat
        // is gone for good, after a restart too.
        deleteOpenChat();
        QTRY_VERIFY(AppFixture::shown(undo));
        // The bar leaves on its own within 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(!AppFixture::shown(undo), 10000);
        // Once the bar is gone, deleted() is empty and a new ChatStore no longer finds the chat,
        // so the removal reached storage.
        QVERIFY(!chats().deleted());
        QVERIFY(!ChatStore(Storage::instance()).conversation(first));
    }

    // A chat can be renamed from the history; the title bar follows.
    void renameChat()
    {
        openTutor();
        if (chats().recent().isEmpty())
            ask(QStringLiteral("Quiz me on fractions"));
        // The newest chat is renamed, whichever test made it.
        const QString id = chats().recent().first()->id;
        tap(shownItem("historyRow0"));
        QTRY_COMPARE(currentId(), id);
        // The rename button inside the first row opens renameDialog.
        tap(in(shownItem("historyRow0"), "renameChat"));
        QObject *dialog = popup("renameDialog");
        QTRY_VERIFY(dialog->property("opened").toBool());
        // Ctrl+A selects the old title, so the typed text replaces it.
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        typeText(QStringLiteral("Fractions practice"));
        QTest::keyClick(window(), Qt::Key_Return);
        // Return accepts and the dialog closes.
        QTRY_VERIFY(!dialog->property("visible").toBool());
        // The store holds the new title, and the screen title follows.
        QCOMPARE(chats().conversation(id)->title, QStringLiteral("Fractions practice"));
        QTRY_COMPARE(screen()->property("title").toString(), QStringLiteral("Fractions practice"));
    }

    // Below 900 pixels the history is a drawer behind the menu button;
    // widening the window moves it back beside the chat.
    void narrowWindowUsesADrawer()
    {
        openTutor();
        // 360 by 560, below the width at which the history moves into a drawer.
        setLook(360, false, LanguageChoice::en, 560);
        QTRY_VERIFY(!screen()->property("wide").toBool());
        QVERIFY(!AppFixture::shown(item("historyPanel")));
        QQuickItem *menu = shownItem("menuButton");
        QVERIFY(menu);
        tap(menu);
        // The drawer is a popup, so it is found through its declaring item and not in the visual
        // tree.
        QObject *drawer = popup("historyDrawer");
        QTRY_VERIFY(drawer->property("opened").toBool());
        QVERIFY(AppFixture::shown(shownItem("historyNewChat")));
        // A new chat from the drawer closes it.
        tap(shownItem("historyNewChat"));
        // The drawer closes after a new chat is started from it.
        QTRY_VERIFY(!drawer->property("visible").toBool());

        // 1024 is wider than the limit, so the screen turns wide again.
        window()->resize(1024, 700);
        QTRY_VERIFY(screen()->property("wide").toBool());
        QTRY_VERIFY(AppFixture::shown(item("historyPanel")));
        QVERIFY(AppFixture::shown(shownItem("historyNewChat")));
        // In the wide layout no menu button is shown at all.
        QVERIFY(!shownItem("menuButton"));
    }

    // A long conversation builds only the rows around what is shown.
    void longConversationBuildsOnlyVisibleRows()
    {
        // A fixed id, so the chat can be opened and deleted by it.
        const QString id = QStringLiteral("long0000000000ab");
        // ensure gives a reference to the chat of that id, making it if needed; the messages are
        // added to it in place and saved with commit.
        Conversation &c = chats().ensure(id);
        for (int i = 0; i < 1000; ++i) {
            ChatMessage m;
            // Even numbers are the student's, odd ones the assistant's: message 0 is a question
            // and message 999 an answer.
            m.role = i % 2 ? QStringLiteral("assistant") : QStringLiteral("user");
            m.text = QStringLiteral("Message number %1 of a long conversation.").arg(i);
            c.messages << m;
        }
        c.title = QStringLiteral("A long one");
        c.createdAt = c.updatedAt = SchoolTime::now();
        chats().commit();
        openTutor();
        // openChat is a QML function, so the id goes in as a QVariant.
        QMetaObject::invokeMethod(screen(), "openChat", Q_ARG(QVariant, id));
        QTRY_COMPARE(chat()->messageCount(), 1000);
        QQuickItem *list = shownItem("chatList");
        // The list holds all 1000 rows in its model.
        QTRY_COMPARE(list->property("count").toInt(), 1000);
        frame();
        const int built = builtMessages();
        // Fewer than 60 delegates are built, although the model has 1000.
        QVERIFY2(built > 0 && built < 60, qPrintable(QString::number(built)));
        // Jumping to the end builds the rows there and drops the others, so the count stays under
        // 60.
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        frame();
        QVERIFY2(builtMessages() < 60, qPrintable(QString::number(builtMessages())));
        QStringList shown = texts();
        // Message 999 is an answer, drawn through answerText, so its words may not be one of the
        // visible plain texts; the lambda then looks through the answerText items for "number
        // 999".
        QVERIFY(shown.contains(QStringLiteral("Message number 999 of a long conversation.")) || [&] {
            for (QQuickItem *a : AppFixture::shownItems(list, QStringLiteral("answerText")))
                if (a->property("text").toString().contains(QStringLiteral("number 999")))
                    return true;
            return false;
        }());
        // Deleted and followed by a new chat, so the later tests that count chats in the history
        // do not see it.
        chats().deleteConversation(id);
        // newChat also leaves the screen off the deleted chat.
        QMetaObject::invokeMethod(screen(), "newChat");
    }

    // Files: the size and type notices; a text file waits as a chip until
    // it is removed or sent.
    void attachments()
    {
        openTutor();
        // A new chat, so no earlier attachment is pending.
        QMetaObject::invokeMethod(screen(), "newChat");
        TutorChatModel *model = chat();
        QTRY_VERIFY(model);
        // 25 MiB, over the 20 MB limit that the notice below names.
        const QString big = writeFile(QStringLiteral("scan.pdf"), 25LL * 1024 * 1024);
        const QString docx = writeFile(QStringLiteral("essay.docx"), 100);
        const QString notes = writeFile(QStringLiteral("notes.txt"), 100, "notes ");
        // addFiles answers with a Notice at once: too large for the PDF, unsupported for the
        // .docx, and neither is added.
        QCOMPARE(model->addFiles({QUrl::fromLocalFile(big)}), TutorChatModel::Notice::TooLarge);
        QCOMPARE(model->addFiles({QUrl::fromLocalFile(docx)}), TutorChatModel::Notice::Unsupported);
        QCOMPARE(model->attachments()->count(), 0);
        // Through the view: the notice shows.
        QMetaObject::invokeMethod(shownItem("chatView"), "attach", Q_ARG(QVariant, QVariant::fromValue(QList<QUrl>{QUrl::fromLocalFile(docx)})));
        QTRY_VERIFY(AppFixture::shown(item("chatNotice")));
        QCOMPARE(item("chatNoticeText")->property("text").toString(), QStringLiteral("Tollo can attach photos, PDFs and text files."));
        QMetaObject::invokeMethod(shownItem("chatView"), "attach", Q_ARG(QVariant, QVariant::fromValue(QList<QUrl>{QUrl::fromLocalFile(big)})));
        // A later notice replaces the text of the earlier one.
        QTRY_COMPARE(item("chatNoticeText")->property("text").toString(), QStringLiteral("This file is larger than 20 MB."));

        // A text file is accepted and waits as a chip with its name.
        QCOMPARE(model->addFiles({QUrl::fromLocalFile(notes)}), TutorChatModel::Notice::None);
        QTRY_VERIFY(AppFixture::shown(shownItem("pendingChip")));
        QVERIFY(texts().contains(QStringLiteral("notes.txt")));
        // A file alone may be sent.
        QVERIFY(shownItem("sendButton")->isEnabled());
        tap(in(shownItem("pendingChip"), "removeAttachment"));
        QTRY_COMPARE(model->attachments()->count(), 0);
        // With the chip removed and the field empty, Send is disabled again.
        QVERIFY(!shownItem("sendButton")->isEnabled());

        // The extension is read regardless of case, .csv counts as plain text, and a name without
        // an extension gives an empty type.
        QCOMPARE(TutorChatModel::mimeTypeFor(QStringLiteral("A.JPEG")), QStringLiteral("image/jpeg"));
        QCOMPARE(TutorChatModel::mimeTypeFor(QStringLiteral("table.csv")), QStringLiteral("text/plain"));
        QCOMPARE(TutorChatModel::mimeTypeFor(QStringLiteral("noextension")), QString());
    }

    // The composer's own controls, with a key for the stand-in: Hints first
    // shows as a chip and its menu turns it off for that chat only; the model
    // menu lists the provider's models and switches to the one chosen; a file
    // dropped on the chat waits as a chip.
    void hintsChipModelMenuAndDrop()
    {
        useStandIn();
        // FakeAi::defaultKey is the key m_server accepts; it is saved for OpenAI, the provider
        // useStandIn chose.
        awaitSync(ai().saveKey(QString::fromLatin1(FakeAi::defaultKey), AiProvider::openai));
        // From now on new chats start with Hints first on.
        chats().setHintsFirstByDefault(true);
        openTutor();
        QMetaObject::invokeMethod(screen(), "newChat");
        // Once a key exists, the new chat leaves demo mode.
        QTRY_VERIFY(!chat()->demo());
        const QString first = currentId();

        QTRY_VERIFY(AppFixture::shown(shownItem("hintsFirstChip")));
        activate();
        // A new chat puts the focus in the composer once it is built.
        QTRY_VERIFY(shownItem("composerField")->hasActiveFocus());
        // Tab focus on the chip, then Space opens its menu, as from a keyboard.
        shownItem("hintsFirstChip")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key_Space);
        QObject *hints = shownItem("hintsFirstChip")->findChild<QObject *>(QStringLiteral("hintsMenu"));
        QVERIFY(hints);
        QTRY_VERIFY(hints->property("opened").toBool());
        tap(shownItem("turnOffHintsFirst"));
        QTRY_VERIFY(!AppFixture::shown(shownItem("hintsFirstChip")));
        // Only this chat has Hints first off; the default is still on, so the next new chat shows
        // the chip again.
        QVERIFY(!chats().hintsFirst(first));
        QMetaObject::invokeMethod(screen(), "newChat");
        QTRY_VERIFY(currentId() != first);
        QTRY_VERIFY(AppFixture::shown(shownItem("hintsFirstChip")));
        // Turning the default off also hides the chip of the current new chat.
        chats().setHintsFirstByDefault(false);
        QTRY_VERIFY(!AppFixture::shown(shownItem("hintsFirstChip")));

        // The model in use is kept and set back at the end of this part.
        const QString before = ai().model();
        tap(shownItem("modelPill"));
        QObject *menu = shownItem("modelPill")->findChild<QObject *>(QStringLiteral("modelMenu"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
        const QList<QQuickItem *> options = AppFixture::shownItems(top(), QStringLiteral("modelOption"));
        // The menu lists as many options as AiModels::options gives for OpenAI.
        QCOMPARE(options.size(), AiModels::options(AiProvider::openai).size());
        QQuickItem *other = nullptr;
        // Takes the last option that is not checked, so the choice really changes the model.
        for (QQuickItem *o : options) {
            if (!o->property("checked").toBool())
                other = o;
        }
        QVERIFY(other);
        tap(other);
        QTRY_VERIFY(ai().model() != before);
        // The pill shows the name AiModels::modelName gives for the new model, and the menu
        // closes.
        QTRY_COMPARE(shownItem("modelPillText")->property("text").toString(), AiModels::modelName(AiProvider::openai, ai().model()));
        QTRY_VERIFY(!menu->property("visible").toBool());
        ai().setModel(before);

        // A drop as the window system delivers it.
        const QString notes = writeFile(QStringLiteral("dropped.txt"), 100, "notes ");
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(notes)});
        QQuickItem *list = shownItem("chatList");
        // The middle of the chat list, in the window's coordinates, where the drag events are
        // aimed.
        const QPoint at = list->mapToScene(QPointF(list->width() / 2, list->height() / 2)).toPoint();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // The drop target has to accept the enter event before it can take the drop.
        QCoreApplication::sendEvent(window(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window(), &drop);
        // The dropped file waits as one attachment with its name shown, and is then removed.
        QTRY_COMPARE(chat()->attachments()->count(), 1);
        QTRY_VERIFY(texts().contains(QStringLiteral("dropped.txt")));
        tap(in(shownItem("pendingChip"), "removeAttachment"));
        QTRY_COMPARE(chat()->attachments()->count(), 0);

        // The key is cleared, so later tests start without one.
        awaitSync(ai().clearKey(AiProvider::openai));
    }

    // The assignment's "Ask tutor" opens a chat page that asks at once; its
    // title becomes the question.
    void askTheTutorFromAnAssignment()
    {
        // The first homework of the sample school.
        const Homework h = m_app.app->state().homework().first();
        // 600 wide for the detail page.
        setLook(600, false, LanguageChoice::en);
        QMetaObject::invokeMethod(shell(), "openTab", Q_ARG(QVariant, 2));
        // The assignment is opened by id from the shell.
        QMetaObject::invokeMethod(shell(), "openAssignment", Q_ARG(QVariant, h.id));
        QTRY_VERIFY(AppFixture::shown(item("homeworkDetailScreen")));
        // Waits until the stack around the detail page has stopped moving, so the button is in
        // place.
        QTRY_VERIFY(!item("homeworkDetailScreen")->parentItem()->property("busy").toBool());
        QTRY_VERIFY(AppFixture::shown(shownItem("askTutorButton")));
        // The chat count before, to see that exactly one chat is added.
        const int before = int(chats().recent().size());
        tap(shownItem("askTutorButton"));
        // The tutor opens as its own page above the shell, and a chat is made at once.
        QTRY_VERIFY(AppFixture::shown(item("tutorChatPage")));
        QTRY_COMPARE(int(chats().recent().size()), before + 1);
        // The clock stands still in tests: find the new chat by its question.
        const Conversation *c = nullptr;
        // The new chat is the one whose first message is HomeworkAi::askLine of that homework.
        for (const Conversation *r : chats().recent())
            if (r->messages.first().text == HomeworkAi::askLine(h))
                c = r;
        QVERIFY(c);
        // The question carries the assignment as its AI context.
        QVERIFY(c->messages.first().aiContext.has_value());
        // The chat's title comes from ChatStore::titleFor of its first message, and the page shows
        // it.
        QCOMPARE(c->title, ChatStore::titleFor(c->messages.first()));
        QTRY_COMPARE(item("tutorChatPage")->property("title").toString(), c->title);
        // Waits for the answer on that page's own chat model, not the tutor tab's.
        QTRY_VERIFY_WITH_TIMEOUT(!item("tutorChatPage")->property("chat").value<TutorChatModel *>()->busy(), 20000);
        // Escape leaves the page.
        activate();
        // Escape pops the page, and the stack is back to the shell alone.
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_COMPARE(depth(), 1);
    }

    // Escape stops an answer being written; what arrived stays.
    void escapeStopsTheAnswer()
    {
        openTutor();
        QMetaObject::invokeMethod(screen(), "newChat");
        activate();
        // A question that makes a long answer, so it is still arriving when Escape comes.
        type(QStringLiteral("Explain photosynthesis step by step"));
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(chat()->busy());
        // Waits for some answer text, so the stop falls in the middle of the answer.
        QTRY_VERIFY(shownItem("answerText") && !shownItem("answerText")->property("text").toString().isEmpty());
        QTest::keyClick(window(), Qt::Key_Escape);
        // Escape ends the turn.
        QTRY_VERIFY(!chat()->busy());
        // Still on the tutor tab.
        QVERIFY(AppFixture::shown(screen()));
        // The question and the part of the answer that arrived are kept.
        QVERIFY(chats().conversation(currentId())->messages.size() == 2);
    }

    // The key goes into the real secret store and never comes back to the
    // screen; seven characters are too few. With a key: the test, model
    // discovery, and Remove key.
    void tutorSettingsKey()
    {
        // Points the app at m_server with no key saved.
        useStandIn();
        QMetaObject::invokeMethod(shell(), "showTutorSettings");
        QTRY_VERIFY(AppFixture::shown(item("tutorSettingsScreen")));
        settled();
        QVERIFY(!ai().hasKey());
        // Without a key, the model, test and saved-key parts are hidden.
        for (const char *absent : {"modelSection", "testSection", "savedKeyRow"})
            QVERIFY2(!AppFixture::shown(item(absent)), absent);
        QQuickItem *field = onTop("keyField");
        QVERIFY(AppFixture::shown(field));
        QCOMPARE(field->property("echoMode").toInt(), 2); // TextInput.Password
        QCOMPARE(field->property("placeholderText").toString(), QStringLiteral("Paste your OpenAI API key"));
        field->forceActiveFocus();
        typeText(QStringLiteral("1234567"));
        // With seven characters, Save stays disabled.
        QVERIFY(!onTop("saveKeyButton")->isEnabled());
        // Ctrl+A selects the seven characters so the real key replaces them.
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        const QString key = QString::fromLatin1(FakeAi::defaultKey);
        typeText(key);
        QVERIFY(onTop("saveKeyButton")->isEnabled());
        // The eye shows what was typed, and only while asked.
        tap(onTop("showKeyButton"));
        // 0 is TextInput.Normal: the eye shows what was typed.
        QCOMPARE(field->property("echoMode").toInt(), 0);
        tap(onTop("saveKeyButton"));
        QTRY_VERIFY(ai().hasKey());
        // Read straight from the secret store under OpenAI's account, the value is the typed key.
        QCOMPARE(awaitSync(Storage::instance().secrets().read(AiStore::keyAccount(AiProvider::openai))), std::optional<QString>(key));
        QTRY_VERIFY(AppFixture::shown(onTop("savedKeyRow")));
        QVERIFY(!AppFixture::shown(onTop("keyField")));
        // After saving, the field is emptied and back to password mode, though hidden.
        QCOMPARE(onTop("keyField")->property("text").toString(), QString());
        QCOMPARE(onTop("keyField")->property("echoMode").toInt(), 2);
        // Only OpenAI's row says that a key is saved.
        QVERIFY(AppFixture::shown(in(onTop("provider_openai"), "keySavedLine")));
        QVERIFY(!AppFixture::shown(in(onTop("provider_claude"), "keySavedLine")));
        // Nowhere on the screen, in no field and in no accessible text.
        for (const QString &t : texts())
            QVERIFY2(!t.contains(key.left(12)), qPrintable(t));
        // Walks every item from the root and checks its text, displayText and placeholderText, and
        // its accessible name and value.
        std::function<void(QQuickItem *)> noKey = [&](QQuickItem *i) {
            for (const char *p : {"text", "displayText", "placeholderText"})
                QVERIFY2(!i->property(p).toString().contains(key.left(12)), p);
            if (QAccessibleInterface *a = QAccessible::queryAccessibleInterface(i))
                QVERIFY(!a->text(QAccessible::Name).contains(key.left(12)) && !a->text(QAccessible::Value).contains(key.left(12)));
            for (QQuickItem *c : i->childItems())
                noKey(c);
        };
        noKey(top());

        // The connection test.
        QTRY_VERIFY(AppFixture::shown(onTop("testRow")));
        // Emits the row's clicked signal directly instead of tapping it.
        QMetaObject::invokeMethod(onTop("testRow"), "clicked");
        // Waits up to 15 s for the result; on failure it prints the result text and whether the
        // row is enabled.
        QTRY_VERIFY2_WITH_TIMEOUT(AppFixture::shown(onTop("testResult")),
                                  qPrintable(QStringLiteral("%1 %2").arg(onTop("testResult")->property("text").toString()).arg(onTop("testRow")->isEnabled())), 15000);
        QCOMPARE(onTop("testResult")->property("text").toString(), QStringLiteral("Working! Your tutor is ready."));

        // Discovery lists the stand-in's models; choosing one sets it.
        QMetaObject::invokeMethod(onTop("discoverRow"), "clicked");
        QObject *dialog = popup("modelsDialog");
        QTRY_VERIFY_WITH_TIMEOUT(dialog->property("opened").toBool(), 15000);
        const QList<QQuickItem *> ids = AppFixture::shownItems(top(), QStringLiteral("modelId"));
        QVERIFY(!ids.isEmpty());
        // The last listed model is chosen, the dialog closes, and the model is both set and shown
        // in customModelField.
        const QString chosen = ids.last()->property("text").toString();
        tap(ids.last());
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(ai().model(), chosen);
        QCOMPARE(onTop("customModelField")->property("text").toString(), chosen);
        // Back to the default model for the rest of the test.
        ai().resetModelToDefault();

        // While the list is on its way: the spinner, and a second click starts nothing.
        const auto modelLists = [&] {
            return std::count_if(m_server.requests().begin(), m_server.requests().end(),
                                 [](const AiReceived &r) { return r.method == "GET"; });
        };
        const auto listsBefore = modelLists();
        // From now on m_server holds the model list back.
        m_server.setModelListStalls(true);
        // The stalled list ends at a short limit.
        AppScope::of(&m_app.app->engine())
            ->setAiConnection(AiConnection{m_server.base(FakeAiApi::openai), m_server.base(FakeAiApi::claude),
                                           m_server.base(FakeAiApi::gemini), {m_tls->certificate}, 1500ms, 1500ms, 1500ms, 1500ms, 1500ms});
        // Two clicks in a row: only the first may start a request.
        QMetaObject::invokeMethod(onTop("discoverRow"), "clicked");
        QMetaObject::invokeMethod(onTop("discoverRow"), "clicked");
        QTRY_VERIFY(AppFixture::shown(onTop("discoverSpinner")));
        QVERIFY(!onTop("discoverRow")->isEnabled());
        QCOMPARE(onTop("discoverRow")->property("title").toString(), QStringLiteral("Loading models…"));
        // Exactly one more GET arrives.
        QTRY_COMPARE(modelLists(), listsBefore + 1);
        // A further 300 ms, so a second request that came late would still be counted.
        QTest::qWait(300);
        QCOMPARE(modelLists(), listsBefore + 1);
        // The 1.5 s limit ends the stalled request and the row is enabled again, without the
        // spinner.
        QTRY_VERIFY_WITH_TIMEOUT(onTop("discoverRow")->isEnabled(), 15000);
        QVERIFY(!AppFixture::shown(onTop("discoverSpinner")));
        m_server.setModelListStalls(false);
        // useStandIn puts back the 10 s limits.
        useStandIn();

        // A rejected key: the discovery shows the provider's refusal, in the language of the moment.
        m_server.setKey(QStringLiteral("another-key-entirely"));
        QMetaObject::invokeMethod(onTop("discoverRow"), "clicked");
        QTRY_VERIFY2_WITH_TIMEOUT(AppFixture::shown(onTop("discoverError")), qPrintable(onTop("discoverError")->property("text").toString() + QString::number(onTop("discoverError")->isVisible())), 15000);
        QCOMPARE(onTop("discoverError")->property("text").toString(), QStringLiteral("The API key was rejected (401). Check it in settings."));
        QVERIFY(!AppFixture::shown(onTop("discoverSpinner")));
        // Switching to Polish redraws the same error in Polish without a new request; then back to
        // English.
        setLook(600, false, LanguageChoice::pl);
        QTRY_COMPARE(onTop("discoverError")->property("text").toString(), QStringLiteral("Klucz API zosta\u0142 odrzucony (401). Sprawd\u017A go w ustawieniach."));
        setLook(600, false, LanguageChoice::en);
        // m_server accepts the saved key again.
        m_server.setKey(key);

        // Remove key: the field is back, the test row goes.
        tap(onTop("removeKeyButton"));
        QTRY_VERIFY(!ai().hasKey());
        QTRY_VERIFY(AppFixture::shown(onTop("keyField")));
        QVERIFY(!AppFixture::shown(onTop("testSection")));
        // After Remove key, the secret store holds nothing for OpenAI.
        QCOMPARE(awaitSync(Storage::instance().secrets().read(AiStore::keyAccount(AiProvider::openai))), std::nullopt);
        QMetaObject::invokeMethod(shell(), "openTab", Q_ARG(QVariant, 4));
        // The test returns to the tutor tab, with only the shell on the stack.
        QTRY_COMPARE(depth(), 1);
    }

    // Typed into the field as a student would, then Enter.
    void retype(QQuickItem *field, const QString &text)
    {
        // It has parameters, so Qt Test does not run it as a test function; it is a helper.
        QVERIFY(field);
        field->forceActiveFocus();
        // Ctrl+A and Delete empty the field, so the typed text replaces the old one whole.
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window(), Qt::Key_Delete);
        typeText(text);
        // Return commits the address.
        QTest::keyClick(window(), Qt::Key_Return);
    }

    // The fourth provider: a model server on this computer, over plain HTTP,
    // without a key; its address refuses plain http to anywhere else.
    void tutorSettingsLocalServer()
    {
        useStandIn();
        QMetaObject::invokeMethod(shell(), "showTutorSettings");
        QTRY_VERIFY(AppFixture::shown(item("tutorSettingsScreen")));
        settled();
        // The server part is hidden while a cloud provider is chosen.
        QVERIFY(!AppFixture::shown(onTop("serverSection")));
        tap(onTop("provider_local"));
        QTRY_COMPARE(ai().provider(), AiProvider::local);
        QVERIFY(in(onTop("provider_local"), "providerDetail")->property("text").toString().contains(QStringLiteral("without the internet")));
        QTRY_VERIFY(AppFixture::shown(onTop("serverSection")));
        QQuickItem *field = onTop("serverField");
        // The local provider starts from the address shown here.
        QCOMPARE(field->property("text").toString(), QStringLiteral("http://localhost:11434/v1"));
        // No link to a key page, and the key field asks for the server's own key.
        QVERIFY(!AppFixture::shown(onTop("keyPageLink")));
        QCOMPARE(onTop("keyField")->property("placeholderText").toString(), QStringLiteral("Paste the server's key"));
        QVERIFY(AppFixture::shown(onTop("modelSection"))); // no key needed to look
        // Before a model is chosen the test asks the server for its models:
        // a student without a server finds out here.
        QVERIFY(AppFixture::shown(onTop("testSection")));
        // Web search is switched off for a model on this computer.
        QVERIFY(!onTop("webSearchSwitch")->isEnabled());
        QVERIFY(texts().contains(QStringLiteral("A model on this computer can't search the web.")));

        // Plain http to another computer is refused, in words a student can act on.
        const QString before = ai().localServer();
        // A private network address over plain http is refused.
        retype(field, QStringLiteral("http://192.168.1.20:11434/v1"));
        QTRY_VERIFY(AppFixture::shown(onTop("serverError")));
        QCOMPARE(onTop("serverError")->property("text").toString(),
                 QStringLiteral("Plain http:// works only for this computer (localhost, 127.x.x.x or ::1). For another computer, use an https:// address."));
        QCOMPARE(ai().localServer(), before);
        // The same refusal in Polish, for another address; then English again.
        setLook(1280, false, LanguageChoice::pl);
        retype(onTop("serverField"), QStringLiteral("http://10.0.0.7:8080"));
        QTRY_COMPARE(onTop("serverError")->property("text").toString(),
                     QStringLiteral("Zwykłe http:// działa tylko dla tego komputera (localhost, 127.x.x.x lub ::1). Dla innego komputera użyj adresu https://."));
        setLook(1280, false, LanguageChoice::en);

        // What a server prints as it starts is where it listens: the student is shown the address to use.
        retype(onTop("serverField"), QStringLiteral("http://0.0.0.0:8000/v1"));
        QTRY_COMPARE(onTop("serverError")->property("text").toString(),
                     QStringLiteral("That is the address the server listens on, not one to reach it by. Use localhost instead: "
                                    "http://localhost:8000/v1"));
        QCOMPARE(ai().localServer(), before);

        // A server that is not running: discovery says to start it, not that the student is offline.
        QTcpServer probe;
        // The system picks a free port, which is closed again at once, so nothing answers there.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QString nowhere = QStringLiteral("http://127.0.0.1:%1/v1").arg(probe.serverPort());
        probe.close();
        retype(onTop("serverField"), nowhere + QStringLiteral("/chat/completions"));
        QTRY_COMPARE(ai().localServer(), nowhere); // a pasted endpoint is cut back to its base
        QMetaObject::invokeMethod(onTop("discoverRow"), "clicked");
        QTRY_VERIFY_WITH_TIMEOUT(AppFixture::shown(onTop("discoverError")), 15000);
        // Nothing listens at that address, and the error names it and says to start the program.
        QCOMPARE(onTop("discoverError")->property("text").toString(),
                 "Nothing answers at " + nowhere + ". Start the program that runs your models, then try again.");

        // This computer's stand-in is taken, written as it is kept.
        const QString address = m_local.base(FakeAiApi::local);
        // Typed with a trailing slash, the address is kept and shown without it.
        retype(onTop("serverField"), address + QStringLiteral("/"));
        QTRY_COMPARE(ai().localServer(), address);
        QTRY_VERIFY(!AppFixture::shown(onTop("serverError")));
        QTRY_COMPARE(onTop("serverField")->property("text").toString(), address);

        // With no model chosen yet, the test asks the server for its models.
        QVERIFY(!AppFixture::shown(onTop("modelInUse")));
        QMetaObject::invokeMethod(onTop("testRow"), "clicked");
        QTRY_VERIFY_WITH_TIMEOUT(AppFixture::shown(onTop("testResult")), 15000);
        QCOMPARE(onTop("testResult")->property("text").toString(),
                 QStringLiteral("The server answers. Choose one of its models with \u201CFind available models\u201D."));

        // Discovery lists every model the server holds, by name, and the choice is remembered.
        m_local.clearRecord();
        QMetaObject::invokeMethod(onTop("discoverRow"), "clicked");
        QObject *dialog = popup("modelsDialog");
        QTRY_VERIFY_WITH_TIMEOUT(dialog->property("opened").toBool(), 15000);
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("Models on the server"));
        QStringList listed;
        const QList<QQuickItem *> ids = AppFixture::shownItems(top(), QStringLiteral("modelId"));
        for (QQuickItem *i : ids)
            listed << i->property("text").toString();
        // The four models on m_local, in this order.
        QCOMPARE(listed, (QStringList{"gpt-oss-study:20b", "Maths-Helper:8b-q4", "notes-writer:7b", "tutor-small:3b"}));
        QCOMPARE(ai().localModels(), listed); // kept for the chat's model menu
        // No key is saved for the local server, so no Authorization header is sent.
        QCOMPARE(m_local.requests().last().header("Authorization"), QByteArray());
        // ids[1] is "Maths-Helper:8b-q4".
        tap(ids[1]);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(ai().model(), QStringLiteral("Maths-Helper:8b-q4"));
        // A server address and a model are enough: the tutor is ready without a key.
        QVERIFY(ai().ready());
        QTRY_COMPARE(onTop("modelInUse")->property("text").toString(), QStringLiteral("Model in use: Maths-Helper:8b-q4"));

        // The connection test goes to this computer only.
        m_server.clearRecord();
        QTRY_VERIFY(AppFixture::shown(onTop("testRow")));
        QMetaObject::invokeMethod(onTop("testRow"), "clicked");
        QTRY_VERIFY_WITH_TIMEOUT(AppFixture::shown(onTop("testResult")), 15000);
        QCOMPARE(onTop("testResult")->property("text").toString(), QStringLiteral("Working! Your tutor is ready."));
        QCOMPARE(m_server.requests().size(), 0);

        // A server with nothing downloaded yet says how to get a model.
        m_local.setModelList(FakeAiApi::local, R"({"object":"list","data":[]})");
        QMetaObject::invokeMethod(onTop("discoverRow"), "clicked");
        QTRY_VERIFY_WITH_TIMEOUT(AppFixture::shown(onTop("discoverError")), 15000);
        QCOMPARE(onTop("discoverError")->property("text").toString(),
                 QStringLiteral("The server has no models yet: download one in the program that runs them, then look again."));
        // m_local gets its usual model list back.
        m_local.restoreDefaults();

        // A server's own key may be short: whatever its owner set is taken.
        QQuickItem *keyField = onTop("keyField");
        // Three characters enable Save for the local server, unlike the cloud key above; the field
        // is then emptied without saving.
        keyField->setProperty("text", QStringLiteral("abc"));
        QTRY_VERIFY(onTop("saveKeyButton")->isEnabled());
        keyField->setProperty("text", QString());

        frame();
        TOLLO_VERIFY_ACCESSIBLE(window());
        // Back to OpenAI and the tutor tab.
        ai().setProvider(AiProvider::openai);
        QMetaObject::invokeMethod(shell(), "openTab", Q_ARG(QVariant, 4));
        QTRY_COMPARE(depth(), 1);
    }

    // A reasoning model on this computer: what it thought is folded under
    // "Thinking…" above the answer, opens on request, and is never copied as
    // the answer. Both languages are looked at.
    void reasoningReplyIsFolded_data()
    {
        // The language column: one run in English, one in Polish.
        QTest::addColumn<int>("language");
        QTest::newRow("en") << int(LanguageChoice::en);
        QTest::newRow("pl") << int(LanguageChoice::pl);
    }
    void reasoningReplyIsFolded()
    {
        QFETCH(int, language);
        const bool polish = language == int(LanguageChoice::pl);
        // 600 wide, in the row's language.
        setLook(600, false, LanguageChoice(language), 800);
        useStandIn();
        // Whatever happens, the next test starts from a cloud provider.
        QString created;
        // The guard runs when the function is left for any reason, also when a QVERIFY fails, so
        // the next test always finds OpenAI chosen and English.
        const auto restore = qScopeGuard([this, &created] {
            // A turn still running is stopped before anything is reset.
            if (chat())
                chat()->stop();
            // The later tests count the chats in the history.
            if (!created.isEmpty()) {
                // The screen leaves the chat before it is deleted.
                QMetaObject::invokeMethod(screen(), "newChat");
                chats().deleteConversation(created);
            }
            m_local.restoreDefaults();
            awaitSync(ai().setLocalServer(QStringLiteral("http://localhost:11434/v1")));
            ai().setLocalModels({});
            // The model is cleared while local is the chosen provider, and only then is OpenAI
            // chosen.
            ai().setProvider(AiProvider::local);
            ai().setModel(QString());
            ai().setProvider(AiProvider::openai);
            setLook(1280, false, LanguageChoice::en);
        });
        ai().setProvider(AiProvider::local);
        awaitSync(ai().setLocalServer(m_local.base(FakeAiApi::local)));
        ai().setModel(QStringLiteral("tutor-small:3b"));
        AiScript script;
        // The closing "</think>" tag is split across two pieces ("</th" and "ink>"), so the text
        // before it must be held until the tag is whole. What lies inside the tags is the
        // reasoning, "The student asks about fractions; start from halves."; after the blank lines
        // comes the answer, "Half of **8** is 4: split it into two equal parts."
        script.pieces = QStringList{QStringLiteral("<think>The student asks about "), QStringLiteral("fractions; start from halves.</th"),
                                    QStringLiteral("ink>\n\n"), QStringLiteral("Half of **8** is 4: "), QStringLiteral("split it into two equal parts.")};
        // 30 ms between pieces.
        script.intervalMs = 30;
        m_local.setScript(script);
        openTutor();
        QMetaObject::invokeMethod(screen(), "newChat");
        QTRY_VERIFY(!chat()->demo());
        ask(polish ? QStringLiteral("Ile to jest połowa z 8?") : QStringLiteral("What is half of 8?"));
        created = currentId();
        QVERIFY2(!chat()->hasError(), qPrintable(chat()->errorText()));
        const QString answer = QStringLiteral("Half of **8** is 4: split it into two equal parts.");
        // Only the answer is stored, markdown and all, without the thinking or the blank lines
        // before it.
        QCOMPARE(chats().conversation(currentId())->messages.last().text, answer);

        QQuickItem *message = shownItem("answerMessage");
        QQuickItem *toggle = in(message, "thinkingToggle");
        QTRY_VERIFY(AppFixture::shown(toggle));
        QCOMPARE(toggle->property("text").toString(), polish ? QStringLiteral("Myślenie…") : QStringLiteral("Thinking…"));
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(toggle);
        // The toggle tells a screen reader that it is collapsed, in the row's language.
        QCOMPARE(a->text(QAccessible::Description), polish ? QStringLiteral("Zwinięte") : QStringLiteral("Collapsed"));
        QVERIFY(!AppFixture::shown(in(message, "reasoningText")));
        // Folded thinking above the answer.
        QQuickItem *drawn = in(message, "answerText");
        // The bottom of the toggle is at or above the top of the answer.
        QVERIFY(toggle->mapToScene({0, 0}).y() + toggle->height() <= drawn->mapToScene({0, 0}).y());
        // The answer read aloud holds none of the thinking.
        QVERIFY(!spoken(drawn).contains(QStringLiteral("fractions")));

        tap(toggle);
        QTRY_VERIFY(AppFixture::shown(in(message, "reasoningText")));
        QCOMPARE(in(message, "reasoningText")->property("text").toString(),
                 QStringLiteral("The student asks about fractions; start from halves."));
        // After the tap, the thinking is shown and the toggle reads "Expanded".
        QCOMPARE(a->text(QAccessible::Description), polish ? QStringLiteral("Rozwinięte") : QStringLiteral("Expanded"));
        frame();
        TOLLO_VERIFY_ACCESSIBLE(window());
        // The pointer goes to (300, 4), near the top edge, before the screenshot.
        QTest::mouseMove(window(), QPoint(300, 4));
        AppFixture::screenshot(window(), QStringLiteral("tutor-reasoning-") + QString::fromLatin1(QTest::currentDataTag()));

        // Copy takes the answer alone.
        QGuiApplication::clipboard()->clear();
        tap(in(message, "copyButton"));
        // The clipboard gets the answer only, without the thinking.
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), answer);

        // The model menu offers the models the server listed last, and switches among them.
        if (!polish) {
            // The models m_local listed last; the pill shows the chosen model by its id.
            ai().setLocalModels({QStringLiteral("tutor-small:3b"), QStringLiteral("Maths-Helper:8b-q4")});
            QTRY_COMPARE(shownItem("modelPillText")->property("text").toString(), QStringLiteral("tutor-small:3b"));
            tap(shownItem("modelPill"));
            QObject *menu = shownItem("modelPill")->findChild<QObject *>(QStringLiteral("modelMenu"));
            QTRY_VERIFY(menu->property("opened").toBool());
            const QList<QQuickItem *> options = AppFixture::shownItems(top(), QStringLiteral("modelOption"));
            QCOMPARE(options.size(), 2);
            QVERIFY(options[0]->property("checked").toBool());
            // Each option is read as its model id and "On this computer".
            QCOMPARE(QAccessible::queryAccessibleInterface(options[1])->text(QAccessible::Name),
                     QStringLiteral("Maths-Helper:8b-q4, On this computer"));
            tap(options[1]);
            QTRY_COMPARE(ai().model(), QStringLiteral("Maths-Helper:8b-q4"));
            QTRY_VERIFY(!menu->property("visible").toBool());
            QTRY_COMPARE(shownItem("modelPillText")->property("text").toString(), QStringLiteral("Maths-Helper:8b-q4"));
            // The list is emptied again before the next part.
            ai().setLocalModels({});

            // A model that is slow to start: after a while without a word, the
            // line under the spinner says it may still be loading.
            AiScript loading;
            // With stallAfterWrites at 0, the reply stalls from its start and no text comes.
            loading.stallAfterWrites = 0;
            m_local.setScript(loading);
            type(QStringLiteral("And half of 10?"));
            QTest::keyClick(window(), Qt::Key_Return);
            QTRY_VERIFY(AppFixture::shown(shownItem("thinkingRow")));
            // The loading line is not shown at once; it comes only after a wait, within 20 s.
            QVERIFY(!AppFixture::shown(shownItem("loadingText")));
            QTRY_VERIFY_WITH_TIMEOUT(AppFixture::shown(shownItem("loadingText")), 20000);
            QCOMPARE(shownItem("loadingText")->property("text").toString(),
                     QStringLiteral("The model may still be loading. On this computer that can take a few minutes."));
            // Stopping the turn hides the line.
            chat()->stop();
            QTRY_VERIFY(!chat()->busy());
            QVERIFY(!AppFixture::shown(shownItem("loadingText")));
        }
    }

    // With a key for the stand-in: an answer from the web shows its source
    // pills and its sources; opening one goes to the system browser.
    void sourcedAnswerShowsItsSources()
    {
        useStandIn();
        awaitSync(ai().saveKey(QString::fromLatin1(FakeAi::defaultKey), AiProvider::openai));
        QVERIFY(ai().hasKey());
        AiScript script;
        // The script's only piece is tutorSearchMarker; the answer then has one source,
        // example.org.
        script.pieces = QStringList{tutorSearchMarker};
        m_server.setScript(script);
        openTutor();
        QMetaObject::invokeMethod(screen(), "newChat");
        QTRY_VERIFY(!chat()->demo());
        // The pill shows the OpenAI model name, so the key is in use.
        QTRY_COMPARE(shownItem("modelPillText")->property("text").toString(), AiModels::modelName(AiProvider::openai, ai().model()));
        ask(QStringLiteral("Who won the match yesterday?"));
        QVERIFY2(!chat()->hasError(), qPrintable(chat()->errorText()));
        QTRY_VERIFY(AppFixture::shown(shownItem("sourcePill")));
        QQuickItem *pill = shownItem("sourcePill");
        // The pill shows the host of the source.
        QCOMPARE(pill->property("text").toString(), QStringLiteral("example.org"));
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(pill);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("A source, example.org"));
        // Cleared just before the tap, so only this tap's link is counted.
        m_links.opened.clear();
        tap(pill);
        // The tap opens the full address of the source through the https handler.
        QTRY_COMPARE(m_links.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/source"))});

        QQuickItem *sources = shownItem("sourcesButton");
        QVERIFY(sources);
        // The button's name holds the number of sources.
        QCOMPARE(QAccessible::queryAccessibleInterface(sources)->text(QAccessible::Name), QStringLiteral("Sources (1)"));
        tap(sources);
        QObject *sheet = popup("sourcesSheet");
        QTRY_VERIFY(sheet->property("opened").toBool());
        QTRY_VERIFY(AppFixture::shown(shownItem("sourceRow")));
        TOLLO_VERIFY_ACCESSIBLE(window());
        m_links.opened.clear();
        tap(shownItem("sourceRow"));
        // One source row opens one link.
        QTRY_COMPARE(m_links.opened.size(), 1);
        QMetaObject::invokeMethod(sheet, "close");
        QTRY_VERIFY(!sheet->property("visible").toBool());

        // A provider failure shows its text and Try again, which asks again.
        m_server.restoreDefaults();
        AiScript failing;
        // A 500 for one reply only: times is 1, so Try again gets the default reply, which holds
        // "Hello".
        failing.status = 500;
        failing.times = 1;
        m_server.setScript(failing);
        ask(QStringLiteral("Explain the water cycle"));
        // ask waits until the turn ends; the turn ends with the error.
        QVERIFY(chat()->hasError());
        QTRY_VERIFY(AppFixture::shown(shownItem("errorCard")));
        const int messages = int(chats().conversation(currentId())->messages.size());
        tap(shownItem("retryButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!chat()->busy() && !chat()->hasError(), 15000);
        // Try again adds no fewer messages than there were, and the last one is the new answer.
        QVERIFY(chats().conversation(currentId())->messages.size() >= messages);
        QVERIFY(chats().conversation(currentId())->messages.last().text.contains(QStringLiteral("Hello")));
        QVERIFY(!AppFixture::shown(shownItem("errorCard")));

        m_server.restoreDefaults();
        // m_server's defaults and no key for the tests that follow.
        awaitSync(ai().clearKey(AiProvider::openai));
    }

    // A reply from the stand-in streams in as markdown: a formula split
    // between pieces reads as text, a table as its cells. Export writes the
    // chat as a Markdown file that reads back as the same conversation; a
    // place that can't be written says so and leaves the chat as it was.
    void answerDrawnAsMarkdownAndExported()
    {
        useStandIn();
        awaitSync(ai().saveKey(QString::fromLatin1(FakeAi::defaultKey), AiProvider::openai));
        AiScript script;
        // The formula \(\frac{1}{2} b h\) is split inside "\frac", and the table's "Length"
        // between "Len" and "gth", so both must be drawn only once they are whole.
        script.pieces = QStringList{QStringLiteral("The **area** is \\(\\fra"), QStringLiteral("c{1}{2} b h\\).\n\n| Side | Len"),
                                    QStringLiteral("gth |\n|---|---|\n| b | 4 |\n| h | 3 |\n")};
        // 80 ms between pieces.
        script.intervalMs = 80;
        m_server.setScript(script);
        openTutor();
        QMetaObject::invokeMethod(screen(), "newChat");
        QTRY_VERIFY(!chat()->demo());
        // Before any message, the export button is hidden.
        QVERIFY(!AppFixture::shown(shownItem("exportChatButton")));
        ask(QStringLiteral("What is the area of my triangle?"));
        QVERIFY2(!chat()->hasError(), qPrintable(chat()->errorText()));

        QQuickItem *drawn = shownItem("answerText");
        QVERIFY(drawn);
        QTRY_VERIFY(AppFixture::shown(in(drawn, "markdownTable")));
        const QString sentence = spoken(in(drawn, "markdownParagraph"));
        // The bold markers are gone and the fraction is read as "1/2", with no backslash left.
        QVERIFY2(sentence.startsWith(QLatin1String("The area is 1/2")) && !sentence.contains(QLatin1Char('\\')), qPrintable(sentence));
        QStringList header, cells;
        for (QQuickItem *c : AppFixture::shownItems(drawn, QStringLiteral("markdownHeaderCell")))
            header << spoken(c);
        for (QQuickItem *c : AppFixture::shownItems(drawn, QStringLiteral("markdownCell")))
            cells << spoken(c);
        // The header and the cells are read in row order.
        QCOMPARE(header, (QStringList{QStringLiteral("Side"), QStringLiteral("Length")}));
        QCOMPARE(cells, (QStringList{QStringLiteral("b"), QStringLiteral("4"), QStringLiteral("h"), QStringLiteral("3")}));

        // Export from the title bar, by keyboard.
        QQuickItem *button = shownItem("exportChatButton");
        QVERIFY(AppFixture::shown(button));
        QCOMPARE(spoken(button), QStringLiteral("Export conversation…"));
        QTemporaryDir dir;
        // Opens the export field by keyboard: Tab focus on the button, then Space. The suggested
        // name comes from the question without its question mark, "What is the area of my
        // triangle.md". The path is then replaced, and Return saves.
        const auto exportTo = [&](const QString &path) {
            button->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(window(), Qt::Key_Space);
            QTRY_VERIFY(AppFixture::shown(shownItem("exportPath")));
            QVERIFY(shownItem("exportPath")->hasActiveFocus());
            QVERIFY2(shownItem("exportPath")->property("text").toString().endsWith(QLatin1String("What is the area of my triangle.md")),
                     qPrintable(shownItem("exportPath")->property("text").toString()));
            shownItem("exportPath")->setProperty("text", path);
            QTest::keyClick(window(), Qt::Key_Return);
            QTRY_VERIFY(!AppFixture::shown(shownItem("exportPath")));
            QTRY_VERIFY(AppFixture::shown(item("chatNotice")));
        };
        const QString file = dir.filePath(QStringLiteral("triangle.md"));
        exportTo(file);
        QCOMPARE(item("chatNoticeText")->property("text").toString(),
                 QStringLiteral("Saved the conversation to %1.").arg(QDir::toNativeSeparators(file)));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The written file is read back, and it must equal ConversationExport::exported of the
        // stored chat with English strings, so writing and reading give the same conversation.
        const auto back = ConversationExport::read(QString::fromUtf8(written.readAll()));
        QVERIFY(back);
        QCOMPARE(*back, ConversationExport::exported(*chats().conversation(currentId()), lookupL(QStringLiteral("en"))));
        QCOMPARE(back->messages.size(), 2);

        // The first notice must be gone, so the next notice is a new one.
        QTRY_VERIFY_WITH_TIMEOUT(!AppFixture::shown(item("chatNotice")), 6000);
        // A folder that does not exist: the notice says the save failed, no folder is made, and
        // the chat still has its two messages.
        exportTo(dir.filePath(QStringLiteral("no such folder/triangle.md")));
        QVERIFY2(item("chatNoticeText")->property("text").toString().startsWith(QLatin1String("Couldn't save the conversation: ")),
                 qPrintable(item("chatNoticeText")->property("text").toString()));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("no such folder"))));
        QCOMPARE(chats().conversation(currentId())->messages.size(), 2);

        m_server.restoreDefaults();
        awaitSync(ai().clearKey(AiProvider::openai));
    }

    // Two chats of the same title are offered different names; a file
    // typed in that is already there is kept when the student declines and
    // replaced when they confirm, by keyboard.
    void exportAsksBeforeReplacing()
    {
        activate();
        openTutor();
        const QString title = QStringLiteral("Same title");
        QString first, second;
        // Two new chats, each with one message whose text is the same title.
        for (QString *id : {&first, &second}) {
            *id = newChatId();
            ChatMessage m;
            m.role = QStringLiteral("user");
            m.text = title;
            chats().append(m, *id);
        }
        QTemporaryDir dir;
        const QString existing = dir.filePath(QStringLiteral("chat.md"));
        {
            QFile f(existing);
            // "keep me" is 7 bytes, so the write is checked to have written all of it.
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("keep me") == 7);
        }
        // An empty array comes back when the file cannot be opened.
        const auto contents = [&] {
            QFile f(existing);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // Opens a chat by id and the export field for it by keyboard, then waits until the field
        // has the focus.
        const auto openDialog = [&](const QString &id) {
            QMetaObject::invokeMethod(screen(), "openChat", Q_ARG(QVariant, id));
            QTRY_COMPARE(currentId(), id);
            QQuickItem *button = shownItem("exportChatButton");
            QVERIFY(AppFixture::shown(button));
            button->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(window(), Qt::Key_Space);
            QTRY_VERIFY(AppFixture::shown(shownItem("exportPath")));
            QTRY_VERIFY(shownItem("exportPath")->hasActiveFocus());
        };

        // The first chat's export is written where the second's is offered.
        openDialog(first);
        const QString suggested = shownItem("exportPath")->property("text").toString();
        QVERIFY2(suggested.endsWith(QLatin1String("Same title.md")), qPrintable(suggested));
        // Return saves at the suggested path, outside the temporary folder.
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(!AppFixture::shown(shownItem("exportPath")));
        QTRY_VERIFY(QFileInfo::exists(suggested));
        // The guard removes that file when the test ends, also on a failure.
        const auto removeFirst = qScopeGuard([&] { QFile::remove(suggested); });
        openDialog(second);
        // "Same title.md" now exists, so the second chat is offered "Same title (2).md" in the
        // same folder.
        QCOMPARE(shownItem("exportPath")->property("text").toString(),
                 QDir::toNativeSeparators(QFileInfo(suggested).absolutePath() + QStringLiteral("/Same title (2).md")));

        // A file that exists: Return asks before replacing it.
        shownItem("exportPath")->setProperty("text", existing);
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(AppFixture::shown(shownItem("exportReplaceText")));
        // Keep has the focus first.
        QTRY_VERIFY(shownItem("exportKeep")->hasActiveFocus());
        // Escape goes back to the path field and the file is unchanged.
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(AppFixture::shown(shownItem("exportPath")));
        QCOMPARE(contents(), QByteArray("keep me"));

        // Return asks again; Tab moves to Replace, and Return replaces.
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(shownItem("exportKeep") && shownItem("exportKeep")->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_Tab);
        QTRY_VERIFY(shownItem("exportReplace")->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(AppFixture::shown(item("chatNotice")));
        QCOMPARE(item("chatNoticeText")->property("text").toString(),
                 QStringLiteral("Saved the conversation to %1.").arg(QDir::toNativeSeparators(existing)));
        // The file now holds the chat instead of "keep me".
        QVERIFY(contents().contains("Same title"));

        // Both chats are deleted for the tests that count the history.
        chats().deleteConversation(first);
        chats().deleteConversation(second);
    }

    // In a narrow window the starters run below the composer: each one Tab
    // reaches is brought into view above it, never focused out of sight.
    void narrowStartersComeIntoViewOnTab()
    {
        openTutor();
        QMetaObject::invokeMethod(screen(), "newChat");
        // The window becomes narrow after the new chat is started.
        setLook(360, false, LanguageChoice::en, 560);
        activate();
        QTRY_VERIFY(AppFixture::shown(shownItem("starters")));
        QQuickItem *list = shownItem("chatList");
        QVERIFY(list);
        QStringList reached;
        // Tab starts from the New chat button and moves through the page in order.
        shownItem("newChatButton")->forceActiveFocus(Qt::TabFocusReason);
        // Twelve Tabs; focus that is not on a starter is skipped.
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(window(), Qt::Key_Tab);
            QQuickItem *f = window()->activeFocusItem();
            if (!f || !f->objectName().startsWith(QLatin1String("starter")))
                continue;
            reached << f->objectName();
            // The bottom of the focused starter, in the list's coordinates, must lie within the
            // list's height; 0.5 allows for rounding. Anything below the list lies under the
            // composer.
            QTRY_VERIFY2(f->mapRectToItem(list, QRectF(0, 0, f->width(), f->height())).bottom() <= list->height() + 0.5,
                         qPrintable(f->objectName() + QStringLiteral(" hidden behind the composer")));
        }
        // At least three starters were reached.
        QVERIFY2(reached.size() >= 3, qPrintable(reached.join(QLatin1Char(' '))));
        AppFixture::screenshot(window(), QStringLiteral("tutor-narrow-starter-focused"));
        // Back to the wide look.
        setLook(1280, false, LanguageChoice::en);
    }

    // Tab reaches every control of the chat and of the tutor settings; Escape closes.
    void keyboardReachesEveryControl()
    {
        openTutor();
        QMetaObject::invokeMethod(screen(), "newChat");
        activate();
        QStringList order;
        // Begins with historyNewChat, since the focus starts there.
        QSet<QString> reached{QStringLiteral("historyNewChat")};
        shownItem("historyNewChat")->forceActiveFocus(Qt::TabFocusReason);
        // Thirty Tabs; each focused item's class and name are recorded for the failure message.
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(window(), Qt::Key_Tab);
            if (QQuickItem *f = window()->activeFocusItem()) {
                reached << f->objectName();
                order << QString::fromLatin1(f->metaObject()->className()) + QLatin1Char(':') + f->objectName();
            }
        }
        // Every one of these controls of the chat screen must have been reached.
        for (const char *name : {"historyNewChat", "historySearch", "historySettings", "newChatButton", "tutorSettingsButton",
                                 "starter0", "composerField", "addAttachment", "modelPill"})
            QVERIFY2(reached.contains(QLatin1String(name)), qPrintable(QLatin1String(name) + QLatin1Char(' ') + order.join(QLatin1Char(' '))));

        // Enter on a starter sends it.
        shownItem("starter0")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key_Return);
        // Either busy or a message already there: a short demo reply may end before the first
        // poll.
        QTRY_VERIFY(chat()->busy() || chat()->messageCount() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!chat()->busy(), 20000);

        QMetaObject::invokeMethod(shell(), "showTutorSettings");
        QTRY_VERIFY(AppFixture::shown(item("tutorSettingsScreen")));
        settled();
        // Tab starts from the back button of the settings page.
        onTop("backButton")->forceActiveFocus(Qt::TabFocusReason);
        reached.clear();
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(window(), Qt::Key_Tab);
            if (QQuickItem *f = window()->activeFocusItem())
                reached << f->objectName();
        }
        // Every one of these settings controls must have been reached.
        for (const char *name : {"previousChatsSwitch", "provider_gemini", "provider_claude", "provider_openai", "keyField",
                                 "showKeyButton", "keyPageLink", "answerModeSwitch", "hintsFirstSwitch", "webSearchSwitch", "advancedRow"})
            QVERIFY2(reached.contains(QLatin1String(name)), name);
        // Space switches, Escape leaves.
        item("answerModeSwitch")->forceActiveFocus(Qt::TabFocusReason);
        // Space flips the answer mode, and a second Space flips it back, leaving it as it was.
        const bool before = ai().answerMode();
        QTest::keyClick(window(), Qt::Key_Space);
        QCOMPARE(ai().answerMode(), !before);
        QTest::keyClick(window(), Qt::Key_Space);
        QCOMPARE(ai().answerMode(), before);
        // Escape leaves the settings page.
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_COMPARE(depth(), 1);
    }

    // The settings screen reaches the tutor settings, and clears the chats after asking.
    // (Last of the secret-store tests: in the test session, reading a secret
    // stalls for a long while after the settings screen has been shown.)
    void settingsScreenRows()
    {
        // There must be a chat for Clear to remove.
        if (chats().recent().isEmpty()) {
            openTutor();
            ask(QStringLiteral("Quiz me on fractions"));
        }
        QMetaObject::invokeMethod(shell(), "showSettings");
        QTRY_VERIFY(AppFixture::shown(item("settingsScreen")));
        settled();
        QVERIFY(texts().contains(QStringLiteral("AI Tutor")));
        // The row's clicked signal opens the dialog.
        QMetaObject::invokeMethod(item("clearChatsRow"), "clicked");
        QObject *dialog = popup("clearChatsDialog");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QVERIFY(texts().contains(QStringLiteral("Clear all tutor chats?")));
        QVERIFY(texts().contains(QStringLiteral("Deletes the conversations on this device.")));
        // Rejecting keeps the chats.
        QMetaObject::invokeMethod(dialog, "reject");
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QVERIFY(chats().chatCount() > 0);
        QMetaObject::invokeMethod(item("clearChatsRow"), "clicked");
        QTRY_VERIFY(dialog->property("opened").toBool());
        // Accepting removes them all.
        QMetaObject::invokeMethod(dialog, "accept");
        QTRY_COMPARE(chats().chatCount(), 0);

        QMetaObject::invokeMethod(item("tutorSettingsRow"), "clicked");
        QTRY_VERIFY(AppFixture::shown(item("tutorSettingsScreen")));
        settled();
        // Three pages: the shell, the settings and the tutor settings.
        QCOMPARE(depth(), 3);
        QVERIFY(AppFixture::shown(onTop("demoTutorNote")));
        // Back twice, as a student would.
        QMetaObject::invokeMethod(onTop("backButton"), "clicked");
        QTRY_COMPARE(depth(), 2);
        settled();
        QMetaObject::invokeMethod(onTop("backButton"), "clicked");
        QTRY_COMPARE(depth(), 1);
        settled();
    }

    void accessibleInBothLanguages_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("en") << int(LanguageChoice::en);
        QTest::newRow("pl") << int(LanguageChoice::pl);
    }

    void accessibleInBothLanguages()
    {
        QFETCH(int, language);
        setLook(1280, false, LanguageChoice(language));
        openTutor();
        // With no chats left, it asks; otherwise it opens the newest chat.
        if (chats().recent().isEmpty())
            ask(language == int(LanguageChoice::pl) ? QStringLiteral("Jak zacząć wypracowanie?") : QStringLiteral("How do I start my essay?"));
        else
            QMetaObject::invokeMethod(screen(), "openChat", Q_ARG(QVariant, chats().recent().first()->id));
        // The chat has at least one message before it is checked.
        QTRY_VERIFY(chat()->messageCount() > 0);
        frame();
        TOLLO_VERIFY_ACCESSIBLE(window());
        QMetaObject::invokeMethod(screen(), "newChat");
        QTRY_VERIFY(AppFixture::shown(shownItem("starters")));
        frame();
        TOLLO_VERIFY_ACCESSIBLE(window());
        if (language == int(LanguageChoice::pl)) {
            const QStringList shown = texts();
            // Polish labels of the chat screen are visible.
            for (const char *polish : {"Nowa rozmowa", "Ostatnie rozmowy", "Ustawienia korepetytora"})
                QVERIFY2(shown.contains(QString::fromUtf8(polish)), polish);
        }
        QMetaObject::invokeMethod(shell(), "showTutorSettings");
        QTRY_VERIFY(AppFixture::shown(item("tutorSettingsScreen")));
        settled();
        // Pages closed earlier are gone.
        QTRY_COMPARE(AppFixture::shownItems(top(), QStringLiteral("tutorSettingsScreen")).size(), 1);
        TOLLO_VERIFY_ACCESSIBLE(window());
        QMetaObject::invokeMethod(shell(), "openTab", Q_ARG(QVariant, 4));
        QTRY_COMPARE(depth(), 1);
    }

    void screenshots_data()
    {
        // Adds rows with width, dark and language columns.
        AppFixture::addLookRows();
    }

    void screenshots()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        QFETCH(int, language);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        // 560 high below 900 wide, 900 high otherwise.
        setLook(width, dark, LanguageChoice(language), width < 900 ? 560 : 900);
        openTutor();
        QMetaObject::invokeMethod(screen(), "newChat");
        QTRY_VERIFY(AppFixture::shown(shownItem("starters")));
        // The pointer goes to the top edge before every contrast check and screenshot.
        QTest::mouseMove(window(), QPoint(width / 2, 4));
        // Contrast is checked for the theme of the row.
        TOLLO_VERIFY_CONTRAST(top(), dark);
        AppFixture::screenshot(window(), QStringLiteral("tutor-home-") + tag);

        // With no chats, it asks in the row's language; otherwise it opens the newest chat.
        if (chats().recent().isEmpty())
            ask(language == int(LanguageChoice::pl) ? QStringLiteral("Jak zacząć wypracowanie?") : QStringLiteral("How do I start my essay?"));
        else
            QMetaObject::invokeMethod(screen(), "openChat", Q_ARG(QVariant, chats().recent().first()->id));
        QTRY_VERIFY(chat()->messageCount() > 0);
        QTest::mouseMove(window(), QPoint(width / 2, 4));
        TOLLO_VERIFY_CONTRAST(top(), dark);
        AppFixture::screenshot(window(), QStringLiteral("tutor-chat-") + tag);

        // The history drawer exists only in the narrow layout.
        if (width < 900) {
            tap(shownItem("menuButton"));
            QObject *drawer = popup("historyDrawer");
            QTRY_VERIFY(drawer->property("opened").toBool());
            AppFixture::screenshot(window(), QStringLiteral("tutor-history-") + tag);
            QMetaObject::invokeMethod(drawer, "close");
            QTRY_VERIFY(!drawer->property("visible").toBool());
        }

        QMetaObject::invokeMethod(shell(), "showTutorSettings");
        QTRY_VERIFY(AppFixture::shown(item("tutorSettingsScreen")));
        settled();
        QTest::mouseMove(window(), QPoint(width / 2, 4));
        TOLLO_VERIFY_CONTRAST(top(), dark);
        AppFixture::screenshot(window(), QStringLiteral("tutor-settings-") + tag);
        QQuickItem *list = item("tutorSettingsList");
        // Scrolls to the end: contentHeight 1500 and height 800 give 700; a list shorter than its
        // view stays at 0.
        list->setProperty("contentY", qMax<qreal>(0, list->property("contentHeight").toReal() - list->height()));
        AppFixture::screenshot(window(), QStringLiteral("tutor-settings-end-") + tag);

        // The fourth provider chosen: its address, its optional key and the models.
        const AiProvider before = ai().provider();
        ai().setProvider(AiProvider::local);
        frame();
        // Waits until the server part is shown for the local provider.
        QTRY_VERIFY(AppFixture::shown(onTop("serverSection")));
        list->setProperty("contentY", 0);
        QTest::mouseMove(window(), QPoint(width / 2, 4));
        TOLLO_VERIFY_CONTRAST(top(), dark);
        AppFixture::screenshot(window(), QStringLiteral("tutor-settings-local-") + tag);
        // Scrolls to the top of serviceSection, but no further than the end of the list.
        list->setProperty("contentY", qMin(onTop("serviceSection")->y(), list->property("contentHeight").toReal() - list->height()));
        AppFixture::screenshot(window(), QStringLiteral("tutor-settings-local-server-") + tag);
        ai().setProvider(before);
        // Back to the tutor tab, with only the shell on the stack.
        QMetaObject::invokeMethod(shell(), "openTab", Q_ARG(QVariant, 4));
        QTRY_COMPARE(depth(), 1);
    }
};

TOLLO_VIEW_TEST_MAIN(TestTutor)

#include "tst_tutor.moc"
