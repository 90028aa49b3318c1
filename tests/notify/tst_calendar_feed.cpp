/*
 * Tests that Tollo's calendar feed file follows the account and the sync setting, and that the
 * desktop calendar service shows each change. A fake school server serves the week built by week()
 * and one homework deadline. SchoolTime's clock is pinned to m_now, so a test moves time forward
 * by changing that field before a refresh. Each test builds a fresh AppState through makeState(),
 * which signs in with the token init() saved, and refreshes it to fetch the fixtures. The second
 * test reads the service's listing back through parseObjects() and compares it with those
 * fixtures.
 */
#include "app_state.h"
#include "calendar_feed.h"
#include "integrations.h"
#include "notifier.h"

#include "await_sync.h"
#include "eskra_client.h"
#include "fake_eskra.h"
#include "private_bus.h"
#include "school_time.h"
#include "storage.h"

#include "l10n/strings.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include <libical/ical.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

// One entry as the desktop's calendar service hands it out.
struct Seen {
    // Seconds since the epoch, as parseObjects converts DTSTART and DTEND in UTC; 0 means the
    // entry was never found.
    qint64 start = 0;
    qint64 end = 0;
    QString summary;
    QString location;
    // Left as ICAL_STATUS_NONE when the event carries no STATUS property.
    icalproperty_status status = ICAL_STATUS_NONE;
};

// Keys each event by its UID, so a later object with the same UID overwrites an earlier one. Text
// that libical cannot parse is skipped, and so is a component with no VEVENT.
QHash<QString, Seen> parseObjects(const QStringList &objects)
{
    QHash<QString, Seen> out;
    icaltimezone *utc = icaltimezone_get_utc_timezone();
    for (const QString &text : objects) {
        icalcomponent *c = icalparser_parse_string(text.toUtf8().constData());
        if (!c)
            continue;
        // The service may hand out a bare VEVENT or a VCALENDAR wrapping one; only the first
        // VEVENT in a wrapper is read.
        icalcomponent *ev = icalcomponent_isa(c) == ICAL_VEVENT_COMPONENT ? c : icalcomponent_get_first_component(c, ICAL_VEVENT_COMPONENT);
        if (ev) {
            Seen s;
            // Converting with the UTC zone makes the result comparable with
            // SchoolTime::fromWall(...).toSecsSinceEpoch() in the test.
            s.start = icaltime_as_timet_with_zone(icalcomponent_get_dtstart(ev), utc);
            s.end = icaltime_as_timet_with_zone(icalcomponent_get_dtend(ev), utc);
            s.summary = QString::fromUtf8(icalcomponent_get_summary(ev));
            s.location = QString::fromUtf8(icalcomponent_get_location(ev));
            s.status = icalcomponent_get_status(ev);
            out.insert(QString::fromUtf8(icalcomponent_get_uid(ev)), s);
        }
        // Frees the whole parsed tree, including ev when it is a child of c; the strings were
        // copied into QString before this.
        icalcomponent_free(c);
    }
    return out;
}

// The school's week: three lessons from Monday 24 March 2025.
QByteArray week(bool changed)
{
    // After the change Art moves to 11:00 and Biology is cancelled.
    const QString art = changed ? QStringLiteral("2025-03-24 11:00\", \"EndTime\": \"2025-03-24 11:45")
                                : QStringLiteral("2025-03-24 08:00\", \"EndTime\": \"2025-03-24 08:45");
    // Biology ends up in one list or the other, never both, so the UID the test builds from its
    // times stays the same after the change.
    const QString biology = QStringLiteral(
        R"({"Id": "B-1", "StartTime": "2025-03-25 09:00", "EndTime": "2025-03-25 09:45", "app_eventContent": "Biology", "quickInfoContent": "Room: 12"})");
    // %1 holds Art's start, a closing quote and its EndTime field, so one substitution fills both
    // times. %2 puts Biology with its comma among the lessons, and %3 puts it in the cancelled
    // list. Chemistry has no quickInfoContent, so it has no room.
    return QStringLiteral(R"({"calendar_lesson_sp": [
        {"Id": "A-1", "StartTime": "%1", "app_eventContent": "Art", "quickInfoContent": "Room: 204"},
        %2
        {"Id": "C-1", "StartTime": "2025-03-26 10:00", "EndTime": "2025-03-26 10:45", "app_eventContent": "Chemistry"}],
        "calendar_lesson_cancelled_sp": [%3]})")
        .arg(art, changed ? QString() : biology + QLatin1Char(','), changed ? biology : QString())
        .toUtf8();
}

} // namespace

// The calendar file kept up to date, read by the desktop's own calendar
// service (Evolution Data Server, as Debian ships it) on a session bus of the
// test's own: Tollo adds the calendar, the service lists the week, and what a
// later refresh changes reaches it with nothing imported again.
class TestCalendarFeed : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Points at the object Storage::open returns by reference; the test never deletes it.
    Storage *m_storage = nullptr;
    // Filled in initTestCase. makeState dereferences it, so it must run after a certificate was
    // made.
    std::optional<TestTls> m_tls;
    std::unique_ptr<FakeEskra> m_server;
    std::unique_ptr<AuthStore> m_auth;
    // Read by the clock installed in initTestCase, so changing this field moves "now" for every
    // SchoolTime call.
    QDateTime m_now;

    // Uses the English strings and a client that trusts only the test certificate, with two
    // 5-second timeouts. load() must finish before a test refreshes or checks the account.
    std::unique_ptr<AppState> makeState()
    {
        auto state = std::make_unique<AppState>(
            *m_auth, []() -> const L & { return lookupL(QStringLiteral("en")); },
            std::make_unique<EskraClient>(EskraConnection{m_server->origin(), {m_tls->certificate}, 5s, 5s}));
        awaitSync(state->load());
        return state;
    }

    // Returns an empty array when the file cannot be opened, so comparing the result with earlier
    // contents also catches a deleted file.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The desktop's folders for Tollo and for the calendar service alike.
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            // Setting these before Storage::open and before the private bus starts means Tollo and
            // the spawned calendar services both use the temporary folder. The bus takes the
            // process environment at that point.
            const QString path = m_dir.filePath(QString::fromLatin1(name));
            QVERIFY(QDir().mkpath(path));
            qputenv(name, QFile::encodeName(path));
        }
        StorageOptions options;
        options.directory = m_dir.filePath(QStringLiteral("data"));
        options.settingsFile = m_dir.filePath(QStringLiteral("prefs.ini"));
        // Adding the process id gives each test run its own secret-service name.
        options.secretService = QStringLiteral("TolloCalendarFeed-%1").arg(QCoreApplication::applicationPid());
        m_storage = &Storage::open(options);
        m_auth = std::make_unique<AuthStore>(*m_storage);
        m_tls = TestTls::generate();
        QVERIFY2(m_tls, "openssl could not make a test certificate");
        m_server = std::make_unique<FakeEskra>();
        m_server->setFixtureDir(QStringLiteral(TOLLO_FIXTURES "/eskra"));
        QVERIFY(m_server->start(*m_tls));
        m_server->setTokens({QString::fromLatin1(FakeEskra::defaultToken)});
        m_server->setFixture(QStringLiteral("my_homework_list"), R"({"rowsData": [
            {"id": "hw-1", "homework_name": "Essay", "ci_name": "English", "deadline": "2025-03-28 23:59"}]})");
        // Captures this, so the clock stays valid only while the test object lives;
        // cleanupTestCase clears it first.
        SchoolTime::setClock([this] { return m_now; });
    }

    void cleanupTestCase()
    {
        SchoolTime::setClock({});
        CalendarFeed::remove();
    }

    void init()
    {
        // Wednesday 26 March 2025.
        m_now = SchoolTime::fromWall(2025, 3, 26, 7, 0);
        // With preferences cleared, calendar sync starts off in each test.
        m_storage->preferences().clear();
        awaitSync(m_auth->save(QString::fromLatin1(FakeEskra::defaultToken)));
        // Restores the unchanged week, because desktopCalendarSeesEveryChange switches the fixture
        // to week(true).
        m_server->setFixture(QStringLiteral("calendar_sp"), week(false));
    }

    void cleanup() { CalendarFeed::remove(); }

    // The file is per account, in the data folder, read-only, written when
    // switched on, rewritten only when what it says changes, and gone when
    // switched off or with the account.
    void fileFollowsTheAccount()
    {
        auto state = makeState();
        IntegrationsStore integrations(*state, Notifier::instance());
        // The path depends on the account, which exists only after a refresh.
        QVERIFY(CalendarFeed::path(*state).isEmpty()); // no account known yet
        awaitSync(state->refresh());
        const QString path = CalendarFeed::path(*state);
        QVERIFY(path.startsWith(m_storage->filePath(QString::fromLatin1(CalendarFeed::folder))));
        QCOMPARE(CalendarFeed::address(*state), QUrl::fromLocalFile(path));
        QVERIFY(!QFile::exists(path));
        // A null optional means no error was reported.
        QCOMPARE(integrations.setCalendarSync(true), std::nullopt);
        QVERIFY(integrations.calendarSync());
        const QByteArray first = read(path);
        QVERIFY(first.contains("METHOD:PUBLISH"));
        // Four events: three lessons and the homework deadline.
        QCOMPARE(first.count("BEGIN:VEVENT"), 4);
        // The file is written without the owner's write bit, so the desktop side cannot edit it.
        QVERIFY(!(QFileInfo(path).permissions() & QFileDevice::WriteOwner));

        // Nothing new: not rewritten, not even its stamp.
        m_now = m_now.addSecs(600);
        // The clock moved ten minutes but the fixtures did not, so the bytes must match exactly. A
        // regenerated timestamp inside the file would fail this.
        awaitSync(state->refresh());
        QCOMPARE(read(path), first);
        // Ticked off: rewritten at once.
        state->markHomeworkDone(QStringLiteral("hw-1"));
        QCOMPARE(read(path).count("BEGIN:VEVENT"), 3);

        // Off: the file goes, and nothing writes it again.
        QVERIFY(!CalendarFeed::addToDesktop(*state));
        integrations.setCalendarSync(false);
        QVERIFY(!QFile::exists(path));
        QVERIFY(!CalendarFeed::onDesktop());
        // Changing homework while sync is off must not bring the file back.
        state->unmarkHomework(QStringLiteral("hw-1"));
        QVERIFY(!QFile::exists(path));

        // Signing out takes it with the account.
        QCOMPARE(integrations.setCalendarSync(true), std::nullopt);
        QVERIFY(!CalendarFeed::addToDesktop(*state));
        QVERIFY(QFile::exists(path) && CalendarFeed::onDesktop());
        // Both calls are needed before the file and the desktop entry are gone and isOn() is
        // false.
        awaitSync(integrations.signedOut());
        awaitSync(state->logout());
        QVERIFY(!QFile::exists(path));
        QVERIFY(!CalendarFeed::onDesktop());
        QVERIFY(!CalendarFeed::isOn());
    }

    void desktopCalendarSeesEveryChange()
    {
        // The paths are where the Debian packages place these daemons; the test stops with a setup
        // hint if they are absent.
        const QStringList services{QStringLiteral("/usr/libexec/evolution-source-registry"),
                                   QStringLiteral("/usr/libexec/evolution-calendar-factory")};
        for (const QString &exec : services)
            QVERIFY2(QFileInfo(exec).isExecutable(), qPrintable(exec + QStringLiteral(" is missing: scripts/setup installs evolution-data-server")));
        PrivateBus bus;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // No settings daemon on this bus.
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        QVERIFY(bus.start(environment));
        // Registered on the private bus, so each daemon is started when first called, like on a
        // desktop session.
        QVERIFY(bus.addService(QStringLiteral("org.gnome.evolution.dataserver.Sources5"), services[0]));
        QVERIFY(bus.addService(QStringLiteral("org.gnome.evolution.dataserver.Calendar8"), services[1]));
        QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), QStringLiteral("eds"));
        // Disconnects the named connection on every exit, including a failed QVERIFY.
        const auto disconnect = qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("eds")); });
        QVERIFY2(connection.isConnected(), qPrintable(connection.lastError().message()));

        // The service is running, as on a desktop, before Tollo adds its calendar.
        QDBusInterface sources(QStringLiteral("org.gnome.evolution.dataserver.Sources5"), QStringLiteral("/org/gnome/evolution/dataserver/SourceManager"),
                               QStringLiteral("org.freedesktop.DBus.ObjectManager"), connection);
        // On an error reply this returns one "error: ..." entry instead of UIDs. It never matches
        // a real UID, and the next check prints it.
        const auto sourceUids = [&] {
            const QDBusMessage answer = sources.call(QDBus::Block, QStringLiteral("GetManagedObjects"));
            QString text;
            if (answer.type() == QDBusMessage::ReplyMessage) {
                // a{oa{sa{sv}}}: each source's UID property.
                const QDBusArgument objects = answer.arguments().value(0).value<QDBusArgument>();
                QMap<QDBusObjectPath, QMap<QString, QVariantMap>> map;
                objects >> map;
                QStringList uids;
                for (const auto &interfaces : map)
                    uids << interfaces.value(QStringLiteral("org.gnome.evolution.dataserver.Source")).value(QStringLiteral("UID")).toString();
                return uids;
            }
            return QStringList{QStringLiteral("error: ") + answer.errorMessage()};
        };
        const QStringList before = sourceUids();
        // The registry's built-in "local-stub" source shows that the service answered before Tollo
        // adds anything.
        QVERIFY2(before.contains(QStringLiteral("local-stub")), qPrintable(QStringLiteral("the calendar service does not answer: ") + before.join(QLatin1Char(' '))));

        auto state = makeState();
        IntegrationsStore integrations(*state, Notifier::instance());
        awaitSync(state->refresh());
        QVERIFY(!state->issue());
        QCOMPARE(integrations.setCalendarSync(true), std::nullopt);
        QCOMPARE(CalendarFeed::addToDesktop(*state), std::nullopt);
        QVERIFY(CalendarFeed::onDesktop());
        // The UID of the added source is the base name of the source file that addToDesktop wrote.
        const QString uid = QFileInfo(CalendarFeed::desktopSourcePath()).completeBaseName();
        // The registry picks up new source files on its own schedule, so the check polls for up to
        // 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(sourceUids().contains(uid), 30000);

        QDBusInterface factory(QStringLiteral("org.gnome.evolution.dataserver.Calendar8"), QStringLiteral("/org/gnome/evolution/dataserver/CalendarFactory"),
                               QStringLiteral("org.gnome.evolution.dataserver.CalendarFactory"), connection);
        factory.setTimeout(30000);
        // The reply gives the calendar's object path first and then the bus name that owns it;
        // both are needed to reach it.
        const QDBusMessage opened = factory.call(QStringLiteral("OpenCalendar"), uid);
        QVERIFY2(opened.type() == QDBusMessage::ReplyMessage, qPrintable(opened.errorMessage()));
        const QString path = opened.arguments().value(0).toString();
        const QString owner = opened.arguments().value(1).toString();
        QDBusInterface calendar(owner, path, QStringLiteral("org.gnome.evolution.dataserver.Calendar"), connection);
        calendar.setTimeout(30000);
        const QDBusMessage open = calendar.call(QStringLiteral("Open"));
        QVERIFY2(open.type() == QDBusMessage::ReplyMessage, qPrintable(open.errorMessage()));
        const auto listed = [&] {
            // "#t" is the query that matches every object. A failed call gives an empty hash, so
            // the polling checks below keep trying.
            const QDBusReply<QStringList> objects = calendar.call(QStringLiteral("GetObjectList"), QStringLiteral("#t"));
            return objects.isValid() ? parseObjects(objects.value()) : QHash<QString, Seen>();
        };
        // Returns the first event named Art, or a default Seen whose start is 0, so a check on its
        // start fails until Art is listed.
        const auto art = [&](const QHash<QString, Seen> &all) {
            for (auto it = all.begin(); it != all.end(); ++it)
                if (it->summary == QStringLiteral("Art"))
                    return *it;
            return Seen();
        };

        // The week's lessons and the deadline, as the school sent them.
        QHash<QString, Seen> seen = listed();
        QCOMPARE(seen.size(), 4);
        QCOMPARE(art(seen).start, SchoolTime::fromWall(2025, 3, 24, 8, 0).toSecsSinceEpoch());
        // The fixture says "Room: 204"; the service must show only the room number.
        QCOMPARE(art(seen).location, QStringLiteral("204"));
        // Lesson UIDs combine the school's Id, start and end, so a lesson that moves gets a new
        // UID while the cancelled Biology keeps this one.
        const QString biology = QStringLiteral("event-B-1#2025-03-25 09:00#2025-03-25 09:45@tollo");
        QCOMPARE(seen.value(biology).status, ICAL_STATUS_CONFIRMED);
        QVERIFY(seen.contains(QStringLiteral("deadline-hw-1@tollo")));

        // Art moves, Biology is cancelled, the essay is ticked off: one refresh.
        m_server->setFixture(QStringLiteral("calendar_sp"), week(true));
        m_now = m_now.addSecs(600);
        awaitSync(state->refresh());
        state->markHomeworkDone(QStringLiteral("hw-1"));
        // The service reloads the file on its own, and the refresh and the tick-off each rewrite
        // it, so each change is polled for separately.
        QTRY_VERIFY_WITH_TIMEOUT(art(listed()).start == SchoolTime::fromWall(2025, 3, 24, 11, 0).toSecsSinceEpoch(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!listed().contains(QStringLiteral("deadline-hw-1@tollo")), 30000);
        seen = listed();
        // Art, the cancelled Biology and Chemistry remain; the finished essay's deadline is gone.
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen.value(biology).status, ICAL_STATUS_CANCELLED);
        QCOMPARE(seen.value(biology).location, QStringLiteral("12"));

        // Switched off: the service forgets the calendar.
        integrations.setCalendarSync(false);
        QTRY_VERIFY_WITH_TIMEOUT(!sourceUids().contains(uid), 30000);
    }
};

// Runs the tests under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TestCalendarFeed)
#include "tst_calendar_feed.moc"
