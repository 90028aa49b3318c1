/*
 * Checks NotificationText wording in English and Polish: the text of each note kind, morning and
 * evening digests built from generated lessons and homework, the PE subject test, and how note ids
 * map to app routes. Most tests are data-driven: the _data function adds one row per case, and the
 * test builds the text in that row's language and compares title and body. The clock is fixed at
 * Wednesday 15:00 in init, so deadlines on the next day read as "Tomorrow". Generated lessons all
 * fall on that next day.
 */
#include "notification_text.h"

#include "school_time.h"

#include <QTest>

using namespace SchoolTime;

namespace {

// Wednesday 16 December 2026 in Warsaw.
QDateTime wed(int hour, int minute = 0, int dayOffset = 0)
{
    // dayOffset 1 gives Thursday 17 December, the day every generated lesson and deadline uses.
    return addDays(fromWall(2026, 12, 16, hour, minute), dayOffset);
}

NotificationText textIn(const QString &language)
{
    // A fresh NotificationText over the language table that lookupL returns for the code.
    return NotificationText(lookupL(language));
}

// One lesson per subject on Thursday, 45 minutes (2700 s) long, with the index as id. Starts run
// 08:00, 09:00 and so on, wrapping after eight (i = 9 starts at 8 + 9 % 8 = 9:00), so the first
// lesson is always at 08:00.
QList<CalendarEvent> lessonsOf(const QStringList &subjects)
{
    QList<CalendarEvent> out;
    for (int i = 0; i < subjects.size(); ++i) {
        CalendarEvent e;
        e.id = QString::number(i);
        e.kind = EventKind::lesson;
        e.start = wed(8 + i % 8, 0, 1);
        e.end = e.start.addSecs(2700);
        e.subject = subjects[i];
        out.append(e);
    }
    return out;
}

// n homework items, all titled "Essay", with ids "0" to "n-1" and no other fields set.
QList<Homework> dueWork(int n)
{
    QList<Homework> out;
    for (int i = 0; i < n; ++i) {
        Homework h;
        h.id = QString::number(i);
        h.title = QStringLiteral("Essay");
        out.append(h);
    }
    return out;
}

} // namespace

class TestNotificationText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { SchoolTime::setClock([] { return wed(15); }); }
    void cleanup() { SchoolTime::setClock({}); }

    // One row per text and language: what the student reads.
    void wording_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<std::function<NoteContent(const NotificationText &)>>("make");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");

        using Make = std::function<NoteContent(const NotificationText &)>;
        // The three room forms are a name, no room, and an empty room. The rows expect the last
        // two to read the same, and "A_12" to read "Room A 12".
        const Make lessonInRoom = [](const NotificationText &t) { return t.lessonReminder(QStringLiteral("A_12"), QStringLiteral("Maths")); };
        const Make lessonNoRoom = [](const NotificationText &t) { return t.lessonReminder(std::nullopt, QStringLiteral("Maths")); };
        const Make lessonEmptyRoom = [](const NotificationText &t) { return t.lessonReminder(QString(), QStringLiteral("Maths")); };
        // The boolean selects the test wording ("Test soon") over the plain deadline ("Due soon");
        // the deadline is Thursday 08:00.
        const Make test = [](const NotificationText &t) { return t.deadline(QStringLiteral("History"), wed(8, 0, 1), true, QStringLiteral("Unit 3")); };
        const Make essay = [](const NotificationText &t) { return t.deadline(QStringLiteral("History"), wed(8, 0, 1), false, QStringLiteral("Essay")); };
        // Builds an exam reminder for Chemistry at 09:05 on Thursday. fromCalendar selects "Exam"
        // or "Test" in the title. The rows show a non-empty room preferred over the detail, and
        // the detail used when the room is missing or empty.
        const auto exam = [](bool fromCalendar, std::optional<QString> room, std::optional<QString> detail) {
            return Make([=](const NotificationText &t) {
                return t.examReminder({QStringLiteral("x-1"), QStringLiteral("Chemistry"), wed(9, 5, 1), room, detail, fromCalendar});
            });
        };
        // The same item for every kind. Only the title changes with the kind; the body repeats the
        // item text unchanged.
        const auto change = [](ChangeKind kind) {
            return Make([=](const NotificationText &t) {
                return t.change({QStringLiteral("g-1"), kind, QStringLiteral("Maths"), QStringLiteral("5 · Unit test"), wed(12)});
            });
        };

        QTest::newRow("lesson, room, en") << "en" << lessonInRoom << "Up next: Maths" << "Starts in 5 min · Room A 12";
        QTest::newRow("lesson, room, pl") << "pl" << lessonInRoom << "Za chwilę: Maths" << "Zaczyna się za 5 min · Sala A 12";
        QTest::newRow("lesson, no room") << "en" << lessonNoRoom << "Up next: Maths" << "Starts in 5 min";
        QTest::newRow("lesson, empty room") << "pl" << lessonEmptyRoom << "Za chwilę: Maths" << "Zaczyna się za 5 min";
        // At Wednesday 15:00 a Thursday 08:00 deadline reads "Tomorrow 08:00".
        QTest::newRow("test, en") << "en" << test << "Test soon · History" << "Unit 3, due Tomorrow 08:00";
        QTest::newRow("test, pl") << "pl" << test << "Wkrótce sprawdzian · History" << "Unit 3, termin Jutro 08:00";
        QTest::newRow("work, en") << "en" << essay << "Due soon · History" << "Essay, due Tomorrow 08:00";
        QTest::newRow("work, pl") << "pl" << essay << "Wkrótce termin · History" << "Essay, termin Jutro 08:00";
        // The room wins over the detail here, so "Ch. 4" does not appear.
        QTest::newRow("timetable exam, room") << "en" << exam(true, QStringLiteral("7"), QStringLiteral("Ch. 4"))
                                              << "Exam in 1 hour · Chemistry" << "Starts at 09:05 · Room 7";
        QTest::newRow("test assignment, detail") << "en" << exam(false, std::nullopt, QStringLiteral("Ch. 4"))
                                                 << "Test in 1 hour · Chemistry" << "Starts at 09:05 · Ch. 4";
        QTest::newRow("exam, empty room, detail, pl") << "pl" << exam(true, QString(), QStringLiteral("Ch. 4"))
                                                      << "Egzamin za godzinę · Chemistry" << "Zaczyna się o 09:05 · Ch. 4";
        QTest::newRow("test, nothing more, pl") << "pl" << exam(false, std::nullopt, QString())
                                                << "Sprawdzian za godzinę · Chemistry" << "Zaczyna się o 09:05";
        QTest::newRow("grade, en") << "en" << change(ChangeKind::grade) << "New grade · Maths" << "5 · Unit test";
        QTest::newRow("grade, pl") << "pl" << change(ChangeKind::grade) << "Nowa ocena · Maths" << "5 · Unit test";
        QTest::newRow("homework, en") << "en" << change(ChangeKind::homework) << "New homework · Maths" << "5 · Unit test";
        QTest::newRow("homework, pl") << "pl" << change(ChangeKind::homework) << "Nowe zadanie · Maths" << "5 · Unit test";
        QTest::newRow("cancellation, en") << "en" << change(ChangeKind::cancellation) << "Lesson cancelled · Maths" << "5 · Unit test";
        QTest::newRow("cancellation, pl") << "pl" << change(ChangeKind::cancellation) << "Odwołana lekcja · Maths" << "5 · Unit test";
    }
    void wording()
    {
        QFETCH(QString, language);
        QFETCH(std::function<NoteContent(const NotificationText &)>, make);
        QFETCH(QString, title);
        QFETCH(QString, body);
        // The row's builder applied to the text for the row's language.
        const NoteContent content = make(textIn(language));
        QCOMPARE(content.title, title);
        QCOMPARE(content.body, body);
    }

    void morningDigest_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("lessons");
        QTest::addColumn<int>("due");
        QTest::addColumn<QString>("body");

        // One due item is named by its title; two or more are counted.
        QTest::newRow("en 3 lessons, 2 due") << "en" << 3 << 2 << "3 lessons today · first: Maths at 08:00 · 2 things due";
        QTest::newRow("en 1 lesson, 1 due") << "en" << 1 << 1 << "1 lesson today · first: Maths at 08:00 · Essay due";
        QTest::newRow("en nothing due") << "en" << 2 << 0 << "2 lessons today · first: Maths at 08:00";
        // Polish plurals follow the count: 1 lekcja, 2 and 22 lekcje, 5 and 12 lekcji (12 is not
        // in the 2–4 form, 22 is). Due work follows the same rule (2 and 22 zadania, 5 zadań).
        QTest::newRow("pl 1 lesson") << "pl" << 1 << 0 << "Dziś 1 lekcja · pierwsza: Maths o 08:00";
        QTest::newRow("pl 2 lessons, 1 due") << "pl" << 2 << 1 << "Dziś 2 lekcje · pierwsza: Maths o 08:00 · Termin dziś: Essay";
        QTest::newRow("pl 5 lessons, 2 due") << "pl" << 5 << 2 << "Dziś 5 lekcji · pierwsza: Maths o 08:00 · 2 zadania na dziś";
        QTest::newRow("pl 12 lessons, 5 due") << "pl" << 12 << 5 << "Dziś 12 lekcji · pierwsza: Maths o 08:00 · 5 zadań na dziś";
        QTest::newRow("pl 22 lessons, 22 due") << "pl" << 22 << 22 << "Dziś 22 lekcje · pierwsza: Maths o 08:00 · 22 zadania na dziś";
    }
    void morningDigest()
    {
        QFETCH(QString, language);
        QFETCH(int, lessons);
        QFETCH(int, due);
        QFETCH(QString, body);
        // Every row has at least one lesson. The first subject is set to Maths so the digest's
        // "first" is Maths at 08:00.
        QStringList subjects(lessons, QStringLiteral("Physics"));
        subjects[0] = QStringLiteral("Maths");
        const auto content = textIn(language).morningDigest(dueWork(due), lessonsOf(subjects));
        // An empty optional means no digest; every row here must produce one.
        QVERIFY(content);
        QCOMPARE(content->title, language == QLatin1String("pl") ? QStringLiteral("Dzień dobry") : QStringLiteral("Good morning"));
        QCOMPARE(content->body, body);
    }

    void eveningDigest_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("subjects");
        QTest::addColumn<QString>("body");

        // Repeated subjects appear once, in first-seen order. The PE hint appears because "Sport"
        // counts as PE.
        QTest::newRow("repeats once, PE kit") << "en" << QStringList{"Maths", "Physics", "Maths", "Sport"}
                                              << "Tomorrow: Maths, Physics, Sport · bring your PE kit";
        QTest::newRow("four subjects, pl") << "pl" << QStringList{"Maths", "Art", "Biology", "Music"} << "Jutro: Maths, Art, Biology, Music";
        // Only the first four distinct subjects are listed, followed by an ellipsis.
        QTest::newRow("five subjects") << "en" << QStringList{"A", "B", "C", "D", "E"} << "Tomorrow: A, B, C, D…";
        // The hint still appears when the PE subject falls past the four that are listed.
        QTest::newRow("six subjects, PE last, pl") << "pl" << QStringList{"A", "B", "C", "D", "E", "WF"}
                                                   << "Jutro: A, B, C, D… · weź strój na WF";
        QTest::newRow("case matters for distinct subjects") << "en" << QStringList{"Maths", "maths"} << "Tomorrow: Maths, maths";
    }
    void eveningDigest()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, subjects);
        QFETCH(QString, body);
        const auto content = textIn(language).eveningDigest(lessonsOf(subjects));
        QVERIFY(content);
        QCOMPARE(content->title, language == QLatin1String("pl") ? QStringLiteral("Spakuj plecak") : QStringLiteral("Pack your bag"));
        QCOMPARE(content->body, body);
    }

    // Without lessons there is no digest of either kind, even with work due.
    void noLessonsNoDigest()
    {
        for (const char *language : {"en", "pl"}) {
            QVERIFY(!textIn(QString::fromLatin1(language)).morningDigest(dueWork(2), {}));
            QVERIFY(!textIn(QString::fromLatin1(language)).eveningDigest({}));
        }
    }

    // The rows require PE words to match without regard to case and inside longer names ("Computer
    // games design"). "WF" must stand alone ("WFiz" fails), and "Pepper" and "Speech" must not
    // match.
    void isPE_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("pe");
        QTest::newRow("Games") << "Games" << true;
        QTest::newRow("substring") << "Computer games design" << true;
        QTest::newRow("Speech") << "Speech" << false;
        QTest::newRow("PE") << "PE" << true;
        QTest::newRow("wf") << "wf" << true;
        QTest::newRow("WF inside a word") << "WFiz" << false;
        QTest::newRow("Polish name") << "Wychowanie fizyczne" << true;
        QTest::newRow("Physical Education") << "Physical Education" << true;
        QTest::newRow("Sports club") << "Sports club" << true;
        QTest::newRow("Pepper") << "Pepper" << false;
    }
    void isPE()
    {
        QFETCH(QString, subject);
        QFETCH(bool, pe);
        QCOMPARE(NotificationText::isPE(subject), pe);
    }

    // An empty route means none. The rows require case-sensitive prefixes matched only at the
    // start, and an unknown change letter to give no route.
    void route_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("route"); // empty: none
        QTest::newRow("hw-") << "hw-1" << "homework";
        QTest::newRow("change-h-") << "change-h-1" << "homework";
        QTest::newRow("change-g-") << "change-g-1" << "grades";
        QTest::newRow("change-c-") << "change-c-1" << "schedule";
        QTest::newRow("lesson-") << "lesson-1" << "today";
        QTest::newRow("exam-h-") << "exam-h-1" << "today";
        QTest::newRow("digest-e-") << "digest-e-0" << "today";
        QTest::newRow("countdown-") << "countdown-x" << "today";
        QTest::newRow("change-x-") << "change-x-1" << "";
        QTest::newRow("prefix only in the middle") << "x-hw-1" << "";
        QTest::newRow("upper case") << "HW-1" << "";
    }
    void route()
    {
        QFETCH(QString, id);
        QFETCH(QString, route);
        // value_or turns "no route" into an empty string so it can be compared with the empty
        // column.
        QCOMPARE(NotificationText::route(id).value_or(QString()), route);
    }
};

QTEST_GUILESS_MAIN(TestNotificationText)
#include "tst_notification_text.moc"
