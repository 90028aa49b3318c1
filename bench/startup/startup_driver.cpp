// Starts the app (signed in, a large snapshot on disk, the school system out of
// reach) and a minimal Material window by turns, each as a fresh process, and
// compares the time from process start to the first painted frame and the peak
// memory of each.
#include "demo.h"
#include "school_time.h"
#include "storage.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QList>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

// Passed to posix_spawn so each child starts with this process's environment.
extern char **environ;

namespace {

// ms runs from just before the spawn to the child's first frame; peakKb is the ru_maxrss that
// wait4 reports, which Linux gives in kilobytes.
struct Run {
    double ms = 0;
    long peakKb = 0;
};

// Reads the same CLOCK_MONOTONIC clock that reportFirstFrame prints in the child, so the two
// readings can be subtracted across processes.
long long monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

bool runOnce(const std::string &program, Run &run)
{
    int out[2];
    if (pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout becomes the pipe's write end, and its copy of the read end is closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
    pid_t pid = 0;
    const long long started = monotonicNs();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end right after the spawn, so read() below returns 0 once the
    // child exits instead of waiting forever.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return false;
    }
    std::string text;
    char buffer[256];
    ssize_t n = 0;
    // Reads until end of file, which comes when the child ends; wait4 then collects its status and
    // resource use.
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto at = text.find("frame ");
    // A start counts only if the child exited with status 0 and printed a frame line; a crash, a
    // failed QML load or an exit before the frame returns false.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos)
        return false;
    // The number after the six characters of "frame " is the child's clock at the frame, and stoll
    // stops at the newline. A frame at 5,200,000,000 ns after a start at 5,000,000,000 gives 200
    // ms.
    run.ms = double(std::stoll(text.substr(at + 6)) - started) / 1e6;
    run.peakKb = usage.ru_maxrss;
    return true;
}

// Takes the list by value so sorting leaves the caller's list alone; with 7 rounds it returns the
// fourth smallest.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A full school year as the school system hands it over: about 400 lessons,
// 600 assignments and 400 grades, with the current weeks among the lessons.
void writeSnapshot()
{
    constexpr qsizetype lessons = 400, assignments = 600, gradeCount = 400;
    const QDateTime now = SchoolTime::now();
    const QDateTime to = SchoolTime::addDays(SchoolTime::weekStart(now), 28);
    QList<CalendarEvent> events;
    // The first try, weeks = 4, covers the current week and the three after it; each further try
    // adds one earlier week until there are at least 400 lessons.
    for (int weeks = 4; events.size() < lessons; ++weeks)
        events = DemoSchool::events(SchoolTime::addDays(to, -7 * weeks), to);
    QList<Homework> homework;
    QList<Grade> grades;
    // Each copy takes homework dated a week further back and suffixes every id with the copy
    // number, so ids stay unique; the lists are then cut to the exact counts.
    for (int copy = 0; homework.size() < assignments || grades.size() < gradeCount; ++copy) {
        for (Homework h : DemoSchool::homework(SchoolTime::addDays(now, -7 * copy))) {
            h.id += QStringLiteral("-%1").arg(copy);
            homework.append(h);
        }
        for (Grade g : DemoSchool::grades()) {
            g.id += QStringLiteral("-%1").arg(copy);
            grades.append(g);
        }
    }
    homework.resize(assignments);
    grades.resize(gradeCount);
    SchoolCache::save(events, grades, homework, now, DemoSchool::user());
    std::printf("snapshot: %lld lessons, %lld assignments, %lld grades\n", static_cast<long long>(events.size()),
                static_cast<long long>(homework.size()), static_cast<long long>(grades.size()));
}

void saveToken(Storage &storage)
{
    AuthStore auth(storage);
    QEventLoop loop;
    bool done = false;
    // The coroutine starts at once and may finish before exec(); done keeps the loop from being
    // entered after quit() has already run.
    auto task = [&]() -> QCoro::Task<void> {
        co_await auth.save(QStringLiteral("bench-token-0123456789abcdef"));
        co_await auth.load();
        done = true;
        loop.quit();
    }();
    if (!done)
        loop.exec();
    if (!auth.token())
        std::printf("warning: no secret store, the app starts signed out\n");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Set before the default Storage::open below, so the token and snapshot are stored under these
    // names.
    QCoreApplication::setOrganizationName(QStringLiteral("Norrowind"));
    QCoreApplication::setApplicationName(QStringLiteral("Tollo"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_driver <directory of startup_app and startup_minimal>\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int rounds = 7;

    Storage &storage = Storage::open();
    saveToken(storage);
    writeSnapshot();

    QList<double> appMs, minimalMs;
    long appPeak = 0, minimalPeak = 0;
    for (int i = 0; i < rounds; ++i) {
        Run app, minimal;
        // Within each round the minimal window starts first and the app second; any failed start
        // ends the whole run.
        if (!runOnce(dir + "/startup_minimal", minimal) || !runOnce(dir + "/startup_app", app)) {
            std::fprintf(stderr, "a start failed\n");
            return 1;
        }
        minimalMs << minimal.ms;
        appMs << app.ms;
        // Peak memory keeps the highest reading of all rounds, while the times use the median.
        minimalPeak = std::max(minimalPeak, minimal.peakKb);
        appPeak = std::max(appPeak, app.peakKb);
    }
    const double a = median(appMs), m = median(minimalMs);
    std::printf("first frame (median of %d): app %.0f ms, minimal window %.0f ms\n", rounds, a, m);
    std::printf("peak memory: app %.1f MB, minimal window %.1f MB\n", appPeak / 1024.0, minimalPeak / 1024.0);
    std::printf("startup ratio: %.2f\n", a / m);
    std::printf("memory ratio: %.2f\n", double(appPeak) / double(minimalPeak));
    return 0;
}
