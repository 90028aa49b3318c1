/*
 * Tests Notifier end to end against a fake notification service on the session bus. Time is driven
 * through SchoolTime's replaceable clock, so no test waits in real time. Each test builds a
 * Notifier on a FreedesktopBackend and plans notes by prefix family with replace, showNow or the
 * cancel calls. It then moves m_now forward and checks what the fake service received and what the
 * registry file holds. init gives every test a fresh storage folder, a clock pinned to start and a
 * newly started fake service; cleanup drops the notifier before the service and restores the real
 * clock. Several tests build a second Notifier to stand for another process that shares the same
 * registry file and session.
 */
#include "notifier.h"

#include "await_sync.h"
#include "fake_notifications.h"
#include "freedesktop_backend.h"
#include "notification_text.h"
#include "school_time.h"
#include "storage.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace SchoolTime;

namespace {

// The moment every test measures from; all note times are offsets from it, so results do not
// depend on the real date.
const QDateTime start = fromWall(2026, 12, 16, 12, 0);

// Summary is the title, or the id when no title is given, and body is "body of " plus the id;
// tests match on these summaries. about stays invalid unless given; the tests use it for the
// deadline or lesson start that the once-per-subject and take-back rules look at.
PlannedNote note(const QString &id, const QDateTime &at, const QString &title = {}, const QDateTime &about = {})
{
    return {id, at, {title.isEmpty() ? id : title, QStringLiteral("body of ") + id}, NoteChannel::reminders, about};
}

// replace and showNow take the strings table by pointer, so this hands over its address.
const L *english()
{
    return &lookupL(QStringLiteral("en"));
}

} // namespace

class TestNotifier : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // What the injected clock reports; tests assign it to make notes fall due.
    QDateTime m_now;
    // Reset after m_notifier in cleanup, so the notifier is gone before the service it talks to.
    std::unique_ptr<FakeNotifications> m_service;
    std::unique_ptr<Notifier> m_notifier;

    // Replaces any earlier Notifier with a new one, which the tests use to model a restart.
    // Judging by the tests, the first Timing number is the tick interval in ms (400 and up counts
    // as slow). The second is the lateness limit in seconds (600 s late still shows, 601 s is
    // dropped). The third is the gap in ms between alerts shown together.
    Notifier &notifier(Notifier::Timing timing = {50, 600, 300})
    {
        m_notifier = std::make_unique<Notifier>(std::make_unique<FreedesktopBackend>(), timing);
        return *m_notifier;
    }

    Json registry() const
    {
        // A missing or unreadable file comes back as a default Json instead of an empty optional.
        return Storage::instance().readJson(QString::fromLatin1(Notifier::registryFile)).value_or(Json());
    }

    // One family of the registry file as JSON text; "null" when it is missing.
    QString family(const char *prefix) const
    {
        const Json reg = registry();
        // dump keeps list order, so comparisons also check the order in which ids were written.
        return QString::fromStdString(reg.is_object() ? reg.value(prefix, Json()).dump() : std::string("null"));
    }

    // Where the registry lives under the current storage folder; tests write or block this path
    // directly.
    QString registryPath() const { return Storage::instance().filePath(QString::fromLatin1(Notifier::registryFile)); }

private Q_SLOTS:
    void initTestCase()
    {
        // Notifier talks over D-Bus, so without a session bus every test would fail for an
        // unrelated reason; stopping here gives that reason instead.
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run through scripts/test: it starts a private session bus");
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        // Removes the previous test's registry, data and prefs.ini, so no test inherits another's
        // plan.
        QDir(m_dir.path()).removeRecursively();
        Storage::open({m_dir.path() + QStringLiteral("/data"), false, m_dir.path() + QStringLiteral("/prefs.ini")});
        m_now = start;
        // The lambda captures this, which is why cleanup must clear the clock before the fixture's
        // state is reused.
        SchoolTime::setClock([this] { return m_now; });
        m_service = std::make_unique<FakeNotifications>();
        // A fresh service per test also resets its shown and closed lists.
        QVERIFY(m_service->start());
    }

    void cleanup()
    {
        // Order matters: the notifier goes before the service, and the clock stops pointing at
        // m_now last.
        m_notifier.reset();
        m_service.reset();
        SchoolTime::setClock({});
    }

    void replaceSwapsAFamily()
    {
        Notifier &n = notifier();
        awaitSync(n.replace(QStringLiteral("lesson-"), {note(QStringLiteral("lesson-1"), start.addSecs(600))}, english()));
        awaitSync(n.replace(QStringLiteral("hw-"), {note(QStringLiteral("hw-A"), start.addSecs(60)), note(QStringLiteral("hw-B"), start.addSecs(60))},
                            english()));
        // Second replace of hw-: hw-A is dropped, hw-B moves to 120 s with a new title, and hw-C
        // is added. lesson- is untouched, because replace only swaps the family whose prefix it is
        // given.
        awaitSync(n.replace(QStringLiteral("hw-"),
                            {note(QStringLiteral("hw-B"), start.addSecs(120), QStringLiteral("B again")), note(QStringLiteral("hw-C"), start.addSecs(120))},
                            english()));
        QCOMPARE(n.pendingIds(), (QStringList{QStringLiteral("hw-B"), QStringLiteral("hw-C"), QStringLiteral("lesson-1")}));
        // Each family is stored as its own list under its prefix, rewritten by each replace.
        QCOMPARE(family("hw-"), QStringLiteral(R"(["hw-B","hw-C"])"));
        QCOMPARE(family("lesson-"), QStringLiteral(R"(["lesson-1"])"));

        // A's old time passes without it; B comes at its new time with its new text.
        m_now = start.addSecs(90);
        // At 90 s several 50 ms ticks run; hw-A's old 60 s time has passed, yet nothing shows.
        QTest::qWait(200);
        QVERIFY(m_service->shown.isEmpty());
        m_now = start.addSecs(120);
        // QTRY because delivery happens on timer ticks, not inside the assignment.
        QTRY_COMPARE(m_service->shown.size(), 2);
        QStringList shown = m_service->summaries();
        // Both notes fall due at 120 s, so their order is not part of the check.
        shown.sort();
        QCOMPARE(shown, (QStringList{QStringLiteral("B again"), QStringLiteral("hw-C")}));
        QCOMPARE(n.pendingIds(), QStringList{QStringLiteral("lesson-1")});
    }

    // A deadline reminder whose evening has passed is planned for "a minute
    // from now" on every replan; it shows once for its deadline, also after a
    // restart, and again only when the deadline moves.
    void shownOnceForWhatItIsAbout_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::addColumn<bool>("deadlineMoves");
        QTest::newRow("replans in one process") << false << false;
        QTest::newRow("replans after a restart") << true << false;
        QTest::newRow("the deadline moves") << false << true;
    }
    void shownOnceForWhatItIsAbout()
    {
        QFETCH(bool, restart);
        QFETCH(bool, deadlineMoves);
        const QDateTime deadline = start.addSecs(3600);
        const auto plan = [&](const QDateTime &d) {
            // Each plan puts hw-1 one minute after the current m_now, so every replan creates a
            // new due time for the same subject d.
            awaitSync(m_notifier->replace(QStringLiteral("hw-"), {note(QStringLiteral("hw-1"), m_now.addSecs(60), {}, d)}, english()));
        };
        notifier();
        plan(deadline);
        // First due time reached: this is the one showing expected when the deadline never moves.
        m_now = m_now.addSecs(60);
        QTRY_COMPARE(m_service->shown.size(), 1);
        // Three replans, 10 minutes apart; with restart, each happens in a fresh Notifier, so the
        // once rule cannot rest on memory alone.
        for (int replan = 0; replan < 3; ++replan) {
            m_now = m_now.addSecs(600);
            if (restart)
                notifier();
            // Only the last replan moves the deadline by a day; that counts as a new subject and
            // earns exactly one more showing (2 instead of 1).
            plan(deadlineMoves && replan == 2 ? deadline.addSecs(86400) : deadline);
            m_now = m_now.addSecs(60);
            // About three 50 ms ticks at the due time, enough for a duplicate to reach the
            // service.
            QTest::qWait(150);
        }
        QCOMPARE(m_service->shown.size(), deadlineMoves ? 2 : 1);
        // After the last replan, nothing remains due: hw-1 was either shown or held back as
        // already shown.
        QCOMPARE(m_notifier->nextDue().has_value(), false);
    }

    // Whatever the file says (another process rewrote it, or it could not be
    // written), a replan leaves only the new plan waiting.
    void replanLeavesOnlyTheNewPlan_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("another process listed only B") << "other";
        QTest::newRow("the file cannot be written") << "unwritable";
    }
    void replanLeavesOnlyTheNewPlan()
    {
        QFETCH(QString, file);
        // With a directory at the file's path every write fails, yet the in-memory plan must still
        // follow the latest replace.
        if (file == QLatin1String("unwritable"))
            QVERIFY(QDir().mkpath(registryPath())); // a folder where the file goes
        Notifier &n = notifier();
        awaitSync(n.replace(QStringLiteral("lesson-"), {note(QStringLiteral("lesson-A"), start.addSecs(600)),
                                                        note(QStringLiteral("lesson-B"), start.addSecs(900))}, english()));
        if (file == QLatin1String("other")) {
            // A 20 s tick keeps this second notifier from delivering during the test; it only
            // rewrites the file to list lesson-B.
            Notifier other(std::make_unique<FreedesktopBackend>(), {20000, 600, 300});
            awaitSync(other.replace(QStringLiteral("lesson-"), {note(QStringLiteral("lesson-B"), start.addSecs(900))}, english()));
        }
        // Whichever file state it finds, n's replan leaves lesson-B as its only pending note.
        awaitSync(n.replace(QStringLiteral("lesson-"), {note(QStringLiteral("lesson-B"), start.addSecs(900))}, english()));
        QCOMPARE(n.pendingIds(), QStringList{QStringLiteral("lesson-B")});
        m_now = start.addSecs(1000);
        // lesson-A (600 s) and lesson-B (900 s) are both past at 1000 s, but only B may appear.
        QTRY_COMPARE(m_service->summaries(), QStringList{QStringLiteral("lesson-B")});
        // Extra wait so a stray lesson-A or a second lesson-B would have time to arrive.
        QTest::qWait(150);
        QCOMPARE(m_service->summaries(), QStringList{QStringLiteral("lesson-B")});
    }

    // A replan after a note's time (the planner no longer lists it) and
    // before the next tick shows it first, also when another process planned it.
    void dueNoteOutlivesTheReplan_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::addColumn<qint64>("late");
        QTest::addColumn<bool>("shown");
        QTest::newRow("same process") << false << qint64(10) << true;
        QTest::newRow("after a restart") << true << qint64(300) << true;
        QTest::newRow("after a restart, too late") << true << qint64(601) << false;
    }
    void dueNoteOutlivesTheReplan()
    {
        QFETCH(bool, restart);
        QFETCH(qint64, late);
        QFETCH(bool, shown);
        // A 60 s tick never fires within the test, so the replace below is the only chance for
        // lesson-1 to show.
        notifier({60000, 600, 300});
        awaitSync(m_notifier->replace(QStringLiteral("lesson-"), {note(QStringLiteral("lesson-1"), start.addSecs(60)),
                                                                  note(QStringLiteral("lesson-2"), start.addSecs(3600))}, english()));
        // The new Notifier has only the file to learn that lesson-1 was planned.
        if (restart)
            notifier({60000, 600, 300});
        // 10 s and 300 s late stay within the 600 s limit; 601 s is past it, so lesson-1 is
        // dropped.
        m_now = start.addSecs(60 + late);
        awaitSync(m_notifier->replace(QStringLiteral("lesson-"), {note(QStringLiteral("lesson-2"), start.addSecs(3600))}, english()));
        QTRY_COMPARE(m_service->summaries(), shown ? QStringList{QStringLiteral("lesson-1")} : QStringList());
        QCOMPARE(m_notifier->pendingIds(), QStringList{QStringLiteral("lesson-2")});
        // Shown or too late, it is gone from the file too.
        QVERIFY(!registry().value("waiting", Json::object()).contains("lesson-1"));
    }

    // The background run holds its notes while the window runs; the two
    // never show the same note, and a note the window left waiting when it
    // closed is shown by the run.
    void heldWhileAnotherDelivers()
    {
        // Captured by reference below, so flipping it changes what run does without calling run.
        bool windowRuns = true;
        Notifier &window = notifier();
        // Stands for the background run; it plans the same notes as the window.
        Notifier run(std::make_unique<FreedesktopBackend>(), {50, 600, 300});
        // The predicate decides whether run holds back delivery, and it reads windowRuns at the
        // time it is called.
        run.setDeliveryHeldWhile([&windowRuns] { return windowRuns; });
        const QList<PlannedNote> plan{note(QStringLiteral("lesson-1"), start.addSecs(60)), note(QStringLiteral("lesson-2"), start.addSecs(600))};
        awaitSync(run.replace(QStringLiteral("lesson-"), plan, english()));
        awaitSync(window.replace(QStringLiteral("lesson-"), plan, english()));
        m_now = start.addSecs(60);
        // lesson-1 appears once even though both notifiers planned it.
        QTRY_COMPARE(m_service->shown.size(), 1);
        // run's queue empties even though lesson-2 is not due until 600 s; the check below shows
        // lesson-2 is still reached after the window closes.
        QTRY_VERIFY(run.pendingIds().isEmpty());
        QCOMPARE(m_service->summaries(), QStringList{QStringLiteral("lesson-1")});

        m_notifier.reset(); // the window closes
        windowRuns = false;
        // 660 s is 60 s past lesson-2's time, well inside the 600 s limit.
        m_now = start.addSecs(660);
        QTRY_COMPARE(m_service->shown.size(), 2);
        QCOMPARE(m_service->summaries().last(), QStringLiteral("lesson-2"));
        QTest::qWait(150);
        // No second copy arrives from either notifier.
        QCOMPARE(m_service->shown.size(), 2);
        QVERIFY(!run.nextDue());
    }

    void lateness_data()
    {
        QTest::addColumn<qint64>("late"); // seconds past the note's time when the timer first sees it
        QTest::addColumn<bool>("shown");
        QTest::newRow("on time") << qint64(0) << true;
        QTest::newRow("9 minutes late") << qint64(9 * 60) << true;
        QTest::newRow("exactly 10 minutes late") << qint64(600) << true;
        QTest::newRow("10 minutes and a second") << qint64(601) << false;
        QTest::newRow("15 minutes late") << qint64(15 * 60) << false;
    }
    void lateness()
    {
        QFETCH(qint64, late);
        QFETCH(bool, shown);
        // The timer is slow here, so the clock jumps before its first tick: a suspended machine.
        Notifier &n = notifier({400, 600, 300});
        awaitSync(n.replace(QStringLiteral("exam-"), {note(QStringLiteral("exam-x-1"), start.addSecs(60))}, english()));
        // The clock jumps by late before the 400 ms timer first ticks, so the first tick sees the
        // full lateness.
        m_now = start.addSecs(60 + late);
        // Dropped or shown, it leaves the queue on the first tick and never comes back.
        QTRY_VERIFY(n.pendingIds().isEmpty());
        // In the dropped case QTRY_COMPARE with 0 would pass at once, so wait first to give a
        // wrongly shown note time to arrive.
        QTest::qWait(shown ? 0 : 300);
        QTRY_COMPARE(m_service->shown.size(), shown ? 1 : 0);
        // 30 more seconds and a tick later, nothing comes back from the queue.
        m_now = m_now.addSecs(30);
        QTest::qWait(500);
        QCOMPARE(m_service->shown.size(), shown ? 1 : 0);
    }

    // A note found more than a minute late takes its late words; a reminder
    // whose lesson has begun is dropped. The same for a note this process
    // planned and for one another process left waiting in the file.
    void lateNoteSaysOnlyWhatIsTrue_data()
    {
        QTest::addColumn<qint64>("late"); // seconds past the note's time
        QTest::addColumn<bool>("fromFile");
        QTest::addColumn<QString>("body"); // empty: dropped
        // The reminder is due at 60 s and the lesson starts at 360 s, so on time it says the
        // lesson starts in 300 s, i.e. 5 min.
        const QString onTime = QStringLiteral("Starts in 5 min");
        // Late text gives the clock time instead: start 12:00 plus 360 s is 12:06.
        const QString late = QStringLiteral("Starts at 12:06");
        for (const bool fromFile : {false, true}) {
            const char *where = fromFile ? "left in the file" : "planned here";
            QTest::addRow("on time, %s", where) << qint64(0) << fromFile << onTime;
            // Exactly 60 s late still counts as on time; 61 s switches to the late text.
            QTest::addRow("a minute late, %s", where) << qint64(60) << fromFile << onTime;
            QTest::addRow("61 s late, %s", where) << qint64(61) << fromFile << late;
            QTest::addRow("just before the start, %s", where) << qint64(299) << fromFile << late;
            // 300 s late is the lesson start itself, so the reminder is dropped rather than shown.
            QTest::addRow("at the start, %s", where) << qint64(300) << fromFile << QString();
            QTest::addRow("after the start, %s", where) << qint64(420) << fromFile << QString();
        }
    }
    void lateNoteSaysOnlyWhatIsTrue()
    {
        QFETCH(qint64, late);
        QFETCH(bool, fromFile);
        QFETCH(QString, body);
        const QDateTime lessonStart = start.addSecs(360);
        const NotificationText text(*english());
        // Fields in order: id, due 300 s before the lesson, on-time content, channel, the lesson
        // start it is about, and the late content naming that start.
        PlannedNote reminder{QStringLiteral("lesson-1"), lessonStart.addSecs(-300), text.lessonReminder(std::nullopt, QStringLiteral("Maths")),
                             NoteChannel::reminders, lessonStart, text.lessonReminderLate(std::nullopt, QStringLiteral("Maths"), lessonStart)};
        // The timer is slow, so the clock jumps before its first tick: a suspend, or a window opened late.
        awaitSync(notifier({400, 600, 300}).replace(QStringLiteral("lesson-"), {reminder}, english()));
        // With fromFile, a second Notifier replaces the first and init loads what the file left
        // waiting, so the late check runs on a note this instance never planned.
        if (fromFile)
            awaitSync(notifier({400, 600, 300}).init());
        m_now = reminder.at.addSecs(late);
        // Waits until the note is either shown or dropped.
        QTRY_VERIFY(!m_notifier->nextDue());
        QTest::qWait(100);
        QCOMPARE(m_service->shown.size(), body.isEmpty() ? 0 : 1);
        if (!body.isEmpty()) {
            QCOMPARE(m_service->shown[0].summary, QStringLiteral("Up next: Maths"));
            QCOMPARE(m_service->shown[0].body, body);
        }
    }

    // Reminders and alerts ask for the student now; digests are a summary.
    void urgencyFollowsTheKind()
    {
        Notifier &n = notifier();
        // Built inline to use the digest channel, which note() does not offer.
        awaitSync(n.replace(QStringLiteral("digest-"), {{QStringLiteral("digest-m-0"), start, {QStringLiteral("Good morning"), {}}, NoteChannel::digest}},
                            english()));
        awaitSync(n.replace(QStringLiteral("hw-"), {note(QStringLiteral("hw-1"), start)}, english()));
        QTRY_COMPARE(m_service->shown.size(), 2);
        // showNow sends the updates-channel alert straight away, with no wait for the clock.
        awaitSync(n.showNow({{QStringLiteral("change-g-1"), start, {QStringLiteral("New grade"), {}}, NoteChannel::updates}}, english()));
        QHash<QString, int> urgency;
        for (const FakeNotifications::Shown &s : std::as_const(m_service->shown))
            urgency.insert(s.summary, s.hints.value(QStringLiteral("urgency")).toInt());
        // The digest carries urgency 0; the reminder and the update both carry 1.
        QCOMPARE(urgency, (QHash<QString, int>{{QStringLiteral("Good morning"), 0}, {QStringLiteral("hw-1"), 1}, {QStringLiteral("New grade"), 1}}));
    }

    // Notes on screen are taken back by whichever process learns they no
    // longer hold: a cancelled lesson or work ticked off (not one whose moment
    // has passed), and everything at sign-out. Numbers of a notification
    // service started since are left alone.
    void notesNoLongerTrueLeaveTheScreen()
    {
        const QString shower = QStringLiteral("shower");
        std::optional<Notifier> first;
        // A named connection of its own, so that once it is closed and disconnected, the later
        // notifier talks to the service as a different sender.
        first.emplace(std::make_unique<FreedesktopBackend>(QDBusConnection::connectToBus(QDBusConnection::SessionBus, shower)),
                      Notifier::Timing{50, 600, 300});
        const QDateTime soon = start.addSecs(600);
        // Three lessons, all shown at once. cancelled and kept are about 600 s ahead; begun is
        // about start plus 30 s.
        awaitSync(first->replace(QStringLiteral("lesson-"),
                                 {note(QStringLiteral("lesson-cancelled"), start, {}, soon), note(QStringLiteral("lesson-kept"), start, {}, soon),
                                  note(QStringLiteral("lesson-begun"), start, {}, start.addSecs(30))},
                                 english()));
        awaitSync(first->replace(QStringLiteral("hw-"), {note(QStringLiteral("hw-done"), start, {}, soon)}, english()));
        QTRY_COMPARE(m_service->shown.size(), 4);
        // Each recorded as on screen once the service answered.
        QTRY_COMPARE(registry().value("onScreen", Json::object()).size(), size_t(4));
        // Returns 0 when no shown note has that summary.
        const auto idOf = [this](const char *summary) {
            for (const FakeNotifications::Shown &s : std::as_const(m_service->shown)) {
                if (s.summary == QLatin1String(summary))
                    return s.id;
            }
            return 0u;
        };
        // The window closes; another process replans.
        first.reset();
        // Ends the first notifier's bus identity, so only the registry links its notes to the next
        // one.
        QDBusConnection::disconnectFromBus(shower);
        // At 60 s lesson-begun's moment (30 s) has passed, so it is not taken back even though it
        // is not listed as holding.
        m_now = start.addSecs(60);
        Notifier &n = notifier();
        // The set names the notes that still hold: lesson-kept stays, lesson-cancelled is closed,
        // lesson-begun is left as past.
        awaitSync(n.replace(QStringLiteral("lesson-"), {}, english(), QSet<QString>{QStringLiteral("lesson-kept")}));
        // An empty set means no hw- note still holds, so hw-done is closed.
        awaitSync(n.replace(QStringLiteral("hw-"), {}, english(), QSet<QString>{}));
        QCOMPARE(m_service->closedIds, (QList<uint>{idOf("lesson-cancelled"), idOf("hw-done")}));
        // Without knowing what still holds, nothing is taken back.
        awaitSync(n.replace(QStringLiteral("lesson-"), {}, english()));
        // A replace without the set closes nothing more.
        QCOMPARE(m_service->closedIds.size(), 2);

        // The service restarts: its numbers are new, the recorded ones not its own.
        m_service.reset();
        m_service = std::make_unique<FakeNotifications>(QStringLiteral("restarted-notifications"));
        QVERIFY(m_service->start());
        Notifier &afterRestart = notifier();
        // The recorded ids belong to the old service, so cancelAll closes none of them.
        awaitSync(afterRestart.cancelAll());
        QVERIFY(m_service->closedIds.isEmpty());
    }

    void signOutTakesBackEveryNoteOfTheAccount()
    {
        Notifier &n = notifier();
        awaitSync(n.replace(QStringLiteral("lesson-"), {note(QStringLiteral("lesson-1"), start, {}, start.addSecs(300))}, english()));
        QTRY_COMPARE(m_service->shown.size(), 1);
        // The alert joins the reminder among the notes recorded as on screen.
        awaitSync(n.showNow({{QStringLiteral("change-g-1"), start, {QStringLiteral("New grade"), {}}, NoteChannel::updates}}, english()));
        // Another process of the session signs out (the first one's notes are not its own).
        Notifier other(std::make_unique<FreedesktopBackend>(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other"))),
                       {50, 600, 300});
        awaitSync(other.cancelAll());
        QList<uint> closed = m_service->closedIds;
        // Sorted because the order in which cancelAll closes the notes is not checked.
        std::sort(closed.begin(), closed.end());
        QCOMPARE(closed, (QList<uint>{m_service->shown[0].id, m_service->shown[1].id}));
        // Frees the named connection so a later test can reuse the name.
        QDBusConnection::disconnectFromBus(QStringLiteral("other"));
    }

    // A sign-out under way (its marker set, perhaps by another process) holds every note back.
    void signOutUnderWayShowsNothing()
    {
        Notifier &n = notifier();
        awaitSync(n.replace(QStringLiteral("lesson-"), {note(QStringLiteral("lesson-1"), start.addSecs(60))}, english()));
        // A separate QSettings on the same ini file stands for another process setting the marker.
        QSettings other(Storage::instance().preferences().fileName(), QSettings::IniFormat);
        other.setValue(QLatin1String(PrefKeys::signOutPending), true);
        // Written to disk now, so the notifier can see the marker while the test runs.
        other.sync();
        m_now = start.addSecs(60);
        // lesson-1 leaves the queue at its time without being shown.
        QTRY_VERIFY(n.pendingIds().isEmpty());
        QTest::qWait(150);
        QVERIFY(m_service->shown.isEmpty());
        // Clears the marker from the file at the end of the test.
        other.remove(QLatin1String(PrefKeys::signOutPending));
    }

    void showNowSpacesAlertsAndCarriesTheAppsIdentity()
    {
        // A 20 s tick keeps planned delivery out of the way; only showNow sends here.
        Notifier &n = notifier({20000, 600, 300});
        const NotificationText text(lookupL(QStringLiteral("pl")));
        const QList<ChangeItem> items{
            {QStringLiteral("h-1"), ChangeKind::homework, QStringLiteral("Essay"), QStringLiteral("History"), start},
            {QStringLiteral("g-1"), ChangeKind::grade, QStringLiteral("Maths"), QStringLiteral("5"), start},
            {QStringLiteral("c-1"), ChangeKind::cancellation, QStringLiteral("Art"), QStringLiteral("Fri"), start},
        };
        // Builds the three change notes in Polish and shows them at once; they arrive in a
        // different order from the items list.
        awaitSync(n.showNow(ReminderPlanner::changes(items, text, start), &text.strings()));
        QCOMPARE(m_service->summaries(), (QStringList{QStringLiteral("Nowa ocena · Maths"), QStringLiteral("Odwołana lekcja · Art"),
                                                      QStringLiteral("Nowe zadanie · Essay")}));
        // Gaps between arrivals should follow the 300 ms spacing; 270 ms allows for timing on both
        // sides of the bus.
        for (int i = 1; i < 3; ++i) {
            const qint64 gap = m_service->shown[i].atMs - m_service->shown[i - 1].atMs;
            // Measured where the service receives them, so a little either way.
            QVERIFY2(gap >= 270 && gap < 2000, qPrintable(QString::number(gap)));
        }
        const FakeNotifications::Shown &first = m_service->shown.first();
        QCOMPARE(first.appName, QStringLiteral("Tollo"));
        QCOMPARE(first.appIcon, QLatin1String(BuildConfig::appId));
        QCOMPARE(first.hints.value(QStringLiteral("desktop-entry")).toString(), QLatin1String(BuildConfig::appId));
        QCOMPARE(first.actions, (QStringList{QStringLiteral("default"), QStringLiteral("Otwórz")}));
        // The grade note's body is its value, "5".
        QCOMPARE(first.body, QStringLiteral("5"));
        // Alerts are not planned, only recorded as on screen.
        QTRY_COMPARE(registry().value("onScreen", Json::object()).size(), size_t(3));
        // The registry holds only the onScreen family; showNow adds no planned family.
        QCOMPARE(registry().size(), size_t(1));
        QVERIFY(n.pendingIds().isEmpty());
    }

    // The app closes while the service has not answered yet.
    void closingWhileShowingIsSafe()
    {
        // A 50 ms gap between alerts leaves a window in which the second is still pending.
        Notifier &n = notifier({20000, 600, 50});
        awaitSync(n.init());
        // The returned value is kept but not awaited; the notifier is destroyed below while hw-2
        // waits for its gap.
        auto showing = n.showNow({note(QStringLiteral("hw-1"), start), note(QStringLiteral("hw-2"), start)}, english());
        m_notifier.reset();
        // hw-1 had already been sent; hw-2 must never follow once the notifier is gone.
        QTRY_COMPARE(m_service->shown.size(), 1);
        QTest::qWait(200);
        QCOMPARE(m_service->shown.size(), 1);
    }

    void sameIdReplacesTheNoteOnScreen()
    {
        Notifier &n = notifier();
        awaitSync(n.showNow({note(QStringLiteral("hw-1"), start)}, english()));
        awaitSync(n.showNow({note(QStringLiteral("hw-1"), start, QStringLiteral("again")), note(QStringLiteral("hw-2"), start)}, english()));
        // Three notifications reach the service: hw-1, its replacement and hw-2.
        QCOMPARE(m_service->shown.size(), 3);
        QCOMPARE(m_service->shown[1].replacesId, m_service->shown[0].id);
        // hw-2 is new, so it replaces nothing (id 0).
        QCOMPARE(m_service->shown[2].replacesId, 0u);
    }

    void tapLeavesTheRoute_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("route");
        // The route comes from the id's prefix: hw- opens homework, change-g- opens grades, and
        // other- has none.
        QTest::newRow("homework") << "hw-7" << "homework";
        QTest::newRow("grade") << "change-g-3" << "grades";
        QTest::newRow("no route: not clickable") << "other-1" << "";
    }
    void tapLeavesTheRoute()
    {
        QFETCH(QString, id);
        QFETCH(QString, route);
        Notifier &n = notifier();
        QSignalSpy changed(&n, &Notifier::routeChanged);
        awaitSync(n.showNow({note(id, start)}, english()));
        QCOMPARE(m_service->shown.size(), 1);
        // A note without a route is sent without actions, so it cannot be clicked.
        QCOMPARE(m_service->shown[0].actions.isEmpty(), route.isEmpty());
        // Another program's note, then ours.
        m_service->click(m_service->shown[0].id + 100);
        m_service->click(m_service->shown[0].id);
        if (route.isEmpty()) {
            QTest::qWait(300);
            QVERIFY(!n.route());
            return;
        }
        QTRY_COMPARE(n.routeText(), route);
        // routeChanged fires once for the one click on our note.
        QCOMPARE(changed.size(), 1);
        // It stays until the shell takes it, once.
        QTest::qWait(100);
        QCOMPARE(n.routeText(), route);
        // takeRoute hands the route over once and clears it; a second take finds nothing.
        QCOMPARE(n.takeRoute(), route);
        QVERIFY(!n.takeRoute());
        QVERIFY(!n.route());
    }

    void dismissedNoteIsForgotten()
    {
        Notifier &n = notifier();
        awaitSync(n.showNow({note(QStringLiteral("hw-1"), start)}, english()));
        // The backend counts the notes it still knows to be on screen.
        QCOMPARE(n.backend().shownCount(), 1);
        m_service->dismiss(m_service->shown[0].id);
        // After the service reports the dismissal, the count drops to zero.
        QTRY_COMPARE(n.backend().shownCount(), 0);
        // A late click on it opens nothing.
        m_service->click(m_service->shown[0].id);
        QTest::qWait(200);
        QVERIFY(!n.route());
    }

    void cancelling()
    {
        Notifier &n = notifier();
        awaitSync(n.replace(QStringLiteral("digest-"), {note(QStringLiteral("digest-m-0"), start.addSecs(600))}, english()));
        awaitSync(n.replace(QStringLiteral("hw-"), {note(QStringLiteral("hw-1"), start.addSecs(600))}, english()));
        // Clears the digest- family in memory and in the file; hw- keeps its note.
        awaitSync(n.cancelPrefix(QStringLiteral("digest-")));
        QCOMPARE(n.pendingIds(), QStringList{QStringLiteral("hw-1")});
        // The family is removed from the file entirely, so it reads as "null", not as an empty
        // list.
        QCOMPARE(family("digest-"), QStringLiteral("null"));
        QCOMPARE(family("hw-"), QStringLiteral(R"(["hw-1"])"));

        awaitSync(n.showNow({note(QStringLiteral("change-g-1"), start)}, english()));
        // cancelAll deletes the registry file and closes change-g-1, the only note on screen; the
        // two planned notes at 600 s were never shown.
        awaitSync(n.cancelAll());
        QVERIFY(n.pendingIds().isEmpty());
        QVERIFY(!QFile::exists(registryPath()));
        QCOMPARE(m_service->closedIds, QList<uint>{m_service->shown[0].id});
    }

    void damagedRegistryReadsAsEmpty_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Cases: broken JSON, a list instead of an object, a null family, and families with
        // non-string members or a non-list value.
        QTest::newRow("not JSON") << QByteArray("{\"hw-\": [");
        QTest::newRow("a list") << QByteArray("[\"hw-1\"]");
        QTest::newRow("null family") << QByteArray(R"({"hw-": null, "lesson-": ["lesson-9"]})");
        QTest::newRow("odd members") << QByteArray(R"({"hw-": ["hw-1", 7, {"x": 1}], "lesson-": "lesson-9"})");
    }
    void damagedRegistryReadsAsEmpty()
    {
        QFETCH(QByteArray, content);
        // Written before the notifier exists, so the damaged file is the first thing it finds.
        QFile file(registryPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        Notifier &n = notifier();
        awaitSync(n.replace(QStringLiteral("hw-"), {note(QStringLiteral("hw-2"), start.addSecs(600))}, english()));
        QCOMPARE(n.pendingIds(), QStringList{QStringLiteral("hw-2")});
        // The damaged hw- entry is replaced outright by the new plan.
        QCOMPARE(family("hw-"), QStringLiteral(R"(["hw-2"])"));
    }

    void markupIsEscapedWhereTheServerReadsIt()
    {
        // Once the service announces body-markup, the body it receives must be escaped.
        m_service->capabilities.append(QStringLiteral("body-markup"));
        Notifier &n = notifier();
        PlannedNote hostile = note(QStringLiteral("change-h-1"), start);
        hostile.content.body = QStringLiteral("<a href=\"http://x\">Essay</a> & more");
        awaitSync(n.showNow({hostile}, english()));
        // Each of < > " & is escaped, so the link arrives as text and not as markup.
        QCOMPARE(m_service->shown[0].body, QStringLiteral("&lt;a href=&quot;http://x&quot;&gt;Essay&lt;/a&gt; &amp; more"));
    }

    void serviceMissing()
    {
        // With the service stopped, calls fail with ServiceUnknown.
        m_service->stop();
        Notifier &n = notifier();
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Tollo notifications unavailable: .*ServiceUnknown")));
        // Permission is refused, and the notifier reports itself not ready.
        QVERIFY(!awaitSync(n.requestPermission()));
        QVERIFY(!n.ready());
        awaitSync(n.replace(QStringLiteral("hw-"), {note(QStringLiteral("hw-1"), start.addSecs(60))}, english()));
        awaitSync(n.showNow({note(QStringLiteral("change-g-1"), start)}, english()));
        awaitSync(n.cancelAll());
        QVERIFY(n.pendingIds().isEmpty());
        // Replace, showNow and cancelAll all run without the service, yet leave nothing in the
        // storage folder.
        QVERIFY(QDir(Storage::instance().directory().value()).isEmpty());

        // It tries again on the next call, and finds the service once it is there.
        QVERIFY(m_service->start());
        // The same Notifier finds the service on the next request; there is no need to create a
        // new one.
        QVERIFY(awaitSync(n.requestPermission()));
    }

    void failingShowIsSkipped()
    {
        // A 10 ms gap keeps the two failing alerts quick.
        Notifier &n = notifier({20000, 600, 10});
        awaitSync(n.init());
        m_service->failNotify = true;
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Tollo could not show change-g-1: .*the test refuses")));
        // Both failures are logged at debug level, once per note, and the batch goes on past the
        // first.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Tollo could not show change-g-2: ")));
        awaitSync(n.showNow({note(QStringLiteral("change-g-1"), start), note(QStringLiteral("change-g-2"), start)}, english()));
        m_service->failNotify = false;
        // Later alerts still go out; the two failed ones are not sent again.
        awaitSync(n.showNow({note(QStringLiteral("change-g-3"), start)}, english()));
        QCOMPARE(m_service->summaries(), QStringList{QStringLiteral("change-g-3")});
    }
};

// The tests need an event loop and D-Bus but no GUI, so no GUI application is created.
QTEST_GUILESS_MAIN(TestNotifier)
#include "tst_notifier.moc"
