#include "app_state.h"
#include "await_sync.h"
#include "background.h"
#include "eskra_client.h"
#include "fake_eskra.h"
#include "fake_notifications.h"
#include "freedesktop_backend.h"
#include "integrations.h"
#include "notifier.h"
#include "school_fixtures.h"
#include "school_time.h"
#include "storage.h"
#include "window_presence.h"

#include <QTemporaryDir>
#include <QTest>

using namespace SchoolTime;
using namespace std::chrono_literals;

namespace {

const QString token = QString::fromLatin1(FakeEskra::defaultToken);

// The school week: Monday 22 March 2027 to Tuesday 30 March, over the
// night summer time begins (Sunday 28 March, 02:00 -> 03:00).
const QList<QDate> schoolDays{QDate(2027, 3, 22), QDate(2027, 3, 23), QDate(2027, 3, 24), QDate(2027, 3, 25),
                              QDate(2027, 3, 26), QDate(2027, 3, 29), QDate(2027, 3, 30)};

struct Lesson {
    QString id;
    QDateTime start; // school wall time
    QString subject;
};

QList<Lesson> lessons()
{
    QList<Lesson> out;
    for (const QDate &day : schoolDays) {
        const auto at = [&day](int h, int m) { return fromWall(day.year(), day.month(), day.day(), h, m); };
        const QString tag = day.toString(QStringLiteral("MMdd"));
        out.append({QStringLiteral("M-") + tag, at(8, 0), QStringLiteral("Maths")});
        out.append({QStringLiteral("P-") + tag, at(8, 30), QStringLiteral("Physics")});
        out.append({QStringLiteral("H-") + tag, at(13, 30), QStringLiteral("History")});
    }
    return out;
}

// Thursday's History lesson is cancelled from Wednesday noon.
const QString cancelledLesson = QStringLiteral("H-0325");

QByteArray calendar(bool withCancellation)
{
    Json taught = Json::array();
    Json cancelled = Json::array();
    const auto wallText = [](const QDateTime &t) { return JsonUtil::str(wall(t).toString(QStringLiteral("yyyy-MM-dd HH:mm"))); };
    for (const Lesson &l : lessons()) {
        Json row = {{"Id", JsonUtil::str(l.id)},
                    {"StartTime", wallText(l.start)},
                    {"EndTime", wallText(l.start.addSecs(45 * 60))},
                    {"app_eventContent", JsonUtil::str(l.subject)}};
        if (withCancellation && l.id == cancelledLesson) {
            row["quickInfoContent"] = "Status: Cancelled";
            cancelled.push_back(row);
        } else {
            taught.push_back(row);
        }
    }
    return JsonUtil::dump(Json{{"calendar_lesson_sp", taught}, {"calendar_lesson_cancelled_sp", cancelled}});
}

QByteArray homework()
{
    const auto row = [](const char *id, const char *title, const char *course, const char *deadline, const char *type) {
        return Json{{"id", id},           {"homework_name", title}, {"ci_name", course},    {"deadline", deadline},
                    {"status", "assigned"}, {"hw_type", type},        {"grade", "-"},         {"elastic_deadline", "False"}};
    };
    Json rows = Json::array();
    rows.push_back(row("essay", "Essay", "History", "2027-03-23 23:59", "H"));
    rows.push_back(row("sheet", "Worksheet", "Maths", "2027-03-25 08:00", "H"));
    rows.push_back(row("poster", "Poster", "Physics", "2027-03-26 15:00", "H"));
    // Half an hour after midnight, on the first night of summer time.
    rows.push_back(row("lab", "Lab report", "Physics", "2027-03-29 00:30", "H"));
    return JsonUtil::dump(Json{{"data", {{"grid", {{"rowsData", rows}}}}}});
}

// When the student's window is open (school wall time): mornings with a
// restart around the first lesson's reminder, and afternoons; closed at night
// and at the weekend but for a short Sunday evening.
bool windowOpenAt(const QDateTime &now)
{
    const QDateTime w = wall(now);
    const QTime t = w.time();
    const auto between = [&t](int h1, int m1, int h2, int m2) { return t >= QTime(h1, m1) && t < QTime(h2, m2); };
    if (schoolDays.contains(w.date()))
        return between(7, 0, 7, 50) || between(7, 58, 8, 40) || between(16, 0, w.date().day() % 2 ? 22 : 19, 30);
    return w.date().dayOfWeek() == Qt::Sunday && between(19, 0, 19, 40);
}

} // namespace

// A week of notes against the school system's stand-in and the test's own
// notification service: the window open some hours (it refreshes every ten
// minutes), the background run every half hour, each on a bus connection of
// its own as separate processes would be.
class TestNotificationWeek : public QObject
{
    Q_OBJECT

    struct Shown {
        QDateTime at; // simulated time it reached the service
        QString summary;
        bool byWindow = false;
        bool windowOpen = false;
    };

    struct Window {
        QString connection;
        QDBusConnection bus{QString()};
        std::unique_ptr<AuthStore> auth;
        std::unique_ptr<AppState> state;
        std::unique_ptr<Notifier> notifier;
        std::unique_ptr<IntegrationsStore> integrations;
        QDateTime refreshedAt;
    };

    struct Run {
        QString connection;
        std::unique_ptr<Notifier> notifier;
        QCoro::Task<void> linger;
        bool done = false;
    };

    QTemporaryDir m_dir;
    StorageOptions m_options;
    std::optional<TestTls> m_tls;
    std::unique_ptr<FakeEskra> m_server;
    std::unique_ptr<FakeNotifications> m_service;
    std::unique_ptr<Window> m_window;
    std::list<std::unique_ptr<Run>> m_runs;
    QDateTime m_now;
    int m_connections = 0;
    QList<Shown> m_shown;

    EskraConnection school() const { return {m_server->origin(), {m_tls->certificate}, 5s, 5s}; }

    void openWindow()
    {
        auto w = std::make_unique<Window>();
        w->connection = QStringLiteral("window-%1").arg(++m_connections);
        w->bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, w->connection);
        QVERIFY(w->bus.registerService(QLatin1String(WindowPresence::busName)));
        w->auth = std::make_unique<AuthStore>(Storage::instance());
        // As the app wires it; the load waits for the notes so each step is settled.
        w->state = std::make_unique<AppState>(*w->auth, []() -> const L & { return lookupL(QStringLiteral("en")); },
                                              std::make_unique<EskraClient>(school()), true);
        w->notifier = std::make_unique<Notifier>(std::make_unique<FreedesktopBackend>(w->bus), Notifier::Timing{2, 600, 10});
        w->integrations = std::make_unique<IntegrationsStore>(*w->state, *w->notifier);
        IntegrationsStore *integrations = w->integrations.get();
        w->state->onRefreshed = [integrations](QList<ChangeItem> changes) { return integrations->refreshed(std::move(changes)); };
        w->state->onOpenWorkChanged = [integrations] { integrations->openWorkChanged(); };
        awaitSync(w->state->load());
        awaitSync(w->notifier->init());
        awaitSync(w->integrations->reschedule());
        awaitSync(w->state->refresh());
        w->refreshedAt = m_now;
        m_window = std::move(w);
    }

    void closeWindow()
    {
        const QString connection = m_window->connection;
        m_window->bus.unregisterService(QLatin1String(WindowPresence::busName));
        m_window.reset();
        QDBusConnection::disconnectFromBus(connection);
    }

    void startRun()
    {
        auto run = std::make_unique<Run>();
        run->connection = QStringLiteral("run-%1").arg(++m_connections);
        const QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, run->connection);
        run->notifier = std::make_unique<Notifier>(std::make_unique<FreedesktopBackend>(bus), Notifier::Timing{2, 600, 10});
        BackgroundRun how{m_options, school(), run->notifier.get()};
        how.storageOpen = true;
        awaitSync(runBackgroundRefresh(how));
        Run *r = run.get();
        r->linger = [](Run *r, QDateTime end) -> QCoro::Task<void> {
            co_await lingerUntil(*r->notifier, end, {}, 1ms);
            r->done = true;
        }(r, m_now.addSecs(backgroundLingerLimit.count() * 60));
        m_runs.push_back(std::move(run));
    }

    void endFinishedRuns()
    {
        for (auto it = m_runs.begin(); it != m_runs.end();) {
            if ((*it)->done) {
                const QString connection = (*it)->connection;
                it = m_runs.erase(it);
                QDBusConnection::disconnectFromBus(connection);
            } else {
                ++it;
            }
        }
    }

    void noteNewlyShown()
    {
        const QString window = m_window ? m_window->bus.baseService() : QString();
        for (qsizetype i = m_shown.size(); i < m_service->shown.size(); ++i) {
            const FakeNotifications::Shown &s = m_service->shown.at(i);
            m_shown.append({m_now, s.summary, !window.isEmpty() && s.sender == window, bool(m_window)});
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(qgetenv("TOLLO_KEYRING") == "1" && QDBusConnection::sessionBus().isConnected(),
                 "run through scripts/test: it starts a private session bus with a keyring");
        QVERIFY(m_dir.isValid());
        m_options.directory = m_dir.filePath(QStringLiteral("data"));
        m_options.settingsFile = m_dir.filePath(QStringLiteral("prefs.ini"));
        m_options.secretService = QStringLiteral("TolloWeekTest-%1").arg(QCoreApplication::applicationPid());
        Storage &storage = Storage::open(m_options);
        awaitSync(AuthStore(storage).save(token));
        for (const char *key : {PrefKeys::remindersEnabled, PrefKeys::dailyDigestEnabled, PrefKeys::changeAlertsEnabled})
            storage.preferences().setValue(QLatin1String(key), true);
        m_tls = TestTls::generate();
        QVERIFY(m_tls);
        m_server = std::make_unique<FakeEskra>();
        QVERIFY(m_server->start(*m_tls));
        m_server->setFixture(QStringLiteral("calendar_sp"), calendar(false));
        m_server->setFixture(QStringLiteral("my_homework_list"), homework());
        m_service = std::make_unique<FakeNotifications>();
        QVERIFY(m_service->start());
        SchoolTime::setClock([this] { return m_now; });
    }

    void cleanupTestCase()
    {
        m_runs.clear();
        m_window.reset();
        SchoolTime::setClock({});
    }

    void aWeekOfNotes()
    {
        const QDateTime from = fromWall(2027, 3, 22, 6, 0);
        const QDateTime to = fromWall(2027, 3, 30, 23, 0);
        const QDateTime cancelledFrom = fromWall(2027, 3, 24, 12, 0);
        const QDateTime tickOff = fromWall(2027, 3, 24, 16, 30);
        for (m_now = from; m_now <= to;) {
            if (m_now == cancelledFrom)
                m_server->setFixture(QStringLiteral("calendar_sp"), calendar(true));
            const bool open = windowOpenAt(m_now);
            if (open && !m_window)
                openWindow();
            else if (!open && m_window)
                closeWindow();
            if (m_window && m_window->refreshedAt.secsTo(m_now) >= 600) {
                awaitSync(m_window->state->refresh());
                m_window->refreshedAt = m_now;
            }
            if (m_now == tickOff) {
                QVERIFY(m_window);
                m_window->state->markHomeworkDone(QStringLiteral("sheet"));
            }
            if (wall(m_now).time().minute() % 30 == 0)
                startRun();
            QTest::qWait(4);
            noteNewlyShown();
            endFinishedRuns();
            // Minute by minute by day, half-hour steps at night.
            const int hour = wall(m_now).time().hour();
            m_now = m_now.addSecs(hour >= 6 && hour < 23 ? 60 : 30 * 60);
        }
        QTest::qWait(50);
        noteNewlyShown();

        // What the student is owed, each exactly once and on time (a note
        // that fell due while neither process could show it may come up to
        // ten minutes late).
        QList<std::pair<QDateTime, QString>> owed;
        for (const Lesson &l : lessons()) {
            if (l.id != cancelledLesson)
                owed.append({l.start.addSecs(-300), QStringLiteral("Up next: ") + l.subject});
        }
        for (const QDate &day : schoolDays)
            owed.append({fromWall(day.year(), day.month(), day.day(), 7, 0), QStringLiteral("Good morning")});
        for (const QDate &day : {QDate(2027, 3, 22), QDate(2027, 3, 23), QDate(2027, 3, 24), QDate(2027, 3, 25), QDate(2027, 3, 28),
                                 QDate(2027, 3, 29)})
            owed.append({fromWall(day.year(), day.month(), day.day(), 20, 0), QStringLiteral("Pack your bag")});
        owed.append({utc(2027, 3, 22, 17), QStringLiteral("Due soon · History")}); // Monday 18:00 for Tuesday 23:59
        owed.append({utc(2027, 3, 25, 17), QStringLiteral("Due soon · Physics")}); // Thursday 18:00 for the poster
        owed.append({utc(2027, 3, 28, 16), QStringLiteral("Due soon · Physics")}); // Sunday 18:00 summer time for 00:30
        // Not owed: the worksheet (ticked off before Wednesday 18:00) and Thursday's cancelled History.

        QStringList problems;
        QList<Shown> reminders;
        int cancellationAlerts = 0;
        for (const Shown &s : std::as_const(m_shown)) {
            if (s.summary.startsWith(QLatin1String("Lesson cancelled")))
                ++cancellationAlerts;
            else if (!s.summary.startsWith(QLatin1String("New ")))
                reminders.append(s);
            // While the window runs, only the window shows reminders and digests.
            if (s.windowOpen && !s.byWindow && !s.summary.startsWith(QLatin1String("Lesson cancelled")))
                problems.append(QStringLiteral("shown by the background run with the window open: ") + s.summary);
        }
        for (const auto &[at, summary] : std::as_const(owed)) {
            qsizetype found = -1;
            for (qsizetype i = 0; i < reminders.size() && found < 0; ++i) {
                if (reminders[i].summary == summary && reminders[i].at >= at && at.secsTo(reminders[i].at) <= 600)
                    found = i;
            }
            if (found < 0)
                problems.append(QStringLiteral("missing: %1 %2").arg(JsonUtil::isoUtc(at), summary));
            else
                reminders.removeAt(found);
        }
        for (const Shown &s : std::as_const(reminders))
            problems.append(QStringLiteral("not owed or shown again: %1 %2 (%3)")
                                .arg(JsonUtil::isoUtc(s.at), s.summary, s.byWindow ? QStringLiteral("window") : QStringLiteral("background")));
        for (const QString &problem : std::as_const(problems))
            qWarning().noquote() << problem;
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 problems, listed above").arg(problems.size())));
        QCOMPARE(cancellationAlerts, 1);
    }
};

QTEST_GUILESS_MAIN(TestNotificationWeek)
#include "tst_notification_week.moc"
