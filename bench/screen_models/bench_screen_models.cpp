// Builds what the Grades, Homework and Schedule tabs draw from a state holding
// 3,000 grades across 15 courses, 2,000 assignments and four weeks of 400
// lessons each, and compares each with building the plain sorted list of the
// same records. A screen's models should cost a small multiple of that.
#include "await_sync.h"
#include "grades_model.h"
#include "homework_model.h"
#include "schedule_model.h"
#include "subject_grades_model.h"

#include "school_provider.h"
#include "school_time.h"
#include "storage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// There are exactly as many course names as this count, grades and homework pick a course by index
// modulo it, and main requires the grades overview to show this many subjects.
constexpr int courseCount = 15;
constexpr int gradeCount = 3'000;
// Each timed job runs this many times, and median() returns the eighth smallest of the 15
// readings.
constexpr int rounds = 15;
constexpr int assignmentCount = 2'000;
constexpr int lessonsPerWeek = 400;
constexpr int weeks = 4;

const char *const courses[courseCount] = {
    "Mathematics Y10", "Physics (group B)", "Chemistry", "Biology", "English Literature", "History", "Geography",
    "Computer Science", "Art", "Music", "Polish", "German", "Physical Education", "Economics", "iGCSE Drama"};

// Every course gets 200 grades, since i % 15 picks the course, and i / 15 numbers the assessment,
// so assessment n is shared by one grade in each course. The group changes every seven records and
// cycles through four names.
QList<Grade> schoolYear()
{
    QList<Grade> grades;
    grades.reserve(gradeCount);
    const char *const written[] = {"7+", "A", "pass", "-"};
    const char *const groups[] = {"Term 1", "Term 2", "Homework", "Tests"};
    // For i = 1 the numeric mark is 1 + (7 + 0) % 9 = 8, while i = 9 takes the first written mark
    // and i = 19 the second.
    for (int i = 0; i < gradeCount; ++i) {
        Grade g;
        g.id = QStringLiteral("g%1").arg(i);
        g.course = QString::fromLatin1(courses[i % courseCount]);
        g.assessment = QStringLiteral("Assessment %1").arg(i / courseCount);
        g.group = QString::fromLatin1(groups[(i / 7) % 4]);
        // One in ten is a written mark.
        g.value = i % 10 == 9 ? QString::fromLatin1(written[(i / 10) % 4]) : QString::number(1 + (i * 7 + i / 13) % 9);
        // Every third grade, i = 0, 3, 6 and so on, carries a comment.
        if (i % 3 == 0)
            g.comment = QStringLiteral("Comment on the work, a sentence or two long.");
        g.teacher = QStringLiteral("Teacher %1").arg(i % courseCount);
        grades.append(g);
    }
    return grades;
}

// Builds 300 graded, submitted assignments, one per day going back from now: assignment i is due i
// days ago, was first submitted a day before that, and has mark 1 + (i * 5) % 9, so i = 2 has 2.
// Their ids start with h and those of assignments() with a, so the combined list has no duplicate
// id.
QList<Homework> gradedWork(const QDateTime &now)
{
    QList<Homework> homework;
    for (int i = 0; i < 300; ++i) {
        Homework h;
        h.id = QStringLiteral("h%1").arg(i);
        h.title = QStringLiteral("Assignment %1").arg(i);
        h.course = QString::fromLatin1(courses[i % courseCount]);
        h.deadline = now.addDays(-i);
        h.firstSubmit = now.addDays(-i - 1);
        h.statusRaw = QStringLiteral("submitted");
        h.typeCode = QStringLiteral("H");
        h.grade = QString::number(1 + (i * 5) % 9);
        homework.append(h);
    }
    return homework;
}

// Work set over the weeks around now: most open, some handed in, some late.
QList<Homework> assignments(const QDateTime &now)
{
    QList<Homework> homework;
    homework.reserve(assignmentCount);
    for (int i = 0; i < assignmentCount; ++i) {
        Homework h;
        h.id = QStringLiteral("a%1").arg(i);
        h.title = QStringLiteral("Exercise set %1").arg(i);
        h.course = QString::fromLatin1(courses[i % courseCount]);
        // (i * 7919) % 1440 is an hour count from 0 to 1439, about 60 days, and the shift of 20
        // days back spreads deadlines from 20 days before now to about 40 after. For i = 1 it is
        // 719 hours, so the deadline lands 239 hours, just under ten days, after now.
        h.deadline = now.addSecs(qint64((i * 7919) % (60 * 24)) * 3600 - 20 * 24 * 3600);
        // Every ninth item is a test; i = 0 is both a test and handed in.
        h.typeCode = i % 9 == 0 ? QStringLiteral("T") : QStringLiteral("H");
        if (i % 4 == 0) {
            h.statusRaw = QStringLiteral("submitted");
            // The deadline was set just above, so the optional holds a value; every fourth item is
            // handed in two hours before it.
            h.firstSubmit = *h.deadline - std::chrono::hours(2);
        }
        homework.append(h);
    }
    return homework;
}

// Four school weeks from `monday`, 80 lessons a day over ten parallel groups.
QList<CalendarEvent> timetable(const QDateTime &monday)
{
    QList<CalendarEvent> events;
    events.reserve(weeks * lessonsPerWeek);
    for (int w = 0; w < weeks; ++w)
        for (int i = 0; i < lessonsPerWeek; ++i) {
            // lessonsPerWeek / 5 is 80, so i / 80 picks a weekday from Monday to Friday; with
            // eight slots a day, each slot holds ten lessons at once.
            const int day = i / (lessonsPerWeek / 5);
            const int slot = i % 8;
            CalendarEvent e;
            e.id = QStringLiteral("w%1-%2").arg(w).arg(i);
            // Exam is tested first, so i = 0, which 41 also divides, is an exam; i = 41 is the
            // first cancelled lesson.
            e.kind = i % 37 == 0 ? EventKind::exam : i % 41 == 0 ? EventKind::lessonCancelled : EventKind::lesson;
            // Slots start at 08:00 and follow every 55 minutes, so slot 7 starts at 14:25; each
            // lesson lasts 45 minutes.
            e.start = SchoolTime::addDays(monday, w * 7 + day).addSecs(8 * 3600 + slot * 55 * 60);
            e.end = e.start.addSecs(45 * 60);
            e.subject = QString::fromLatin1(courses[i % courseCount]);
            e.room = QStringLiteral("%1").arg(100 + i % 40);
            e.teacher = QStringLiteral("Teacher %1").arg(i % courseCount);
            events.append(e);
        }
    return events;
}

// The school of this run: a year of grades, a term of homework, a month of lessons.
class YearSchool final : public SchoolProvider
{
public:
    QList<Grade> grades;
    QList<Homework> homework;
    QList<CalendarEvent> events;

    QCoro::Task<SchoolUser> fetchUser(QString) override { co_return SchoolUser{QStringLiteral("u1"), QStringLiteral("Alex"), QStringLiteral("Bench"), QStringLiteral("alex@example.edu"), std::nullopt}; }
    // Keeps the events whose start lies from `from` up to but not including `to`; the end time is
    // not looked at.
    QCoro::Task<QList<CalendarEvent>> fetchCalendar(QString, QDateTime from, QDateTime to) override
    {
        QList<CalendarEvent> in;
        for (const CalendarEvent &e : events)
            if (e.start >= from && e.start < to)
                in.append(e);
        co_return in;
    }
    QCoro::Task<QList<Homework>> fetchHomework(QString) override { co_return homework; }
    QCoro::Task<HomeworkDetail> fetchHomeworkDetail(QString, QString) override { co_return HomeworkDetail{}; }
    QCoro::Task<QList<Grade>> fetchGrades(QString) override { co_return grades; }
    QString systemName() const override { return QStringLiteral("Bench"); }
};

// Uses QElapsedTimer, so it measures wall time rather than processor time, and sorts the rounds'
// readings so that one slow round does not move the result.
template<typename F>
qint64 median(F &&work)
{
    std::vector<qint64> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // A fixed instant, and a school clock set to return it, keep the generated deadlines and weeks
    // the same on every run.
    const QDateTime now = SchoolTime::fromWall(2025, 3, 12, 9, 0);
    SchoolTime::setClock([now] { return now; });
    // Storage lives in the temporary directory, which is removed when main returns.
    StorageOptions options;
    options.settingsFile = dir.filePath(QStringLiteral("prefs.ini"));
    options.directory = dir.filePath(QStringLiteral("data"));
    options.secretService = QStringLiteral("TolloBench");
    Storage &storage = Storage::open(options);
    AuthStore auth(storage);
    // Kept in memory even where no secret store answers.
    awaitSync(auth.save(QStringLiteral("bench-token-0123456789abcdef")));

    auto school = std::make_unique<YearSchool>();
    school->grades = schoolYear();
    school->homework = gradedWork(now) + assignments(now);
    school->events = timetable(SchoolTime::weekStart(now));
    // Copies are taken before the provider is moved into the state, so each reference sorts
    // exactly the records the models read.
    const QList<Grade> records = school->grades;
    const QList<Homework> work = school->homework;
    const QList<CalendarEvent> lessons = school->events;
    AppState state(auth, []() -> const L & { return lookupL(QStringLiteral("en")); }, std::move(school));
    // refresh() is awaited to completion here, so the check that follows sees every grade the
    // provider returned.
    awaitSync(state.refresh());
    if (state.grades().size() != gradeCount) {
        std::fprintf(stderr, "the state holds %lld grades, not %d\n", static_cast<long long>(state.grades().size()), gradeCount);
        return 1;
    }
    // The subject page below is set to courses[0], one of the two courses given a target here, and
    // the check below requires its goal to be valid.
    state.setTarget(8, QString::fromLatin1(courses[0]));
    state.setTarget(6, QString::fromLatin1(courses[3]));

    // Reference: the records sorted as the screen lists them, by course, group and assessment.
    qsizetype sink = 0;
    const qint64 reference = median([&] {
        // The copy is inside the timed job, so the reference pays for copying the list as well as
        // for sorting it.
        QList<Grade> sorted = records;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Grade &a, const Grade &b) {
            if (const int c = QString::compare(a.course, b.course); c != 0)
                return c < 0;
            if (const int c = QString::compare(a.group, b.group); c != 0)
                return c < 0;
            return QString::compare(a.assessment, b.assessment) < 0;
        });
        sink += sorted.size();
    });

    GradesModel overview;
    overview.setState(&state);
    GradesModel search;
    search.setState(&state);
    search.setSearch(QStringLiteral("9"));
    SubjectGradesModel subject;
    subject.setState(&state);
    subject.setCourse(QString::fromLatin1(courses[0]));
    HomeworkModel homework;
    homework.setState(&state);
    ScheduleModel schedule;
    schedule.setState(&state);
    // The schedule tab must hold exactly one week's 400 lessons out of the 1,600 generated; any
    // failed check ends the run before timing starts.
    if (overview.subjects()->count() != courseCount || search.resultTitles().isEmpty() || !subject.goal().valid
        || schedule.weekBlocks()->count() != lessonsPerWeek) {
        std::fprintf(stderr, "the models do not show the year\n");
        return 1;
    }

    // References: the same records sorted as each screen lists them.
    const qint64 homeworkReference = median([&] {
        QList<Homework> sorted = work;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Homework &a, const Homework &b) {
            // Every record built above has a deadline, so the fallback of value_or is not reached
            // here.
            return a.deadline.value_or(QDateTime()) < b.deadline.value_or(QDateTime());
        });
        sink += sorted.size();
    });
    const qint64 scheduleReference = median([&] {
        // This sorts all four weeks, 1,600 lessons, while the schedule tab is checked above to
        // hold 400.
        QList<CalendarEvent> sorted = lessons;
        std::stable_sort(sorted.begin(), sorted.end(), [](const CalendarEvent &a, const CalendarEvent &b) { return a.start < b.start; });
        sink += sorted.size();
    });

    // Each rebuild runs on the same unchanged state and the models set up above.
    const qint64 overviewTime = median([&] { overview.rebuild(); });
    const qint64 searchTime = median([&] { search.rebuild(); });
    const qint64 subjectTime = median([&] { subject.rebuild(); });
    const qint64 homeworkTime = median([&] { homework.rebuild(); });
    const qint64 scheduleTime = median([&] { schedule.rebuild(); });
    // The models' row counts also feed the checksum, so the rebuilt results are used.
    sink += overview.subjects()->count() + subject.grades()->count() + schedule.weekBlocks()->count();

    const auto ms = [](qint64 ns) { return double(ns) / 1e6; };
    std::printf("screens: %d grades in %d courses, %lld assignments, %d lessons (checksum %lld)\n", gradeCount, courseCount,
                static_cast<long long>(work.size()), weeks * lessonsPerWeek, static_cast<long long>(sink));
    std::printf("  grades sorted     %8.2f ms (reference)\n", ms(reference));
    std::printf("  grades overview   %8.2f ms\n", ms(overviewTime));
    std::printf("  grades search     %8.2f ms\n", ms(searchTime));
    std::printf("  subject page      %8.2f ms\n", ms(subjectTime));
    std::printf("  homework sorted   %8.2f ms (reference)\n", ms(homeworkReference));
    std::printf("  homework tab      %8.2f ms\n", ms(homeworkTime));
    std::printf("  lessons sorted    %8.2f ms (reference)\n", ms(scheduleReference));
    std::printf("  schedule tab      %8.2f ms\n", ms(scheduleTime));
    // The worst screen against the plain sorted list of its own records.
    const double ratio = std::max({double(std::max({overviewTime, searchTime, subjectTime})) / double(reference),
                                   double(homeworkTime) / double(homeworkReference), double(scheduleTime) / double(scheduleReference)});
    // The ratio is the highest of three: the slowest grades screen over the grades reference, and
    // each other tab over its own. For example, a 3 ms subject page against a 1.5 ms sort gives
    // 2.00.
    std::printf("screen model ratio: %.2f\n", ratio);
    return 0;
}
