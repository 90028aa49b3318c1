#include "await_sync.h"
#include "fake_eskra.h"
#include "schedule_model.h"

#include "eskra_client.h"
#include "school_time.h"
#include "storage.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

// What the Schedule tab is handed, over a snapshot read at startup on
// Wednesday 12 March 2025 at 09:30; other weeks come from the local stand-in
// of the school system as the student moves to them.
class TestScheduleModel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::optional<TestTls> m_tls;
    std::unique_ptr<FakeEskra> m_server;
    std::unique_ptr<AuthStore> m_auth;
    std::unique_ptr<AppState> m_state;
    QDateTime m_now = SchoolTime::fromWall(2025, 3, 12, 9, 30);

    static CalendarEvent entry(const char *id, const char *subject, const QDateTime &start, int minutes,
                               EventKind kind = EventKind::lesson)
    {
        CalendarEvent e;
        e.id = QString::fromLatin1(id);
        e.kind = kind;
        e.subject = QString::fromLatin1(subject);
        e.start = start;
        e.end = start.addSecs(minutes * 60);
        e.room = QStringLiteral("204");
        return e;
    }

    void loadState(const QList<CalendarEvent> &events)
    {
        m_state.reset();
        SchoolCache::save(events, {}, {}, m_now, std::nullopt);
        m_state = std::make_unique<AppState>(
            *m_auth, []() -> const L & { return lookupL(QStringLiteral("en")); },
            std::make_unique<EskraClient>(EskraConnection{m_server->origin(), {m_tls->certificate}, 5s, 5s}));
        awaitSync(m_state->load());
    }

    // The stand-in's timetable: one lesson at a wall-clock time.
    void serveLesson(const QString &start, const QString &end)
    {
        m_server->setFixture(QStringLiteral("calendar_sp"),
                             QStringLiteral(R"({"calendar_lesson_sp": [{"Id": "W-1", "StartTime": "%1", "EndTime": "%2",
                                              "app_eventContent": "Physics"}]})")
                                 .arg(start, end)
                                 .toUtf8());
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("TOLLO_KEYRING"))
            QSKIP("needs the secret store of scripts/test");
        m_tls = TestTls::generate();
        QVERIFY(m_tls);
        m_server = std::make_unique<FakeEskra>();
        m_server->setFixtureDir(QStringLiteral(TOLLO_FIXTURES "/eskra"));
        QVERIFY(m_server->start(*m_tls));
        SchoolTime::setClock([this] { return m_now; });
        StorageOptions options;
        options.settingsFile = m_dir.filePath(QStringLiteral("prefs.ini"));
        options.directory = m_dir.filePath(QStringLiteral("data"));
        options.secretService = QStringLiteral("TolloScheduleModel-%1").arg(QCoreApplication::applicationPid());
        Storage::open(options);
        m_auth = std::make_unique<AuthStore>(Storage::instance());
        awaitSync(m_auth->save(QString::fromLatin1(FakeEskra::defaultToken)));
    }

    void cleanupTestCase()
    {
        m_state.reset();
        if (m_auth)
            awaitSync(m_auth->clear());
        SchoolTime::setClock({});
    }

    // A week outside the loaded ones shows that it is loading, then its
    // lessons, each at its wall-clock time in the grid and the day: also on
    // the Sundays the clocks change and in the weeks after.
    void weekPlacesLessonsAtWallTime_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("column");
        QTest::newRow("ordinary Thursday") << QDate(2025, 5, 8) << 3;
        QTest::newRow("spring change Sunday") << QDate(2025, 3, 30) << 5;
        QTest::newRow("Monday after spring change") << QDate(2025, 3, 31) << 0;
        QTest::newRow("autumn change Sunday") << QDate(2025, 10, 26) << 5;
        QTest::newRow("Monday after autumn change") << QDate(2025, 10, 27) << 0;
    }

    void weekPlacesLessonsAtWallTime()
    {
        QFETCH(QDate, date);
        QFETCH(int, column);
        loadState({entry("e1", "Art", SchoolTime::fromWall(2025, 3, 12, 8, 0), 45)});
        const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
        serveLesson(day + QStringLiteral(" 10:15"), day + QStringLiteral(" 11:00"));
        ScheduleModel model;
        model.setState(m_state.get());
        QVERIFY(!m_state->hasLoadedWeek(SchoolTime::fromWall(date.year(), date.month(), date.day())));
        model.select(SchoolTime::fromWall(date.year(), date.month(), date.day(), 12, 0));
        QCOMPARE(model.weekView(), ScheduleModel::View::Loading);
        QCOMPARE(model.dayView(), ScheduleModel::View::Loading);
        QTRY_COMPARE(model.weekView(), ScheduleModel::View::Entries);
        QCOMPARE(model.weekBlocks()->count(), 1);
        const TimelineBlock block = model.weekBlocks()->rows().first();
        QCOMPARE(block.column, column);
        // 08:00 at the top, 72 px an hour.
        QCOMPARE(block.top, 2.25 * 72);
        QCOMPARE(block.height, 0.75 * 72 - 3);
        QCOMPARE(model.weekHours().first().toMap().value(QStringLiteral("label")).toString(), QStringLiteral("08:00"));
        QCOMPARE(model.weekHours().last().toMap().value(QStringLiteral("label")).toString(), QStringLiteral("15:00"));
        QCOMPARE(model.dayView(), ScheduleModel::View::Entries);
        QCOMPARE(model.dayBlocks()->rows().first().top, 2.25 * 68);
        QVERIFY(block.info.startsWith(QStringLiteral("10:15\u2060\u2013\u206011:00")));
    }

    // The hours shown widen to whole hours around every entry; a short entry keeps a readable height.
    void hoursAndHeights_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<double>("dayHeight");
        QTest::addColumn<double>("weekHeight");
        QTest::newRow("inside the school day") << 10 << 15 << 45 << "08:00" << "15:00" << 0.75 * 68 - 3 << 0.75 * 72 - 3;
        QTest::newRow("ends 16:30") << 15 << 0 << 90 << "08:00" << "17:00" << 1.5 * 68 - 3 << 1.5 * 72 - 3;
        QTest::newRow("starts 07:10") << 7 << 10 << 45 << "07:00" << "15:00" << 0.75 * 68 - 3 << 0.75 * 72 - 3;
        QTest::newRow("five minutes") << 9 << 0 << 5 << "08:00" << "15:00" << 34.0 << 36.0;
    }

    void hoursAndHeights()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, minutes);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(double, dayHeight);
        QFETCH(double, weekHeight);
        loadState({entry("e1", "Art", SchoolTime::fromWall(2025, 3, 12, hour, minute), minutes)});
        ScheduleModel model;
        model.setState(m_state.get());
        QCOMPARE(model.dayHours().first().toMap().value(QStringLiteral("label")).toString(), first);
        QCOMPARE(model.dayHours().last().toMap().value(QStringLiteral("label")).toString(), last);
        QCOMPARE(model.dayBlocks()->rows().first().height, dayHeight);
        QCOMPARE(model.weekBlocks()->rows().first().height, weekHeight);
    }

    // The strip's dot ignores cancelled lessons; the grid shows a weekend day
    // only when something is on it or it is selected; the now line only today.
    void stripGridAndNow()
    {
        loadState({
            entry("e1", "Art", SchoolTime::fromWall(2025, 3, 12, 8, 0), 45),
            entry("e2", "Biology", SchoolTime::fromWall(2025, 3, 13, 8, 0), 45, EventKind::lessonCancelled),
            entry("e3", "Chemistry", SchoolTime::fromWall(2025, 3, 15, 9, 0), 60, EventKind::exam),
        });
        ScheduleModel model;
        model.setState(m_state.get());
        QStringList dots, columns;
        for (const DayRow &d : model.days()->rows())
            dots << (d.hasEvents ? QStringLiteral("•") : QStringLiteral("-"));
        QCOMPARE(dots.join(QString()), QStringLiteral("--•--•-"));
        for (const DayRow &d : model.weekDays()->rows())
            columns << d.weekday;
        QCOMPARE(columns, (QStringList{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
        QCOMPARE(model.weekNowColumn(), 2);
        QCOMPARE(model.dayNowY(), 1.5 * 68);
        QVERIFY(model.dayBlocks()->rows().first().eventId == QLatin1String("e1"));

        // Sunday selected: it joins the grid; no now line away from today.
        model.select(SchoolTime::fromWall(2025, 3, 16));
        columns.clear();
        for (const DayRow &d : model.weekDays()->rows())
            columns << d.weekday;
        QCOMPARE(columns.size(), 7);
        QCOMPARE(model.dayNowY(), -1.0);
        QCOMPARE(model.dayView(), ScheduleModel::View::Empty);
        QVERIFY(!model.selectedIsToday());
        model.goToday();
        QVERIFY(model.selectedIsToday());
        // A day with only a cancelled lesson lists it without a dot.
        model.shiftDays(1);
        QCOMPARE(model.dayBlocks()->count(), 1);
        QVERIFY(model.dayBlocks()->rows().first().cancelled);
    }

    void lessonDetail()
    {
        CalendarEvent untitled = entry("e1", "  ", SchoolTime::fromWall(2025, 3, 12, 8, 0), 45);
        CalendarEvent night = entry("e2", "Astronomy", SchoolTime::fromWall(2025, 3, 12, 22, 0), 180, EventKind::other);
        night.teacher = QStringLiteral("Dr Nowak");
        night.topic = QStringLiteral("Jupiter's moons");
        CalendarEvent cancelled = entry("e3", "Biology", SchoolTime::fromWall(2025, 3, 13, 8, 0), 45, EventKind::lessonCancelled);
        loadState({untitled, night, cancelled});
        ScheduleModel model;
        model.setState(m_state.get());
        const LessonDetailRow a = model.lesson(QStringLiteral("e1"));
        QCOMPARE(a.title, QStringLiteral("Untitled timetable entry"));
        QCOMPARE(a.kindLine, QString());
        QCOMPARE(a.timeLine, QStringLiteral("Wednesday 12 March · 08:00\u2060\u2013\u206008:45"));
        QCOMPARE(a.room, QStringLiteral("204"));
        const LessonDetailRow b = model.lesson(QStringLiteral("e2"));
        QCOMPARE(b.kindLine, QStringLiteral("Event"));
        QCOMPARE(b.timeLine, QStringLiteral("Starts Wednesday 12 March, 22:00"));
        QCOMPARE(b.endLine, QStringLiteral("Ends Thursday 13 March, 01:00"));
        QCOMPARE(b.topic, QStringLiteral("Jupiter's moons"));
        QVERIFY(model.lesson(QStringLiteral("e3")).cancelled);
        QVERIFY(!model.lesson(QStringLiteral("nope")).valid);
    }
};

QTEST_GUILESS_MAIN(TestScheduleModel)
#include "tst_schedule_model.moc"
