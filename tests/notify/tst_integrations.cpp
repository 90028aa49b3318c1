/*
 * Checks the integrations store against a real AppState and a real Notifier. The AppState loads
 * over TLS from a fake school server, and the Notifier posts through a FreedesktopBackend to a
 * fake notification service on the session bus. Each test writes its preferences first, then calls
 * make() to build auth, state, notifier and store in the app's order. It then drives refreshes and
 * switches and checks four things: the ids the notifier keeps pending, what the service showed or
 * closed, which preferences remain, and whether the registry file exists. The clock returns m_now,
 * so every plan depends only on the test's own time.
 */
#include "integrations.h"

#include "app_state.h"
#include "await_sync.h"
#include "eskra_client.h"
#include "fake_eskra.h"
#include "fake_notifications.h"
#include "school_fixtures.h"
#include "freedesktop_backend.h"
#include "notifier.h"
#include "school_time.h"
#include "storage.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace SchoolTime;
using namespace std::chrono_literals;

namespace {

// One token serves every test; make() saves it again each time because init clears the
// preferences.
const QString token = QString::fromLatin1(FakeEskra::defaultToken);

// The five switch keys that the sign-out test turns on before make() and expects removed
// afterwards.
const char *const allKeys[] = {PrefKeys::changeAlertsEnabled, PrefKeys::remindersEnabled, PrefKeys::liveActivityEnabled,
                               PrefKeys::dailyDigestEnabled, PrefKeys::calendarSyncEnabled};

// Keeps, in their original order, the ids that begin with the prefix (case-sensitive). This splits
// the pending list into families such as "hw-", "lesson-", "exam-" and "digest-".
QStringList withPrefix(const QStringList &ids, const QString &prefix)
{
    QStringList out;
    for (const QString &id : ids) {
        if (id.startsWith(prefix))
            out.append(id);
    }
    return out;
}

} // namespace

// The settings against the real state loading from the school system's
// stand-in, and the real notifier showing through the test's own service.
class TestIntegrations : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Not owned: it points at the storage returned by Storage::open in initTestCase and is shared
    // by every test.
    Storage *m_storage = nullptr;
    // Empty if certificate generation failed; initTestCase verifies it before the client is given
    // its certificate.
    std::optional<TestTls> m_tls;
    std::unique_ptr<FakeEskra> m_server;
    std::unique_ptr<FakeNotifications> m_service;
    std::unique_ptr<AuthStore> m_auth;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<Notifier> m_notifier;
    std::unique_ptr<IntegrationsStore> m_store;
    // The time the installed clock returns; tests move it forward to make later refreshes see a
    // later "now".
    QDateTime m_now;

    // As the app wires them. `background`: the load waits for the notes.
    void make(bool background = true)
    {
        // The store is built on references to the state and notifier, so it goes first, then the
        // state, before their replacements are created.
        m_store.reset();
        m_state.reset();
        // The token save is awaited before the state is built on this auth store.
        m_auth = std::make_unique<AuthStore>(*m_storage);
        awaitSync(m_auth->save(token));
        // The language lookup always answers English. The client trusts only the test certificate
        // and targets the fake server's origin.
        m_state = std::make_unique<AppState>(
            *m_auth, []() -> const L & { return lookupL(QStringLiteral("en")); },
            std::make_unique<EskraClient>(EskraConnection{m_server->origin(), {m_tls->certificate}, 5s, 5s}), background);
        m_notifier = std::make_unique<Notifier>(std::make_unique<FreedesktopBackend>(), Notifier::Timing{20000, 600, 10});
        m_store = std::make_unique<IntegrationsStore>(*m_state, *m_notifier);
        // The store's result is returned to the state, so a refresh includes the store's handling
        // of its changes.
        m_state->onRefreshed = [this](QList<ChangeItem> changes) { return m_store->refreshed(changes); };
        m_state->onOpenWorkChanged = [this] { m_store->openWorkChanged(); };
        // Awaited so that every test starts from a loaded state.
        awaitSync(m_state->load());
    }


    // True if the notifier's registry file is on disk; tests use it to show that nothing was
    // recorded.
    bool registryExists() const { return QFile::exists(m_storage->filePath(QString::fromLatin1(Notifier::registryFile))); }

private Q_SLOTS:
    void initTestCase()
    {
        // Fails at once with the hint unless the environment marker is set and a session bus is
        // reachable.
        QVERIFY2(qgetenv("TOLLO_KEYRING") == "1" && QDBusConnection::sessionBus().isConnected(),
                 "run through scripts/test: it starts a private session bus with a keyring");
        QVERIFY(m_dir.isValid());
        StorageOptions options;
        options.directory = m_dir.filePath(QStringLiteral("data"));
        options.settingsFile = m_dir.filePath(QStringLiteral("prefs.ini"));
        // The process id keeps the keyring service name distinct between runs.
        options.secretService = QStringLiteral("TolloIntegrationsTest-%1").arg(QCoreApplication::applicationPid());
        m_storage = &Storage::open(options);
        m_tls = TestTls::generate();
        QVERIFY(m_tls);
        // The lambda captures this, so the clock must be reset in cleanupTestCase before the
        // object goes away.
        setClock([this] { return m_now; });
    }
    void cleanupTestCase() { setClock({}); }

    void init()
    {
        // Sunday 30 March 2025, 10:00: Monday's lessons are within two days.
        m_now = fromWall(2025, 3, 30, 10, 0);
        // Clearing preferences and the three files means each test starts with no switches, cached
        // school data, tracked changes or registry.
        m_storage->preferences().clear();
        for (const char *name : {SchoolCache::fileName, ChangeTracker::fileName, Notifier::registryFile})
            m_storage->remove(QString::fromLatin1(name));
        m_server = std::make_unique<FakeEskra>();
        QVERIFY(m_server->start(*m_tls));
        // Gives the homework "hw-1", which the notifier plans under the id "hw-" plus that id,
        // "hw-hw-1".
        m_server->setFixture(QStringLiteral("my_homework_list"), SchoolFixtures::homeworkWithIds());
        m_service = std::make_unique<FakeNotifications>();
        QVERIFY(m_service->start());
    }

    void cleanup()
    {
        m_store.reset();
        m_state.reset();
        m_notifier.reset();
        m_service.reset();
        m_server.reset();
    }

    void loadReplansAndAlerts_data()
    {
        QTest::addColumn<bool>("alerts");
        QTest::newRow("change alerts on") << true;
        QTest::newRow("change alerts off") << false;
    }
    void loadReplansAndAlerts()
    {
        QFETCH(bool, alerts);
        // Written before make() so the store reads them when it is constructed.
        for (const char *key : {PrefKeys::remindersEnabled, PrefKeys::dailyDigestEnabled})
            m_storage->preferences().setValue(QLatin1String(key), true);
        m_storage->preferences().setValue(QLatin1String(PrefKeys::changeAlertsEnabled), alerts);
        make();
        QCOMPARE(m_store->changeAlerts(), alerts);

        // The first load only learns what there is.
        awaitSync(m_state->refresh());
        QVERIFY(!m_state->issue());
        // Nothing is shown on the first refresh, whether or not change alerts are on.
        QVERIFY(m_service->shown.isEmpty());
        const QStringList planned = m_notifier->pendingIds();
        QCOMPARE(withPrefix(planned, QStringLiteral("hw-")), QStringList{QStringLiteral("hw-hw-1")});
        // Monday's two lessons; the one a week later is too far ahead.
        QCOMPARE(withPrefix(planned, QStringLiteral("lesson-")).size(), 2);
        QCOMPARE(withPrefix(planned, QStringLiteral("lesson-L-100")).size(), 1);
        QCOMPARE(withPrefix(planned, QStringLiteral("lesson-L-101")).size(), 1);
        QVERIFY(!withPrefix(planned, QStringLiteral("exam-")).isEmpty());
        QVERIFY(planned.contains(QStringLiteral("digest-e-0"))); // Monday's bag, Sunday evening

        // Two new grades on the server.
        m_server->setFixture(QStringLiteral("grades_student_list"), SchoolFixtures::gradesWithMore({QStringLiteral("Chemistry"), QStringLiteral("Biology")}));
        // One hour later, so the second refresh runs at a new time.
        m_now = m_now.addSecs(3600);
        awaitSync(m_state->refresh());
        QVERIFY(!m_state->issue());
        // Alerts arrive one per new grade, in the order the fixture lists them.
        if (alerts)
            QCOMPARE(m_service->summaries(), (QStringList{QStringLiteral("New grade · Chemistry"), QStringLiteral("New grade · Biology")}));
        else
            QVERIFY(m_service->summaries().isEmpty());
        // New grades leave the plan unchanged; the comparison covers order as well as content.
        QCOMPARE(m_notifier->pendingIds(), planned);
    }

    void windowLoadDoesNotWaitForTheNotes()
    {
        m_storage->preferences().setValue(QLatin1String(PrefKeys::remindersEnabled), true);
        // With the load not waiting for the notes, the plan may appear only after refresh returns,
        // so QTRY_VERIFY polls until it does or times out.
        make(false);
        awaitSync(m_state->refresh());
        QTRY_VERIFY(m_notifier->pendingIds().contains(QStringLiteral("hw-hw-1")));
    }

    // In the demo, switches refuse to turn on and write no preference. A change list and a
    // reschedule still plan and show nothing, and leave no registry file.
    void sampleSchoolPlansNothing()
    {
        make();
        awaitSync(m_state->startDemo());
        QVERIFY(m_state->isDemo());
        awaitSync(m_store->setReminders(true));
        awaitSync(m_store->setChangeAlerts(true));
        QVERIFY(!m_store->reminders() && !m_store->changeAlerts());
        QVERIFY(!m_storage->preferences().contains(QLatin1String(PrefKeys::remindersEnabled)));
        // A hand-built grade change, fed straight to the store rather than coming from a refresh.
        awaitSync(m_store->refreshed({{QStringLiteral("g-1"), ChangeKind::grade, QStringLiteral("X"), QStringLiteral("Y"), m_now}}));
        awaitSync(m_store->reschedule());
        QVERIFY(m_notifier->pendingIds().isEmpty());
        QVERIFY(m_service->shown.isEmpty());
        QVERIFY(!registryExists());
    }

    void serviceMissingLeavesSwitchesOff()
    {
        // Stopped before make(), so the store's first query already finds no service.
        m_service->stop();
        make();
        QSignalSpy changed(m_store.get(), &IntegrationsStore::changed);
        // The debug line logged for the missing service is expected and kept out of the output.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Tollo notifications unavailable")));
        awaitSync(m_store->setReminders(true));
        QVERIFY(!m_store->reminders());
        QVERIFY(m_store->permissionDenied());
        // Once for the service's first answer, once for the switch.
        QCOMPARE(changed.size(), 2);
        // Written as an explicit false, not left absent.
        QCOMPARE(m_storage->preferences().value(QLatin1String(PrefKeys::remindersEnabled)), QVariant(false));
        QVERIFY(!registryExists());

        // Back again: the switch goes on and the hint away.
        QVERIFY(m_service->start());
        awaitSync(m_store->setReminders(true));
        QVERIFY(m_store->reminders());
        QVERIFY(!m_store->permissionDenied());
    }

    void switchesCancelTheirOwnFamilies()
    {
        make();
        awaitSync(m_state->refresh());
        awaitSync(m_store->setReminders(true));
        awaitSync(m_store->setDailyDigest(true));
        QVERIFY(m_storage->preferences().value(QLatin1String(PrefKeys::dailyDigestEnabled)).toBool());
        // A snapshot of the reminder ids, compared after the digest is turned off to show they
        // were untouched.
        const QStringList reminders = withPrefix(m_notifier->pendingIds(), QStringLiteral("hw-"))
            + withPrefix(m_notifier->pendingIds(), QStringLiteral("lesson-"));
        QVERIFY(!withPrefix(m_notifier->pendingIds(), QStringLiteral("digest-")).isEmpty());

        awaitSync(m_store->setDailyDigest(false));
        QVERIFY(withPrefix(m_notifier->pendingIds(), QStringLiteral("digest-")).isEmpty());
        QCOMPARE(withPrefix(m_notifier->pendingIds(), QStringLiteral("hw-")) + withPrefix(m_notifier->pendingIds(), QStringLiteral("lesson-")),
                 reminders);

        // Ticking work off replans its deadline only.
        m_state->markHomeworkDone(QStringLiteral("hw-1"));
        QTRY_VERIFY(!m_notifier->pendingIds().contains(QStringLiteral("hw-hw-1")));
        QCOMPARE(withPrefix(m_notifier->pendingIds(), QStringLiteral("lesson-L-100")).size(), 1);

        awaitSync(m_store->setReminders(false));
        QVERIFY(m_notifier->pendingIds().isEmpty());
    }

    void signOutClearsEverything()
    {
        for (const char *key : allKeys)
            m_storage->preferences().setValue(QLatin1String(key), true);
        make();
        QVERIFY(m_store->countdown() && m_store->calendarSync());
        awaitSync(m_state->refresh());
        // A change note is shown at once so that sign-out has exactly one note on screen to close.
        awaitSync(m_notifier->showNow({{QStringLiteral("change-g-1"), m_now, {QStringLiteral("A"), QStringLiteral("B")}, NoteChannel::updates}},
                                      &lookupL(QStringLiteral("en"))));
        QVERIFY(!m_notifier->pendingIds().isEmpty());

        awaitSync(m_store->signedOut());
        for (const char *key : allKeys)
            QVERIFY2(!m_storage->preferences().contains(QLatin1String(key)), key);
        QVERIFY(!m_store->changeAlerts() && !m_store->reminders() && !m_store->dailyDigest() && !m_store->countdown()
                && !m_store->calendarSync());
        QVERIFY(m_notifier->pendingIds().isEmpty());
        QVERIFY(!registryExists());
        QCOMPARE(m_service->closedIds.size(), 1);

        // A new store reads them as off.
        IntegrationsStore fresh(*m_state, *m_notifier);
        QVERIFY(!fresh.changeAlerts() && !fresh.reminders() && !fresh.dailyDigest());
    }
};

QTEST_GUILESS_MAIN(TestIntegrations)
#include "tst_integrations.moc"
