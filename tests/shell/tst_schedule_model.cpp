#include "await_sync.h"
#include "fake_eskra.h"
#include "schedule_model.h"

#include "calendar_export.h"

#include "eskra_client.h"
#include "school_time.h"
#include "storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTimeZone>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <libical/ical.h>

#include <memory>

using namespace std::chrono_literals;

// What changes between two exports of the calendar.
enum class Between { overdueHidden, lessonTakenOff, signOut, recordLost, idlessReloaded };
Q_DECLARE_METATYPE(Between)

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

    void loadState(const QList<CalendarEvent> &events, const QList<Homework> &homework = {})
    {
        m_state.reset();
        SchoolCache::save(events, {}, homework, m_now, std::nullopt);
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

    // One VEVENT as read back by libical.
    struct ReadEvent {
        qint64 start = 0;
        qint64 end = 0;
        bool utc = false;
        QString summary;
        QString location;
        QString description;
        icalproperty_status status = ICAL_STATUS_NONE;
        int sequence = -1;
        bool stamped = false;
        bool hasEnd = false;
    };

    static QMultiHash<QString, ReadEvent> readCalendar(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const std::unique_ptr<icalcomponent, void (*)(icalcomponent *)> calendar(icalparser_parse_string(file.readAll().constData()),
                                                                                  icalcomponent_free);
        QMultiHash<QString, ReadEvent> read;
        if (!calendar)
            return read;
        icaltimezone *utc = icaltimezone_get_utc_timezone();
        for (icalcomponent *c = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); c;
             c = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
            ReadEvent e;
            const icaltimetype start = icalcomponent_get_dtstart(c);
            e.utc = icaltime_is_utc(start);
            e.start = icaltime_as_timet_with_zone(start, utc);
            e.end = icaltime_as_timet_with_zone(icalcomponent_get_dtend(c), utc);
            e.summary = QString::fromUtf8(icalcomponent_get_summary(c));
            e.location = QString::fromUtf8(icalcomponent_get_location(c));
            e.description = QString::fromUtf8(icalcomponent_get_description(c));
            e.status = icalcomponent_get_status(c);
            e.sequence = icalcomponent_get_first_property(c, ICAL_SEQUENCE_PROPERTY) ? icalcomponent_get_sequence(c) : -1;
            e.stamped = icalcomponent_get_first_property(c, ICAL_DTSTAMP_PROPERTY) && !icaltime_is_null_time(icalcomponent_get_dtstamp(c));
            e.hasEnd = icalcomponent_get_first_property(c, ICAL_DTEND_PROPERTY) != nullptr;
            read.insert(QString::fromUtf8(icalcomponent_get_uid(c)), e);
        }
        return read;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(qgetenv("TOLLO_KEYRING") == "1", "run through scripts/test: it starts a private session bus with a keyring");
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
        QTest::newRow("ordinary Thursday") << QDate(2026, 5, 7) << 3;
        QTest::newRow("spring change Sunday") << QDate(2026, 3, 29) << 5;
        QTest::newRow("Monday after spring change") << QDate(2026, 3, 30) << 0;
        QTest::newRow("autumn change Sunday") << QDate(2026, 10, 25) << 5;
        QTest::newRow("Monday after autumn change") << QDate(2026, 10, 26) << 0;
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
        QCOMPARE(model.weekHours().first().label, QStringLiteral("08:00"));
        QCOMPARE(model.weekHours().last().label, QStringLiteral("15:00"));
        QCOMPARE(model.dayView(), ScheduleModel::View::Entries);
        QCOMPARE(model.dayBlocks()->rows().first().top, 2.25 * 68);
        QVERIFY(block.info.startsWith(QStringLiteral("10:15\u2060\u2013\u206011:00")));
    }

    // Lessons that repeat through the week are told apart by their day when
    // read out from the grid; the line under the subject gives the room as
    // the school writes it.
    void weekBlocksSayTheirDay()
    {
        loadState({entry("e1", "Art", SchoolTime::fromWall(2025, 3, 12, 8, 0), 45), entry("e2", "Art", SchoolTime::fromWall(2025, 3, 13, 8, 0), 45)});
        ScheduleModel model;
        model.setState(m_state.get());
        const QList<TimelineBlock> week = model.weekBlocks()->rows();
        QCOMPARE(week.size(), 2);
        const QString time = QStringLiteral("08:00\u2060\u2013\u206008:45");
        QCOMPARE(week[0].info, time + QStringLiteral(" · 204"));
        // The day as its column header reads it out.
        QCOMPARE(week[0].spokenName, QStringLiteral("Art, Today · Wednesday, 12 Mar, ") + time + QStringLiteral(" · 204"));
        QCOMPARE(week[1].spokenName, QStringLiteral("Art, Tomorrow · Thursday, 13 Mar, ") + time + QStringLiteral(" · 204"));
        // The day list is one day under its own heading.
        QCOMPARE(model.dayBlocks()->rows().first().spokenName, QStringLiteral("Art, ") + time + QStringLiteral(" · 204"));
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
        QCOMPARE(model.dayHours().first().label, first);
        QCOMPARE(model.dayHours().last().label, last);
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
    // The export read back with libical holds every entry of the loaded
    // weeks once, at its UTC time on both sides of the spring clock change,
    // with its summary, room and status, and the open deadlines beside them.
    // Text that looks like iCalendar stays text. A second export carries the
    // same UIDs, so a calendar updates what it imported instead of copying it.
    void exportReadsBack()
    {
        CalendarEvent hostile = entry("e4", "Maths; algebra, part 1", SchoolTime::fromWall(2025, 3, 31, 8, 0), 45);
        hostile.subject += QStringLiteral("\nEND:VEVENT\nBEGIN:VEVENT\nUID:injected");
        hostile.room.reset();
        CalendarEvent noId = entry("", "Assembly", SchoolTime::fromWall(2025, 3, 14, 12, 0), 30, EventKind::other);
        Homework open{QStringLiteral("h1"), QStringLiteral("Essay"), QStringLiteral("English"), SchoolTime::fromWall(2025, 3, 20, 23, 59)};
        Homework handedIn = open;
        handedIn.id = QStringLiteral("h2");
        handedIn.statusRaw = QStringLiteral("submitted");
        handedIn.firstSubmit = m_now.addDays(-1);
        loadState({entry("e1", "Art", SchoolTime::fromWall(2025, 3, 12, 8, 0), 45),
                   entry("e2", "Biology", SchoolTime::fromWall(2025, 3, 13, 8, 0), 45, EventKind::lessonCancelled),
                   entry("e3", "Chemistry", SchoolTime::fromWall(2025, 3, 14, 9, 0), 60, EventKind::exam), hostile, noId},
                  {open, handedIn});
        ScheduleModel model;
        model.setState(m_state.get());
        const QString path = m_dir.filePath(QStringLiteral("school.ics"));
        const QString said = model.exportCalendar(path);
        QVERIFY2(said.startsWith(QStringLiteral("Saved 4 timetable entries and 1 deadline to ")), qPrintable(said));

        const QMultiHash<QString, ReadEvent> read = readCalendar(path);
        QCOMPARE(read.size(), 5);
        QCOMPARE(QSet<QString>(read.keyBegin(), read.keyEnd()).size(), 5);
        for (const CalendarEvent &e : model.exportedEvents()) {
            if (e.id.isEmpty())
                continue;
            const ReadEvent r = read.value(QStringLiteral("event-%1@tollo").arg(e.id));
            QVERIFY2(r.utc, qPrintable(e.id));
            QCOMPARE(r.start, e.start.toSecsSinceEpoch());
            QCOMPARE(r.end, e.end.toSecsSinceEpoch());
            QCOMPARE(r.summary, e.subject);
            QCOMPARE(r.location, e.room.value_or(QString()));
            QCOMPARE(r.status, e.kind == EventKind::lessonCancelled ? ICAL_STATUS_CANCELLED : ICAL_STATUS_CONFIRMED);
        }
        // 08:00 in Warsaw is 07:00 UTC in winter and 06:00 UTC in summer time.
        QCOMPARE(QDateTime::fromSecsSinceEpoch(read.value(QStringLiteral("event-e1@tollo")).start, QTimeZone::utc()).time(), QTime(7, 0));
        QCOMPARE(QDateTime::fromSecsSinceEpoch(read.value(QStringLiteral("event-e4@tollo")).start, QTimeZone::utc()).time(), QTime(6, 0));
        const ReadEvent due = read.value(QStringLiteral("deadline-h1@tollo"));
        QCOMPARE(due.summary, QStringLiteral("Due: Essay"));
        QCOMPARE(due.start, open.deadline->toSecsSinceEpoch());

        // Another export later, over the same records: the same UIDs, once each.
        m_now = m_now.addSecs(3600);
        const QString again = m_dir.filePath(QStringLiteral("again.ics"));
        QVERIFY(model.exportCalendar(again).startsWith(QStringLiteral("Saved")));
        const QMultiHash<QString, ReadEvent> second = readCalendar(again);
        QCOMPARE(QSet<QString>(second.keyBegin(), second.keyEnd()), QSet<QString>(read.keyBegin(), read.keyEnd()));
        QCOMPARE(second.size(), read.size());
        m_now = m_now.addSecs(-3600);
    }

    // A calendar that imports each file keeps in step: between two exports a
    // lesson leaves the timetable, another moves to a new room and a deadline
    // is ticked off. The second file has every UID of the first, the moved
    // lesson under a higher SEQUENCE, and the two that are gone cancelled,
    // also in a third file after a restart. Deadlines and entries of no
    // length are moments: DTSTART without DTEND, never DTEND equal to it.
    void exportTwiceCancelsWhatIsGone()
    {
        const CalendarEvent art = entry("e1", "Art", SchoolTime::fromWall(2025, 3, 12, 8, 0), 45);
        const CalendarEvent biology = entry("e2", "Biology", SchoolTime::fromWall(2025, 3, 13, 8, 0), 45);
        CalendarEvent chemistry = entry("e3", "Chemistry", SchoolTime::fromWall(2025, 3, 14, 9, 0), 60, EventKind::exam);
        const CalendarEvent notice = entry("e5", "Assembly", SchoolTime::fromWall(2025, 3, 17, 12, 0), 0, EventKind::other);
        const Homework essay{QStringLiteral("h1"), QStringLiteral("Essay"), QStringLiteral("English"), SchoolTime::fromWall(2025, 3, 20, 23, 59)};
        const Homework lab{QStringLiteral("h3"), QStringLiteral("Lab report"), QStringLiteral("Physics"), SchoolTime::fromWall(2025, 3, 21, 23, 59)};
        const QStringList uids{"event-e1@tollo", "event-e2@tollo", "event-e3@tollo", "event-e5@tollo", "deadline-h1@tollo", "deadline-h3@tollo"};

        CalendarExport::clearRecord();
        loadState({art, biology, chemistry, notice}, {essay, lab});
        auto model = std::make_unique<ScheduleModel>();
        model->setState(m_state.get());
        const QString first = m_dir.filePath(QStringLiteral("first.ics"));
        QVERIFY(model->exportCalendar(first).startsWith(QStringLiteral("Saved 4 timetable entries and 2 deadlines")));
        const QMultiHash<QString, ReadEvent> a = readCalendar(first);
        QCOMPARE(QSet<QString>(a.keyBegin(), a.keyEnd()), QSet<QString>(uids.begin(), uids.end()));
        for (auto it = a.begin(); it != a.end(); ++it) {
            QVERIFY2(it->stamped, qPrintable(it.key()));
            QVERIFY2(it->sequence >= 0, qPrintable(it.key()));
            QCOMPARE(it->status, ICAL_STATUS_CONFIRMED);
            QVERIFY2(!it->hasEnd || it->end > it->start, qPrintable(it.key()));
        }
        QVERIFY(a.value(QStringLiteral("event-e1@tollo")).hasEnd);
        QVERIFY(!a.value(QStringLiteral("event-e5@tollo")).hasEnd);
        QVERIFY(!a.value(QStringLiteral("deadline-h1@tollo")).hasEnd);

        // An hour later, after a restart: Biology is gone, Chemistry moved and the essay is ticked off.
        m_now = m_now.addSecs(3600);
        chemistry.room = QStringLiteral("Lab 3");
        model.reset();
        loadState({art, chemistry, notice}, {essay, lab});
        m_state->markHomeworkDone(essay.id);
        model = std::make_unique<ScheduleModel>();
        model->setState(m_state.get());
        const QString second = m_dir.filePath(QStringLiteral("second.ics"));
        QVERIFY(model->exportCalendar(second).startsWith(QStringLiteral("Saved 3 timetable entries and 1 deadline")));
        const QMultiHash<QString, ReadEvent> b = readCalendar(second);
        QCOMPARE(QSet<QString>(b.keyBegin(), b.keyEnd()), QSet<QString>(uids.begin(), uids.end()));
        QCOMPARE(b.size(), uids.size());
        // Whether each entry is a new revision, and its status.
        const QHash<QString, std::pair<bool, icalproperty_status>> expected{
            {"event-e1@tollo", {false, ICAL_STATUS_CONFIRMED}},  {"event-e2@tollo", {true, ICAL_STATUS_CANCELLED}},
            {"event-e3@tollo", {true, ICAL_STATUS_CONFIRMED}},   {"event-e5@tollo", {false, ICAL_STATUS_CONFIRMED}},
            {"deadline-h1@tollo", {true, ICAL_STATUS_CANCELLED}}, {"deadline-h3@tollo", {false, ICAL_STATUS_CONFIRMED}}};
        for (auto it = b.begin(); it != b.end(); ++it) {
            QVERIFY2(it->stamped, qPrintable(it.key()));
            const int before = a.value(it.key()).sequence;
            QCOMPARE(std::make_pair(it->sequence > before, it->status), expected.value(it.key()));
            QVERIFY2(it->sequence >= before, qPrintable(it.key()));
            QVERIFY2(!it->hasEnd || it->end > it->start, qPrintable(it.key()));
        }
        // The cancelled entries are where they were, under their old names.
        QCOMPARE(b.value(QStringLiteral("event-e2@tollo")).start, biology.start.toSecsSinceEpoch());
        QCOMPARE(b.value(QStringLiteral("event-e2@tollo")).summary, QStringLiteral("Biology"));
        QCOMPARE(b.value(QStringLiteral("deadline-h1@tollo")).summary, QStringLiteral("Due: Essay"));
        QCOMPARE(b.value(QStringLiteral("event-e3@tollo")).location, QStringLiteral("Lab 3"));

        // Nothing changed since: the same file again, for a calendar that missed the last one.
        m_now = m_now.addSecs(3600);
        const QString third = m_dir.filePath(QStringLiteral("third.ics"));
        QVERIFY(model->exportCalendar(third).startsWith(QStringLiteral("Saved")));
        const QMultiHash<QString, ReadEvent> c = readCalendar(third);
        QCOMPARE(c.size(), uids.size());
        for (auto it = c.begin(); it != c.end(); ++it)
            QCOMPARE(std::make_pair(it->sequence, it->status), std::make_pair(b.value(it.key()).sequence, expected.value(it.key()).second));

        // Ticked back on, the essay returns as a newer revision.
        m_state->unmarkHomework(essay.id);
        QVERIFY(model->exportCalendar(third).startsWith(QStringLiteral("Saved")));
        const ReadEvent back = readCalendar(third).value(QStringLiteral("deadline-h1@tollo"));
        QCOMPARE(back.status, ICAL_STATUS_CONFIRMED);
        QVERIFY(back.sequence > c.value(QStringLiteral("deadline-h1@tollo")).sequence);

        // Signing out forgets what the files said, with the rest of the account.
        const QString record = Storage::instance().filePath(QString::fromLatin1(CalendarExport::fileName));
        QVERIFY(QFile::exists(record));
        model.reset();
        awaitSync(m_state->logout());
        QVERIFY(!QFile::exists(record));
        awaitSync(m_auth->save(QString::fromLatin1(FakeEskra::defaultToken)));
        m_now = m_now.addSecs(-3 * 3600);
    }

    // What a calendar holds changes only when the school's item does, and a
    // revision never goes back: each row changes one thing between exports
    // and reads one entry of the last file.
    void entriesHoldAcrossChanges_data()
    {
        QTest::addColumn<Between>("between");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<int>("status");
        // Whether the last file says it as a new revision (else as the same one).
        QTest::addColumn<bool>("revised");
        QTest::newRow("a view filter hides missed work") << Between::overdueHidden << "deadline-h9@tollo" << int(ICAL_STATUS_CONFIRMED) << false;
        QTest::newRow("a lesson taken off keeps its end, room and notes")
            << Between::lessonTakenOff << "event-e2@tollo" << int(ICAL_STATUS_CANCELLED) << true;
        QTest::newRow("a change after a sign-out") << Between::signOut << "event-e1@tollo" << int(ICAL_STATUS_CONFIRMED) << true;
        QTest::newRow("a change after a record that could not be kept")
            << Between::recordLost << "event-e1@tollo" << int(ICAL_STATUS_CONFIRMED) << true;
        QTest::newRow("homework without an id, loaded again") << Between::idlessReloaded << "" << int(ICAL_STATUS_CONFIRMED) << false;
    }

    void entriesHoldAcrossChanges()
    {
        QFETCH(Between, between);
        QFETCH(QString, uid);
        QFETCH(int, status);
        QFETCH(bool, revised);
        CalendarExport::clearRecord();
        CalendarEvent art = entry("e1", "Art", SchoolTime::fromWall(2025, 3, 12, 8, 0), 45);
        CalendarEvent biology = entry("e2", "Biology", SchoolTime::fromWall(2025, 3, 13, 8, 0), 45);
        biology.teacher = QStringLiteral("Dr Nowak");
        const Homework missed{QStringLiteral("h9"), QStringLiteral("Map"), QStringLiteral("Geography"), SchoolTime::fromWall(2025, 3, 10, 23, 59)};
        const auto cleanup = qScopeGuard([&] {
            QDir(Storage::instance().filePath(QString::fromLatin1(CalendarExport::fileName))).removeRecursively();
            if (m_state)
                m_state->setShowOverdue(true);
            QFile served(QStringLiteral(TOLLO_FIXTURES "/eskra/my_homework_list.json"));
            if (served.open(QIODevice::ReadOnly))
                m_server->setFixture(QStringLiteral("my_homework_list"), served.readAll());
            m_now = SchoolTime::fromWall(2025, 3, 12, 9, 30);
        });
        const auto exportTo = [&](const char *name) {
            ScheduleModel model;
            model.setState(m_state.get());
            const QString path = m_dir.filePath(QString::fromLatin1(name));
            QFile::remove(path);
            model.exportCalendar(path);
            return readCalendar(path);
        };
        if (between == Between::idlessReloaded) {
            // The school's answer, twice the same: an assignment it sends without an id.
            m_server->setFixture(QStringLiteral("my_homework_list"),
                                 R"({"rowsData": [{"name": "Reading log", "ci_name": "History", "deadline": "2025-03-20 23:59"}]})");
            loadState({});
            awaitSync(m_state->refresh());
            QCOMPARE(m_state->homework().size(), 1);
            uid = CalendarExport::deadlineUid(m_state->homework()[0]);
        } else {
            loadState({art, biology}, {missed});
        }
        QList<QMultiHash<QString, ReadEvent>> files{exportTo("before.ics")};
        m_now = m_now.addSecs(600);
        switch (between) {
        case Between::overdueHidden: m_state->setShowOverdue(false); break;
        case Between::lessonTakenOff: loadState({art}, {missed}); break;
        case Between::signOut:
            awaitSync(m_state->logout());
            awaitSync(m_auth->save(QString::fromLatin1(FakeEskra::defaultToken)));
            art.room = QStringLiteral("Hall");
            loadState({art, biology}, {missed});
            break;
        case Between::recordLost: {
            // A folder where the record goes: it cannot be written.
            const QString record = Storage::instance().filePath(QString::fromLatin1(CalendarExport::fileName));
            QFile::remove(record);
            QVERIFY(QDir().mkpath(record));
            art.room = QStringLiteral("Hall");
            loadState({art, biology}, {missed});
            files.append(exportTo("unrecorded.ics"));
            QVERIFY(QDir(record).removeRecursively());
            m_now = m_now.addSecs(600);
            art.room = QStringLiteral("Gym");
            loadState({art, biology}, {missed});
            break;
        }
        case Between::idlessReloaded: awaitSync(m_state->refresh()); break;
        }
        const QMultiHash<QString, ReadEvent> last = exportTo("after.ics");
        QVERIFY2(last.contains(uid), qPrintable(QStringList(last.keys()).join(QLatin1Char(' '))));
        const ReadEvent e = last.value(uid);
        QCOMPARE(int(e.status), status);
        // Never lower than any file before said, and higher exactly when revised.
        int before = -1;
        for (const auto &file : files)
            before = std::max(before, file.contains(uid) ? file.value(uid).sequence : -1);
        QVERIFY(before >= 0);
        QCOMPARE(e.sequence > before, revised);
        QVERIFY2(e.sequence >= before, qPrintable(QStringLiteral("%1 after %2").arg(e.sequence).arg(before)));
        QCOMPARE(QSet<QString>(last.keyBegin(), last.keyEnd()), QSet<QString>(files[0].keyBegin(), files[0].keyEnd()));
        if (between == Between::lessonTakenOff) {
            QVERIFY(e.hasEnd);
            QCOMPARE(e.end, biology.end.toSecsSinceEpoch());
            QCOMPARE(e.location, QStringLiteral("204"));
            QCOMPARE(e.description, QStringLiteral("Teacher: Dr Nowak"));
        }
    }

    // Entries of the record that do not read are dropped, the rest are kept:
    // the broken one starts afresh, a readable one that is gone is cancelled.
    void exportOverADamagedRecord()
    {
        Storage::instance().writeBytes(QString::fromLatin1(CalendarExport::fileName),
                                       QByteArrayLiteral(R"({"entries": {"event-e1@tollo": {"sequence": "x"}, "event-e9@tollo": 7,
                                           "deadline-hx@tollo": {"hash": "h", "sequence": 4, "start": "2025-03-20T10:00:00.000Z",
                                                                 "summary": "Due: Poster", "deadline": true}}})"));
        loadState({entry("e1", "Art", SchoolTime::fromWall(2025, 3, 12, 8, 0), 45)});
        ScheduleModel model;
        model.setState(m_state.get());
        const QString path = m_dir.filePath(QStringLiteral("damaged.ics"));
        QVERIFY(model.exportCalendar(path).startsWith(QStringLiteral("Saved 1 timetable entry")));
        const QMultiHash<QString, ReadEvent> read = readCalendar(path);
        QCOMPARE(read.size(), 2);
        const ReadEvent poster = read.value(QStringLiteral("deadline-hx@tollo"));
        QCOMPARE(poster.status, ICAL_STATUS_CANCELLED);
        QVERIFY(poster.sequence > 4);
        QCOMPARE(poster.summary, QStringLiteral("Due: Poster"));
        QCOMPARE(CalendarExport::loadRecord().value(QStringLiteral("event-e1@tollo")).sequence, read.value(QStringLiteral("event-e1@tollo")).sequence);
        // Garbage in place of the whole file reads as no record.
        Storage::instance().writeBytes(QString::fromLatin1(CalendarExport::fileName), QByteArrayLiteral("\x00not json"));
        QVERIFY(CalendarExport::loadRecord().isEmpty());
        QVERIFY(model.exportCalendar(path).startsWith(QStringLiteral("Saved 1 timetable entry")));
        QCOMPARE(readCalendar(path).size(), 1);
    }

    // Where the file cannot be written the student reads why, and nothing is left behind.
    void exportFailureSaysSo()
    {
        loadState({entry("e1", "Art", SchoolTime::fromWall(2025, 3, 12, 8, 0), 45)});
        ScheduleModel model;
        model.setState(m_state.get());
        const QString path = m_dir.filePath(QStringLiteral("no-such-folder/school.ics"));
        QVERIFY(model.exportCalendar(path).startsWith(QStringLiteral("Couldn't save the calendar: ")));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(model.exportCalendar(QStringLiteral("  ")), QStringLiteral("Enter where to save the file."));
    }
};

QTEST_GUILESS_MAIN(TestScheduleModel)
#include "tst_schedule_model.moc"
