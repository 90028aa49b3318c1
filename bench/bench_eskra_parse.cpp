// Times the record parsing of a large school system answer against a plain
// JSON parse of the same bytes in the same run, and prints the ratio.
#include "eskra_parse.h"
#include "school_error.h"
#include "school_time.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The three answer bodies as serialized JSON bytes, built once by generate() and parsed repeatedly
// by both timed lambdas in main.
struct Answers {
    QByteArray homework;
    QByteArray grades;
    QByteArray calendar;
};

// Dates go into the answers in the form SchoolTime formats them, so the records parser reads back
// the same wall-clock text it would meet in a real answer.
QString wallText(const QDateTime &t)
{
    return SchoolTime::formatDateTime(t);
}

// Both tables have eight entries, and every loop below indexes them with a value taken modulo 8,
// so a subject and its teacher always travel together.
const char *subjects[] = {"Mathematics", "Physics", "English Literature", "Biology", "Computer Science", "History", "Chemistry", "Polish"};
const char *teachers[] = {"Ms Kowalska", "Dr Nowak", "Mr Adeyemi", "Dr Silva", "Mr Haddad", "Ms Bergström", "Dr Okonkwo", "Ms Zielińska"};

Answers generate()
{
    // Every generated date is anchored on this Monday, and main uses the same day as the start of
    // the calendar window.
    const QDateTime monday = SchoolTime::fromWall(2025, 3, 31);
    Answers a;

    Json rows = Json::array();
    for (int i = 0; i < 2000; ++i) {
        const int s = i % 8;
        // Deadlines spread over the 60 days around the Monday: i % 60 - 30 runs from -30 to 29.
        // For example, i = 0 is due 30 days before it at 23:59.
        const QDateTime deadline = SchoolTime::addDays(monday, i % 60 - 30).addSecs(23 * 3600 + 59 * 60);
        // Each row mixes HTML markup and entities, empty strings, "-" for an ungraded mark and the
        // text "false" for no elastic deadline, so the records parser meets all of these branches.
        Json row = {
            {"id", "hw-" + std::to_string(i)},
            {"homework_name", std::string("<b>Exercise set ") + std::to_string(i) + "</b>: chapter &amp; questions " + std::to_string(i % 17)},
            {"ci_name", std::string("iGCSE ") + subjects[s] + " Y10-11 (group B)"},
            {"deadline", JsonUtil::str(wallText(deadline))},
            {"status", i % 3 == 0 ? "submitted" : "assigned"},
            {"hw_type", i % 9 == 0 ? "T" : "H"},
            {"grade", i % 3 == 0 ? std::to_string(1 + i % 9) : "-"},
            {"comment", i % 4 == 0 ? "<p>Good work, watch the units&nbsp;in part 2.</p>" : ""},
            {"tooltip_comment", ""},
            {"first_submit", i % 3 == 0 ? JsonUtil::str(wallText(deadline.addSecs(-86400))) : ""},
            {"elastic_deadline", i % 5 == 0 ? JsonUtil::str(wallText(deadline.addSecs(2 * 86400))) : "false"},
            {"teacher_id", teachers[s]},
            {"extra", {{"links", Json::array({"a", "b"})}, {"seen", true}}},
        };
        rows.push_back(std::move(row));
    }
    // The rows sit three levels deep, under data, grid and rowsData, beside a meta count.
    a.homework = JsonUtil::dump(Json{{"meta", {{"count", 2000}}}, {"data", {{"grid", {{"rowsData", std::move(rows)}}}}}});

    Json grades = Json::array();
    for (int i = 0; i < 3000; ++i) {
        const int s = i % 8;
        grades.push_back({
            {"ci_name", std::string("iGCSE ") + subjects[s] + " Y10-11"},
            {"column_name", "Assessment " + std::to_string(i / 8)},
            {"group_name", i % 2 ? "Term 1" : "Term 2"},
            {"grade", std::to_string(1 + i % 9)},
            {"comment", i % 3 == 0 ? "<i>Solid</i> progress &amp; effort." : ""},
            {"teacher_id", teachers[s]},
        });
    }
    // The data array holds a summary object first and the rowsData object second, so the grade
    // rows are not its first element.
    a.grades = JsonUtil::dump(Json{{"data", Json::array({Json{{"summary", {{"average", "6.1"}}}}, Json{{"rowsData", std::move(grades)}}})}});

    Json lessons = Json::array(), cancelled = Json::array(), exams = Json::array();
    int id = 0;
    for (int day = 0; day < 28; ++day) {
        // Day 0 is a Monday, so days 5 and 6 of each week are the weekend and get no events. That
        // leaves 20 school days × 8 slots = 160 events.
        if (day % 7 >= 5)
            continue;
        for (int slot = 0; slot < 8; ++slot) {
            // The subject rotates with both day and slot, so each day's timetable is shifted by
            // one subject from the day before.
            const int s = (day + slot) % 8;
            const QDateTime start = SchoolTime::atTime(SchoolTime::addDays(monday, day), 8 + slot, 0);
            const QDateTime end = start.addSecs(45 * 60);
            // Ids are numbered across all three lists (E-0 to E-159), so no two events share one.
            Json row = {
                {"Id", "E-" + std::to_string(id++)},
                {"StartTime", JsonUtil::str(wallText(start))},
                {"EndTime", JsonUtil::str(wallText(end))},
                {"app_eventContent", std::string(subjects[s]) + "\r\n" + teachers[s] + "\r\n"},
                {"quickInfoContent", std::string("<div class=\"qi\"><span><b>Topic:</b> Waves and optics, part ") + std::to_string(slot)
                                         + "</span><br/><span><b>Teacher:</b> " + teachers[s] + "</span><br/><span><b>Room:</b> "
                                         + std::to_string(100 + s) + "</span><br/><span><b>Status:</b> Planned</span><br/>"
                                           "<span><b>Lesson Mode:</b> In&nbsp;person</span></div>"},
                {"eventContent", std::string("<div class=\"ev\"><strong>") + subjects[s] + "</strong> <em>(Lab " + std::to_string(s) + ")</em></div>"},
            };
            (slot == 7 ? cancelled : slot == 3 && day % 7 == 3 ? exams : lessons).push_back(std::move(row));
        }
    }
    a.calendar = JsonUtil::dump(Json{{"calendar_lesson_sp", std::move(lessons)},
                                     {"calendar_lesson_cancelled_sp", std::move(cancelled)},
                                     {"calendar_meeting_sp", Json::array()},
                                     {"calendar_exam_sp", std::move(exams)}});
    return a;
}

// The fastest of a number of rounds, in nanoseconds.
qint64 fastest(int rounds, const std::function<void()> &f)
{
    // The minimum, rather than the mean, drops runs slowed by other load on the machine.
    qint64 best = std::numeric_limits<qint64>::max();
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed());
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const Answers a = generate();
    const QDateTime from = SchoolTime::fromWall(2025, 3, 31);
    const QDateTime to = SchoolTime::addDays(from, 28);
    // Summing the result sizes keeps both parses from being dropped as unused work, and the exit
    // code depends on it.
    qsizetype sink = 0;

    const auto plainParse = [&] {
        for (const QByteArray *bytes : {&a.homework, &a.grades, &a.calendar})
            sink += qsizetype(JsonUtil::parse(*bytes)->size());
    };
    // Each record parse includes its own JSON parse, so its time is the plain parse plus the
    // record building. This keeps the ratio from falling below about 1.
    const auto recordParse = [&] {
        sink += EskraParse::parseHomeworkList(*JsonUtil::parse(a.homework)).size();
        sink += EskraParse::parseGrades(*JsonUtil::parse(a.grades)).size();
        // The window from and to covers the same 28 days that generate() filled.
        sink += EskraParse::parseCalendar(*JsonUtil::parse(a.calendar), from, to).size();
    };

    // Warm up, then interleave so both see the same machine load.
    plainParse();
    recordParse();
    qint64 json = std::numeric_limits<qint64>::max(), records = json;
    // Five alternating pairs of three runs each, so each figure is the least of 15 runs.
    for (int i = 0; i < 5; ++i) {
        json = std::min(json, fastest(3, plainParse));
        records = std::min(records, fastest(3, recordParse));
    }

    const double bytes = double(a.homework.size() + a.grades.size() + a.calendar.size());
    out << "answer size: " << QString::number(bytes / 1e6, 'f', 2) << " MB (2000 assignments, 3000 grades, 4 weeks of timetable)\n";
    out << "plain JSON parse: " << QString::number(json / 1e6, 'f', 2) << " ms\n";
    out << "JSON parse + records: " << QString::number(records / 1e6, 'f', 2) << " ms\n";
    // For example, 12 ms for records against 8 ms for plain JSON prints 1.50.
    out << "parse ratio: " << QString::number(double(records) / double(json), 'f', 2) << "\n";
    return sink > 0 ? 0 : 1;
}
