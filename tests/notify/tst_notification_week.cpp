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

// Thursday's History lesson is cancelled a minute after its reminder showed.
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

// `posterMoved`: the teacher moved the poster from Friday 15:00 to Thursday noon.
// `essayDone`: the student ticked the essay off (in the app; the school still lists it).
QByteArray homework(bool posterMoved)
{
    const auto row = [](const char *id, const char *title, const char *course, const char *deadline, const char *type) {
        return Json{{"id", id},           {"homework_name", title}, {"ci_name", course},    {"deadline", deadline},
                    {"status", "assigned"}, {"hw_type", type},        {"grade", "-"},         {"elastic_deadline", "False"}};
    };
    Json rows = Json::array();
    rows.push_back(row("essay", "Essay", "History", "2027-03-23 23:59", "H"));
    rows.push_back(row("sheet", "Worksheet", "Maths", "2027-03-25 08:00", "H"));
    rows.push_back(row("poster", "Poster", "Physics", posterMoved ? "2027-03-25 12:00" : "2027-03-26 15:00", "H"));
    // Half an hour after midnight, on the first night of summer time.
    rows.push_back(row("lab", "Lab report", "Physics", "2027-03-29 00:30", "H"));
    return JsonUtil::dump(Json{{"data", {{"grid", {{"rowsData", rows}}}}}});
}

// The student's computer and window, school wall time. On but for two
// nights: Monday night it sleeps (22:30 to 06:30, the clock jumps eight
// hours), Tuesday night it is shut down and booted again on Wednesday at
// 10:10; Friday it sleeps six minutes over the first lesson's reminder.
// The window opens and closes at odd minutes.
bool windowOpenAt(const QDateTime &now)
{
    const QDateTime w = wall(now);
    const QTime t = w.time();
    const auto between = [&t](int h1, int m1, int h2, int m2) { return t >= QTime(h1, m1) && t < QTime(h2, m2); };
    if (w.date() == QDate(2027, 3, 25) && between(13, 27, 13, 43))
        return true;
    if (schoolDays.contains(w.date()))
        return between(7, 3, 7, 47) || between(7, 57, 8, 41) || between(16, 7, w.date().day() % 2 ? 22 : 19, w.date().day() % 2 ? 29 : 33);
    return w.date().dayOfWeek() == Qt::Sunday && between(19, 3, 19, 41);
}

// Asleep or off from the first to the second: no step of the simulation
// falls in between, as no timer of a sleeping machine fires.
struct Gap {
    QDateTime from;
    QDateTime to;
    bool shutdown;
};

const QList<Gap> &gaps()
{
    static const QList<Gap> list{{fromWall(2027, 3, 22, 22, 30), fromWall(2027, 3, 23, 6, 30), false},
                                 {fromWall(2027, 3, 23, 23, 0), fromWall(2027, 3, 24, 10, 10), true},
                                 {fromWall(2027, 3, 26, 7, 52), fromWall(2027, 3, 26, 7, 58), false}};
    return list;
}

} // namespace

// A week of notes against the school system's stand-in and the test's own
// notification service: the window open some hours (it refreshes every ten
// minutes) and the keeper of the session the rest of the time, each on a bus
// connection of its own as separate processes would be.
class TestNotificationWeek : public QObject
{
    Q_OBJECT

    struct Shown {
        QDateTime at; // simulated time it reached the service
        QString summary;
        QString body;
        uint id = 0;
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

    struct Keeper {
        QString connection;
        std::unique_ptr<Notifier> notifier;
        std::unique_ptr<ReminderKeeper> keeper;
        bool finished = false;
    };

    QTemporaryDir m_dir;
    StorageOptions m_options;
    std::optional<TestTls> m_tls;
    std::unique_ptr<FakeEskra> m_server;
    std::unique_ptr<FakeNotifications> m_service;
    std::unique_ptr<Window> m_window;
    std::unique_ptr<Keeper> m_keeper;
    QDateTime m_now;
    QString m_language = QStringLiteral("en");
    int m_connections = 0;
    QList<Shown> m_shown;

    EskraConnection school() const { return {m_server->origin(), {m_tls->certificate}, 5s, 5s}; }
    Storage &storage() { return Storage::instance(); }

    void switchesOn()
    {
        for (const char *key : {PrefKeys::remindersEnabled, PrefKeys::dailyDigestEnabled, PrefKeys::changeAlertsEnabled,
                                PrefKeys::remindWhileClosed})
            storage().preferences().setValue(QLatin1String(key), true);
    }

    // As the autostart entry starts it at login (or the switch, now).
    void startKeeper()
    {
        stopKeeper();
        auto k = std::make_unique<Keeper>();
        k->connection = QStringLiteral("keeper-%1").arg(++m_connections);
        const QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, k->connection);
        k->notifier = std::make_unique<Notifier>(std::make_unique<FreedesktopBackend>(bus), Notifier::Timing{2, 600, 10});
        BackgroundRun how{m_options, school(), k->notifier.get()};
        how.storageOpen = true;
        k->keeper = std::make_unique<ReminderKeeper>(ReminderKeeper::Options{how, 1ms});
        Keeper *raw = k.get();
        connect(k->keeper.get(), &ReminderKeeper::finished, this, [raw] { raw->finished = true; });
        k->keeper->start();
        m_keeper = std::move(k);
    }

    void stopKeeper()
    {
        if (!m_keeper)
            return;
        const QString connection = m_keeper->connection;
        m_keeper.reset();
        QDBusConnection::disconnectFromBus(connection);
    }

    void openWindow()
    {
        auto w = std::make_unique<Window>();
        w->connection = QStringLiteral("window-%1").arg(++m_connections);
        w->bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, w->connection);
        QVERIFY(w->bus.registerService(QLatin1String(WindowPresence::busName)));
        w->auth = std::make_unique<AuthStore>(Storage::instance());
        // As the app wires it; the load waits for the notes so each step is settled.
        w->state = std::make_unique<AppState>(*w->auth, [this]() -> const L & { return lookupL(m_language); },
                                              std::make_unique<EskraClient>(school()), true);
        w->notifier = std::make_unique<Notifier>(std::make_unique<FreedesktopBackend>(w->bus), Notifier::Timing{2, 600, 10});
        w->integrations = std::make_unique<IntegrationsStore>(*w->state, *w->notifier);
        IntegrationsStore *integrations = w->integrations.get();
        w->state->onRefreshed = [integrations](QList<ChangeItem> changes) { return integrations->refreshed(std::move(changes)); };
        w->state->onOpenWorkChanged = [integrations] { integrations->openWorkChanged(); };
        awaitSync(w->state->load());
        awaitSync(w->notifier->init());
        if (Notifier::signOutPending()) {
            // The window finishes the sign-out the student began last night,
            // and the student signs in again and turns the switches on.
            awaitSync(w->integrations->signedOut());
            awaitSync(w->state->logout());
            storage().preferences().remove(QLatin1String(PrefKeys::signOutPending));
            awaitSync(w->auth->save(token));
            switchesOn();
            w->integrations = std::make_unique<IntegrationsStore>(*w->state, *w->notifier);
            integrations = w->integrations.get();
            w->state->onRefreshed = [integrations](QList<ChangeItem> changes) { return integrations->refreshed(std::move(changes)); };
            w->state->onOpenWorkChanged = [integrations] { integrations->openWorkChanged(); };
            awaitSync(w->state->load());
            m_signedInAgainAt = m_now;
            startKeeper();
        }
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

    void noteNewlyShown()
    {
        const QString window = m_window ? m_window->bus.baseService() : QString();
        for (qsizetype i = m_shown.size(); i < m_service->shown.size(); ++i) {
            const FakeNotifications::Shown &s = m_service->shown.at(i);
            m_shown.append({m_now, s.summary, s.body, s.id, !window.isEmpty() && s.sender == window, bool(m_window)});
        }
    }

    // Lets both processes finish what this minute started.
    void settle()
    {
        QTest::qWait(3);
        while (m_keeper && m_keeper->keeper->refreshing())
            QTest::qWait(2);
        QTest::qWait(2);
        if (m_keeper && m_keeper->finished)
            stopKeeper();
    }

    QDateTime m_signOutAt;
    QDateTime m_signedInAgainAt;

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
        switchesOn();
        m_tls = TestTls::generate();
        QVERIFY(m_tls);
        m_server = std::make_unique<FakeEskra>();
        QVERIFY(m_server->start(*m_tls));
        m_server->setFixture(QStringLiteral("calendar_sp"), calendar(false));
        m_server->setFixture(QStringLiteral("my_homework_list"), homework(false));
        m_service = std::make_unique<FakeNotifications>();
        QVERIFY(m_service->start());
        SchoolTime::setClock([this] { return m_now; });
    }

    void cleanupTestCase()
    {
        stopKeeper();
        m_window.reset();
        SchoolTime::setClock({});
    }

    void aWeekOfNotes()
    {
        const QDateTime from = fromWall(2027, 3, 22, 6, 0);
        const QDateTime to = fromWall(2027, 3, 30, 23, 0);
        const QDateTime posterMoved = fromWall(2027, 3, 23, 12, 0);
        const QDateTime essayDone = fromWall(2027, 3, 23, 16, 45);
        const QDateTime sheetDone = fromWall(2027, 3, 24, 16, 30);
        const QDateTime cancelledAt = fromWall(2027, 3, 25, 13, 26);
        const QDateTime signOut = fromWall(2027, 3, 25, 21, 13);
        const QDateTime toPolish = fromWall(2027, 3, 26, 16, 13);
        const QDateTime toEnglish = fromWall(2027, 3, 28, 19, 21);
        startKeeper(); // Monday's login
        for (m_now = from; m_now <= to;) {
            if (m_now == posterMoved)
                m_server->setFixture(QStringLiteral("my_homework_list"), homework(true));
            if (m_now == cancelledAt)
                m_server->setFixture(QStringLiteral("calendar_sp"), calendar(true));
            const bool open = windowOpenAt(m_now) && !m_signOutAt.isValid();
            if (open && !m_window)
                openWindow();
            else if (!open && m_window)
                closeWindow();
            if (m_window && m_window->refreshedAt.secsTo(m_now) >= 600) {
                awaitSync(m_window->state->refresh());
                m_window->refreshedAt = m_now;
            }
            for (const auto &[at, id] : {std::pair{essayDone, QStringLiteral("essay")}, std::pair{sheetDone, QStringLiteral("sheet")}}) {
                if (m_now == at) {
                    QVERIFY(m_window);
                    m_window->state->markHomeworkDone(id);
                }
            }
            if (m_now == toPolish || m_now == toEnglish) {
                QVERIFY(m_window);
                m_language = m_now == toPolish ? QStringLiteral("pl") : QStringLiteral("en");
                storage().preferences().setValue(QLatin1String(PrefKeys::appLanguage), m_language);
                m_window->state->setPolish(m_language == QLatin1String("pl"));
                awaitSync(m_window->integrations->reschedule());
            }
            if (m_now == signOut) {
                // Sign out clicked, and the window closed before anything but the marker happened.
                QVERIFY(m_window);
                storage().preferences().setValue(QLatin1String(PrefKeys::signOutPending), true);
                storage().preferences().sync();
                closeWindow();
                m_signOutAt = m_now;
            }
            if (m_signOutAt.isValid() && wall(m_now).date() > wall(m_signOutAt).date() && windowOpenAt(m_now))
                m_signOutAt = QDateTime(); // the student is back in the morning
            settle();
            noteNewlyShown();
            const int hour = wall(m_now).time().hour();
            QDateTime next = m_now.addSecs(hour >= 6 && hour < 23 ? 60 : 30 * 60);
            // Minute by minute by day, half-hour steps at night; nothing at all while asleep or off.
            for (const Gap &gap : gaps()) {
                if (next > gap.from && m_now <= gap.from) {
                    if (gap.shutdown) {
                        if (m_window)
                            closeWindow();
                        stopKeeper();
                    }
                    next = gap.to;
                }
            }
            const bool booted = std::any_of(gaps().begin(), gaps().end(), [&next](const Gap &g) { return g.shutdown && g.to == next; });
            m_now = next;
            if (booted)
                startKeeper();
        }
        QTest::qWait(50);
        noteNewlyShown();

        struct Owed {
            QDateTime at;
            QString summary;
            qint64 maxLate = 60;
            QString body; // what it must say, where that matters
        };
        const L &pl = lookupL(QStringLiteral("pl"));
        QList<Owed> owed;
        for (const Lesson &l : lessons()) {
            const QDate day = wall(l.start).date();
            if (day == QDate(2027, 3, 24) && wall(l.start).time() < QTime(10, 10))
                continue; // the computer was off
            if (day == QDate(2027, 3, 26) && l.subject == QLatin1String("Maths"))
                owed.append({l.start.addSecs(-300), QStringLiteral("Up next: Maths"), 600, QStringLiteral("Starts at 08:00")});
            else
                owed.append({l.start.addSecs(-300), QStringLiteral("Up next: ") + l.subject});
        }
        for (const QDate &day : schoolDays) {
            // Off on Wednesday morning, signed out on Friday morning.
            if (day != QDate(2027, 3, 24) && day != QDate(2027, 3, 26))
                owed.append({fromWall(day.year(), day.month(), day.day(), 7, 0), QStringLiteral("Good morning")});
        }
        for (const QDate &day : {QDate(2027, 3, 22), QDate(2027, 3, 23), QDate(2027, 3, 24), QDate(2027, 3, 25), QDate(2027, 3, 28),
                                 QDate(2027, 3, 29)})
            owed.append({fromWall(day.year(), day.month(), day.day(), 20, 0), QStringLiteral("Pack your bag")});
        owed.append({utc(2027, 3, 22, 17), QStringLiteral("Due soon · History")}); // Monday 18:00 for Tuesday 23:59
        owed.append({utc(2027, 3, 24, 17), QStringLiteral("Due soon · Physics")}); // Wednesday 18:00 for the moved poster
        // Sunday 18:00 summer time for 00:30, in the language chosen on Friday.
        owed.append({utc(2027, 3, 28, 16), pl.translate("NotificationText", "Due soon") + QStringLiteral(" · Physics")});
        // Not owed: the worksheet (ticked off before its evening), the poster's
        // old Thursday evening, anything while signed out.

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
                problems.append(QStringLiteral("shown by the keeper with the window open: ") + s.summary);
            if (m_signedInAgainAt.isValid() && s.at >= signOut && s.at < m_signedInAgainAt)
                problems.append(QStringLiteral("shown while signed out: %1 %2").arg(JsonUtil::isoUtc(s.at), s.summary));
        }
        QHash<QString, uint> shownIds;
        for (const auto &[at, summary, maxLate, body] : std::as_const(owed)) {
            qsizetype found = -1;
            for (qsizetype i = 0; i < reminders.size() && found < 0; ++i) {
                if (reminders[i].summary == summary && reminders[i].at >= at && at.secsTo(reminders[i].at) <= maxLate)
                    found = i;
            }
            if (found < 0) {
                problems.append(QStringLiteral("missing or later than %1 s: %2 %3").arg(maxLate).arg(JsonUtil::isoUtc(at), summary));
                continue;
            }
            const Shown s = reminders.takeAt(found);
            // A countdown is true only on time.
            if (at.secsTo(s.at) > 60 && (s.body.contains(QLatin1String("Starts in")) || s.summary.contains(QLatin1String(" in 1 hour"))))
                problems.append(QStringLiteral("a countdown that has passed: %1 %2 %3").arg(JsonUtil::isoUtc(s.at), s.summary, s.body));
            if (!body.isEmpty() && !s.body.startsWith(body))
                problems.append(QStringLiteral("worded \"%1\", not \"%2\": %3").arg(s.body, body, summary));
            shownIds.insert(JsonUtil::isoUtc(at) + summary, s.id);
        }
        for (const Shown &s : std::as_const(reminders))
            problems.append(QStringLiteral("not owed or shown again: %1 %2 (%3)")
                                .arg(JsonUtil::isoUtc(s.at), s.summary, s.byWindow ? QStringLiteral("window") : QStringLiteral("keeper")));

        // Taken off the screen: the ticked-off essay's reminder, Thursday's
        // History reminder once the lesson was cancelled, and at the sign-out
        // every note of that day.
        QList<std::pair<QDateTime, QString>> withdrawn{{utc(2027, 3, 22, 17), QStringLiteral("Due soon · History")},
                                                       {fromWall(2027, 3, 25, 13, 25), QStringLiteral("Up next: History")}};
        for (const auto &[at, summary, maxLate, body] : std::as_const(owed)) {
            if (wall(at).date() == QDate(2027, 3, 25))
                withdrawn.append({at, summary});
        }
        for (const auto &[at, summary] : std::as_const(withdrawn)) {
            const uint id = shownIds.value(JsonUtil::isoUtc(at) + summary);
            if (id && !m_service->closedIds.contains(id))
                problems.append(QStringLiteral("left on screen: %1 %2").arg(JsonUtil::isoUtc(at), summary));
        }
        for (const QString &problem : std::as_const(problems))
            qWarning().noquote() << problem;
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 problems, listed above").arg(problems.size())));
        QVERIFY(m_signedInAgainAt.isValid());
        QCOMPARE(cancellationAlerts, 1);
    }
};

QTEST_GUILESS_MAIN(TestNotificationWeek)
#include "tst_notification_week.moc"
