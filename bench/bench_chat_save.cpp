// The window's share of saving the chats: one tutor turn (the student's
// message appended, the answer written into its message and committed) in a
// store holding 100 and one holding 10,000 messages, in chats of 50 as a
// student's history grows. Only the processor time of the calling thread is
// counted: what the store hands to another thread does not hold the window up.
// "chat save ratio" is the time per turn at 10,000 over that at 100; 1 means
// the window's cost does not grow with the history.
#include "chat_store.h"

#include "storage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <ctime>

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

namespace {

constexpr int perChat = 50;
constexpr int turns = 40;

double threadNanoseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

QString textFor(int i)
{
    static const QStringList words{"photosynthesis", "equation", "zażółć", "the", "volcano", "essay", "quadratic", "źródło",
                                   "experiment", "chapter", "because", "mitochondria", "Warsaw", "gęśla", "vector"};
    QString text;
    const int length = 12 + (i * 37) % 90;
    for (int w = 0; w < length; ++w)
        text += words[(i * 7 + w * 13) % words.size()] + QLatin1Char(' ');
    return text.trimmed();
}

ChatMessage messageOf(int i)
{
    ChatMessage m;
    m.role = i % 2 ? QStringLiteral("assistant") : QStringLiteral("user");
    m.text = textFor(i);
    return m;
}

struct TurnTime {
    double cpu = std::numeric_limits<double>::max();
    // Including what the window waits for (the disk, a lock).
    double wall = std::numeric_limits<double>::max();
};

// The least time of the turns, in nanoseconds.
TurnTime turnTime(int stored)
{
    QTemporaryDir dir;
    StorageOptions options;
    options.directory = dir.path();
    options.settingsFile = dir.filePath(QStringLiteral("prefs.ini"));
    Storage &storage = Storage::open(options);
    TurnTime best;
    {
        ChatStore store(storage);
        for (int i = 0; i < stored; ++i) {
            Conversation &c = store.ensure(QStringLiteral("chat%1").arg(i / perChat));
            c.messages.append(messageOf(i));
        }
        store.commit();
        store.flush();
        const QString id = QStringLiteral("chat%1").arg((stored - 1) / perChat);
        for (int t = 0; t < turns; ++t) {
            ChatMessage question = messageOf(2 * t);
            const ChatMessage answer = messageOf(2 * t + 1);
            QElapsedTimer wall;
            wall.start();
            const double start = threadNanoseconds();
            store.append(std::move(question), id);
            store.ensure(id).messages.append(answer);
            store.commit();
            best.cpu = std::min(best.cpu, threadNanoseconds() - start);
            best.wall = std::min(best.wall, double(wall.nsecsElapsed()));
            // Each turn is seconds apart: its files are written, and the writer
            // has gone back to waiting, before the next.
            store.flush();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const TurnTime small = turnTime(100);
    const TurnTime large = turnTime(10'000);
    QTextStream out(stdout);
    for (const auto &[n, t] : {std::pair{"100", small}, std::pair{"10,000", large}}) {
        out << "saving a turn, " << n << " messages stored: " << QString::number(t.cpu / 1e3, 'f', 1) << " us of the window's processor time, "
            << QString::number(t.wall / 1e3, 'f', 1) << " us on the clock\n";
    }
    out << "chat save ratio: " << QString::number(large.cpu / small.cpu, 'f', 2) << '\n';
    return 0;
}
