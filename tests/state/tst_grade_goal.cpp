/*
 * Checks grade rules on the 1–9 scale: reading numeric marks, course averages, the status of a
 * target average over a number of further marks, advice for reaching a target, grouping grades by
 * course, trends from graded homework, overall insights, and stored per-course targets. grade()
 * gives every grade a fresh id from a static counter. course() always adds a "+" grade, so each
 * goal test also checks that a non-numeric mark is left out of counts and averages.
 */
#include "grade_goal.h"

#include "school_time.h"

#include <QTest>

namespace {

Grade grade(const QString &value, const QString &course = QStringLiteral("Mathematics"), const QString &group = QString(),
            const QString &assessment = QString())
{
    // Counts across all calls in the run, so two grades never share an id.
    static int next = 0;
    Grade g;
    g.id = QString::number(++next);
    g.course = course;
    g.group = group;
    g.assessment = assessment;
    g.value = value;
    return g;
}

CourseGrades course(const QList<int> &marks)
{
    CourseGrades c{QStringLiteral("Mathematics"), {}};
    for (int m : marks)
        c.grades.append(grade(QString::number(m)));
    // goalStatus expects count to equal marks.size(), which only holds if this "+" is ignored.
    c.grades.append(grade(QStringLiteral("+")));
    return c;
}

// Day d of January at noon. A submitted item stores that time as its hand-in, any other as its
// deadline, so trends exercise both sources of a date.
Homework graded(const QString &course, int day, const QString &mark, bool submitted = true)
{
    Homework h;
    h.id = course + QString::number(day);
    h.course = course;
    h.grade = mark;
    const QDateTime at = SchoolTime::fromWall(2025, 1, day, 12);
    if (submitted)
        h.firstSubmit = at;
    else
        h.deadline = at;
    return h;
}

} // namespace

class TestGradeGoal : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void numericMarks_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("mark");
        // Only a whole number from 1 to 9 after trimming spaces is accepted. Suffixes, decimals,
        // 0, 10, letters and non-ASCII digits are all rejected.
        QTest::newRow("plain") << "7" << 7;
        QTest::newRow("spaces") << " 7 " << 7;
        QTest::newRow("plus") << "7+" << 0;
        QTest::newRow("decimal") << "7.5" << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("ten") << "10" << 0;
        QTest::newRow("letter") << "A" << 0;
        QTest::newRow("arabic-indic digit") << QStringLiteral("\u0667") << 0;
    }
    void numericMarks()
    {
        QFETCH(QString, value);
        QFETCH(int, mark);
        // value_or(0) turns a rejected mark into 0, which no accepted mark can equal.
        QCOMPARE(GradeRules::nineOneMark(value).value_or(0), mark);
    }

    void averages()
    {
        const CourseGrades c{QStringLiteral("Maths"), {grade(QStringLiteral("6")), grade(QStringLiteral("7")), grade(QStringLiteral("8")), grade(QStringLiteral("+"))}};
        // (6 + 7 + 8) / 3 = 7 with the "+" skipped. average() formats it with one decimal.
        QCOMPARE(c.averageValue(), std::optional<double>(7.0));
        QCOMPARE(c.average(), std::optional<QString>(QStringLiteral("7.0")));
        // With no numeric marks at all there is no average, neither as a number nor as text.
        const CourseGrades words{QStringLiteral("Maths"), {grade(QStringLiteral("A")), grade(QStringLiteral("zw"))}};
        QCOMPARE(words.averageValue(), std::nullopt);
        QCOMPARE(words.average(), std::nullopt);
    }

    void goalStatus_data()
    {
        QTest::addColumn<QList<int>>("marks");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("over");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("marksNeeded");
        // With marks 5 and 5, three more equal marks x must satisfy (10 + 3x) / 5 = 6, so x = 20/3
        // ≈ 6.67.
        QTest::newRow("needs 6.67 over 3") << QList<int>{5, 5} << 6 << 3 << "needs" << 20.0 / 3 << -1;
        // Marks 2 and 2 plus one 9 give at best 13/3. n more nines reach 8 once (4 + 9n) / (2 + n)
        // ≥ 8, so n = 12.
        QTest::newRow("out of reach, 12 more nines") << QList<int>{2, 2} << 8 << 1 << "out" << 13.0 / 3 << 12;
        // (28 + 9) / 5 = 7.4 at best. 28 + 9n ≥ 32 + 8n gives n = 4.
        QTest::newRow("four more nines") << QList<int>{7, 7, 7, 7} << 8 << 1 << "out" << 7.4 << 4;
        // n * (t - avg) comes out as 2.000000000000001; the tolerance keeps it at 2.
        QTest::newRow("rounding noise in the count") << QList<int>{7, 7, 8} << 8 << 1 << "out" << 7.75 << 2;
        // The best is (16 + 18) / 4 = 8.5. Any count of nines keeps the average below 9, so there
        // is no marks count.
        QTest::newRow("target 9 cannot be reached") << QList<int>{8, 8} << 9 << 2 << "out" << 8.5 << -1;
        QTest::newRow("exactly met") << QList<int>{6, 8} << 7 << 1 << "met" << 7.0 << -1;
        // A needed mark of exactly 9 is still reachable and stays "needs", not out of reach.
        QTest::newRow("needs exactly 9") << QList<int>{5} << 7 << 1 << "needs" << 9.0 << -1;
    }
    void goalStatus()
    {
        QFETCH(QList<int>, marks);
        QFETCH(int, target);
        QFETCH(int, over);
        QFETCH(QString, kind);
        QFETCH(double, value);
        QFETCH(int, marksNeeded);
        // course() adds the ignored "+", so count must equal the numeric marks only.
        const auto status = GradeGoal::status(course(marks), target, over);
        QVERIFY(status);
        QCOMPARE(status->count, marks.size());
        QCOMPARE(status->target, double(target));
        if (kind == QLatin1String("needs")) {
            const auto *n = std::get_if<GoalNeeds>(&status->outcome);
            QVERIFY(n);
            QVERIFY(qAbs(n->needed - value) < 1e-9);
            QCOMPARE(n->over, over);
        } else if (kind == QLatin1String("out")) {
            const auto *o = std::get_if<GoalOutOfReach>(&status->outcome);
            QVERIFY(o);
            QVERIFY(qAbs(o->bestPossible - value) < 1e-9);
            QCOMPARE(o->over, over);
            QCOMPARE(o->marksNeeded.value_or(-1), marksNeeded);
        } else {
            const auto *m = std::get_if<GoalMet>(&status->outcome);
            QVERIFY(m);
            QCOMPARE(m->average, value);
        }
    }

    void goalWithoutMarksOrNextMarks()
    {
        QVERIFY(std::holds_alternative<GoalMet>(GradeGoal::status(course({7, 7, 7}), 7, 1)->outcome));
        // No status without a numeric mark, or when zero further marks are asked for.
        QVERIFY(!GradeGoal::status(course({}), 7, 1));
        QVERIFY(!GradeGoal::status(course({5}), 7, 0));
    }

    void progress_data()
    {
        QTest::addColumn<QList<int>>("marks");
        QTest::addColumn<int>("target");
        QTest::addColumn<double>("progress");
        // The rows fit (average − 1) / (target − 1) clamped to 0..1: a 5 toward 9 gives 4/8 = 0.5.
        QTest::newRow("half way") << QList<int>{5} << 9 << 0.5;
        QTest::newRow("over the target is clamped") << QList<int>{9} << 5 << 1.0;
        // A target of 1 met by a 1 counts as full progress, not 0/0.
        QTest::newRow("target 1 met") << QList<int>{1} << 1 << 1.0;
        QTest::newRow("lowest mark") << QList<int>{1} << 7 << 0.0;
    }
    void progress()
    {
        QFETCH(QList<int>, marks);
        QFETCH(int, target);
        QFETCH(double, progress);
        QCOMPARE(GradeGoal::status(course(marks), target, 3)->progress(), progress);
    }

    void advice_data()
    {
        QTest::addColumn<QList<int>>("marks");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QList<int>{} << 7 << "none";
        QTest::newRow("reached exactly") << QList<int>{6, 8} << 7 << "reached";
        // (12 + x) / 3 ≥ 7 needs x = 9, so a single next mark of 9 is enough.
        QTest::newRow("next mark 9") << QList<int>{6, 6} << 7 << "next 9";
        // One mark cannot help (it would need 14). With nines, 10 + 9n ≥ 16 + 8n gives n = 6.
        QTest::newRow("more marks 6") << QList<int>{5, 5} << 8 << "more 6";
        // A target of 9 can only be approached with nines, so only the top mark is advised.
        QTest::newRow("only top") << QList<int>{8} << 9 << "top";
        // The sum is 13 over five marks. (13 + x) / 6 ≥ 3 gives x = 5.
        QTest::newRow("next mark at least 1") << QList<int>{1, 1, 1, 1, 9} << 3 << "next 5";
        // 12 + 9n ≥ 21 + 7n gives n ≥ 4.5, rounded up to 5.
        QTest::newRow("more marks rounds up") << QList<int>{4, 4, 4} << 7 << "more 5";
    }
    void advice()
    {
        QFETCH(QList<int>, marks);
        QFETCH(int, target);
        QFETCH(QString, expected);
        const auto a = GradeTargetAdvice::advice(marks, target);
        QString got = QStringLiteral("none");
        if (a) {
            // Turns each kind of advice into a short text. The last branch covers the remaining
            // kind, which carries a mark.
            std::visit([&](const auto &v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, TargetReached>)
                    got = QStringLiteral("reached");
                else if constexpr (std::is_same_v<T, TargetOnlyTop>)
                    got = QStringLiteral("top");
                else if constexpr (std::is_same_v<T, TargetMoreMarks>)
                    got = QStringLiteral("more %1").arg(v.count);
                else
                    got = QStringLiteral("next %1").arg(v.mark);
            }, a->value);
        }
        QCOMPARE(got, expected);
    }

    void gradesByCourseOrder()
    {
        const QList<Grade> grades = {
            grade(QStringLiteral("5"), QStringLiteral("iGCSE Physics Y10-11"), QStringLiteral("b"), QStringLiteral("z")),
            grade(QStringLiteral("6"), QStringLiteral("Art"), QStringLiteral("a"), QStringLiteral("a")),
            grade(QStringLiteral("7"), QStringLiteral("iGCSE Physics Y10-11"), QStringLiteral("a"), QStringLiteral("y")),
            grade(QStringLiteral("8"), QStringLiteral("iGCSE Physics Y10-11"), QStringLiteral("a"), QStringLiteral("B")),
            grade(QStringLiteral("9"), QStringLiteral("Physics (group B)"), QString(), QString()),
            grade(QStringLiteral("4"), QStringLiteral("biology"), QString(), QString()),
        };
        const auto groups = GradeRules::gradesByCourse(grades);
        QStringList courses;
        for (const CourseGrades &c : groups)
            courses.append(c.course);
        // By short name in character order: upper case before lower case; equal short names keep their first appearance.
        QCOMPARE(courses, QStringList({"Art", "iGCSE Physics Y10-11", "Physics (group B)", "biology"}));
        QStringList values;
        for (const Grade &g : groups[1].grades)
            values.append(g.value);
        // Within the course, grades are ordered by group and then by assessment in character
        // order: group "a" comes before "b", and in "a" the assessment "B" comes before "y".
        QCOMPARE(values, QStringList({"8", "7", "5"}));
    }

    void trends_data()
    {
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<int>("trend");
        // Index 0 is the oldest mark. The older half averages 1.5 and the newer 5.5, so the trend
        // rises.
        QTest::newRow("rising 1 2 5 6") << QStringList({"1", "2", "5", "6"}) << 1;
        // 8 against 6.5 falls.
        QTest::newRow("falling") << QStringList({"8", "8", "6", "7"}) << -1;
        // Both halves average 6.5, and a difference of up to 0.4 counts as flat.
        QTest::newRow("within 0.4 is flat") << QStringList({"6", "7", "6", "7"}) << 0;
        // With five marks the middle one joins the newer half: 4 against (8 + 4 + 4) / 3 ≈ 5.33.
        QTest::newRow("odd count: the middle mark is newer") << QStringList({"4", "4", "8", "4", "4"}) << 1;
        // At least four dated numeric marks are needed before a course gets a trend.
        QTest::newRow("three marks give no entry") << QStringList({"1", "5", "9"}) << 99;
        QTest::newRow("non-numeric marks do not count") << QStringList({"1", "2", "5", "A"}) << 99;
    }
    void trends()
    {
        QFETCH(QStringList, marks);
        QFETCH(int, trend);
        QList<Homework> homework;
        // Listed newest first; dates decide the order, from the hand-in or else the deadline.
        for (int i = marks.size() - 1; i >= 0; --i)
            homework.append(graded(QStringLiteral("iGCSE Physics Y10-11"), i + 1, marks[i], i % 2 == 0));
        // This homework shares the key "Physics" but has no date. If it counted, the three-mark
        // row would reach four marks and get a trend.
        Homework undated = graded(QStringLiteral("Physics"), 20, QStringLiteral("1"));
        undated.firstSubmit.reset();
        homework.append(undated);
        const auto trends = GradeRules::gradeTrends(homework);
        // The key is the short course name, so "iGCSE Physics Y10-11" is looked up as "Physics".
        // 99 marks a course without a trend.
        QCOMPARE(trends.value(QStringLiteral("Physics"), 99), trend);
    }

    void insights()
    {
        const QList<Grade> grades = {grade(QStringLiteral("9"), QStringLiteral("Art")), grade(QStringLiteral("4"), QStringLiteral("Physics")),
                                     grade(QStringLiteral("6"), QStringLiteral("Physics")), grade(QStringLiteral("zw"), QStringLiteral("Music")),
                                     grade(QStringLiteral("7"), QStringLiteral("Biology"))};
        QList<Homework> homework;
        for (int d = 1; d <= 4; ++d)
            homework.append(graded(QStringLiteral("Physics"), d, QString::number(d * 2)));
        const auto in = GradeRules::gradeInsights(grades, homework);
        QVERIFY(in);
        // Only the four numeric grades count. Music's "zw" is dropped, and (9 + 4 + 6 + 7) / 4 =
        // 6.5.
        QCOMPARE(in->count, 4);
        QCOMPARE(in->average, 6.5);
        // Subjects go from highest average to lowest. Physics averages 5, and its trend of 1 comes
        // from the rising homework marks 2, 4, 6, 8.
        QCOMPARE(in->subjects, QList<SubjectAverage>({{QStringLiteral("Art"), 9, 0}, {QStringLiteral("Biology"), 7, 0}, {QStringLiteral("Physics"), 5, 1}}));
        QCOMPARE(in->best()->subject, QStringLiteral("Art"));
        QCOMPARE(in->weakest()->subject, QStringLiteral("Physics"));

        const auto single = GradeRules::gradeInsights({grade(QStringLiteral("5"))}, {});
        QVERIFY(single->best());
        // A single subject is the best, but there is no weakest.
        QVERIFY(!single->weakest());
        // No numeric grade means no insights at all.
        QVERIFY(!GradeRules::gradeInsights({grade(QStringLiteral("A"))}, {}));
    }

    void targets_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("kept");
        // Each stored entry is a course name, this control character, and a target.
        const QString sep(QChar(0x0001));
        QTest::newRow("valid") << QStringList({"Maths" + sep + "7"}) << QStringList({"Maths=7"});
        QTest::newRow("no separator skipped") << QStringList({"Maths7"}) << QStringList();
        QTest::newRow("zero dropped") << QStringList({"Maths" + sep + "0"}) << QStringList();
        QTest::newRow("not a number dropped") << QStringList({"Maths" + sep + "seven"}) << QStringList();
        // With two separators, the name ends at the first one and the number starts after the last
        // one.
        QTest::newRow("first and last separator") << QStringList({"Art" + sep + "junk" + sep + "8"}) << QStringList({"Art=8"});
        // Only positive numbers are kept.
        QTest::newRow("negative dropped") << QStringList({"Art" + sep + "-3"}) << QStringList();
    }
    void targets()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, kept);
        const auto targets = GradeRules::parseTargets(stored);
        QStringList got;
        for (auto it = targets.cbegin(); it != targets.cend(); ++it)
            got.append(it.key() + QLatin1Char('=') + QString::number(it.value()));
        QCOMPARE(got, kept);
        // Writing targets out with targetEntries and parsing them again gives back the same map.
        QCOMPARE(GradeRules::parseTargets(GradeRules::targetEntries(targets)), targets);
    }
};

QTEST_GUILESS_MAIN(TestGradeGoal)
#include "tst_grade_goal.moc"
