/*
 * Tests the Grades tab's models against app state loaded the way the app loads it at startup.
 * initTestCase fixes the school clock, opens private storage, saves a token and writes one shared
 * snapshot of grades and graded homework, and most slots then read it through m_state. GradesModel
 * is checked for the hero summary, the course cards, target lines, search results and grade rows.
 * SubjectGradesModel and GradeGoal are checked for the per-course page and the goal wording. Slots
 * that set targets on the shared state clear them again, because later slots expect no targets.
 */
#include "await_sync.h"
#include "grades_model.h"
#include "subject_grades_model.h"

#include "demo.h"

#include "school_time.h"
#include "storage.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// What the Grades tab is handed, over a snapshot read the way the app reads it
// at startup. Four courses: Mathematics with thirteen whole marks and a "7+",
// Art with written marks only, Physics with one 4, History with two 9s; graded
// assignments make Mathematics rise and Physics slip.
class TestGradesModel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Created in initTestCase over the opened storage. It is cleared in cleanupTestCase, and a
    // token is saved in it before any state is loaded.
    std::unique_ptr<AuthStore> m_auth;
    // The shared state, loaded once from the snapshot in initTestCase; most slots build their
    // models over it.
    std::unique_ptr<AppState> m_state;
    // The instant the school clock returns for the whole run, and the time stamped on every
    // snapshot loadState saves.
    QDateTime m_now;
    // Read through the AppState lambda each time texts are needed, so switching it before building
    // a model changes that model's language; slots that switch it set it back to "en".
    QString m_language = QStringLiteral("en");

    // Every grade gets the group "Term 1", no sixth-field value and the teacher "Ms Nowak", so
    // only the course, assessment and value differ between test grades.
    static Grade grade(const QString &id, const char *course, const QString &assessment, const char *value)
    {
        return Grade{id, QString::fromLatin1(course), assessment, QStringLiteral("Term 1"), QString::fromLatin1(value),
                     std::nullopt, QStringLiteral("Ms Nowak")};
    }

    // A submitted homework with a mark, handed in at noon before a deadline at 18:00 on the given
    // day of the month; the day places the assignments in time for the trend tests.
    static Homework graded(const QString &id, const char *course, int day, const char *mark)
    {
        Homework h;
        h.id = id;
        h.title = id;
        h.course = QString::fromLatin1(course);
        h.deadline = SchoolTime::fromWall(2025, 2, day, 18, 0);
        h.firstSubmit = SchoolTime::fromWall(2025, 2, day, 12, 0);
        h.statusRaw = QStringLiteral("submitted");
        h.typeCode = QStringLiteral("H");
        h.grade = QString::fromLatin1(mark);
        return h;
    }

    // Writes the snapshot first and only then builds an AppState and waits for its load, so the
    // new state reads exactly these grades and homework.
    std::unique_ptr<AppState> loadState(const QList<Grade> &grades, const QList<Homework> &homework)
    {
        // Each call overwrites the cached snapshot; m_state was already loaded from the first
        // call.
        SchoolCache::save({}, grades, homework, m_now, std::nullopt);
        auto state = std::make_unique<AppState>(*m_auth, [this]() -> const L & { return lookupL(m_language); },
                                                std::make_unique<DemoProvider>());
        // awaitSync blocks until the load finishes, so callers get a fully populated state.
        awaitSync(state->load());
        return state;
    }

    // Reads one named column of every subject card, in card order; an unknown field name gives an
    // empty list.
    QStringList cardField(GradesModel &model, const char *field) const
    {
        QStringList out;
        for (const SubjectCardRow &row : model.subjects()->rows()) {
            // A card without an average shows as "-" so it still keeps its place in the list.
            if (!qstrcmp(field, "name"))
                out << row.name;
            else if (!qstrcmp(field, "average"))
                out << (row.hasAverage ? row.average : QStringLiteral("-"));
            else if (!qstrcmp(field, "colour"))
                out << row.colourGrade;
            else if (!qstrcmp(field, "trend"))
                out << QString::number(row.trend);
            else if (!qstrcmp(field, "count"))
                out << row.gradesCount;
            else if (!qstrcmp(field, "target"))
                out << row.targetText;
        }
        return out;
    }

    void clearTargets()
    {
        // keys() is a separate list, so removing targets while looping does not disturb it.
        for (const QString &course : m_state->targets().keys())
            m_state->setTarget(std::nullopt, course);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Fails at once unless the runner set the keyring variable, because saving the token needs
        // a secret service.
        QVERIFY2(qgetenv("TOLLO_KEYRING") == "1", "run through scripts/test: it starts a private session bus with a keyring");
        m_now = SchoolTime::fromWall(2025, 3, 12, 9, 0);
        // From here on SchoolTime reads m_now, so times and trends do not depend on the real
        // clock.
        SchoolTime::setClock([this] { return m_now; });
        StorageOptions options;
        options.settingsFile = m_dir.filePath(QStringLiteral("prefs.ini"));
        options.directory = m_dir.filePath(QStringLiteral("data"));
        // Adding the process id gives each run's secrets their own service name.
        options.secretService = QStringLiteral("TolloGradesModel-%1").arg(QCoreApplication::applicationPid());
        Storage &storage = Storage::open(options);
        m_auth = std::make_unique<AuthStore>(storage);
        awaitSync(m_auth->save(QStringLiteral("token-for-the-grades-model-test")));

        QList<Grade> grades;
        // Thirteen whole marks summing to 87; the last twelve of them are the Mathematics
        // sparkline.
        const int maths[] = {5, 6, 7, 8, 9, 5, 6, 7, 8, 9, 4, 6, 7};
        for (int i = 0; i < 13; ++i)
            grades << grade(QStringLiteral("m%1").arg(i), "Mathematics Y10", QStringLiteral("Quiz %1").arg(QChar('A' + i)),
                            QByteArray::number(maths[i]).constData());
        // "7+" and the written Art marks count as grades but not as whole marks, and h2 has an
        // empty assessment so its row is titled by its group.
        grades << grade(QStringLiteral("m13"), "Mathematics Y10", QStringLiteral("Oral"), "7+")
               << grade(QStringLiteral("a1"), "Art", QStringLiteral("Portfolio"), "A")
               << grade(QStringLiteral("a2"), "Art", QStringLiteral("Sketchbook"), "pass")
               << grade(QStringLiteral("p1"), "Physics", QStringLiteral("Mechanics test"), "4")
               << grade(QStringLiteral("h1"), "History (B)", QStringLiteral("Source analysis"), "9")
               << grade(QStringLiteral("h2"), "History (B)", QStringLiteral(""), "9");
        // Mathematics marks go 1, 2 then 5, 6 and Physics 8, 8 then 4, 4; History has only three
        // graded pieces, below what a trend needs.
        const QList<Homework> homework{
            graded(QStringLiteral("w1"), "Mathematics Y10", 1, "1"), graded(QStringLiteral("w2"), "Mathematics Y10", 2, "2"),
            graded(QStringLiteral("w3"), "Mathematics Y10", 5, "5"), graded(QStringLiteral("w4"), "Mathematics Y10", 6, "6"),
            graded(QStringLiteral("w5"), "Physics", 1, "8"),         graded(QStringLiteral("w6"), "Physics", 2, "8"),
            graded(QStringLiteral("w7"), "Physics", 5, "4"),         graded(QStringLiteral("w8"), "Physics", 6, "4"),
            graded(QStringLiteral("w9"), "History (B)", 1, "9"),     graded(QStringLiteral("w10"), "History (B)", 2, "2"),
            graded(QStringLiteral("w11"), "History (B)", 3, "2"),
        };
        m_state = loadState(grades, homework);
        // 14 Mathematics, 2 Art, 1 Physics and 2 History grades make 19.
        QCOMPARE(m_state->grades().size(), 19);
    }

    void cleanupTestCase()
    {
        // m_auth is null if initTestCase stopped before creating it.
        if (m_auth)
            awaitSync(m_auth->clear());
        m_state.reset();
        // An empty function hands SchoolTime back its own clock.
        SchoolTime::setClock({});
    }

    // The hero: the mean of every whole mark, the counts, the best and the weakest subject.
    void heroSumsUpEveryWholeMark()
    {
        GradesModel model;
        model.setState(m_state.get());
        // With grades and no search the tab shows the overview.
        QCOMPARE(model.content(), GradesModel::Content::Overview);
        const HeroRow hero = model.hero();
        QVERIFY(hero.valid);
        // (87 + 4 + 18) / 16 marks; "7+" and the written marks do not count.
        QCOMPARE(hero.average, QStringLiteral("6.8"));
        // The fraction is the raw average over the top mark 9, not the rounded 6.8.
        QCOMPARE(hero.fraction, 109.0 / 16 / 9);
        // 6.8125 rounds to the colour grade 7.
        QCOMPARE(hero.colourGrade, QStringLiteral("7"));
        QCOMPARE(hero.spoken, QStringLiteral("Overall average 6.8 of 9"));
        QCOMPARE(hero.gradesCount, QStringLiteral("16 grades"));
        // Art has no whole mark, so only three subjects are counted.
        QCOMPARE(hero.subjectsCount, QStringLiteral("3 subjects"));
        QCOMPARE(hero.strongest, QStringLiteral("Strongest: History 9.0\u00A0of\u00A09"));
        QCOMPARE(hero.mostToGain, QStringLiteral("Most to gain: Physics 4.0\u00A0of\u00A09"));
        QVERIFY(hero.targetLine.isEmpty());
    }

    // One card per course in the order of their short names, with the average,
    // its colour, the trend of the graded work and the last twelve whole marks.
    void cardsFollowTheRules()
    {
        GradesModel model;
        model.setState(m_state.get());
        // Cards sort by short name: "Mathematics Y10" shows as Mathematics and "History (B)" as
        // History.
        QCOMPARE(cardField(model, "name"), (QStringList{"Art", "History", "Mathematics", "Physics"}));
        // Mathematics is 87 / 13 = 6.69, shown as 6.7; Art has no average and no colour.
        QCOMPARE(cardField(model, "average"), (QStringList{"-", "9.0", "6.7", "4.0"}));
        QCOMPARE(cardField(model, "colour"), (QStringList{"", "9", "7", "4"}));
        // History has only three graded assignments: no trend.
        QCOMPARE(cardField(model, "trend"), (QStringList{"0", "0", "1", "-1"}));
        // The count covers every grade, so Mathematics includes "7+" and Art its two written
        // marks.
        QCOMPARE(cardField(model, "count"), (QStringList{"2 grades", "2 grades", "14 grades", "1 grade"}));
        const QList<SubjectCardRow> &cards = model.subjects()->rows();
        QCOMPARE(cards[2].course, QStringLiteral("Mathematics Y10"));
        // The first mark, 5, falls outside the last twelve.
        QCOMPARE(cards[2].sparkline, (QList<qreal>{6.0, 7.0, 8.0, 9.0, 5.0, 6.0, 7.0, 8.0, 9.0, 4.0, 6.0, 7.0}));
        // One whole mark, or none, draws no line.
        QVERIFY(cards[3].sparkline.isEmpty());
        QVERIFY(cards[0].sparkline.isEmpty());
        QCOMPARE(cards[0].spoken, QStringLiteral("2 grades, No average yet"));
        QCOMPARE(cards[2].spoken, QStringLiteral("14 grades, 6.7 of 9, improving"));
        QCOMPARE(cards[3].spoken, QStringLiteral("1 grade, 4.0 of 9, slipping"));
    }

    void polishTexts()
    {
        // Set before the model is built so its texts come in Polish, with a decimal comma and
        // Polish plural forms.
        m_language = QStringLiteral("pl");
        GradesModel model;
        model.setState(m_state.get());
        QCOMPARE(model.hero().spoken, QString::fromUtf8("Średnia ogólna 6,8 z 9"));
        QCOMPARE(model.hero().gradesCount, QString::fromUtf8("16 ocen"));
        QCOMPARE(model.hero().subjectsCount, QString::fromUtf8("3 przedmioty"));
        QCOMPARE(model.hero().mostToGain, QString::fromUtf8("Najwięcej do zyskania: Physics 4,0\u00A0z\u00A09"));
        QCOMPARE(cardField(model, "count"), (QStringList{"2 oceny", "2 oceny", "14 ocen", "1 ocena"}));
        // Restored so later slots read English.
        m_language = QStringLiteral("en");
    }

    // The hero's target line names the first course, in card order, whose
    // target one more mark reaches.
    void targetLine_data()
    {
        QTest::addColumn<QStringList>("courses");
        QTest::addColumn<QList<int>>("targets");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("line");
        // Physics holds one 4: (4 + 6) / 2 reaches 5, while a 5 only gives 4.5.
        QTest::newRow("a 6") << QStringList{"Physics"} << QList<int>{5} << "en"
                             << "Physics: a 6 on the next assessment reaches your 5";
        // (4 + 8) / 2 = 6, so the article changes to "an" before 8.
        QTest::newRow("an 8") << QStringList{"Physics"} << QList<int>{6} << "en"
                              << "Physics: an 8 on the next assessment reaches your 6";
        QTest::newRow("polish") << QStringList{"Physics"} << QList<int>{5} << "pl"
                                << QString::fromUtf8("Physics: ocena 6 z następnej pracy pozwoli osiągnąć cel 5");
        // History has reached its 9 and Mathematics needs more than one mark: Physics speaks.
        QTest::newRow("first reachable") << QStringList{"History (B)", "Mathematics Y10", "Physics"} << QList<int>{9, 9, 5}
                                         << "en" << "Physics: a 6 on the next assessment reaches your 5";
        // Mathematics would need (87 + x) / 14 ≥ 9, x ≥ 39, and Art has no whole mark, so no line
        // at all.
        QTest::newRow("none reachable") << QStringList{"Mathematics Y10", "Art"} << QList<int>{9, 7} << "en" << "";
    }

    void targetLine()
    {
        QFETCH(QStringList, courses);
        QFETCH(QList<int>, targets);
        QFETCH(QString, language);
        QFETCH(QString, line);
        m_language = language;
        GradesModel model;
        model.setState(m_state.get());
        // The model is built before the targets are set, so what follows checks that it updates by
        // itself.
        for (qsizetype i = 0; i < courses.size(); ++i)
            m_state->setTarget(targets[i], courses[i]);
        // Setting a target rebuilds at once.
        QCOMPARE(model.hero().targetLine, line);
        const QStringList cardTargets = cardField(model, "target");
        QCOMPARE(cardTargets.size(), 4);
        // The card text is only checked in English, and only when Physics, the fourth card, has a
        // target.
        if (language == QLatin1String("en") && courses.contains(QStringLiteral("Physics")))
            QCOMPARE(cardTargets[3], QStringLiteral("Target %1").arg(targets[courses.indexOf(QStringLiteral("Physics"))]));
        // Leaves the shared state without targets for the slots that follow.
        clearTargets();
        m_language = QStringLiteral("en");
        // Without targets there is nothing to reach.
        QCOMPARE(model.hero().targetLine, QString());
    }

    // A course name is text: place markers in it are not filled in.
    void targetLineKeepsTheCourseName()
    {
        // A separate state keeps this course out of m_state's cards and hero.
        const auto state = loadState({grade(QStringLiteral("x1"), "Physics %2 %3", QStringLiteral("Mechanics test"), "4")}, {});
        state->setTarget(5, QStringLiteral("Physics %2 %3"));
        GradesModel model;
        model.setState(state.get());
        // The name appears literally, so "%2" and "%3" are not taken as argument markers.
        QCOMPARE(model.hero().targetLine, QStringLiteral("Physics %2 %3: a 6 on the next assessment reaches your 5"));
        state->setTarget(std::nullopt, QStringLiteral("Physics %2 %3"));
    }

    // A course whose name holds the text stays whole; otherwise only its
    // grades whose assessment, group or value holds it, case aside.
    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("groups");
        // Only the value matches "9": two History marks and two Mathematics marks; Physics and Art
        // hold no 9.
        QTest::newRow("a value") << "9" << QStringList{"History: 2", "Mathematics: 2"};
        // A match in the course name keeps all 14 Mathematics grades, "7+" included.
        QTest::newRow("part of a course") << "matics" << QStringList{"Mathematics: 14"};
        // Upper case still finds "Mechanics test".
        QTest::newRow("an assessment") << "MECHANICS" << QStringList{"Physics: 1"};
        QTest::newRow("a written mark") << "pass" << QStringList{"Art: 1"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, groups);
        GradesModel model;
        model.setState(m_state.get());
        // Typing a search switches the content from the overview to results or to no matches.
        model.setSearch(text);
        QCOMPARE(model.content(), groups.isEmpty() ? GradesModel::Content::NoMatches : GradesModel::Content::Results);
        QStringList shown;
        for (int i = 0; i < model.resultTitles().size(); ++i)
            shown << QStringLiteral("%1: %2").arg(model.resultTitles()[i]).arg(model.resultGrades(i)->rowCount());
        // An index past the last group gives no list.
        QVERIFY(!model.resultGrades(int(shown.size())));
        QCOMPARE(shown, groups);
        // Clearing the search brings the overview back.
        model.setSearch(QString());
        QCOMPARE(model.content(), GradesModel::Content::Overview);
        QVERIFY(model.resultTitles().isEmpty());
    }

    // A grade row: the group when there is no assessment, details trimmed and
    // joined, and one line for a screen reader.
    void gradeRows()
    {
        GradesModel model;
        model.setState(m_state.get());
        // "histor" matches the course name, so both History grades are listed.
        model.setSearch(QStringLiteral("histor"));
        const GradeListModel *list = model.resultGrades(0);
        QVERIFY(list);
        const QList<GradeListRow> &rows = list->rows();
        QCOMPARE(rows.size(), 2);
        // h2's assessment is empty, so its title falls back to the group.
        QCOMPARE(rows[0].title, QStringLiteral("Term 1"));
        QCOMPARE(rows[1].title, QStringLiteral("Source analysis"));
        QCOMPARE(rows[1].details, QStringLiteral("Term 1 · Ms Nowak"));
        QCOMPARE(rows[1].spoken, QStringLiteral("Source analysis, Term 1 · Ms Nowak, Grade: 9"));

        // The group and value are only spaces and there is no teacher.
        Grade blank{QStringLiteral("x"), QStringLiteral("Art"), QStringLiteral("Mural"), QStringLiteral("  "),
                    QStringLiteral(" "), QStringLiteral("Bold colours."), std::nullopt};
        const GradeListRow row = GradeListRow::of(blank, GradeListRow::Texts(lookupL(QStringLiteral("pl"))));
        QCOMPARE(row.details, QString());
        // A value of spaces counts as no mark: the chip says "no grade" in Polish and hasValue is
        // false.
        QCOMPARE(row.chip, QStringLiteral("Brak oceny"));
        QVERIFY(!row.hasValue);
        QCOMPARE(row.spoken, QStringLiteral("Mural, Bold colours., Ocena: Brak oceny"));
    }

    // The goal in words, for each outcome the rules give.
    void goalOutcome_data()
    {
        QTest::addColumn<QList<int>>("marks");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("over");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        // With 7 already at the target of 7 the outcome is met, however many marks follow.
        QTest::newRow("met") << QList<int>{7} << 7 << 3 << "en" << "Target reached: you're at 7.0.";
        // (5 + x) / 2 ≥ 6 needs x ≥ 7 on one mark.
        QTest::newRow("next mark") << QList<int>{5} << 6 << 1 << "en"
                                   << "To reach your target of 6, you need 7 or better on your next mark.";
        // (6 × 5 − 10) / 3 = 6.67, rounded up to a tenth.
        QTest::newRow("average over three") << QList<int>{5, 5} << 6 << 3 << "en"
                                            << "To reach your target of 6, you need an average of 6.7 or better over your next 3 marks.";
        // Even a 9 gives (2 + 2 + 9) / 3 = 4.3, and (4 + 9n) / (2 + n) ≥ 8 needs n ≥ 12 nines.
        QTest::newRow("one mark too few") << QList<int>{2, 2} << 8 << 1 << "en"
                                          << "Your next mark alone can't get you there: even 9 only brings you to 4.3. "
                                             "It would take 12 marks of 9 in a row.";
        QTest::newRow("three marks too few") << QList<int>{2, 2} << 8 << 3 << "en"
                                             << "Over your next 3 marks it's out of reach: even 9 every time only brings you to 6.2. "
                                                "It would take 12 marks of 9 in a row.";
        // (16 + 9n) / (2 + n) ≥ 9 would need 16 ≥ 18, so no number of marks gets there.
        QTest::newRow("a 9 out of reach") << QList<int>{8, 8} << 9 << 2 << "en"
                                          << "Your target of 9 is out of reach now: your average can't get there however well your next marks go.";
        QTest::newRow("polish") << QList<int>{2, 2} << 8 << 3 << "pl"
                                << QString::fromUtf8("W kolejnych 3 ocenach cel jest nieosiągalny: nawet same 9 dadzą ci tylko 6,2. "
                                                     "Trzeba by zdobyć 12 ocen 9 z rzędu.");
        // (14 + 9) / 3 = 7.67 shows as 7,7, and (14 + 9n) / (2 + n) ≥ 8 needs n ≥ 2.
        QTest::newRow("polish, a few marks") << QList<int>{7, 7} << 8 << 1 << "pl"
                                             << QString::fromUtf8("Sama następna ocena nie wystarczy: nawet 9 da ci tylko 7,7. "
                                                                  "Trzeba by zdobyć 2 oceny 9 z rzędu.");
    }

    void goalOutcome()
    {
        QFETCH(QList<int>, marks);
        QFETCH(int, target);
        QFETCH(int, over);
        QFETCH(QString, language);
        QFETCH(QString, text);
        // A course built by hand, so the goal is worked out without loading any state.
        CourseGrades course{QStringLiteral("Physics"), {}};
        for (int m : marks)
            course.grades << grade(QStringLiteral("g%1").arg(course.grades.size()), "Physics", QStringLiteral("Test"),
                                   QByteArray::number(m).constData());
        // status is checked before use, so a course with whole marks and a target is expected to
        // give an outcome.
        const auto status = GradeGoal::status(course, target, over);
        QVERIFY(status);
        QCOMPARE(SubjectGradesModel::outcomeText(*status, Fmt(lookupL(language))), text);
    }

    // A course of written marks only: no average, no what-if, and with a
    // target the promise to work it out once a mark comes.
    void subjectWithoutWholeMarks()
    {
        SubjectGradesModel model;
        model.setState(m_state.get());
        model.setCourse(QStringLiteral("Art"));
        QCOMPARE(model.title(), QStringLiteral("Art"));
        QVERIFY(!model.hasAverage());
        QVERIFY(model.sparkline().isEmpty());
        QVERIFY(!model.whatIf().valid);
        QCOMPARE(model.footnote(), QStringLiteral("Set a target to track your progress in Art."));
        QCOMPARE(model.targetChoices().first(), QStringLiteral("Set target"));
        // The first entry is the set or clear choice; the other nine run from "9 of 9" downwards.
        QCOMPARE(model.targetChoices().size(), 10);
        QCOMPARE(model.targetChoices()[1], QStringLiteral("9 of 9"));

        // Index 3 is the third mark down from 9, so the target becomes 7 and is stored in the
        // shared state.
        model.chooseTarget(3);
        QCOMPARE(m_state->target(QStringLiteral("Art")), std::optional<int>(7));
        QCOMPARE(model.target(), 7);
        QCOMPARE(model.targetChoice(), 3);
        QCOMPARE(model.targetChoices().first(), QStringLiteral("No target"));
        QVERIFY(model.footnote().isEmpty());
        QVERIFY(!model.goal().valid);
        QCOMPARE(model.waitingText(),
                 QStringLiteral("Once you have a mark here, Tollo works out what you need to reach your target."));
        // Index 0 clears the target, which also keeps Art without a target for later slots.
        model.chooseTarget(0);
        QCOMPARE(m_state->target(QStringLiteral("Art")), std::nullopt);
        QVERIFY(model.waitingText().isEmpty());
    }

    // The page's own numbers stay in range whatever asks: next marks 1 to 10, the score 1 to 9.
    void subjectStateStaysInRange()
    {
        SubjectGradesModel model;
        model.setState(m_state.get());
        model.setCourse(QStringLiteral("Mathematics Y10"));
        m_state->setTarget(8, QStringLiteral("Mathematics Y10"));
        // With no choice made, three next marks are assumed.
        QCOMPARE(model.nextMarks(), 3);
        QVERIFY(model.goal().canFewer && model.goal().canMore);
        // Out-of-range values are clamped rather than refused: 0 becomes 1 and 25 becomes 10.
        model.setNextMarks(0);
        QCOMPARE(model.nextMarks(), 1);
        QVERIFY(!model.goal().canFewer);
        model.fewerMarks();
        QCOMPARE(model.nextMarks(), 1);
        model.setNextMarks(25);
        QCOMPARE(model.nextMarks(), 10);
        QVERIFY(!model.goal().canMore);
        QCOMPARE(model.goal().nextMarksText, QStringLiteral("Next marks: 10"));

        // Untouched, the what-if reads 7: (7 + 87) / 14 against 87 / 13.
        QCOMPARE(model.whatIf().score, 7);
        QCOMPARE(model.whatIf().projection, QStringLiteral("6.7 of 9"));
        QVERIFY(model.whatIf().change.isEmpty());
        // The score is clamped to 9; (87 + 9) / 14 = 6.86 shows as 6.9, 0.2 above the shown 6.7.
        model.setNextScore(12);
        QCOMPARE(model.whatIf().score, 9);
        QCOMPARE(model.whatIf().change, QStringLiteral("0.2 higher"));
        // Removes the Mathematics target of 8 set above.
        clearTargets();
    }

    // Without grades the tab says why: nothing posted yet after a good download.
    void noGradesYet()
    {
        // An empty snapshot: the download worked but posted no grades.
        auto empty = loadState({}, {});
        GradesModel model;
        model.setState(empty.get());
        QVERIFY(!model.hasGrades());
        QCOMPARE(model.content(), GradesModel::Content::Empty);
        QVERIFY(!model.hero().valid);
        QCOMPARE(model.subjects()->count(), 0);
        // A search typed before the grades went stays quiet.
        model.setSearch(QStringLiteral("9"));
        QCOMPARE(model.content(), GradesModel::Content::Empty);
    }
};

QTEST_GUILESS_MAIN(TestGradesModel)
#include "tst_grades_model.moc"
