/*
 * Checks what the Homework tab model and the homework detail model show, working over an AppState
 * that loads a saved snapshot the way the app does at startup. loadState wipes the star and
 * finished marks in the preferences, saves the given homework as the snapshot at m_now, and builds
 * a new AppState that points at the FakeEskra server. Each test then sets its marks, builds a
 * HomeworkModel or HomeworkDetailModel and calls setState. SchoolTime reads its clock from m_now,
 * so a test can move the time forward. initTestCase must run first: it opens Storage, saves the
 * token and starts the server.
 */
#include "await_sync.h"
#include "fake_eskra.h"
#include "homework_detail_model.h"
#include "homework_model.h"

#include "eskra.h"
#include "eskra_client.h"
#include "session.h"
#include "school_time.h"
#include "storage.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

// What the Homework tab and its detail page are handed, over a snapshot read
// the way the app reads it at startup, on Wednesday 12 March 2025 at 09:00.
// The detail pages download from the local stand-in of the school system.
class TestHomeworkModel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Optional because TestTls::generate can fail; initTestCase checks for that before anything
    // uses the certificate.
    std::optional<TestTls> m_tls;
    // Serves the ESKRA requests over TLS. The detail tests load their fixtures, delays and faults
    // onto this one server, so anything a test changes lasts into the tests after it.
    std::unique_ptr<FakeEskra> m_server;
    std::unique_ptr<AuthStore> m_auth;
    // Replaced by each loadState. Any model that was given the old pointer must get setState
    // again.
    std::unique_ptr<AppState> m_state;
    // The clock the code under test reads, through SchoolTime::setClock in initTestCase.
    // rowTextsWhenAsked moves it forward one day and puts it back afterwards.
    QDateTime m_now = SchoolTime::fromWall(2025, 3, 12, 9, 0);

    // Builds one open assignment. Status "assigned" and type "H" are the defaults; a caller
    // overrides them for work it has handed in.
    static Homework work(const char *id, const char *title, const char *course, std::optional<QDateTime> deadline)
    {
        Homework h;
        h.id = QString::fromLatin1(id);
        h.title = QString::fromLatin1(title);
        h.course = QString::fromLatin1(course);
        h.deadline = deadline;
        h.statusRaw = QStringLiteral("assigned");
        h.typeCode = QStringLiteral("H");
        return h;
    }

    // The week's work; with `handedIn` one piece was handed in through the
    // school, so a missed deadline means late work.
    static QList<Homework> homework(bool handedIn)
    {
        // h4 has no deadline and h5's deadline is two days before the clock, so together they
        // cover the no-deadline section and the missed-deadline section.
        QList<Homework> list{
            work("h1", "Worksheet 4", "Mathematics Y10 (group B)", SchoolTime::fromWall(2025, 3, 13, 18, 0)),
            work("h2", "Essay on Macbeth", "English Literature", SchoolTime::fromWall(2025, 3, 18, 18, 0)),
            work("h3", "Project", "Art", SchoolTime::fromWall(2025, 4, 2, 18, 0)),
            work("h4", "Reading log", "English Literature", std::nullopt),
            work("h5", "Proofs", "Mathematics", SchoolTime::fromWall(2025, 3, 10, 18, 0)),
        };
        // h6 is the only submitted work, handed in an hour before its deadline. It appears in none
        // of the expected lists, so the tab leaves out handed-in work. Its presence is what turns
        // h5 from "past deadline" into "overdue".
        if (handedIn) {
            Homework poster = work("h6", "Poster", "Art", SchoolTime::fromWall(2025, 3, 7, 12, 0));
            poster.statusRaw = QStringLiteral("submitted");
            poster.firstSubmit = SchoolTime::fromWall(2025, 3, 7, 11, 0);
            list.append(poster);
        }
        return list;
    }

    // A state loaded from the snapshot as the app starts, with no marks of the student yet.
    void loadState(const QList<Homework> &list)
    {
        // The old state is dropped before the snapshot on disk is rewritten.
        m_state.reset();
        QSettings &prefs = Storage::instance().preferences();
        // Removes the marks left by earlier tests and data rows, so only the marks a test sets
        // itself take effect.
        prefs.remove(QLatin1String(PrefKeys::starredHomework));
        prefs.remove(QLatin1String(PrefKeys::dismissedHomework));
        // Writes an empty list for the first two snapshot parts and no value for the last, with
        // m_now as the save time.
        SchoolCache::save({}, {}, list, m_now, std::nullopt);
        // The lambda gives the English strings, so the section titles and counts can be compared
        // as English text. The client trusts only the test certificate and uses two five-second
        // timeouts.
        m_state = std::make_unique<AppState>(
            *m_auth, []() -> const L & { return lookupL(QStringLiteral("en")); },
            std::make_unique<EskraClient>(EskraConnection{m_server->origin(), {m_tls->certificate}, 5s, 5s}));
        // Blocks until the load finishes, so the state holds the snapshot before any model reads
        // it.
        awaitSync(m_state->load());
    }

    // Each shown section as "title: ids".
    static QStringList shown(HomeworkModel &model)
    {
        QStringList out;
        // Main sections come before closing sections, so in every expected list "Finished in
        // Tollo" and "Past deadline" come last.
        for (HomeworkSectionListModel *sections : {model.sections(), model.closingSections()}) {
            for (const HomeworkSection &s : sections->rows()) {
                QStringList ids;
                for (const HomeworkRow &r : s.rows->rows())
                    ids << r.line.homeworkId;
                out << s.title + QStringLiteral(": ") + ids.join(QLatin1Char(' '));
            }
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The AuthStore keeps the token in a secret service, so without the private keyring the
        // token save would have nowhere to go.
        QVERIFY2(qgetenv("TOLLO_KEYRING") == "1", "run through scripts/test: it starts a private session bus with a keyring");
        m_tls = TestTls::generate();
        QVERIFY(m_tls);
        m_server = std::make_unique<FakeEskra>();
        m_server->setFixtureDir(QStringLiteral(TOLLO_FIXTURES "/eskra"));
        QVERIFY(m_server->start(*m_tls));
        // The lambda captures this, which is why cleanupTestCase clears the clock before the
        // object goes away.
        SchoolTime::setClock([this] { return m_now; });
        StorageOptions options;
        options.settingsFile = m_dir.filePath(QStringLiteral("prefs.ini"));
        options.directory = m_dir.filePath(QStringLiteral("data"));
        // The process id in the service name keeps test runs that happen at the same time from
        // sharing secrets.
        options.secretService = QStringLiteral("TolloHomeworkModel-%1").arg(QCoreApplication::applicationPid());
        Storage::open(options);
        m_auth = std::make_unique<AuthStore>(Storage::instance());
        awaitSync(m_auth->save(QString::fromLatin1(FakeEskra::defaultToken)));
    }

    void cleanupTestCase()
    {
        // The state is dropped before the token is cleared.
        m_state.reset();
        if (m_auth)
            awaitSync(m_auth->clear());
        SchoolTime::setClock({});
    }

    void sections_data()
    {
        QTest::addColumn<bool>("handedIn");
        QTest::addColumn<QStringList>("starred");
        QTest::addColumn<QStringList>("finished");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("note");

        // Every data row has a note column; most rows expect no note.
        const int none = int(HomeworkModel::Note::None);
        QTest::newRow("by week") << true << QStringList() << QStringList() << ""
                                 << QStringList{"Overdue: h5", "This week: h1", "Next week: h2", "Later: h3", "No deadline: h4"}
                                 << none;
        // h3 is listed under Starred and also stays in its Later section, so starring adds the
        // work to a section without moving it.
        QTest::newRow("starred first") << true << QStringList{"h3"} << QStringList() << ""
                                       << QStringList{"Starred: h3", "Overdue: h5", "This week: h1", "Next week: h2",
                                                      "Later: h3", "No deadline: h4"}
                                       << none;
        // The finished work leaves its week sections and goes to the closing "Finished in Tollo"
        // section. "This week" and "Later" disappear once they are empty.
        QTest::newRow("ticked off") << true << QStringList() << QStringList{"h1", "h3"} << ""
                                    << QStringList{"Overdue: h5", "Next week: h2", "No deadline: h4", "Finished in Tollo: h1 h3"}
                                    << none;
        // With nothing handed in, h5 moves from the main "Overdue" section to a closing "Past
        // deadline" section at the end.
        QTest::newRow("no hand-ins: past deadline") << false << QStringList() << QStringList() << ""
                                                    << QStringList{"This week: h1", "Next week: h2", "Later: h3",
                                                                   "No deadline: h4", "Past deadline: h5"}
                                                    << none;
        QTest::newRow("search by title") << true << QStringList() << QStringList() << "macbeth" << QStringList{"Next week: h2"}
                                         << none;
        // The padding and capital letters still match, so the query is trimmed and compared
        // without case. It matches both "Mathematics" courses through the course name.
        QTest::newRow("search by course") << true << QStringList() << QStringList() << "  MATHEMATICS "
                                          << QStringList{"Overdue: h5", "This week: h1"} << none;
        QTest::newRow("no matches") << true << QStringList() << QStringList() << "chemistry" << QStringList()
                                    << int(HomeworkModel::Note::NoMatches);
        // The ticks were made in the order h1 h2 h4 h5, but the section lists h5 h1 h2 h4. That is
        // deadline order, with h4, which has no deadline, last.
        QTest::newRow("most ticked off") << true << QStringList{"h3"} << QStringList{"h1", "h2", "h4", "h5"} << ""
                                         << QStringList{"Starred: h3", "Later: h3", "Finished in Tollo: h5 h1 h2 h4"} << none;
        // Every open piece is ticked off, and "poster" matches only h6, which is handed in and
        // never listed. So the search finds nothing and the model gives the NoMatches note.
        QTest::newRow("nothing open") << true << QStringList() << QStringList{"h1", "h2", "h3", "h4", "h5"} << "poster"
                                      << QStringList() << int(HomeworkModel::Note::NoMatches);
    }

    void sections()
    {
        QFETCH(bool, handedIn);
        QFETCH(QStringList, starred);
        QFETCH(QStringList, finished);
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        QFETCH(int, note);
        loadState(homework(handedIn));
        // Marks are set on the state before the model is built, so the model's first build already
        // includes them.
        for (const QString &id : starred)
            m_state->toggleStar(id);
        for (const QString &id : finished)
            m_state->markHomeworkDone(id);
        HomeworkModel model;
        model.setState(m_state.get());
        model.setQuery(query);
        // The content stays List even when nothing matches. The empty case is reported through
        // note() instead.
        QCOMPARE(model.content(), HomeworkModel::Content::List);
        QCOMPARE(shown(model), expected);
        QCOMPARE(int(model.note()), note);
        // The link to past homework goes with a search.
        QCOMPARE(model.showPastLink(), query.isEmpty());
    }

    // Counts and footnotes of the headers, as the student reads them.
    void headers()
    {
        loadState(homework(false));
        m_state->markHomeworkDone(QStringLiteral("h1"));
        HomeworkModel model;
        model.setState(m_state.get());
        const QList<HomeworkSection> closing = model.closingSections()->rows();
        // One closing section holds h1, which was ticked off. The other holds h5, which is past
        // its deadline with nothing handed in.
        QCOMPARE(closing.size(), 2);
        // Ticked-off work is no longer to do: its header counts assignments.
        QCOMPARE(closing[0].countText, QStringLiteral("1 assignment"));
        QVERIFY(closing[0].footer.startsWith(QStringLiteral("Ticked off in Tollo")));
        QCOMPARE(closing[1].countText, QStringLiteral("1 assignment"));
        QVERIFY(closing[1].footer.contains(QStringLiteral("outside ESKRA")));
        // The text of the switch for past-deadline work follows the wording used when nothing was
        // handed in.
        QCOMPARE(model.showOverdueText(), QStringLiteral("Show past-deadline homework"));
    }

    // Rows write their texts only when a view asks; every role reads as the
    // deadline row of the same work does, and a day later the rows that stay
    // in place follow the clock rather than keep what they wrote.
    void rowTextsWhenAsked_data()
    {
        QTest::addColumn<bool>("handedIn");
        QTest::newRow("missed work is late") << true;
        QTest::newRow("missed work is past deadline") << false;
    }

    // Each row's data is compared with DeadlineRow::of built from the same Homework and the same
    // homework view. The role loop expects the roles from HomeworkIdRole to SpokenStatusRole to
    // have consecutive numbers.
    void rowTextsWhenAsked()
    {
        QFETCH(bool, handedIn);
        loadState(homework(handedIn));
        m_state->markHomeworkDone(QStringLiteral("h1"));
        HomeworkModel model;
        model.setState(m_state.get());
        // Turns on the past-deadline rows, so h5 is checked as well.
        model.setShowOverdue(true);
        const auto compareAll = [&](QStringList &openLines) {
            const HomeworkView view = m_state->homeworkView();
            for (HomeworkSectionListModel *sections : {model.sections(), model.closingSections()})
                for (const HomeworkSection &s : sections->rows())
                    for (int i = 0; i < s.rows->rowCount(); ++i) {
                        const QModelIndex index = s.rows->index(i);
                        const QString id = s.rows->data(index, DeadlineListModel::HomeworkIdRole).toString();
                        const auto h = std::find_if(m_state->homework().begin(), m_state->homework().end(),
                                                    [&](const Homework &w) { return w.id == id; });
                        // Every listed id must exist in the state's homework; a row without its
                        // Homework would fail here.
                        QVERIFY(h != m_state->homework().end());
                        const DeadlineRow expected = DeadlineRow::of(*h, view, m_state->fmt(), m_state->isNewHomework(id));
                        for (int role = DeadlineListModel::HomeworkIdRole; role <= DeadlineListModel::SpokenStatusRole; ++role)
                            QCOMPARE(s.rows->data(index, role), DeadlineListModel::roleData(expected, role));
                        openLines << id + QLatin1Char(' ') + s.rows->data(index, DeadlineListModel::OpenLineRole).toString();
                    }
        };
        // Puts m_now back when the function exits, even after a failed check, so later tests see
        // the original clock.
        const auto restoreClock = qScopeGuard([this, start = m_now] { m_now = start; });
        QStringList before, after;
        compareAll(before);
        // A QVERIFY inside the lambda returns only from the lambda, so a failure is checked for
        // here.
        if (QTest::currentTestFailed())
            return;
        // The clock is at 09:00 and h1 is due at 18:00 the next day: that is 33 hours. The spaces
        // around "in" and "h" are no-break spaces.
        QVERIFY2(before.contains(QStringLiteral("h1 Mathematics · Tomorrow 18:00\u00A0· in\u00A033\u00A0h")),
                 qPrintable(before.join(" | ")));
        m_now = m_now.addDays(1);
        // After the clock moves forward a day, rebuild must write the texts again: h1 now reads
        // "Today" and "in 9 h", and no row keeps its earlier text.
        model.rebuild();
        compareAll(after);
        // Moving the clock forward a day does not change the set of rows.
        QCOMPARE(after.size(), before.size());
        QVERIFY2(after.contains(QStringLiteral("h1 Mathematics · Today 18:00\u00A0· in\u00A09\u00A0h")),
                 qPrintable(after.join(" | ")));
    }

    // Ticking off moves the work to its section at once and into the stored
    // marks; undo brings it back and out of them. A star is undone the same way.
    void tickOffAndUndo()
    {
        loadState(homework(true));
        HomeworkModel model;
        model.setState(m_state.get());
        // Going through the model records an undo entry; calling m_state directly does not.
        model.toggleFinished(QStringLiteral("h1"));
        QCOMPARE(shown(model), (QStringList{"Overdue: h5", "Next week: h2", "Later: h3", "No deadline: h4", "Finished in Tollo: h1"}));
        QCOMPARE(model.undoText(), QStringLiteral("Marked \u201CWorksheet 4\u201D finished"));
        // The mark is stored in the preferences straight away, without waiting for undo to lapse.
        QVERIFY(Storage::instance().idSet(QLatin1String(PrefKeys::dismissedHomework)).contains(QStringLiteral("h1")));
        model.undo();
        QCOMPARE(model.undoText(), QString());
        QCOMPARE(shown(model), (QStringList{"Overdue: h5", "This week: h1", "Next week: h2", "Later: h3", "No deadline: h4"}));
        QVERIFY(!Storage::instance().idSet(QLatin1String(PrefKeys::dismissedHomework)).contains(QStringLiteral("h1")));
        // Undo is offered once.
        model.undo();
        // The second undo has no entry left, so h1 stays open.
        QVERIFY(!m_state->isDismissed(QStringLiteral("h1")));

        model.toggleStar(QStringLiteral("h2"));
        QCOMPARE(model.undoText(), QStringLiteral("Starred \u201CEssay on Macbeth\u201D"));
        QVERIFY(Storage::instance().idSet(QLatin1String(PrefKeys::starredHomework)).contains(QStringLiteral("h2")));
        model.undo();
        QVERIFY(!m_state->isStarred(QStringLiteral("h2")));
        QVERIFY(!Storage::instance().idSet(QLatin1String(PrefKeys::starredHomework)).contains(QStringLiteral("h2")));

        // Handed-in work cannot be ticked off; nothing is offered to undo.
        model.toggleFinished(QStringLiteral("h6"));
        QVERIFY(!m_state->isDismissed(QStringLiteral("h6")));
        QCOMPARE(model.undoText(), QString());
    }

    // The wide layout highlights the selected row; narrow never does, but
    // what was opened there is what the pane shows once the window widens.
    void selection()
    {
        loadState(homework(true));
        HomeworkModel model;
        model.setState(m_state.get());
        model.setWide(true);
        // In wide layout, opening h3 selects it.
        model.open(QStringLiteral("h3"));
        model.setWide(false);
        // Opening in narrow layout still replaces the selection and marks h2 as seen.
        model.open(QStringLiteral("h2"));
        QCOMPARE(model.selectedId(), QStringLiteral("h2"));
        QVERIFY(m_state->seen().contains(QStringLiteral("h2")));
        for (const HomeworkSection &s : model.sections()->rows())
            for (const HomeworkRow &r : s.rows->rows())
                QVERIFY(!r.highlighted);
        model.setWide(true);
        // Widening the window again brings back the selection made while narrow.
        QVERIFY(model.hasSelection());
        const auto highlighted = [&] {
            QStringList ids;
            for (const HomeworkSection &s : model.sections()->rows())
                for (const HomeworkRow &r : s.rows->rows())
                    if (r.highlighted)
                        ids << r.line.homeworkId;
            return ids;
        };
        QCOMPARE(highlighted(), QStringList{"h2"});
        // A refresh that drops the assignment leaves nothing selected to show.
        loadState(homework(true).mid(2));
        model.setState(m_state.get());
        QVERIFY(!model.hasSelection());
    }

    void emptyList_data()
    {
        QTest::addColumn<bool>("downloaded");
        QTest::addColumn<int>("content");
        QTest::newRow("never downloaded") << false << int(HomeworkModel::Content::LoadIssue);
        QTest::newRow("downloaded, none") << true << int(HomeworkModel::Content::NoHomework);
    }

    void emptyList()
    {
        QFETCH(bool, downloaded);
        QFETCH(int, content);
        // An empty list is still saved as a snapshot, which counts as downloaded with no homework.
        loadState({});
        if (!downloaded) {
            // Without a snapshot nothing was ever downloaded.
            m_state.reset();
            // Removes the snapshot file so that the new state loads with no snapshot at all, which
            // gives LoadIssue.
            QFile::remove(m_dir.filePath(QStringLiteral("data/tollo_cache_v2.json")));
            m_state = std::make_unique<AppState>(
                *m_auth, []() -> const L & { return lookupL(QStringLiteral("en")); },
                std::make_unique<EskraClient>(EskraConnection{m_server->origin(), {m_tls->certificate}, 5s, 5s}));
            awaitSync(m_state->load());
        }
        HomeworkModel model;
        model.setState(m_state.get());
        QCOMPARE(int(model.content()), content);
    }

    // The detail page downloads the instructions from the school: readable
    // text of the HTML, the author, and the teacher's feedback.
    void detailLoadsFromTheSchool()
    {
        loadState(homework(true));
        // The description is HTML; the test expects it back as plain text with the tags removed.
        // The answer field is also wrapped in a paragraph.
        m_server->setFixture(QStringLiteral("my_homework_list_edit_h2"),
                             R"({"model": {"description": "<p>Write about <b>symbols</b>.</p>", "author_id": "Ms Kowalska",
                                 "teacher_feedback": "Good start, tighten the ending.", "answer": "<p>My draft</p>"}})");
        HomeworkDetailModel detail;
        detail.setState(m_state.get());
        detail.setHomeworkId(QStringLiteral("h2"));
        // Loading is already true right after the id is set. The title is available at once from
        // the snapshot, before the download finishes.
        QVERIFY(detail.loading());
        QCOMPARE(detail.title(), QStringLiteral("Essay on Macbeth"));
        // QTRY_VERIFY keeps the event loop running, so the network reply can arrive.
        QTRY_VERIFY(!detail.loading());
        QCOMPARE(detail.errorText(), QString());
        QCOMPARE(detail.description(), QStringLiteral("Write about symbols."));
        QCOMPARE(detail.author(), QStringLiteral("Ms Kowalska"));
        QCOMPARE(detail.feedback(), QStringLiteral("Good start, tighten the ending."));
        QCOMPARE(detail.answer(), QStringLiteral("My draft"));
        QCOMPARE(detail.descriptionNote(), QString());
        QCOMPARE(detail.pageTitle(), QStringLiteral("English Literature"));
        // The link to the school page is built from the id and SchoolWeb's origin, not from the
        // test server.
        QCOMPARE(detail.schoolPage(), Eskra::homeworkPage(QStringLiteral("h2"), SchoolWeb::origin()));
        QCOMPARE(detail.schoolLinkText(), QStringLiteral("Open submission in ESKRA"));
    }

    // A download that fails shows its error in place of the instructions, the
    // rest of the page stays; Try again loads them.
    void detailFailureAndRetry()
    {
        loadState(homework(true));
        // From this point every request to the server gets HTTP status 503.
        m_server->setFault({EskraFault::Kind::status, {}, 503});
        HomeworkDetailModel detail;
        detail.setState(m_state.get());
        // hw-1 is not in the snapshot. Its details come from the server's fixture directory once
        // the fault is cleared.
        detail.setHomeworkId(QStringLiteral("hw-1"));
        QTRY_VERIFY(!detail.loading());
        QVERIFY2(!detail.errorText().isEmpty(), "no error shown");
        QCOMPARE(detail.description(), QString());
        // Nothing said about the missing instructions beside the error.
        QCOMPARE(detail.descriptionNote(), QString());
        m_server->clearFault();
        // load() clears the error and sets loading right away, before any reply comes in.
        detail.load();
        QVERIFY(detail.loading());
        QCOMPARE(detail.errorText(), QString());
        QTRY_VERIFY(!detail.loading());
        QCOMPARE(detail.errorText(), QString());
        QVERIFY2(detail.description().startsWith(QStringLiteral("Measure the angle of refraction")), qPrintable(detail.description()));
        QCOMPARE(detail.author(), QStringLiteral("Dr Nowak"));
        // Blank feedback and answer say nothing.
        QCOMPARE(detail.feedback(), QString());
        QCOMPARE(detail.answer(), QString());
    }

    // A page that moved on to another assignment drops the earlier download:
    // the stand-in answers the first request last, after the second is shown.
    void lateAnswerOfAnEarlierAssignmentIsDropped()
    {
        loadState(homework(true));
        // Each id has its own fixture, so the description shows which download was applied.
        m_server->setFixture(QStringLiteral("my_homework_list_edit_h2"), R"({"model": {"description": "essay"}})");
        m_server->setFixture(QStringLiteral("my_homework_list_edit_h3"), R"({"model": {"description": "project"}})");
        // The answer for h2 is delayed 400 ms, so it arrives after the answer for h3.
        m_server->setDelay(QStringLiteral("my_homework_list_edit_h2"), 400);
        // The request list is shared across tests, so only requests made after this point are
        // counted.
        const qsizetype before = m_server->requests().size();
        HomeworkDetailModel detail;
        detail.setState(m_state.get());
        detail.setHomeworkId(QStringLiteral("h2"));
        // Switching ids before the first reply arrives: the later id's download is the one that
        // must be applied.
        detail.setHomeworkId(QStringLiteral("h3"));
        QTRY_VERIFY(!detail.loading());
        QCOMPARE(detail.description(), QStringLiteral("project"));
        // The earlier answer has arrived by now, and changed nothing.
        QTest::qWait(700);
        // Removes the delay so it does not carry over into later tests that use the same server.
        m_server->setDelay(QStringLiteral("my_homework_list_edit_h2"), 0);
        // Both requests reached the server. The h2 answer arrived and was ignored.
        QCOMPARE(m_server->requests().size() - before, 2);
        QCOMPARE(detail.description(), QStringLiteral("project"));
        QCOMPARE(detail.title(), QStringLiteral("Project"));
        QVERIFY(!detail.loading());
    }
};

// A main without a GUI: only the models are tested, with no windows.
QTEST_GUILESS_MAIN(TestHomeworkModel)
#include "tst_homework_model.moc"
