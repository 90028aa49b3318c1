/*
 * Checks homework rules. It covers the state chosen from a raw status and a deadline, the
 * effective deadline, and how HomeworkView sorts a list into open, due, overdue, past-deadline,
 * finished and previous work. It also covers sections, search, week buckets, display lines in
 * English and Polish, type labels and IdSet. The clock is fixed at kNow for the whole run, and
 * Book builds every view at kNow from the homework, the dismissed and starred ids, the overdue
 * setting and the portal flag. A missed deadline counts as overdue only if portal is off or some
 * homework in the list was handed in, so several tests add a submitted item just to flip that
 * rule.
 */
#include "homework_rules.h"

#include "school_time.h"

#include "l10n/strings.h"

#include <QTest>

using namespace SchoolTime;

namespace {

// Wednesday 12 March 2025, 10:00 in Warsaw.
const QDateTime kNow = fromWall(2025, 3, 12, 10, 0);

// The title is "Task " plus the id, which the search rows match against.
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

// Each test sets only the fields it needs. By default overdue work is shown and portal is on.
struct Book {
    QList<Homework> homework;
    IdSet dismissed;
    IdSet starred;
    bool showOverdue = true;
    bool portal = true;

    // The view is built at kNow, matching the fixed clock.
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
        // Archive words beat submission words, submission beats lateness even after the deadline,
        // and an overdue or late word wins even with the deadline still ahead. An empty status
        // with a passed deadline is overdue, and anything else is upcoming. Status words match
        // regardless of case.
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
        // 0 hours stands for no deadline at all.
        const auto deadline = deadlineHours == 0 ? std::nullopt : std::optional<QDateTime>(kNow.addSecs(deadlineHours * 3600));
        const Homework h = hw(QStringLiteral("a"), deadline, status);
        QCOMPARE(homeworkStateName(h.stateAt(kNow)), expected);
    }

    void elasticDeadline_data()
    {
        QTest::addColumn<int>("elasticHours");
        QTest::addColumn<int>("expectedHours");
        // The effective deadline is the later of the two, so +48 hours replaces +24 hours, while
        // −48 hours leaves +24 hours in place.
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
        // In the school system, with nothing handed in, hand-ins are unknown, so a passed deadline
        // is only "past deadline".
        QTest::newRow("school system, nothing handed in") << true << false << false;
        QTest::newRow("school system, one handed in") << true << true << true;
        // Without the portal, a passed deadline always means late.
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
        // Open work lists both items whatever the rule decides. Due work holds only the future
        // one, and missed() holds only the past one.
        QCOMPARE(ids(v.openHomework()), QStringList({"missed", "due"}));
        QCOMPARE(ids(v.dueHomework()), QStringList({"due"}));
        QCOMPARE(ids(v.missed()), QStringList({"missed"}));
        QCOMPARE(ids(v.overdueHomework()), late ? QStringList({"missed"}) : QStringList());
        const HomeworkSections s = v.sections(QString());
        QCOMPARE(ids(s.overdue), late ? QStringList({"missed"}) : QStringList());
        QCOMPARE(ids(s.pastDeadline), late ? QStringList() : QStringList({"missed"}));
        QCOMPARE(ids(s.upcoming), QStringList({"due"}));
        // The missed item is "only past deadline" exactly when it is not counted as late.
        QCOMPARE(v.isOnlyPastDeadline(b.homework[0]), !late);
        QVERIFY(!v.isOnlyPastDeadline(b.homework[1]));
    }

    void todayDeadlines_data()
    {
        QTest::addColumn<bool>("anySubmitted");
        QTest::addColumn<QStringList>("expected");
        // With a hand-in known, the three overdue items are listed oldest deadline first: 3, 2,
        // then 1 hour ago.
        QTest::newRow("late work stands in for due work") << true << QStringList({"o1", "o2", "o3"});
        // Without a hand-in they are only past deadline, and nothing is listed.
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
        // Ticking off future work moves it out of the open list and into the list awaiting
        // hand-in.
        b.dismissed = IdSet({QStringLiteral("today"), QStringLiteral("later")});
        const HomeworkView v = b.view();
        QCOMPARE(ids(v.openHomework()), QStringList({"open"}));
        // The finished list runs in deadline order: 18:00 today, then three days ahead.
        QCOMPARE(ids(v.finishedAwaitingHandIn()), QStringList({"today", "later"}));
        // Open work comes before ticked-off work even though its 20:00 deadline is later. The item
        // three days ahead is not today's and is left out.
        QCOMPARE(ids(v.todayDeadlineRows()), QStringList({"open", "today"}));
        // Nothing is past its deadline or submitted, so previous is empty.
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
        // With overdue work hidden, the missed item leaves the open and overdue lists, and ticking
        // it off does not make it await hand-in.
        b.showOverdue = false;
        b.homework = {hw(QStringLiteral("missed"), kNow.addSecs(-3600)), hw(QStringLiteral("done"), kNow.addSecs(-7200), QStringLiteral("oddane"))};
        if (ticked)
            b.dismissed = IdSet({QStringLiteral("missed")});
        const HomeworkView v = b.view();
        QVERIFY(v.openHomework().isEmpty());
        QVERIFY(v.overdueHomework().isEmpty());
        QVERIFY(v.finishedAwaitingHandIn().isEmpty());
        QVERIFY(!v.isFinishedAwaitingHandIn(b.homework[0]));
        // Both past items go to previous, the newer deadline first: 1 hour ago, then 2 hours ago.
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
        // A ticked-off late item awaits hand-in only while hand-ins are known. Otherwise it falls
        // into previous, and exactly one of the two holds.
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
        // Open work runs soonest deadline first, with undated work last.
        QCOMPARE(ids(v.openHomework()), QStringList({"soon", "late", "none"}));
        // Previous work runs newest deadline first, with undated work last.
        QCOMPARE(ids(v.previousHomework()), QStringList({"s-new", "s-old", "s-none"}));
    }

    void starredAppearTwice()
    {
        Book b;
        b.homework = {hw(QStringLiteral("a"), addDays(kNow, 1)), hw(QStringLiteral("b"), addDays(kNow, 2))};
        b.starred = IdSet({QStringLiteral("b")});
        const HomeworkSections s = b.view().sections(QString());
        QCOMPARE(ids(s.starred), QStringList({"b"}));
        // Starring adds a copy to its own section. The item stays in upcoming in deadline order.
        QCOMPARE(ids(s.upcoming), QStringList({"a", "b"}));
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty keeps all") << "" << QStringList({"m", "p"});
        QTest::newRow("upper-case query, lower-case course") << "PHYS" << QStringList({"p"});
        QTest::newRow("title") << "task m" << QStringList({"m"});
        // Polish capitals fold to lower case, so this query finds the title "Ćwiczenia".
        QTest::newRow("polish letters") << "ĆWICZ" << QStringList({"p"});
        QTest::newRow("no match") << "history" << QStringList();
    }
    // Search matches the query against course and title regardless of case. An empty query keeps
    // every item in order.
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
        // kNow is a Wednesday, so the week runs up to the last second of Sunday.
        QTest::newRow("sunday before midnight") << kNow << fromWall(2025, 3, 16, 23, 59, 59) << thisWeek;
        QTest::newRow("next monday 00:00") << kNow << fromWall(2025, 3, 17) << nextWeek;
        // A deadline already passed earlier in the same week still belongs to this week.
        QTest::newRow("passed deadline this week") << kNow << fromWall(2025, 3, 10, 8) << thisWeek;
        QTest::newRow("next sunday late") << kNow << fromWall(2025, 3, 23, 23, 59) << nextWeek;
        QTest::newRow("monday after next") << kNow << fromWall(2025, 3, 24) << later;
        QTest::newRow("no deadline") << kNow << none << noDeadline;
        // A Wednesday in the week of the spring clock change, whose Sunday has only 23 hours.
        const QDateTime springWeek = fromWall(2025, 3, 26, 12);
        QTest::newRow("dst: sunday of the change") << springWeek << fromWall(2025, 3, 30, 23, 30) << thisWeek;
        // Adding seven days' worth of seconds to the Monday 00:00 before the change would end the
        // week an hour after this Monday's wall-clock midnight. This row places the deadline at
        // that midnight and expects next week.
        QTest::newRow("dst: monday after the change") << springWeek << fromWall(2025, 3, 31) << nextWeek;
        QTest::newRow("dst: an hour early in UTC terms") << springWeek << fromWall(2025, 3, 31).addSecs(-1) << thisWeek;
        // In the autumn week the Sunday has 25 hours, and the boundary is still Monday 00:00 wall
        // time.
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
        // A single item gives exactly one bucket, and that bucket's kind is what is checked.
        const auto out = HomeworkRules::upcomingBuckets({hw(QStringLiteral("a"), d)}, now, lookupL(QStringLiteral("en")));
        QCOMPARE(out.size(), 1);
        QCOMPARE(int(out[0].kind), bucket);
    }

    void bucketOrderAndTitles()
    {
        const L &enL = lookupL(QStringLiteral("en"));
        const L &plL = lookupL(QStringLiteral("pl"));
        // An empty list gives no buckets at all.
        QVERIFY(HomeworkRules::upcomingBuckets({}, kNow, enL).isEmpty());
        const QList<Homework> list = {hw(QStringLiteral("n"), std::nullopt), hw(QStringLiteral("l"), addDays(kNow, 30)),
                                      hw(QStringLiteral("t1"), addDays(kNow, 1)), hw(QStringLiteral("t2"), kNow.addSecs(60))};
        const auto en = HomeworkRules::upcomingBuckets(list, kNow, enL);
        // Empty buckets are left out, so "Next week" is missing. The rest come in the order this
        // week, later, no deadline.
        QCOMPARE(en.size(), 3);
        QCOMPARE(en[0].title, QStringLiteral("This week"));
        // Inside a bucket the input order is kept: the item due tomorrow stays before the one due
        // in a minute.
        QCOMPARE(ids(en[0].items), QStringList({"t1", "t2"}));
        QCOMPARE(en[1].title, QStringLiteral("Later"));
        QCOMPARE(en[2].title, QStringLiteral("No deadline"));
        const auto pl = HomeworkRules::upcomingBuckets(list, kNow, plL);
        QCOMPARE(pl[0].title, QStringLiteral("W tym tygodniu"));
        QCOMPARE(pl[1].title, QStringLiteral("Później"));
        QCOMPARE(pl[2].title, QStringLiteral("Bez terminu"));
        // bucketTitle gives a title even for a kind that no bucket used.
        QCOMPARE(HomeworkRules::bucketTitle(HomeworkBucketKind::nextWeek, plL), QStringLiteral("W przyszłym tygodniu"));
        QCOMPARE(HomeworkRules::bucketTitle(HomeworkBucketKind::nextWeek, enL), QStringLiteral("Next week"));
    }

    void lines_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QDateTime>("deadline");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("othersHandedIn");
        QTest::addColumn<QString>("deadlineLine");
        QTest::addColumn<QString>("dueLine");
        QTest::addColumn<QString>("schoolStatus");
        const QDateTime yesterday = fromWall(2025, 3, 11, 23, 59);
        const QDateTime inThreeHours = fromWall(2025, 3, 12, 13, 0);
        const QDateTime tomorrow = fromWall(2025, 3, 13, 9, 0);
        const QDateTime saturday = fromWall(2025, 3, 15, 9, 0);
        // A no-break space before the middle dot joins the relative part to the time.
        const QString rel = QStringLiteral("\u00A0· ");
        // When hand-ins are unknown, a passed deadline says "Past deadline"; when they are known,
        // it says "Overdue", in all three lines.
        QTest::newRow("past deadline, hand-ins unknown")
            << "en" << yesterday << "" << false << "Past deadline · Yesterday 23:59" << "Past deadline · Yesterday 23:59" << "Past deadline";
        QTest::newRow("overdue, hand-ins known")
            << "en" << yesterday << "" << true << "Overdue · Yesterday 23:59" << "Overdue · Yesterday 23:59" << "Overdue";
        QTest::newRow("pl past deadline") << "pl" << yesterday << "" << false << "Po terminie · Wczoraj 23:59" << "Po terminie · Wczoraj 23:59" << "Po terminie";
        QTest::newRow("pl overdue") << "pl" << yesterday << "" << true << "Zaległe · Wczoraj 23:59" << "Zaległe · Wczoraj 23:59" << "Zaległe";
        // Within 48 hours a relative part is added: 13:00 is 3 hours after kNow. The number and
        // unit are held together by no-break spaces.
        QTest::newRow("due in three hours")
            << "en" << inThreeHours << "" << true << "Today 13:00" + rel + "in\u00A03\u00A0h" << "Due today 13:00" + rel + "in\u00A03\u00A0h"
            << "Not handed in yet";
        QTest::newRow("not handed in through the school system")
            << "en" << inThreeHours << "" << false << "Today 13:00" + rel + "in\u00A03\u00A0h" << "Due today 13:00" + rel + "in\u00A03\u00A0h"
            << "Not handed in through ESKRA";
        // Tomorrow at 09:00 is 23 hours after 10:00 today.
        QTest::newRow("pl tomorrow") << "pl" << tomorrow << "" << true << "Jutro 09:00" + rel + "za\u00A023\u00A0h"
                                     << "Termin: jutro 09:00" + rel + "za\u00A023\u00A0h" << "Jeszcze nie oddano";
        QTest::newRow("pl not through eskra") << "pl" << tomorrow << "" << false << "Jutro 09:00" + rel + "za\u00A023\u00A0h"
                                              << "Termin: jutro 09:00" + rel + "za\u00A023\u00A0h" << "Nie oddano przez ESKRA";
        // The deadline is 71 hours away, beyond 48, so the line shows weekday and date with no
        // relative part.
        QTest::newRow("beyond 48 hours") << "en" << saturday << "" << true << "Sat 15 Mar, 09:00" << "Due Sat 15 Mar, 09:00" << "Not handed in yet";
        QTest::newRow("no deadline") << "en" << QDateTime() << "" << true << "No deadline" << "No deadline" << "Not handed in yet";
        QTest::newRow("pl no deadline, past-deadline rule off") << "pl" << QDateTime() << "" << false << "Bez terminu" << "Bez terminu" << "Nie oddano przez ESKRA";
        // Submitted work loses the relative part, and its status reads as handed in whatever the
        // portal rule says.
        QTest::newRow("submitted keeps no relative part") << "en" << inThreeHours << "Oddane" << false << "Today 13:00" << "Due today 13:00" << "Handed in";
        QTest::newRow("pl submitted") << "pl" << inThreeHours << "Oddane" << false << "Dzisiaj 13:00" << "Termin: dzisiaj 13:00" << "Oddane";
        // For archived work the due line also drops its "Due" prefix.
        QTest::newRow("archived") << "en" << inThreeHours << "Archiwum" << true << "Today 13:00" << "Today 13:00" << "Archived";
        QTest::newRow("pl archived") << "pl" << inThreeHours << "Archiwum" << true << "Dzisiaj 13:00" << "Dzisiaj 13:00" << "Zarchiwizowane";
    }
    void lines()
    {
        QFETCH(QString, lang);
        QFETCH(QDateTime, deadline);
        QFETCH(QString, status);
        QFETCH(bool, othersHandedIn);
        QFETCH(QString, deadlineLine);
        QFETCH(QString, dueLine);
        QFETCH(QString, schoolStatus);
        Book b;
        b.homework = {hw(QStringLiteral("a"), deadline.isValid() ? std::optional<QDateTime>(deadline) : std::nullopt, status)};
        // This submitted item, due well before kNow, only switches hand-ins to known for the item
        // under test.
        if (othersHandedIn)
            b.homework.append(hw(QStringLiteral("s"), fromWall(2025, 3, 1), QStringLiteral("submitted")));
        const Fmt fmt(lookupL(lang));
        const HomeworkView v = b.view();
        QCOMPARE(v.deadlineLine(b.homework[0], fmt), deadlineLine);
        QCOMPARE(v.dueLine(b.homework[0], fmt), dueLine);
        QCOMPARE(v.schoolStatus(b.homework[0], fmt), schoolStatus);
    }

    void handedInWithDate_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");
        // The hand-in time follows the status word, with the weekday, day, month and time in the
        // chosen language.
        QTest::newRow("en") << "en" << "Handed in · Tue 11 Mar, 18:00";
        QTest::newRow("pl") << "pl" << "Oddano · wt. 11 mar, 18:00";
    }
    void handedInWithDate()
    {
        QFETCH(QString, lang);
        QFETCH(QString, expected);
        Book b;
        Homework h = hw(QStringLiteral("a"), kNow, QStringLiteral("submitted"));
        h.firstSubmit = fromWall(2025, 3, 11, 18, 0);
        b.homework = {h};
        const Fmt fmt(lookupL(lang));
        QCOMPARE(b.view().schoolStatus(h, fmt), expected);
    }

    void typeLabel_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("polish");
        // A single-letter code or a known word maps to a localized label, regardless of case and
        // of words that follow.
        QTest::newRow("test") << "T" << "Test" << "Sprawdzian";
        QTest::newRow("sprawdzian") << "Sprawdzian ustny" << "Test" << "Sprawdzian";
        QTest::newRow("homework") << "h" << "Homework" << "Praca domowa";
        QTest::newRow("task") << "Zadanie" << "Task" << "Zadanie";
        // An empty code falls back to the task label.
        QTest::newRow("empty") << "" << "Task" << "Zadanie";
        // A word that is not recognized is shown exactly as the school wrote it, in both
        // languages.
        QTest::newRow("school's own word") << "Projekt" << "Projekt" << "Projekt";
    }
    void typeLabel()
    {
        QFETCH(QString, code);
        QFETCH(QString, english);
        QFETCH(QString, polish);
        Homework h = hw(QStringLiteral("a"), std::nullopt);
        h.typeCode = code;
        QCOMPARE(HomeworkRules::typeLabel(h, lookupL(QStringLiteral("en"))), english);
        QCOMPARE(HomeworkRules::typeLabel(h, lookupL(QStringLiteral("pl"))), polish);
    }

    void idSetKeepsOrderAndCopies()
    {
        // A repeated id is dropped and the first position is kept.
        const IdSet a({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("x")});
        QCOMPARE(a.toList(), QStringList({"x", "y"}));
        // with and without return new sets, and each keeps insertion order.
        const IdSet b = a.with(QStringLiteral("z")).without(QStringLiteral("x"));
        QCOMPARE(b.toList(), QStringList({"y", "z"}));
        // The original set is unchanged after building b from it.
        QCOMPARE(a.toList(), QStringList({"x", "y"}));
        QVERIFY(!b.contains(QStringLiteral("x")) && b.contains(QStringLiteral("z")));
    }
};

QTEST_GUILESS_MAIN(TestHomeworkRules)
#include "tst_homework_rules.moc"
