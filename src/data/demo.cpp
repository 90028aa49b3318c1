/*
 * Serves a fictitious school with no network: a five-day, four-slot timetable turned into lessons
 * for any requested range, homework with deadlines set relative to the current time, and constant
 * grades. testDay ties the parts together. The homework list uses it as the unit test's deadline,
 * and events turns the matching Thursday lesson into an exam, so both agree for the same `now`.
 * DemoProvider's coroutines only wrap these functions and read the clock through SchoolTime each
 * time they run.
 */
#include "demo.h"

#include "school_time.h"

#include <algorithm>
#include <array>

namespace {

// One timetable entry holds the wall-clock start as an hour and a minute, and the length in
// minutes. An 08:30 start of 85 minutes ends at 09:55.
struct Slot {
    const char *subject;
    const char *teacher;
    const char *room;
    int hour;
    int minute;
    int minutes;
};

// Monday..Friday, four slots a day.
constexpr std::array<std::array<Slot, 4>, 5> week{{
    {{{"Mathematics", "Ms Kowalska", "204", 8, 30, 55},
      {"English Literature", "Mr Adeyemi", "112", 9, 35, 55},
      {"Physics", "Dr Nowak", "Lab 2", 11, 0, 55},
      {"History", "Ms Bergström", "301", 13, 15, 55}}},
    {{{"Computer Science", "Mr Haddad", "Lab 4", 8, 30, 85},
      {"Mathematics", "Ms Kowalska", "204", 10, 5, 55},
      {"Biology", "Dr Silva", "Lab 1", 11, 15, 55},
      {"Polish", "Ms Zielińska", "108", 13, 15, 55}}},
    {{{"Chemistry", "Dr Okonkwo", "Lab 3", 8, 30, 55},
      {"English Literature", "Mr Adeyemi", "112", 9, 35, 55},
      {"Physical Education", "Mr Larsen", "Gym", 11, 0, 85},
      {"Mathematics", "Ms Kowalska", "204", 13, 15, 55}}},
    {{{"Physics", "Dr Nowak", "Lab 2", 8, 30, 55},
      {"Computer Science", "Mr Haddad", "Lab 4", 9, 35, 55},
      {"History", "Ms Bergström", "301", 11, 0, 55},
      {"Art", "Ms Ferrari", "Studio", 13, 15, 85}}},
    {{{"Mathematics", "Ms Kowalska", "204", 8, 30, 55},
      {"Biology", "Dr Silva", "Lab 1", 9, 35, 55},
      {"Polish", "Ms Zielińska", "108", 11, 0, 55},
      {"Chemistry", "Dr Okonkwo", "Lab 3", 12, 10, 55}}},
}};

// The literals hold UTF-8 text, including accented names, so they are read as UTF-8 and not as
// Latin-1.
QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// A null `comment` becomes no comment rather than an empty one. Every demo grade falls in "Term
// 1".
Grade grade(const char *id, const char *course, const char *assessment, const char *value, const char *comment, const char *teacher)
{
    return Grade{u8(id), u8(course), u8(assessment), QStringLiteral("Term 1"), u8(value),
                 comment ? std::optional<QString>(u8(comment)) : std::nullopt, u8(teacher)};
}

} // namespace

namespace DemoSchool {

SchoolUser user()
{
    return SchoolUser{QStringLiteral("demo-1"), QStringLiteral("Alex"), QStringLiteral("Demo"), QStringLiteral("alex.demo@example.edu"), std::nullopt};
}

QList<Grade> grades()
{
    return {
        grade("g1", "Mathematics", "Algebra test", "8", "Strong on factorising.", "Ms Kowalska"),
        grade("g2", "Physics", "Mechanics test", "7", nullptr, "Dr Nowak"),
        grade("g3", "English Literature", "Comparative essay", "9", "Excellent close reading.", "Mr Adeyemi"),
        grade("g4", "Biology", "Cell division worksheet", "6", "Neat work. Watch the labels on diagram 3 next time.", "Dr Silva"),
        grade("g5", "Computer Science", "Algorithms project", "9", nullptr, "Mr Haddad"),
        grade("g6", "History", "Source analysis", "7", "Good use of evidence.", "Ms Bergström"),
        grade("g7", "Chemistry", "Bonding test", "8", nullptr, "Dr Okonkwo"),
    };
}

// Goes three days ahead, then forward to weekday 4, the Thursday row of the week table, at 08:30.
// From a Monday the test falls on that same week's Thursday; from a Friday it falls six days
// later.
QDateTime testDay(const QDateTime &now)
{
    QDateTime day = SchoolTime::addDays(now, 3);
    while (SchoolTime::weekday(day) != 4)
        day = SchoolTime::addDays(day, 1);
    return SchoolTime::atTime(day, 8, 30);
}

QList<Homework> homework(const QDateTime &now)
{
    // Day offsets are counted from `now` with a fixed wall time. An offset of -1 at 23:59 is
    // yesterday's last minute, so that item is already past its deadline.
    const auto at = [&](int days, int hour, int minute) { return SchoolTime::atTime(SchoolTime::addDays(now, days), hour, minute); };
    // Every item starts as assigned with type code H. Only d6 and d7 are changed afterwards.
    const auto item = [](const char *id, const char *title, const char *course, QDateTime deadline) {
        Homework h;
        h.id = u8(id);
        h.title = u8(title);
        h.course = u8(course);
        h.deadline = deadline;
        h.statusRaw = QStringLiteral("assigned");
        h.typeCode = QStringLiteral("H");
        return h;
    };
    Homework d6 = item("d6", "Cell division worksheet", "Biology", at(-4, 23, 59));
    d6.statusRaw = QStringLiteral("submitted");
    // Marked in the grade book too: the same mark and comment as there.
    d6.grade = QStringLiteral("6");
    d6.comment = QStringLiteral("Neat work. Watch the labels on diagram 3 next time.");
    // Submitted one day before its deadline, and that deadline passed four days ago.
    d6.firstSubmit = at(-5, 23, 59);
    // Its deadline is the same instant that events() marks as the exam lesson, and it is the only
    // item with type code T.
    Homework d7 = item("d7", "Unit test: waves and optics", "Physics", testDay(now));
    d7.typeCode = QStringLiteral("T");
    return {
        item("d1", "Quadratic equations: exercise set 4", "Mathematics", at(-1, 23, 59)),
        item("d2", "Essay: symbolism in Macbeth (600 words)", "English Literature", at(0, 18, 59)),
        item("d3", "Lab report: refraction of light", "Physics", at(2, 23, 59)),
        item("d4", "Read chapter 7 and answer questions 1–5", "History", at(4, 23, 59)),
        item("d5", "Build a to-do app in Swift", "Computer Science", at(6, 23, 59)),
        d6,
        d7,
    };
}

QList<Homework> homework()
{
    return homework(SchoolTime::now());
}

QList<CalendarEvent> events(const QDateTime &from, const QDateTime &to)
{
    return events(from, to, SchoolTime::now());
}

QList<CalendarEvent> events(const QDateTime &from, const QDateTime &to, const QDateTime &now)
{
    const QDateTime test = testDay(now);
    QList<CalendarEvent> out;
    // An empty or reversed range yields no events. DemoProvider rejects only the reversed one.
    if (!(to > from))
        return out;
    // Whole weeks are walked from the week start of `from`. Each lesson is kept only when its
    // start lies in [from, to), so partial weeks at either end are trimmed slot by slot.
    QDateTime w = SchoolTime::weekStart(from);
    while (w < to) {
        for (int i = 0; i < 5; ++i) {
            const QDate date = SchoolTime::wall(SchoolTime::addDays(w, i)).date();
            // Builds the date as yyyymmdd with padded month and day; month 3 and day 7 become 03
            // and 07. Each lesson id, demo-<date>-<slot>, is therefore unique and the same on
            // every rebuild.
            const QString key = QStringLiteral("%1%2%3").arg(date.year()).arg(date.month(), 2, 10, QLatin1Char('0')).arg(date.day(), 2, 10, QLatin1Char('0'));
            for (int j = 0; j < 4; ++j) {
                const Slot &slot = week[std::size_t(i)][std::size_t(j)];
                const QDateTime start = SchoolTime::fromWall(date.year(), date.month(), date.day(), slot.hour, slot.minute);
                if (start < from || !(start < to))
                    continue;
                CalendarEvent e;
                e.id = QStringLiteral("demo-%1-%2").arg(key).arg(j);
                e.kind = EventKind::lesson;
                e.start = start;
                e.end = start.addSecs(qint64(slot.minutes) * 60);
                e.subject = u8(slot.subject);
                e.teacher = u8(slot.teacher);
                e.room = u8(slot.room);
                // Wednesday's last lesson is cancelled in every week. Thursday's first lesson
                // becomes the exam only when its start equals testDay, which happens in one week
                // only.
                if (i == 2 && j == 3) {
                    e.kind = EventKind::lessonCancelled;
                    e.status = QStringLiteral("Cancelled");
                } else if (i == 3 && j == 0 && start == test) {
                    e.kind = EventKind::exam;
                    e.topic = QStringLiteral("Unit test: waves and optics");
                }
                out.append(e);
            }
        }
        // Stops when adding seven days does not move forward, so an invalid date cannot loop
        // forever.
        const QDateTime next = SchoolTime::addDays(w, 7);
        if (!(next > w))
            break;
        w = next;
    }
    // Sorts by start; equal starts keep the order in which they were made.
    std::stable_sort(out.begin(), out.end(), [](const CalendarEvent &a, const CalendarEvent &b) { return a.start < b.start; });
    return out;
}

} // namespace DemoSchool

QCoro::Task<SchoolUser> DemoProvider::fetchUser(QString)
{
    co_return DemoSchool::user();
}

QCoro::Task<QList<CalendarEvent>> DemoProvider::fetchCalendar(QString, QDateTime from, QDateTime to)
{
    // A reversed range is an error. An equal range reaches events() and comes back empty.
    if (to < from)
        throw SchoolException(SchoolErrorKind::invalidRange);
    co_return DemoSchool::events(from, to);
}

QCoro::Task<QList<Homework>> DemoProvider::fetchHomework(QString)
{
    co_return DemoSchool::homework();
}

// Rebuilds the list for the current time and searches it by id. An unknown id gets only the
// author, with no description or feedback, and only d6 carries feedback.
QCoro::Task<HomeworkDetail> DemoProvider::fetchHomeworkDetail(QString, QString homeworkId)
{
    HomeworkDetail detail;
    detail.authorId = QStringLiteral("Demo teacher");
    const auto list = DemoSchool::homework();
    const auto it = std::find_if(list.begin(), list.end(), [&](const Homework &h) { return h.id == homeworkId; });
    if (it != list.end()) {
        detail.description = QStringLiteral("Sample task for %1. The demo carries no attachments.").arg(it->course);
        detail.feedback = it->comment;
    }
    co_return detail;
}

QCoro::Task<QList<Grade>> DemoProvider::fetchGrades(QString)
{
    co_return DemoSchool::grades();
}
