#include "homework_rules.h"

#include "school_time.h"

#include <QTest>

using namespace SchoolTime;

namespace {

// Wednesday 12 March 2025, 10:00 in Warsaw.
const QDateTime kNow = fromWall(2025, 3, 12, 10, 0);

Homework hw(const QString &id, std::optional<QDateTime> deadline, const QString &status = QString(), const QString &course = QStringLiteral("Mathematics"))
{
    Homework h;
    h.id = id;
    h.title = QStringLiteral("Task ") + id;
    h.course = course;
    h.deadline = deadline;
    h.statusRaw = status;
    return h;
}

QStringList ids(const QList<Homework> &list)
{
    QStringList out;
    for (const Homework &h : list)
        out.append(h.id);
    return out;
}

struct Book {
    QList<Homework> homework;
    IdSet dismissed;
    IdSet starred;
    bool showOverdue = true;
    bool portal = true;

    HomeworkView view() const { return HomeworkView{homework, dismissed, starred, showOverdue, portal, kNow}; }
};

} // namespace

class TestHomeworkRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setClock([] { return kNow; }); }
    void cleanupTestCase() { setClock({}); }

    void stateOrder_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("deadlineHours");
        QTest::addColumn<QString>("expected");
        QTest::newRow("archived beats submitted") << "Oddane, zarchiwizowane" << 5 << "archived";
        QTest::newRow("english archive") << "Archived" << -5 << "archived";
        QTest::newRow("handed in late is submitted") << "Oddane po terminie" << -5 << "submitted";
        QTest::newRow("approved") << "APPROVED" << -5 << "submitted";
        QTest::newRow("overdue word before the deadline") << "Po terminie" << 5 << "overdue";
        QTest::newRow("late word") << "late" << 5 << "overdue";
        QTest::newRow("passed deadline") << "" << -1 << "overdue";
        QTest::newRow("deadline ahead") << "Nowe" << 1 << "upcoming";
        QTest::newRow("no deadline") << "" << 0 << "upcoming";
    }
    void stateOrder()
    {
        QFETCH(QString, status);
        QFETCH(int, deadlineHours);
        QFETCH(QString, expected);
        const auto deadline = deadlineHours == 0 ? std::nullopt : std::optional<QDateTime>(kNow.addSecs(deadlineHours * 3600));
        const Homework h = hw(QStringLiteral("a"), deadline, status);
        QCOMPARE(homeworkStateName(h.stateAt(kNow)), expected);
    }

    void elasticDeadline_data()
    {
        QTest::addColumn<int>("elasticHours");
        QTest::addColumn<int>("expectedHours");
        QTest::newRow("later elastic wins") << 48 << 48;
        QTest::newRow("earlier elastic ignored") << -48 << 24;
        QTest::newRow("equal") << 24 << 24;
    }
    void elasticDeadline()
    {
        QFETCH(int, elasticHours);
        QFETCH(int, expectedHours);
        Homework h = hw(QStringLiteral("a"), kNow.addSecs(24 * 3600));
        h.elasticDeadline = kNow.addSecs(elasticHours * 3600);
        QCOMPARE(h.effectiveDeadline(), std::optional<QDateTime>(kNow.addSecs(expectedHours * 3600)));
    }

    // A passed deadline means "overdue" only where hand-ins are known.
    void missedDeadlineIsLate_data()
    {
        QTest::addColumn<bool>("portal");
        QTest::addColumn<bool>("anySubmitted");
        QTest::addColumn<bool>("late");
        QTest::newRow("school system, nothing handed in") << true << false << false;
        QTest::newRow("school system, one handed in") << true << true << true;
        QTest::newRow("sample school") << false << false << true;
    }
    void missedDeadlineIsLate()
    {
        QFETCH(bool, portal);
        QFETCH(bool, anySubmitted);
        QFETCH(bool, late);
        Book b;
        b.portal = portal;
        b.homework = {hw(QStringLiteral("missed"), atTime(addDays(kNow, -1), 23, 59)), hw(QStringLiteral("due"), kNow.addSecs(3600))};
        if (anySubmitted)
            b.homework.append(hw(QStringLiteral("done"), kNow.addSecs(-86400), QStringLiteral("Oddane")));
        const HomeworkView v = b.view();
        QCOMPARE(v.missedDeadlineIsLate(), late);
        QCOMPARE(ids(v.openHomework()), QStringList({"missed", "due"}));
        QCOMPARE(ids(v.dueHomework()), QStringList({"due"}));
        QCOMPARE(ids(v.missed()), QStringList({"missed"}));
        QCOMPARE(ids(v.overdueHomework()), late ? QStringList({"missed"}) : QStringList());
        const HomeworkSections s = v.sections(QString());
        QCOMPARE(ids(s.overdue), late ? QStringList({"missed"}) : QStringList());
        QCOMPARE(ids(s.pastDeadline), late ? QStringList() : QStringList({"missed"}));
        QCOMPARE(ids(s.upcoming), QStringList({"due"}));
        QCOMPARE(v.isOnlyPastDeadline(b.homework[0]), !late);
        QVERIFY(!v.isOnlyPastDeadline(b.homework[1]));
    }

    void todayDeadlines_data()
    {
        QTest::addColumn<bool>("anySubmitted");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("late work stands in for due work") << true << QStringList({"o1", "o2", "o3"});
        QTest::newRow("past deadline is not listed") << false << QStringList();
    }
    void todayDeadlines()
    {
        QFETCH(bool, anySubmitted);
        QFETCH(QStringList, expected);
        Book b;
        for (int i = 1; i <= 3; ++i)
            b.homework.append(hw(QStringLiteral("o%1").arg(i), kNow.addSecs(-3600 * (4 - i))));
        if (anySubmitted)
            b.homework.append(hw(QStringLiteral("s"), kNow.addSecs(-86400), QStringLiteral("submitted")));
        QCOMPARE(ids(b.view().todayDeadlines()), expected);
    }

    void todayDeadlinesAtMostFive()
    {
        Book b;
        for (int i = 7; i >= 1; --i)
            b.homework.append(hw(QStringLiteral("d%1").arg(i), kNow.addSecs(3600 * i)));
        QCOMPARE(ids(b.view().todayDeadlines()), QStringList({"d1", "d2", "d3", "d4", "d5"}));
    }

    void tickingOffUpcomingWork()
    {
        Book b;
        b.homework = {hw(QStringLiteral("later"), addDays(kNow, 3)), hw(QStringLiteral("today"), atTime(kNow, 18, 0)),
                      hw(QStringLiteral("open"), atTime(kNow, 20, 0))};
        b.dismissed = IdSet({QStringLiteral("today"), QStringLiteral("later")});
        const HomeworkView v = b.view();
        QCOMPARE(ids(v.openHomework()), QStringList({"open"}));
        QCOMPARE(ids(v.finishedAwaitingHandIn()), QStringList({"today", "later"}));
        QCOMPARE(ids(v.todayDeadlineRows()), QStringList({"open", "today"}));
        QVERIFY(v.previousHomework().isEmpty());
    }

    void hidingOverdueWork_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::newRow("not ticked") << false;
        QTest::newRow("ticked off") << true;
    }
    void hidingOverdueWork()
    {
        QFETCH(bool, ticked);
        Book b;
        b.showOverdue = false;
        b.homework = {hw(QStringLiteral("missed"), kNow.addSecs(-3600)), hw(QStringLiteral("done"), kNow.addSecs(-7200), QStringLiteral("oddane"))};
        if (ticked)
            b.dismissed = IdSet({QStringLiteral("missed")});
        const HomeworkView v = b.view();
        QVERIFY(v.openHomework().isEmpty());
        QVERIFY(v.overdueHomework().isEmpty());
        QVERIFY(v.finishedAwaitingHandIn().isEmpty());
        QVERIFY(!v.isFinishedAwaitingHandIn(b.homework[0]));
        QCOMPARE(ids(v.previousHomework()), QStringList({"missed", "done"}));
        const HomeworkSections s = v.sections(QString());
        QVERIFY(s.overdue.isEmpty() && s.pastDeadline.isEmpty() && s.upcoming.isEmpty());
    }

    void tickedOffOverdueWork_data()
    {
        QTest::addColumn<bool>("anySubmitted");
        QTest::addColumn<bool>("awaiting");
        QTest::newRow("late work awaits hand-in") << true << true;
        QTest::newRow("past deadline goes to previous") << false << false;
    }
    void tickedOffOverdueWork()
    {
        QFETCH(bool, anySubmitted);
        QFETCH(bool, awaiting);
        Book b;
        b.homework = {hw(QStringLiteral("missed"), kNow.addSecs(-3600))};
        if (anySubmitted)
            b.homework.append(hw(QStringLiteral("s"), kNow.addSecs(-86400), QStringLiteral("submitted")));
        b.dismissed = IdSet({QStringLiteral("missed")});
        const HomeworkView v = b.view();
        QCOMPARE(v.isFinishedAwaitingHandIn(b.homework[0]), awaiting);
        QCOMPARE(ids(v.previousHomework()).contains(QStringLiteral("missed")), !awaiting);
    }

    void ordering()
    {
        Book b;
        b.homework = {hw(QStringLiteral("none"), std::nullopt), hw(QStringLiteral("late"), addDays(kNow, 2)),
                      hw(QStringLiteral("soon"), addDays(kNow, 1)), hw(QStringLiteral("s-none"), std::nullopt, QStringLiteral("submitted")),
                      hw(QStringLiteral("s-old"), addDays(kNow, -9), QStringLiteral("submitted")),
                      hw(QStringLiteral("s-new"), addDays(kNow, -1), QStringLiteral("submitted"))};
        const HomeworkView v = b.view();
        QCOMPARE(ids(v.openHomework()), QStringList({"soon", "late", "none"}));
        QCOMPARE(ids(v.previousHomework()), QStringList({"s-new", "s-old", "s-none"}));
    }

    void starredAppearTwice()
    {
        Book b;
        b.homework = {hw(QStringLiteral("a"), addDays(kNow, 1)), hw(QStringLiteral("b"), addDays(kNow, 2))};
        b.starred = IdSet({QStringLiteral("b")});
        const HomeworkSections s = b.view().sections(QString());
        QCOMPARE(ids(s.starred), QStringList({"b"}));
        QCOMPARE(ids(s.upcoming), QStringList({"a", "b"}));
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty keeps all") << "" << QStringList({"m", "p"});
        QTest::newRow("upper-case query, lower-case course") << "PHYS" << QStringList({"p"});
        QTest::newRow("title") << "task m" << QStringList({"m"});
        QTest::newRow("polish letters") << "ĆWICZ" << QStringList({"p"});
        QTest::newRow("no match") << "history" << QStringList();
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        Homework p = hw(QStringLiteral("p"), std::nullopt, QString(), QStringLiteral("physics"));
        p.title = QStringLiteral("Ćwiczenia");
        const QList<Homework> list = {hw(QStringLiteral("m"), std::nullopt), p};
        QCOMPARE(ids(HomeworkRules::search(list, query)), expected);
        // Sections search every list the same way.
        Book b;
        b.homework = list;
        QCOMPARE(ids(b.view().sections(query).upcoming), expected);
    }

    // Week boundaries are Monday 00:00 in school time, also across the spring change.
    void buckets_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("deadline");
        QTest::addColumn<int>("bucket");
        const auto none = QDateTime();
        const int thisWeek = int(HomeworkBucketKind::thisWeek), nextWeek = int(HomeworkBucketKind::nextWeek),
                  later = int(HomeworkBucketKind::later), noDeadline = int(HomeworkBucketKind::noDeadline);
        QTest::newRow("sunday before midnight") << kNow << fromWall(2025, 3, 16, 23, 59, 59) << thisWeek;
        QTest::newRow("next monday 00:00") << kNow << fromWall(2025, 3, 17) << nextWeek;
        QTest::newRow("passed deadline this week") << kNow << fromWall(2025, 3, 10, 8) << thisWeek;
        QTest::newRow("next sunday late") << kNow << fromWall(2025, 3, 23, 23, 59) << nextWeek;
        QTest::newRow("monday after next") << kNow << fromWall(2025, 3, 24) << later;
        QTest::newRow("no deadline") << kNow << none << noDeadline;
        const QDateTime springWeek = fromWall(2025, 3, 26, 12);
        QTest::newRow("dst: sunday of the change") << springWeek << fromWall(2025, 3, 30, 23, 30) << thisWeek;
        QTest::newRow("dst: monday after the change") << springWeek << fromWall(2025, 3, 31) << nextWeek;
        QTest::newRow("dst: an hour early in UTC terms") << springWeek << fromWall(2025, 3, 31).addSecs(-1) << thisWeek;
        const QDateTime autumnWeek = fromWall(2025, 10, 22, 12);
        QTest::newRow("dst autumn: monday") << autumnWeek << fromWall(2025, 10, 27) << nextWeek;
        QTest::newRow("dst autumn: just before") << autumnWeek << fromWall(2025, 10, 26, 23, 59, 59) << thisWeek;
    }
    void buckets()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, deadline);
        QFETCH(int, bucket);
        const auto d = deadline.isValid() ? std::optional<QDateTime>(deadline) : std::nullopt;
        const auto out = HomeworkRules::upcomingBuckets({hw(QStringLiteral("a"), d)}, now, false);
        QCOMPARE(out.size(), 1);
        QCOMPARE(int(out[0].kind), bucket);
    }

    void bucketOrderAndTitles()
    {
        QVERIFY(HomeworkRules::upcomingBuckets({}, kNow, false).isEmpty());
        const QList<Homework> list = {hw(QStringLiteral("n"), std::nullopt), hw(QStringLiteral("l"), addDays(kNow, 30)),
                                      hw(QStringLiteral("t1"), addDays(kNow, 1)), hw(QStringLiteral("t2"), kNow.addSecs(60))};
        const auto en = HomeworkRules::upcomingBuckets(list, kNow, false);
        QCOMPARE(en.size(), 3);
        QCOMPARE(en[0].title, QStringLiteral("This week"));
        QCOMPARE(ids(en[0].items), QStringList({"t1", "t2"}));
        QCOMPARE(en[1].title, QStringLiteral("Later"));
        QCOMPARE(en[2].title, QStringLiteral("No deadline"));
        const auto pl = HomeworkRules::upcomingBuckets(list, kNow, true);
        QCOMPARE(pl[0].title, QStringLiteral("W tym tygodniu"));
        QCOMPARE(pl[1].title, QStringLiteral("Później"));
        QCOMPARE(pl[2].title, QStringLiteral("Bez terminu"));
        QCOMPARE(HomeworkRules::bucketTitle(HomeworkBucketKind::nextWeek, true), QStringLiteral("W przyszłym tygodniu"));
    }

    void idSetKeepsOrderAndCopies()
    {
        const IdSet a({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("x")});
        QCOMPARE(a.toList(), QStringList({"x", "y"}));
        const IdSet b = a.with(QStringLiteral("z")).without(QStringLiteral("x"));
        QCOMPARE(b.toList(), QStringList({"y", "z"}));
        QCOMPARE(a.toList(), QStringList({"x", "y"}));
        QVERIFY(!b.contains(QStringLiteral("x")) && b.contains(QStringLiteral("z")));
    }
};

QTEST_GUILESS_MAIN(TestHomeworkRules)
#include "tst_homework_rules.moc"
