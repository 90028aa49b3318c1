// Builds what the Grades tab draws from a state holding 3,000 grades across
// 15 courses (the overview's hero and subject cards, a search, and the page of
// one subject) and compares it with building the plain sorted list of the
// same records. The screen's models should cost a small multiple of that.
#include "await_sync.h"
#include "grades_model.h"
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

// 3,000 grades over 15 courses gives each course 200 grades, because i % 15 cycles through them
// evenly.
constexpr int courseCount = 15;
constexpr int gradeCount = 3'000;
constexpr int rounds = 15;

const char *const courses[courseCount] = {
    "Mathematics Y10", "Physics (group B)", "Chemistry", "Biology", "English Literature", "History", "Geography",
    "Computer Science", "Art", "Music", "Polish", "German", "Physical Education", "Economics", "iGCSE Drama"};

// Builds the year's grades deterministically from the index, so every run measures the same data.
QList<Grade> schoolYear()
{
    QList<Grade> grades;
    grades.reserve(gradeCount);
    const char *const written[] = {"7+", "A", "pass", "-"};
    const char *const groups[] = {"Term 1", "Term 2", "Homework", "Tests"};
    for (int i = 0; i < gradeCount; ++i) {
        Grade g;
        g.id = QStringLiteral("g%1").arg(i);
        g.course = QString::fromLatin1(courses[i % courseCount]);
        // i / 15 numbers the assessments of each course from 0 to 199.
        g.assessment = QStringLiteral("Assessment %1").arg(i / courseCount);
        // The group changes every 7 grades and cycles through the 4 groups.
        g.group = QString::fromLatin1(groups[(i / 7) % 4]);
        // One in ten is a written mark.
        g.value = i % 10 == 9 ? QString::fromLatin1(written[(i / 10) % 4]) : QString::number(1 + (i * 7 + i / 13) % 9);
        if (i % 3 == 0)
            g.comment = QStringLiteral("Comment on the work, a sentence or two long.");
        g.teacher = QStringLiteral("Teacher %1").arg(i % courseCount);
        grades.append(g);
    }
    return grades;
}

// 300 submitted and graded homework items. Item i was due i days before now and first submitted
// one day earlier.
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

// The school of this run: a year of grades and graded work, nothing else.
class YearSchool final : public SchoolProvider
{
public:
    // Filled by main before the school is handed to AppState. The fetch overrides return copies of
    // these lists.
    QList<Grade> grades;
    QList<Homework> homework;

    QCoro::Task<SchoolUser> fetchUser(QString) override { co_return SchoolUser{QStringLiteral("u1"), QStringLiteral("Alex"), QStringLiteral("Bench"), QStringLiteral("alex@example.edu"), std::nullopt}; }
    QCoro::Task<QList<CalendarEvent>> fetchCalendar(QString, QDateTime, QDateTime) override { co_return QList<CalendarEvent>{}; }
    QCoro::Task<QList<Homework>> fetchHomework(QString) override { co_return homework; }
    QCoro::Task<HomeworkDetail> fetchHomeworkDetail(QString, QString) override { co_return HomeworkDetail{}; }
    QCoro::Task<QList<Grade>> fetchGrades(QString) override { co_return grades; }
    QString systemName() const override { return QStringLiteral("Bench"); }
};

// Runs the work 15 times and returns the 8th fastest time, times[7] after sorting, so a single
// slow or fast outlier does not move the figure.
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
    const QDateTime now = SchoolTime::fromWall(2025, 3, 12, 9, 0);
    // Fixes the clock at the same moment used for the homework deadlines, so relative dates come
    // out the same on every run.
    SchoolTime::setClock([now] { return now; });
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
    school->homework = gradedWork(now);
    // Copied before the school is moved into AppState, because the reference sort below needs the
    // records afterwards.
    const QList<Grade> records = school->grades;
    AppState state(auth, []() -> const L & { return lookupL(QStringLiteral("en")); }, std::move(school));
    // Loads the grades and homework from YearSchool into the state. The check after it confirms
    // that all 3,000 grades arrived.
    awaitSync(state.refresh());
    if (state.grades().size() != gradeCount) {
        std::fprintf(stderr, "the state holds %lld grades, not %d\n", static_cast<long long>(state.grades().size()), gradeCount);
        return 1;
    }
    // Targets are set on courses[0] and courses[3]. The subject page below opens courses[0] and
    // requires goal().valid.
    state.setTarget(8, QString::fromLatin1(courses[0]));
    state.setTarget(6, QString::fromLatin1(courses[3]));

    // Reference: the records sorted as the screen lists them, by course, group and assessment.
    qsizetype sink = 0;
    // The copy of the list is inside the timed work, as a model rebuild also starts from the
    // state's records.
    const qint64 reference = median([&] {
        QList<Grade> sorted = records;
        // A stable sort keeps the original order among grades whose course, group and assessment
        // are all equal.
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
    // Confirms that the models actually show the data: all 15 subject cards, at least one search
    // result and a valid goal. Otherwise the timings would measure empty work.
    if (overview.subjects()->count() != courseCount || search.resultTitles().isEmpty() || !subject.goal().valid) {
        std::fprintf(stderr, "the models do not show the year\n");
        return 1;
    }

    const qint64 overviewTime = median([&] { overview.rebuild(); });
    const qint64 searchTime = median([&] { search.rebuild(); });
    const qint64 subjectTime = median([&] { subject.rebuild(); });
    // The checksum keeps the rebuilt models' results in use and is printed with the header.
    sink += overview.subjects()->count() + subject.grades()->count();

    const auto ms = [](qint64 ns) { return double(ns) / 1e6; };
    std::printf("grades: %d records in %d courses (checksum %lld)\n", gradeCount, courseCount, static_cast<long long>(sink));
    std::printf("  sorted list      %8.2f ms (reference)\n", ms(reference));
    std::printf("  overview         %8.2f ms\n", ms(overviewTime));
    std::printf("  search \"9\"       %8.2f ms\n", ms(searchTime));
    std::printf("  subject page     %8.2f ms\n", ms(subjectTime));
    // The worst of the three screens, against the plain sorted list.
    const qint64 worst = std::max({overviewTime, searchTime, subjectTime});
    // The slowest screen over the reference. For example, 6 ms against 1.5 ms prints 4.00.
    std::printf("screen model ratio: %.2f\n", double(worst) / double(reference));
    return 0;
}
