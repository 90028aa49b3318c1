/*
 * AppState is tested against FakeEskra, a local HTTPS server started anew in init for each test.
 * It uses a certificate generated once and accepts the default token only. makeState saves a token
 * to a new AuthStore, then gives the state a real EskraClient for that server or a wrapper around
 * one. Between calls, tests change the server's fixtures, its accepted tokens or its faults. They
 * then check the lists, banner and issue, the snapshot and change files, and the requests the
 * server recorded. GatedClient and Gate hold answers that have already arrived until the test
 * opens the gate, so sign-out or a switch can land while a load waits.
 */
#include "app_state.h"

#include "calendar_feed.h"

#include "await_sync.h"
#include "demo.h"
#include "eskra_client.h"
#include "fake_eskra.h"
#include "school_time.h"
#include "storage.h"

#include "l10n/strings.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QCoroTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace SchoolTime;
using namespace std::chrono_literals;
using Kind = EskraFault::Kind;

namespace {

// The token FakeEskra accepts by default; init makes it the only one accepted and makeState stores
// it unless told otherwise.
const QString oldToken = QString::fromLatin1(FakeEskra::defaultToken);
// What the renewal callbacks in these tests return; a test makes the server accept it before it is
// used.
const QString freshToken = QStringLiteral("fresh-token-after-renewal-0123456789");

// Opened by the test: every call waiting at it goes on.
class Gate : public QObject
{
    Q_OBJECT
public:
    // How many calls are parked at the gate. Tests poll it with QTRY_COMPARE until the expected
    // number of answers has arrived before signing out or switching.
    int waiting = 0;
    // Emitting opened resumes every coroutine that awaits it at that moment; one that arrives
    // later waits for the next open.
    void open() { emit opened(); }
Q_SIGNALS:
    void opened();
};

// The school system's client whose answers, already received from the
// stand-in, are handed on only when the test opens the gate: a load that is
// still waiting while the student signs out or switches schools.
class GatedClient final : public SchoolProvider
{
public:
    // Takes ownership of the real client, but only refers to the gate, which must outlive every
    // held call.
    GatedClient(std::unique_ptr<EskraClient> client, Gate &gate)
        : m_client(std::move(client))
        , m_gate(gate)
    {
    }

    // Each fetch runs the real call, then holds its result at the gate.
    QCoro::Task<SchoolUser> fetchUser(QString token) override { return held(m_client->fetchUser(token)); }
    QCoro::Task<QList<CalendarEvent>> fetchCalendar(QString token, QDateTime from, QDateTime to) override
    {
        return held(m_client->fetchCalendar(token, from, to));
    }
    QCoro::Task<QList<Homework>> fetchHomework(QString token) override { return held(m_client->fetchHomework(token)); }
    QCoro::Task<HomeworkDetail> fetchHomeworkDetail(QString token, QString id) override
    {
        return held(m_client->fetchHomeworkDetail(token, id));
    }
    QCoro::Task<QList<Grade>> fetchGrades(QString token) override { return held(m_client->fetchGrades(token)); }
    // The system name is answered at once, without the gate.
    QString systemName() const override { return m_client->systemName(); }

private:
    // Awaits the real call first, so the request has gone out and its answer is in before the call
    // counts itself in waiting. A call that throws leaves at that first await and never reaches
    // the gate. waiting therefore counts only successful answers, and a test waiting for four of
    // them needs four good answers.
    template<typename T>
    QCoro::Task<T> held(QCoro::Task<T> call)
    {
        T result = co_await call;
        ++m_gate.waiting;
        co_await qCoro(&m_gate, &Gate::opened);
        --m_gate.waiting;
        co_return result;
    }

    std::unique_ptr<EskraClient> m_client;
    Gate &m_gate;
};

// Keeps each event id up to its first '#', or the whole id when it has none, so the list compares
// with the fixture's plain ids.
QStringList ids(const QList<CalendarEvent> &events)
{
    QStringList out;
    for (const CalendarEvent &e : events)
        out.append(e.id.section(QLatin1Char('#'), 0, 0));
    return out;
}

} // namespace

// Lets EskraFault be a column of QTest's data tables.
Q_DECLARE_METATYPE(EskraFault)

// AppState against the local HTTPS stand-in of the school system.
class TestAppStateEskra : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    Storage *m_storage = nullptr;
    // Filled once in initTestCase, and client() dereferences it, so no client can be made before
    // then.
    std::optional<TestTls> m_tls;
    // A fresh stand-in per test, so fixture overrides and faults never carry over.
    std::unique_ptr<FakeEskra> m_server;
    // The time the replaced clock returns.
    QDateTime m_now;
    // Token holders of every state made in a test, kept alive as long as the test object so no
    // state outlives the AuthStore it refers to.
    std::vector<std::unique_ptr<AuthStore>> m_auths;

    // A fresh client for the current server's origin that accepts the test certificate; the two 5
    // s values are passed to EskraConnection as they stand.
    std::unique_ptr<EskraClient> client() const
    {
        return std::make_unique<EskraClient>(EskraConnection{m_server->origin(), {m_tls->certificate}, 5s, 5s});
    }

    // A state as the app builds it at start, signed in with `token` when given.
    std::unique_ptr<AppState> makeState(std::optional<QString> token = oldToken, std::unique_ptr<SchoolProvider> provider = nullptr,
                                        bool background = false, QString language = QStringLiteral("en"))
    {
        // The token is saved before the state exists, and awaitSync waits for the save to finish.
        // With no token, whatever an earlier state stored stays in the secret store;
        // restartOfflineShowsTheSnapshot relies on that.
        m_auths.push_back(std::make_unique<AuthStore>(*m_storage));
        AuthStore &auth = *m_auths.back();
        if (token)
            awaitSync(auth.save(*token));
        // The language is captured by value, so unlike the sample-school tests it is fixed for the
        // state's whole life.
        auto state = std::make_unique<AppState>(auth, [language]() -> const L & { return lookupL(language); },
                                                provider ? std::move(provider) : client(), background);
        return state;
    }

    // A file that cannot be opened reads as empty, so a comparison with bytes saved earlier also
    // fails when the file has vanished.
    QByteArray fileBytes(const char *name) const
    {
        QFile f(m_storage->filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool fileExists(const char *name) const { return QFile::exists(m_storage->filePath(QString::fromLatin1(name))); }

    // Counts recorded requests that carry the token as a bearer Authorization header or anywhere
    // in the URL query.
    int requestsWith(const QString &token) const
    {
        int n = 0;
        for (const ReceivedRequest &r : m_server->requests()) {
            if (r.header("Authorization") == "Bearer " + token.toUtf8() || r.url.query().contains(token))
                ++n;
        }
        return n;
    }

    // Each QVERIFY here returns from this helper only; the failure is still recorded, but the
    // calling test carries on after the call.
    void verifyNothingOfTheAccount(const AppState &state)
    {
        QVERIFY(!state.user());
        QVERIFY(state.events().isEmpty() && state.weekEvents().isEmpty() && state.homework().isEmpty() && state.grades().isEmpty());
        QVERIFY(state.changes().isEmpty() && state.loadedWeeks().isEmpty());
        QVERIFY(!state.lastUpdated() && !state.issue() && !state.banner());
        QVERIFY(!state.refreshing());
        QVERIFY(!fileExists(SchoolCache::fileName));
        QVERIFY(!fileExists(ChangeTracker::fileName));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The token store needs a secret service, and the test script provides one through a
        // private session bus.
        QVERIFY2(qgetenv("TOLLO_KEYRING") == "1", "run through scripts/test: it starts a private session bus with a keyring");
        StorageOptions options;
        options.directory = m_dir.filePath(QStringLiteral("data"));
        options.settingsFile = m_dir.filePath(QStringLiteral("prefs.ini"));
        options.secretService = QStringLiteral("TolloStateEskraTest-%1").arg(QCoreApplication::applicationPid());
        m_storage = &Storage::open(options);
        // One certificate serves every server this test starts; without it no client can connect,
        // so the test case stops here.
        m_tls = TestTls::generate();
        QVERIFY2(m_tls, "openssl could not make a test certificate");
        setClock([this] { return m_now; });
    }
    void cleanupTestCase() { setClock({}); }
    void init()
    {
        // Wednesday 26 March 2025: the outlook weeks start 24 March, 31 March, 7 and 14 April.
        m_now = fromWall(2025, 3, 26, 10, 0);
        // Each test starts with no preferences, no snapshot and no change history.
        m_storage->preferences().clear();
        m_storage->remove(QString::fromLatin1(SchoolCache::fileName));
        m_storage->remove(QString::fromLatin1(ChangeTracker::fileName));
        m_server = std::make_unique<FakeEskra>();
        QVERIFY(m_server->start(*m_tls));
        // Only the default token is accepted until a test changes the list.
        m_server->setTokens({oldToken});
    }

    void fullRefreshFillsListsAndWritesSnapshot()
    {
        auto state = makeState();
        awaitSync(state->load());
        QVERIFY(!state->needsSignIn());
        awaitSync(state->refresh());
        QVERIFY(!state->issue());
        QVERIFY(state->user());
        // The five events of the default fixture over the four outlook weeks, in the order the
        // state keeps them.
        QCOMPARE(ids(state->events()), QStringList({"L-100", "L-101", "C-7", "E-1", "L-102"}));
        QCOMPARE(state->weekEvents(), state->events());
        QVERIFY(!state->homework().isEmpty());
        QVERIFY(!state->grades().isEmpty());
        QCOMPARE(state->lastUpdated(), std::optional<QDateTime>(m_now));
        QCOMPARE(state->loadedWeeks(), Timetable::outlookWeeks(fromWall(2025, 3, 24)));
        // Exactly four requests reach the server for a full refresh.
        QCOMPARE(m_server->requests().size(), 4);

        // The snapshot on disk matches what is shown, stamped with the refresh time.
        const auto snapshot = SchoolCache::load();
        QVERIFY(snapshot);
        QCOMPARE(snapshot->events, state->events());
        QCOMPARE(snapshot->homework, state->homework());
        QCOMPARE(snapshot->grades, state->grades());
        QCOMPARE(snapshot->user, state->user());
        QCOMPARE(snapshot->savedAt, m_now);
        const auto changes = m_storage->readJson(QString::fromLatin1(ChangeTracker::fileName));
        // The first refresh marks the change file as seeded and reports no changes.
        QVERIFY(changes && (*changes)["seeded"] == Json(true));
        QVERIFY(state->changes().isEmpty());
    }

    // A later load reports what is new since the one before; dismissing empties the news.
    void secondRefreshFindsChanges()
    {
        auto state = makeState();
        QList<QList<ChangeItem>> told;
        state->onRefreshed = [&](QList<ChangeItem> news) -> QCoro::Task<void> {
            told.append(news);
            co_return;
        };
        awaitSync(state->load());
        awaitSync(state->refresh());
        // Ten minutes between refreshes; each one may report news against the one before.
        m_now = m_now.addSecs(600);
        awaitSync(state->refresh());
        // The new grades: two Mathematics rows for the same test with grades 8 and " 6 ", a row
        // with empty fields, and a Physics grade. Only the Physics row is reported as new.
        m_server->setFixture(QStringLiteral("grades_student_list"), R"({"data": [{"rowsData": [
            {"ci_name": "Mathematics", "column_name": "Algebra test", "group_name": "Term 1", "grade": "8"},
            {"ci_name": "Mathematics", "column_name": "Algebra test", "group_name": "Term 1", "grade": " 6 "},
            {"ci_name": "", "column_name": "", "grade": ""},
            {"ci_name": "Physics", "column_name": "Mechanics test", "group_name": "Term 1", "grade": "9"}]}]})");
        m_now = m_now.addSecs(600);
        awaitSync(state->refresh());
        // The fixture's assignments without an id are the same ones on every load.
        QVERIFY(told[1].isEmpty());
        // Keeps only the grade items of a news list.
        const auto grades = [](const QList<ChangeItem> &items) {
            QList<ChangeItem> out;
            std::copy_if(items.begin(), items.end(), std::back_inserter(out), [](const ChangeItem &i) { return i.kind == ChangeKind::grade; });
            return out;
        };
        QCOMPARE(told.size(), 3);
        QVERIFY(told[0].isEmpty());
        QVERIFY(grades(told[1]).isEmpty());
        const auto news = grades(told[2]);
        QCOMPARE(news.size(), 1);
        QCOMPARE(news[0].title, QStringLiteral("Physics"));
        QCOMPARE(news[0].detail, QStringLiteral("Mechanics test: 9"));
        // The news is stamped with the time of the third refresh, 20 minutes after the first.
        QCOMPARE(news[0].noticed, m_now);
        QCOMPARE(grades(state->changes()), news);
        awaitSync(state->dismissChanges());
        QVERIFY(state->changes().isEmpty());
        // Dismissing also empties what the change tracker keeps as pending.
        QVERIFY(ChangeTracker::pending().isEmpty());
    }

    // The school sends two assignments without an id. Across a restart against
    // the same answer they stay the same assignments: no change alert, the
    // one marked finished stays finished, and the calendar file kept up to
    // date says the same (the same UIDs, not even rewritten).
    void homeworkWithoutIdAcrossARestart()
    {
        // The first two assignments have no id; only the lab report has one.
        m_server->setFixture(QStringLiteral("my_homework_list"), R"({"data": {"rowsData": [
            {"homework_name": "Reading log: chapter 7", "ci_name": "History", "hw_type": "H", "deadline": "2025-04-02 23:59"},
            {"homework_name": "Poster", "ci_name": "Art", "hw_type": "H", "deadline": "2025-04-04 23:59"},
            {"id": "hw-1", "homework_name": "Lab report", "ci_name": "Physics", "deadline": "2025-04-03 23:59"}]}})");
        // With calendar sync on, each refresh writes the calendar file. The scope guard removes
        // those files when the test returns, even after a failed check.
        m_storage->preferences().setValue(QLatin1String(PrefKeys::calendarSyncEnabled), true);
        const auto cleanup = qScopeGuard([this] { CalendarFeed::removeFiles(); });
        QList<QList<ChangeItem>> told;
        // One start of the app: a new state that loads, refreshes and adds its news to told.
        const auto run = [&] {
            auto state = makeState();
            state->onRefreshed = [&](QList<ChangeItem> news) -> QCoro::Task<void> {
                told.append(news);
                co_return;
            };
            awaitSync(state->load());
            awaitSync(state->refresh());
            return state;
        };
        const auto reading = [](const AppState &state) {
            const QList<Homework> all = state.homework();
            const auto it = std::find_if(all.begin(), all.end(), [](const Homework &h) { return h.title == QStringLiteral("Reading log: chapter 7"); });
            return it == all.end() ? QString() : it->id;
        };
        QString id;
        QByteArray calendar;
        {
            auto state = run();
            id = reading(*state);
            QVERIFY(!id.isEmpty());
            // Marking the reading log finished takes its deadline out of the calendar file.
            state->markHomeworkDone(id);
            QFile file(CalendarFeed::path(*state));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            calendar = file.readAll();
        }
        // Its deadline is gone from the calendar; the poster's is there.
        QVERIFY(!calendar.contains("deadline-" + id.toLatin1()));
        // Three assignments less the finished one leave two deadlines.
        QCOMPARE(calendar.count("UID:deadline-"), 2);

        // An hour later, the same server answer is loaded again by a new state.
        m_now = m_now.addSecs(3600);
        auto state = run();
        QCOMPARE(told.size(), 2);
        // The restart's refresh reports nothing new, though two assignments carry no id from the
        // school.
        QCOMPARE(told[1], QList<ChangeItem>());
        QVERIFY(state->changes().isEmpty());
        // The id the state gave the reading log is the same after the restart, so its done mark
        // still applies.
        QCOMPARE(reading(*state), id);
        QVERIFY(state->dismissed().contains(id));
        const QList<Homework> open = state->openHomework();
        QVERIFY(std::none_of(open.begin(), open.end(), [&](const Homework &h) { return h.id == id; }));
        QFile file(CalendarFeed::path(*state));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The calendar file is byte for byte the same as before the restart.
        QCOMPARE(file.readAll(), calendar);
    }

    void restartOfflineShowsTheSnapshot()
    {
        {
            auto state = makeState();
            awaitSync(state->load());
            awaitSync(state->refresh());
        }
        const QByteArray saved = fileBytes(SchoolCache::fileName);
        const QDateTime savedAt = m_now;
        // Three hours later every connection is reset, which the state reports as offline.
        m_now = m_now.addSecs(3 * 3600);
        m_server->setFault(EskraFault{Kind::reset});

        // The state reads the token the first state saved.
        auto state = makeState(std::nullopt); // the token comes from the secret store
        awaitSync(state->load());
        QVERIFY(!state->needsSignIn());
        QCOMPARE(ids(state->events()), QStringList({"L-100", "L-101", "C-7", "E-1", "L-102"}));
        QVERIFY(!state->homework().isEmpty() && state->user());
        QCOMPARE(state->lastUpdated(), std::optional<QDateTime>(savedAt));
        // Three hours since the stamp reads as three hours ago.
        QCOMPARE(state->lastUpdatedText(m_now), std::optional<QString>(QStringLiteral("Updated 3 hours ago")));

        // The refresh at start fails: the shown data and the file stay, a banner says why.
        const auto homework = state->homework();
        awaitSync(state->bootstrap());
        QVERIFY(state->banner());
        QCOMPARE(state->banner()->kind, SchoolErrorKind::offline);
        QCOMPARE(state->issue(), state->banner());
        QCOMPARE(state->homework(), homework);
        QCOMPARE(state->lastUpdated(), std::optional<QDateTime>(savedAt));
        // A failed refresh does not touch the snapshot file.
        QCOMPARE(fileBytes(SchoolCache::fileName), saved);
        QVERIFY(!state->refreshing());
    }

    // A 503 answer is shown as the portal being unavailable and a body that is not JSON as a bad
    // answer. The row named for one failing request out of four expects forbidden, and the rest of
    // the refresh is thrown away too.
    void failedRefreshKeepsDataAndSnapshot_data()
    {
        QTest::addColumn<EskraFault>("fault");
        QTest::addColumn<int>("kind");
        QTest::newRow("503") << EskraFault{Kind::status, {}, 503} << int(SchoolErrorKind::portalUnavailable);
        QTest::newRow("not json") << EskraFault{Kind::notJson} << int(SchoolErrorKind::badResponse);
        QTest::newRow("only one of four fails") << EskraFault{Kind::status, {}, 403, {}, 1} << int(SchoolErrorKind::forbidden);
    }
    void failedRefreshKeepsDataAndSnapshot()
    {
        QFETCH(EskraFault, fault);
        QFETCH(int, kind);
        auto state = makeState();
        awaitSync(state->load());
        awaitSync(state->refresh());
        const QByteArray saved = fileBytes(SchoolCache::fileName);
        const auto events = state->events();
        const auto homework = state->homework();
        const auto grades = state->grades();
        const auto updated = state->lastUpdated();
        // Fifteen minutes later, so a refresh that wrongly went through would change the stamp.
        m_now = m_now.addSecs(900);
        m_server->setFault(fault);
        awaitSync(state->refresh());
        QVERIFY(state->banner());
        QCOMPARE(int(state->banner()->kind), kind);
        // The banner always carries a text that is not empty.
        QVERIFY(state->banner()->text && !state->banner()->text->isEmpty());
        QCOMPARE(state->events(), events);
        QCOMPARE(state->homework(), homework);
        QCOMPARE(state->grades(), grades);
        QCOMPARE(state->lastUpdated(), updated);
        QCOMPARE(fileBytes(SchoolCache::fileName), saved);
        QVERIFY(!state->needsSignIn());
        // The next good refresh clears both.
        m_server->clearFault();
        awaitSync(state->refresh());
        QVERIFY(!state->banner() && !state->issue());
    }

    void refusedTokenIsRenewedOnceAndRetried()
    {
        auto state = makeState();
        awaitSync(state->load());
        QStringList renewedFrom;
        // Slow enough that the other three refusals wait for this renewal.
        state->renewSession = [&](std::optional<QString> refused) -> QCoro::Task<std::optional<QString>> {
            renewedFrom.append(refused.value_or(QString()));
            QTimer timer;
            timer.start(300ms);
            co_await timer;
            co_return freshToken;
        };
        // From now on the server refuses the stored token and accepts only the renewed one.
        m_server->setTokens({freshToken});
        awaitSync(state->refresh());
        // Four refusals lead to a single renewal, started from the old token.
        QCOMPARE(renewedFrom, QStringList({oldToken}));
        QVERIFY(!state->issue());
        QVERIFY(!state->homework().isEmpty());
        QCOMPARE(state->auth().token(), std::optional<QString>(freshToken));
        // Each of the four requests goes out once with the old token and once more with the
        // renewed one.
        QCOMPARE(requestsWith(oldToken), 4);
        QCOMPARE(requestsWith(freshToken), 4);
    }

    void twoLoadsShareOneRenewal()
    {
        auto state = makeState();
        awaitSync(state->load());
        int renewals = 0;
        state->renewSession = [&](std::optional<QString>) -> QCoro::Task<std::optional<QString>> {
            ++renewals;
            QTimer timer;
            timer.start(300ms);
            co_await timer;
            co_return freshToken;
        };
        m_server->setTokens({freshToken});
        // Both loads start before either is awaited, so their refusals overlap and share the one
        // renewal.
        auto grades = state->loadGrades();
        auto homework = state->reloadHomework();
        awaitSync(std::move(grades));
        awaitSync(std::move(homework));
        QCOMPARE(renewals, 1);
        QVERIFY(!state->grades().isEmpty());
        QVERIFY(!state->homework().isEmpty());
        // One retry per load with the renewed token.
        QCOMPARE(requestsWith(freshToken), 2);
        QVERIFY(!state->issue());

        // A call refused after another one stored a new token retries with that token, no renewal.
        const QString another = QStringLiteral("another-token-0123456789abcdef");
        // Forgets the requests recorded so far, so the counts below cover only this late call.
        m_server->clearRecord();
        m_server->setTokens({another});
        auto late = state->loadGrades(); // already sent with the stored token
        auto saving = state->auth().save(another); // the new token is in place before the refusal comes back
        awaitSync(std::move(late));
        awaitSync(std::move(saving));
        QCOMPARE(renewals, 1);
        // The late call's first try used the stored token and its retry used the one saved
        // meanwhile; no renewal ran.
        QCOMPARE(requestsWith(freshToken), 1);
        QCOMPARE(requestsWith(another), 1);
        QVERIFY(!state->issue());
    }

    // A renewal can be missing, give nothing, or give back the refused token; all three must end
    // in sign-out.
    void renewalThatFailsSignsOut_data()
    {
        QTest::addColumn<int>("answer"); // 0: no callback, 1: none, 2: the refused token again
        QTest::newRow("no renewal set") << 0;
        QTest::newRow("renewal gives none") << 1;
        QTest::newRow("renewal gives the old token") << 2;
    }
    void renewalThatFailsSignsOut()
    {
        QFETCH(int, answer);
        auto state = makeState();
        awaitSync(state->load());
        awaitSync(state->refresh());
        QVERIFY(fileExists(SchoolCache::fileName));
        int renewals = 0;
        if (answer > 0) {
            // Counts renewals; answer 1 gives nothing and answer 2 gives back the refused token.
            state->renewSession = [&, answer](std::optional<QString> refused) -> QCoro::Task<std::optional<QString>> {
                ++renewals;
                co_return answer == 1 ? std::nullopt : refused;
            };
        }
        m_server->clearRecord();
        // No token is accepted any more.
        m_server->setTokens({});
        awaitSync(state->refresh());
        // The callback, when set, is asked once for the whole refresh.
        QCOMPARE(renewals, answer > 0 ? 1 : 0);
        QVERIFY(state->needsSignIn());
        QVERIFY(!state->auth().token());
        // The sign-out leaves no token, lists or files of the account.
        verifyNothingOfTheAccount(*state);
        // No second try after a failed renewal.
        QCOMPARE(m_server->requests().size(), 4);
    }

    // A renewal that came back empty during a detail load (a passing failure)
    // does not doom the next load: the next refresh renews again.
    void failedRenewalIsTriedAgainInTheNextLoad()
    {
        auto state = makeState();
        awaitSync(state->load());
        QStringList renewedFrom;
        // The first renewal gives nothing and the second gives the fresh token.
        state->renewSession = [&](std::optional<QString> refused) -> QCoro::Task<std::optional<QString>> {
            renewedFrom.append(refused.value_or(QString()));
            // The state is asked to renew twice, from the old token both times, because the failed
            // renewal stored nothing.
            co_return renewedFrom.size() == 1 ? std::nullopt : std::optional<QString>(freshToken);
        };
        m_server->setTokens({});
        try {
            awaitSync(state->readHomeworkDetail(QStringLiteral("hw-1")));
            QFAIL("a refused token that cannot be renewed must fail the detail");
        } catch (const SchoolException &e) {
            QCOMPARE(e.kind(), SchoolErrorKind::unauthorized);
        }
        QCOMPARE(renewedFrom, QStringList({oldToken}));
        // A failed renewal in a detail load fails that load only and leaves the student signed in.
        QVERIFY(!state->needsSignIn());

        m_server->setTokens({freshToken});
        awaitSync(state->refresh());
        // The second renewal also starts from the old token, as nothing new was stored.
        QCOMPARE(renewedFrom, QStringList({oldToken, oldToken}));
        QVERIFY(!state->needsSignIn());
        QCOMPARE(state->auth().token(), std::optional<QString>(freshToken));
        QVERIFY(state->user() && !state->homework().isEmpty());
        QVERIFY(!state->issue());
    }

    // A renewal still running when the student signs out ends for the old
    // account only: the next account's refused call starts its own.
    void renewalBeforeSignOutIsNotShared()
    {
        auto state = makeState();
        awaitSync(state->load());
        Gate gate;
        QStringList renewedFrom;
        const QString nextToken = QStringLiteral("next-account-token-0123456789");
        // The first renewal, for the old account, is parked at the gate; any later one answers at
        // once with the fresh token.
        state->renewSession = [&](std::optional<QString> refused) -> QCoro::Task<std::optional<QString>> {
            renewedFrom.append(refused.value_or(QString()));
            if (renewedFrom.size() == 1) {
                ++gate.waiting;
                co_await qCoro(&gate, &Gate::opened);
                co_return QStringLiteral("old-account-renewed-0123456789");
            }
            co_return freshToken;
        };
        m_server->setTokens({});
        auto oldRefresh = state->refresh();
        // Waits until the old account's renewal is parked before signing out.
        QTRY_COMPARE(gate.waiting, 1);
        awaitSync(state->logout());

        // The next student signs in; the school refuses that token too.
        auto signIn = state->didAuthenticate(nextToken);
        m_server->setTokens({freshToken});
        QTRY_COMPARE(renewedFrom.size(), 2);
        // The second renewal starts from the new account's token, not from the parked one.
        QCOMPARE(renewedFrom.last(), nextToken);
        awaitSync(std::move(signIn));
        // Only now does the old account's renewal return its token, and it must not replace the
        // new account's one.
        gate.open();
        awaitSync(std::move(oldRefresh));
        QVERIFY(!state->needsSignIn());
        // The new account's renewed token is the one kept.
        QCOMPARE(state->auth().token(), std::optional<QString>(freshToken));
        QVERIFY(state->user() && !state->homework().isEmpty());
        QVERIFY(!state->issue() && !state->banner());
    }

    void expiredSessionInTheBackgroundChangesNothing()
    {
        // A background state; no renewal is set, so the refusal below cannot be renewed.
        auto state = makeState(oldToken, nullptr, true);
        awaitSync(state->load());
        awaitSync(state->refresh());
        const QByteArray saved = fileBytes(SchoolCache::fileName);
        const auto homework = state->homework();
        m_server->setTokens({});
        awaitSync(state->refresh());
        QVERIFY(!state->needsSignIn());
        // A refusal in the background keeps the token, the data and the snapshot, and shows no
        // banner.
        QCOMPARE(state->auth().token(), std::optional<QString>(oldToken));
        QCOMPARE(state->homework(), homework);
        QVERIFY(!state->banner());
        QCOMPARE(fileBytes(SchoolCache::fileName), saved);
    }

    // The load is cut short by signing out, or by switching to the sample school.
    void signOutOrSampleSchoolWhileRefreshWaits_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::newRow("sign-out") << false;
        QTest::newRow("sample school") << true;
    }
    void signOutOrSampleSchoolWhileRefreshWaits()
    {
        QFETCH(bool, demo);
        Gate gate;
        // Every answer of this state's client waits at the gate.
        auto state = makeState(oldToken, std::make_unique<GatedClient>(client(), gate));
        awaitSync(state->load());
        int told = 0;
        state->onRefreshed = [&](QList<ChangeItem>) -> QCoro::Task<void> {
            ++told;
            co_return;
        };
        auto refresh = state->refresh();
        // All four answers of the refresh have arrived and are held.
        QTRY_COMPARE(gate.waiting, 4);
        QVERIFY(state->refreshing());
        if (demo)
            awaitSync(state->startDemo());
        else
            awaitSync(state->logout());
        const int toldBefore = told;
        gate.open();
        awaitSync(std::move(refresh));
        // The released answers of the old account bring no news call, no files and no banner.
        QCOMPARE(told, toldBefore);
        QVERIFY(!state->refreshing());
        QVERIFY(!state->banner() && !state->issue());
        QVERIFY(!fileExists(SchoolCache::fileName));
        QVERIFY(!fileExists(ChangeTracker::fileName));
        if (demo) {
            // The sample school's data is shown, not the old account's.
            QCOMPARE(state->user(), std::optional<SchoolUser>(DemoSchool::user()));
            QCOMPARE(state->homework(), DemoSchool::homework());
            QCOMPARE(state->grades(), DemoSchool::grades());
        } else {
            QVERIFY(state->needsSignIn());
            verifyNothingOfTheAccount(*state);
        }
    }

    void signOutWhileRenewalWaits()
    {
        auto state = makeState();
        awaitSync(state->load());
        Gate gate;
        // The renewal waits at the gate until the test opens it.
        state->renewSession = [&](std::optional<QString>) -> QCoro::Task<std::optional<QString>> {
            ++gate.waiting;
            co_await qCoro(&gate, &Gate::opened);
            co_return freshToken;
        };
        m_server->setTokens({freshToken});
        auto refresh = state->refresh();
        // Sign-out comes while the renewal is parked.
        QTRY_COMPARE(gate.waiting, 1);
        awaitSync(state->logout());
        gate.open();
        awaitSync(std::move(refresh));
        // The renewed token is neither stored nor used.
        QVERIFY(!state->auth().token());
        // No request goes out with the renewed token.
        QCOMPARE(requestsWith(freshToken), 0);
        QVERIFY(state->needsSignIn());
        verifyNothingOfTheAccount(*state);
    }

    void ensureWeek()
    {
        auto state = makeState();
        awaitSync(state->load());
        awaitSync(state->refresh());
        const auto outlook = state->events();
        const QByteArray saved = fileBytes(SchoolCache::fileName);
        // The new calendar answer: L-900 on 29 April and L-901 on 8 April, in the week of 7 April.
        m_server->setFixture(QStringLiteral("calendar_sp"), R"({"calendar_lesson_sp": [
            {"Id": "L-900", "StartTime": "2025-04-29 08:30", "EndTime": "2025-04-29 09:25", "app_eventContent": "Art"},
            {"Id": "L-901", "StartTime": "2025-04-08 08:30", "EndTime": "2025-04-08 09:25", "app_eventContent": "Music"}]})");

        // Five weeks ahead: only the browsed weeks change; the outlook and the snapshot stay.
        awaitSync(state->ensureWeek(fromWall(2025, 4, 30, 12)));
        // Wednesday 30 April lies in the week of 28 April, past the outlook weeks that end with
        // the week of 14 April.
        QVERIFY(state->hasLoadedWeek(fromWall(2025, 4, 28)));
        QCOMPARE(state->events(), outlook);
        // Only L-900 is listed on 29 April.
        QCOMPARE(ids(state->scheduleOn(fromWall(2025, 4, 29))), QStringList({"L-900"}));
        QCOMPARE(fileBytes(SchoolCache::fileName), saved);

        // An outlook week forced again: replaced in both lists, events sorted, snapshot written.
        awaitSync(state->ensureWeek(fromWall(2025, 4, 7), true));
        // L-102 of the earlier answer was in the week of 7 April, and L-901 now takes its place at
        // the end.
        QCOMPARE(ids(state->events()), QStringList({"L-100", "L-101", "C-7", "E-1", "L-901"}));
        QCOMPARE(ids(state->scheduleOn(fromWall(2025, 4, 8))), QStringList({"L-901"}));
        // Nothing is left on 7 April after the replacement.
        QVERIFY(state->scheduleOn(fromWall(2025, 4, 7)).isEmpty());
        // Forcing an outlook week rewrites the snapshot with the new events.
        QCOMPARE(SchoolCache::load()->events, state->events());
        QVERIFY(!state->loadingWeek());

        // A failed week load shows a banner and leaves the lists.
        m_server->setFault(EskraFault{Kind::status, {}, 503});
        const auto weekEvents = state->weekEvents();
        // 6 May is a week not loaded yet; its 503 leaves it unloaded and weekEvents unchanged.
        awaitSync(state->ensureWeek(fromWall(2025, 5, 6)));
        QCOMPARE(state->banner()->kind, SchoolErrorKind::portalUnavailable);
        QCOMPARE(state->weekEvents(), weekEvents);
        QVERIFY(!state->hasLoadedWeek(fromWall(2025, 5, 6)));
    }

    // A detail that arrives after sign-out is dropped, and the screen has nothing to say about it.
    void detailAfterSignOutIsDropped()
    {
        Gate gate;
        // The detail's answer waits at the gate.
        auto state = makeState(oldToken, std::make_unique<GatedClient>(client(), gate));
        awaitSync(state->load());
        auto detail = state->readHomeworkDetail(QStringLiteral("hw-1"));
        // The detail's answer is in and held.
        QTRY_COMPARE(gate.waiting, 1);
        awaitSync(state->logout());
        gate.open();
        try {
            awaitSync(std::move(detail));
            QFAIL("the detail of the old account must not arrive");
        } catch (...) {
            // errorText gives no text for this failure, so the screen shows nothing for it.
            QCOMPARE(state->errorText(std::current_exception()), std::nullopt);
        }
    }

    // Grades or homework alone: a good answer replaces that list and the
    // snapshot, leaving the other list alone; a failed one keeps both and
    // shows the issue.
    void oneListReloads_data()
    {
        // Each row reloads one list, with the server answering well or with 503.
        QTest::addColumn<bool>("grades");
        QTest::addColumn<bool>("fails");
        QTest::newRow("grades") << true << false;
        QTest::newRow("homework") << false << false;
        QTest::newRow("grades, 503") << true << true;
        QTest::newRow("homework, 503") << false << true;
    }
    void oneListReloads()
    {
        QFETCH(bool, grades);
        QFETCH(bool, fails);
        auto state = makeState();
        awaitSync(state->load());
        awaitSync(state->refresh());
        const QByteArray saved = fileBytes(SchoolCache::fileName);
        const auto homeworkBefore = state->homework();
        const auto gradesBefore = state->grades();
        if (grades)
            m_server->setFixture(QStringLiteral("grades_student_list"), R"({"data": [{"rowsData": [
                {"ci_name": "Physics", "column_name": "Optics quiz", "group_name": "Term 2", "grade": "4"}]}]})");
        else
            m_server->setFixture(QStringLiteral("my_homework_list"), R"({"data": {"grid": {"rowsData": [
                {"id": "hw-9", "homework_name": "Essay", "ci_name": "History", "deadline": "2025-04-09 23:59", "status": "assigned"}]}}})");
        if (fails)
            m_server->setFault(EskraFault{Kind::status, {}, 503});
        // One request for one list, the grades or the homework.
        awaitSync(grades ? state->loadGrades() : state->reloadHomework());
        if (fails) {
            QCOMPARE(state->banner()->kind, SchoolErrorKind::portalUnavailable);
            QCOMPARE(state->grades(), gradesBefore);
            QCOMPARE(state->homework(), homeworkBefore);
            // A failed reload leaves the snapshot bytes unchanged.
            QCOMPARE(fileBytes(SchoolCache::fileName), saved);
            return;
        }
        QVERIFY(!state->banner());
        if (grades) {
            QCOMPARE(state->grades().size(), 1);
            QCOMPARE(state->grades()[0].assessment, QStringLiteral("Optics quiz"));
            QCOMPARE(state->homework(), homeworkBefore);
        } else {
            QCOMPARE(state->homework().size(), 1);
            QCOMPARE(state->homework()[0].id, QStringLiteral("hw-9"));
            QCOMPARE(state->grades(), gradesBefore);
        }
        // The snapshot on disk is the one a restart shows.
        const auto snapshot = SchoolCache::load();
        QVERIFY(snapshot);
        // The snapshot now holds the reloaded list next to the one left alone.
        QCOMPARE(snapshot->grades, state->grades());
        QCOMPARE(snapshot->homework, state->homework());
    }

    // The data folder cannot be written (a full or vanished disk): the download
    // fails as a whole, in the student's language, and nothing on screen moves
    // ahead of what a restart would show.
    void downloadThatCannotBeSavedChangesNothing_data()
    {
        QTest::addColumn<QString>("load");
        QTest::newRow("full refresh") << QStringLiteral("refresh");
        QTest::newRow("grades") << QStringLiteral("grades");
        QTest::newRow("homework") << QStringLiteral("homework");
        QTest::newRow("this week") << QStringLiteral("week");
    }
    void downloadThatCannotBeSavedChangesNothing()
    {
        QFETCH(QString, load);
        // A state whose texts are in Polish, so the check below reads the Polish text.
        auto state = makeState(oldToken, nullptr, false, QStringLiteral("pl"));
        awaitSync(state->load());
        awaitSync(state->refresh());
        const QByteArray saved = fileBytes(SchoolCache::fileName);
        const auto events = state->events();
        const auto homework = state->homework();
        const auto grades = state->grades();
        // New answers for every list, so any list that moved would show it.
        m_server->setFixture(QStringLiteral("grades_student_list"), R"({"data": [{"rowsData": [
            {"ci_name": "Physics", "column_name": "Optics quiz", "group_name": "Term 2", "grade": "4"}]}]})");
        m_server->setFixture(QStringLiteral("my_homework_list"), R"({"data": {"grid": {"rowsData": [
            {"id": "hw-9", "homework_name": "Essay", "ci_name": "History", "deadline": "2025-04-09 23:59", "status": "assigned"}]}}})");
        m_server->setFixture(QStringLiteral("calendar_sp"), R"({"calendar_lesson_sp": []})");

        const QString folder = m_dir.filePath(QStringLiteral("data"));
        const QString away = m_dir.filePath(QStringLiteral("data-away"));
        // The data folder is moved away, and an empty file takes its name.
        QVERIFY(QDir().rename(folder, away));
        {
            QFile blocker(folder); // a file where the folder was: nothing can be written inside
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        // Fifteen minutes later, past the age at which data counts as stale.
        m_now = m_now.addSecs(900);
        if (load == QLatin1String("refresh"))
            awaitSync(state->refresh());
        else if (load == QLatin1String("grades"))
            awaitSync(state->loadGrades());
        else if (load == QLatin1String("homework"))
            awaitSync(state->reloadHomework());
        else
            awaitSync(state->ensureWeek(m_now, true));
        // The folder is put back before any check, because a failed QVERIFY returns at once and
        // would leave the file in its place for later tests.
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().rename(away, folder));

        QVERIFY(state->banner());
        QCOMPARE(state->banner()->text,
                 std::optional<QString>(QStringLiteral("Tollo nie mogło zapisać pobranych informacji na tym komputerze, więc nic nie "
                                                       "zostało zaktualizowane. Sprawdź, czy na dysku jest wolne miejsce, i spróbuj ponownie.")));
        QCOMPARE(state->events(), events);
        QCOMPARE(state->homework(), homework);
        QCOMPARE(state->grades(), grades);
        // The snapshot file, read from the restored folder, is the one saved before.
        QCOMPARE(fileBytes(SchoolCache::fileName), saved);
        // The failed save leaves no load marked as running.
        QVERIFY(!state->refreshing() && !state->loadingWeek());
    }

    void languageOfTheSchoolSystem()
    {
        auto state = makeState();
        awaitSync(state->load());
        awaitSync(state->loadGrades());
        // Switched between the two loads, so each request shows the language current when it was
        // sent.
        state->setPolish(true);
        awaitSync(state->reloadHomework());
        // Only two requests: the grades, then the homework.
        QCOMPARE(m_server->requests().size(), 2);
        QCOMPARE(m_server->requests()[0].header("Content-Language"), QByteArray("en-EN"));
        QCOMPARE(m_server->requests()[1].header("Content-Language"), QByteArray("pl-PL"));
    }

    void homeworkDetailFailureReachesTheCaller()
    {
        auto state = makeState();
        awaitSync(state->load());
        // A detail that exists arrives with a plain or an HTML description.
        const HomeworkDetail detail = awaitSync(state->readHomeworkDetail(QStringLiteral("hw-1")));
        QVERIFY(detail.description || detail.descriptionHtml);
        try {
            awaitSync(state->readHomeworkDetail(QStringLiteral("no-such-id")));
            QFAIL("a missing assignment must fail");
        } catch (const SchoolException &e) {
            // The failure reaches the caller as a SchoolException, and errorText gives a text for
            // it.
            QVERIFY(state->errorText(std::make_exception_ptr(e)));
        }
        // A failed detail shows no banner; the caller shows its error.
        QVERIFY(!state->banner());
    }
};

// Runs the test under a core application without a GUI.
QTEST_GUILESS_MAIN(TestAppStateEskra)
#include "tst_app_state_eskra.moc"
