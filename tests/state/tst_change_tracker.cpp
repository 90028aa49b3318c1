/*
 * Checks the tracker that compares each new list of calendar events, grades and homework with what
 * it remembers in a JSON file, and reports what is new. Storage is pointed at a temporary
 * directory, and the clock is replaced by m_now, so each test sets the "noticed" stamps and the
 * ages of pending items itself. init resets the tracker before every test. The first detect
 * therefore only seeds the file, and later calls report differences, keep up to maxPending items
 * pending, and let acknowledge or reset clear them. The helpers build inputs with fixed course
 * names, and words() supplies the labels that details are built from.
 */
#include "change_tracker.h"

#include "school_time.h"
#include "storage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace SchoolTime;

namespace {

// Tuesday 4 March 2025, 10:00 in Warsaw.
const QDateTime kStart = fromWall(2025, 3, 4, 10);

// The long course name matters: gradeNews expects the news title "Mathematics", so the tracker
// shortens it. The default assessment name becomes the prefix of the detail.
Grade grade(const QString &id, const QString &value, const QString &assessment = QStringLiteral("Algebra test"))
{
    return Grade{id, QStringLiteral("iGCSE Mathematics Y10-11"), assessment, QStringLiteral("Term 1"), value, std::nullopt, std::nullopt};
}

// The deadline is three days after kStart, so the assignment is still ahead for every test that
// keeps m_now near kStart. assignmentNews expects its course to show as "English Literature",
// without the group suffix.
Homework assignment(const QString &id, const QString &status = QString(), const QString &type = QStringLiteral("H"))
{
    Homework h;
    h.id = id;
    h.title = QStringLiteral("Essay ") + id;
    h.course = QStringLiteral("English Literature (group A)");
    h.deadline = addDays(kStart, 3);
    h.statusRaw = status;
    h.typeCode = type;
    return h;
}

// The lesson lasts 55 minutes, so a start at 08:30 ends at 09:25, the range expected in the
// cancellations detail.
CalendarEvent cancelled(const QString &id, const QDateTime &start)
{
    CalendarEvent e;
    e.id = id;
    e.kind = EventKind::lessonCancelled;
    e.start = start;
    e.end = start.addSecs(55 * 60);
    e.subject = QStringLiteral("Physics");
    return e;
}

// The first label stands in for a blank assessment name ("Grade: 6+"). The first function prefixes
// test-type homework ("Test: Essay n"). The second function formats a cancellation's day.
ChangeWords words()
{
    return ChangeWords{QStringLiteral("Grade"), [](const QString &t) { return QStringLiteral("Test: ") + t; },
                       [](const QDateTime &t) { return QStringLiteral("Day ") + formatDate(t); }};
}

// Keeps input order, so comparing these lists checks the order of the news as well as its
// contents.
QStringList ids(const QList<ChangeItem> &items)
{
    QStringList out;
    for (const ChangeItem &i : items)
        out.append(i.id);
    return out;
}

} // namespace

class TestChangeTracker : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Returned by the replaced clock on every call. Tests move it forward to stamp news or to age
    // pending items, and init puts it back to kStart.
    QDateTime m_now;

    QString filePath() const { return Storage::instance().filePath(QString::fromLatin1(ChangeTracker::fileName)); }

    // The first detection only records what is there.
    void seed(const QList<CalendarEvent> &events, const QList<Grade> &grades, const QList<Homework> &homework)
    {
        // Seeding stores the given lists as already known, so the next detect reports only what
        // differs from them.
        QVERIFY(ChangeTracker::detect(events, grades, homework, words()).isEmpty());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Everything Storage writes for this test lands under m_dir, which QTemporaryDir removes
        // when the test object is destroyed.
        Storage::open(StorageOptions{m_dir.path() + QStringLiteral("/data"), false, m_dir.path() + QStringLiteral("/prefs.ini"),
                                     QStringLiteral("tollo-test-changes")});
        // The lambda reads m_now each time it is called, so a later assignment to m_now changes
        // what the tracker takes as the current time.
        setClock([this] { return m_now; });
    }
    void cleanupTestCase() { setClock({}); }
    void init()
    {
        m_now = kStart;
        // reset removes the tracker's file (resetStartsOver checks this), so every test begins
        // unseeded.
        ChangeTracker::reset();
    }

    // Even 30 grades, 10 assignments and a future cancellation give no news on the first call. All
    // of them are written under "grades", "homework" and "cancelled" with "seeded" set, and
    // repeating the call still reports nothing.
    void firstDetectionIsSilent()
    {
        QList<Grade> grades;
        for (int i = 0; i < 30; ++i)
            grades.append(grade(QString::number(i), QStringLiteral("5")));
        QList<Homework> homework;
        for (int i = 0; i < 10; ++i)
            homework.append(assignment(QString::number(i)));
        const QList<CalendarEvent> events = {cancelled(QStringLiteral("c"), addDays(kStart, 1))};
        QVERIFY(ChangeTracker::detect(events, grades, homework, words()).isEmpty());
        QVERIFY(ChangeTracker::pending().isEmpty());
        const auto root = Storage::instance().readJson(QString::fromLatin1(ChangeTracker::fileName));
        QVERIFY(root && root->is_object());
        QVERIFY((*root)["seeded"] == Json(true));
        // The JSON size is unsigned, hence 30u.
        QCOMPARE((*root)["grades"].size(), 30u);
        QCOMPARE((*root)["homework"].size(), 10u);
        QVERIFY((*root)["cancelled"] == Json::array({"c"}));
        QVERIFY(ChangeTracker::detect(events, grades, homework, words()).isEmpty());
    }

    void gradeNews_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("assessment");
        QTest::addColumn<QStringList>("expected");
        // An id is "g-" plus the grade id, a bar, and the value, so a new value of the same grade
        // counts as a new item.
        QTest::newRow("value changes") << "5" << "6" << "Algebra test" << QStringList({"g-1|6", "Mathematics", "Algebra test: 6"});
        QTest::newRow("unchanged") << "5" << "5" << "Algebra test" << QStringList();
        // A whitespace-only value is never recorded, so the first real value after it is news.
        QTest::newRow("blank then valued") << " " << "7" << "Algebra test" << QStringList({"g-1|7", "Mathematics", "Algebra test: 7"});
        // Losing a value is not news. Only a value that was not known before is reported.
        QTest::newRow("valued then blank") << "5" << "" << "Algebra test" << QStringList();
        QTest::newRow("no assessment name") << "5" << "6+" << "  " << QStringList({"g-1|6+", "Mathematics", "Grade: 6+"});
    }
    void gradeNews()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, assessment);
        QFETCH(QStringList, expected);
        seed({}, {grade(QStringLiteral("1"), before, assessment)}, {});
        // Ten minutes after seeding, so the check on noticed shows that the stamp comes from the
        // clock at this detection.
        m_now = kStart.addSecs(600);
        const auto news = ChangeTracker::detect({}, {grade(QStringLiteral("1"), after, assessment)}, {}, words());
        if (expected.isEmpty()) {
            QVERIFY(news.isEmpty());
            return;
        }
        QCOMPARE(news.size(), 1);
        QCOMPARE(news[0].kind, ChangeKind::grade);
        QCOMPARE(QStringList({news[0].id, news[0].title, news[0].detail}), expected);
        QCOMPARE(news[0].noticed, m_now);
        // News is added to pending, and with nothing pending before, the two lists are equal.
        QCOMPARE(ChangeTracker::pending(), news);
    }

    // The blank value leaves nothing remembered, so when the grade later gets "4" that is
    // reported.
    void blankGradeIsNotRecorded()
    {
        seed({}, {}, {});
        QVERIFY(ChangeTracker::detect({}, {grade(QStringLiteral("1"), QStringLiteral(" "))}, {}, words()).isEmpty());
        QCOMPARE(ids(ChangeTracker::detect({}, {grade(QStringLiteral("1"), QStringLiteral("4"))}, {}, words())), QStringList({"g-1|4"}));
    }

    void assignmentNews_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("detail");
        // A type code of "Sprawdzian" or "t" marks a test and adds the "Test: " prefix. A status
        // of "Oddane" or "archiwum" suppresses the news completely.
        QTest::newRow("open homework") << "" << "H" << "Essay n";
        QTest::newRow("test") << "" << "Sprawdzian" << "Test: Essay n";
        QTest::newRow("short test code") << "" << "t" << "Test: Essay n";
        QTest::newRow("already submitted") << "Oddane" << "H" << "";
        QTest::newRow("archived") << "archiwum" << "H" << "";
    }
    void assignmentNews()
    {
        QFETCH(QString, status);
        QFETCH(QString, type);
        QFETCH(QString, detail);
        // The seeded "old" assignment is known, so the second call can only report "n".
        seed({}, {}, {assignment(QStringLiteral("old"))});
        const auto news = ChangeTracker::detect({}, {}, {assignment(QStringLiteral("old")), assignment(QStringLiteral("n"), status, type)}, words());
        if (detail.isEmpty()) {
            QVERIFY(news.isEmpty());
        } else {
            QCOMPARE(news.size(), 1);
            QCOMPARE(news[0].id, QStringLiteral("h-n"));
            QCOMPARE(news[0].kind, ChangeKind::homework);
            QCOMPARE(news[0].title, QStringLiteral("English Literature"));
            QCOMPARE(news[0].detail, detail);
        }
        // Recorded either way: a later change of its state is no news.
        QVERIFY(ChangeTracker::detect({}, {}, {assignment(QStringLiteral("n"), QStringLiteral("po terminie"), type)}, words()).isEmpty());
    }

    void cancellations()
    {
        const QDateTime tomorrow = atTime(addDays(kStart, 1), 8, 30);
        seed({}, {}, {});
        // Only a cancellation that starts after now is news. The one an hour in the past is
        // ignored.
        const QList<CalendarEvent> events = {cancelled(QStringLiteral("future"), tomorrow), cancelled(QStringLiteral("past"), kStart.addSecs(-3600))};
        const auto news = ChangeTracker::detect(events, {}, {}, words());
        QCOMPARE(ids(news), QStringList({"c-future"}));
        QCOMPARE(news[0].kind, ChangeKind::cancellation);
        QCOMPARE(news[0].title, QStringLiteral("Physics"));
        // The detail is the day label from words(), a middle dot, then the lesson's start and end
        // times.
        QCOMPARE(news[0].detail, QStringLiteral("Day 2025-03-05 · 08:30\u2060\u2013\u206009:25"));
        // The future cancellation is now recorded, so the same events give no second report.
        QVERIFY(ChangeTracker::detect(events, {}, {}, words()).isEmpty());
    }

    // 45 grades, one assignment and one cancellation give 47 news items in that order: grades
    // first, then homework, then cancellations, each group in input order.
    void newsOrderAndCap()
    {
        seed({}, {}, {});
        QList<Grade> grades;
        for (int i = 0; i < 45; ++i)
            grades.append(grade(QString::number(i), QStringLiteral("5")));
        const QList<Homework> homework = {assignment(QStringLiteral("h"))};
        const QList<CalendarEvent> events = {cancelled(QStringLiteral("c"), addDays(kStart, 2))};
        const auto news = ChangeTracker::detect(events, grades, homework, words());
        QCOMPARE(news.size(), 47);
        QCOMPARE(news[0].id, QStringLiteral("g-0|5"));
        QCOMPARE(news[45].id, QStringLiteral("h-h"));
        QCOMPARE(news[46].id, QStringLiteral("c-c"));
        const auto pending = ChangeTracker::pending();
        // Pending stops at maxPending, 40 here. Only the first 40 news items are kept, so the
        // assignment and the cancellation are returned but never become pending.
        QCOMPARE(pending.size(), ChangeTracker::maxPending);
        QCOMPARE(pending, news.mid(0, 40));
    }

    void newestDetectionFirstWithoutRepeats()
    {
        seed({}, {grade(QStringLiteral("1"), QStringLiteral("5"))}, {});
        ChangeTracker::detect({}, {grade(QStringLiteral("1"), QStringLiteral("6"))}, {}, words());
        m_now = kStart.addSecs(3600);
        // The grade goes back to 5 (news again: 5 is not in the last set) and a new one arrives.
        const auto news = ChangeTracker::detect({}, {grade(QStringLiteral("1"), QStringLiteral("5")), grade(QStringLiteral("2"), QStringLiteral("8"))}, {}, words());
        QCOMPARE(ids(news), QStringList({"g-1|5", "g-2|8"}));
        // Items from the newest detection go in front of older pending items, so "g-1|6" from the
        // first change moves to the end.
        QCOMPARE(ids(ChangeTracker::pending()), QStringList({"g-1|5", "g-2|8", "g-1|6"}));
    }

    // 5, then 6, then 5, then 6 again. The last 6 is reported because only the previous set is
    // compared, but pending already holds "g-1|6".
    void alreadyPendingIdIsReturnedButNotDuplicated()
    {
        seed({}, {grade(QStringLiteral("1"), QStringLiteral("5"))}, {});
        ChangeTracker::detect({}, {grade(QStringLiteral("1"), QStringLiteral("6"))}, {}, words());
        ChangeTracker::detect({}, {grade(QStringLiteral("1"), QStringLiteral("5"))}, {}, words());
        const auto again = ChangeTracker::detect({}, {grade(QStringLiteral("1"), QStringLiteral("6"))}, {}, words());
        QCOMPARE(ids(again), QStringList({"g-1|6"}));
        // The existing entry keeps its place instead of moving to the front, so pending still
        // reads 5, then 6.
        QCOMPARE(ids(ChangeTracker::pending()), QStringList({"g-1|5", "g-1|6"}));
    }

    void fourteenDayExpiry_data()
    {
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<bool>("kept");
        QTest::newRow("13 days") << qint64(13 * 86400) << true;
        QTest::newRow("one second short of 14 days") << qint64(14 * 86400 - 1) << true;
        // The limit is exclusive. An item stays only while its age is below 14 × 86400 seconds.
        QTest::newRow("exactly 14 days") << qint64(14 * 86400) << false;
        QTest::newRow("15 days") << qint64(15 * 86400) << false;
    }
    void fourteenDayExpiry()
    {
        QFETCH(qint64, ageSeconds);
        QFETCH(bool, kept);
        seed({}, {}, {});
        ChangeTracker::detect({}, {grade(QStringLiteral("1"), QStringLiteral("5"))}, {}, words());
        // pending() already filters by age. The detect that follows reports nothing but writes the
        // file again.
        m_now = kStart.addSecs(ageSeconds);
        QCOMPARE(ChangeTracker::pending().size(), kept ? 1 : 0);
        // Moving the clock back after the write shows whether the expired item was removed from
        // the file or only hidden by the filter.
        ChangeTracker::detect({}, {grade(QStringLiteral("1"), QStringLiteral("5"))}, {}, words());
        m_now = kStart;
        // Dropped for good at the detection, not only hidden.
        QCOMPARE(ChangeTracker::pending().size(), kept ? 1 : 0);
    }

    void acknowledge()
    {
        seed({}, {grade(QStringLiteral("1"), QStringLiteral("5"))}, {});
        ChangeTracker::detect({}, {grade(QStringLiteral("1"), QStringLiteral("6"))}, {}, words());
        QCOMPARE(ChangeTracker::pending().size(), 1);
        // Clears pending but keeps the remembered values.
        ChangeTracker::acknowledge();
        QVERIFY(ChangeTracker::pending().isEmpty());
        // 6 is still remembered after acknowledge, so seeing it again is not news and pending
        // stays empty.
        QVERIFY(ChangeTracker::detect({}, {grade(QStringLiteral("1"), QStringLiteral("6"))}, {}, words()).isEmpty());
        QVERIFY(ChangeTracker::pending().isEmpty());
    }

    void resetStartsOver()
    {
        seed({}, {}, {});
        ChangeTracker::reset();
        QVERIFY(!QFile::exists(filePath()));
        // With the file gone, this detect seeds again, so a grade never seen before still reports
        // nothing.
        QVERIFY(ChangeTracker::detect({}, {grade(QStringLiteral("1"), QStringLiteral("6"))}, {}, words()).isEmpty());
    }

    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Truncated JSON, a top-level array, an invalid UTF-8 byte, and fields of the wrong JSON
        // types.
        QTest::newRow("not json") << QByteArray("{\"seeded\": tru");
        QTest::newRow("array") << QByteArray("[1,2]");
        QTest::newRow("not utf-8") << QByteArray("{\"seeded\":true,\"grades\":[\"\xff\"]}");
        QTest::newRow("wrong shapes") << QByteArray("{\"seeded\":\"yes\",\"grades\":5,\"pending\":{}}");
    }
    // A file that is not a JSON object reads as empty: nothing seeded, nothing pending.
    void badFiles()
    {
        QFETCH(QByteArray, content);
        QFile f(filePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        QVERIFY(ChangeTracker::pending().isEmpty());
        // The unreadable file counts as unseeded, so this call only seeds.
        QVERIFY(ChangeTracker::detect({}, {grade(QStringLiteral("1"), QStringLiteral("6"))}, {}, words()).isEmpty());
        // Seeding worked despite the bad file: the next value is reported normally.
        QCOMPARE(ids(ChangeTracker::detect({}, {grade(QStringLiteral("1"), QStringLiteral("7"))}, {}, words())), QStringList({"g-1|7"}));
    }

    // Of four pending entries only the first is valid. The others have an unknown kind, an
    // unparseable time, or are not objects.
    void strangePendingEntriesAreDropped()
    {
        Json root = Json::object();
        root["seeded"] = true;
        // The valid entry was noticed at 08:00 UTC, one hour before kStart (10:00 Warsaw winter
        // time is 09:00 UTC), so it is well inside the 14-day limit.
        root["pending"] = Json::array({
            Json{{"id", "g-1|5"}, {"kind", "grade"}, {"title", "Maths"}, {"detail", "Test: 5"}, {"noticed", "2025-03-04T08:00:00.000Z"}},
            Json{{"id", "x"}, {"kind", "party"}, {"title", "?"}, {"detail", "?"}, {"noticed", "2025-03-04T08:00:00.000Z"}},
            Json{{"id", "y"}, {"kind", "homework"}, {"title", "?"}, {"detail", "?"}, {"noticed", "yesterday"}},
            Json("text"),
        });
        Storage::instance().writeJson(QString::fromLatin1(ChangeTracker::fileName), root);
        QCOMPARE(ids(ChangeTracker::pending()), QStringList({"g-1|5"}));
        // The file is already seeded, so this empty detection is an ordinary one and writes the
        // file again.
        ChangeTracker::detect({}, {}, {}, words());
        const auto after = Storage::instance().readJson(QString::fromLatin1(ChangeTracker::fileName));
        // The rewrite keeps only the entry that pending() accepted.
        QCOMPARE((*after)["pending"].size(), 1u);
    }

    void itemJsonRoundTrip()
    {
        const ChangeItem item{QStringLiteral("c-9"), ChangeKind::cancellation, QStringLiteral("Physics"), QStringLiteral("Jutro · 08:30"), kStart};
        const Json j = toJson(item);
        // Keys come out in this order, and noticed is written in UTC with milliseconds: 10:00 in
        // Warsaw is 09:00Z in winter.
        QCOMPARE(j.dump(), std::string(R"({"id":"c-9","kind":"cancellation","title":"Physics","detail":"Jutro · 08:30","noticed":"2025-03-04T09:00:00.000Z"})"));
        // Reading the JSON back gives an item equal to the original, stamp included.
        QCOMPARE(changeItemFromJson(j), item);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestChangeTracker)
#include "tst_change_tracker.moc"
