// Loads a stored conversation of 1,000 and of 10,000 messages and opens its
// session: the store reads its file, the chat is found and listed, a session
// is made, the turn's messages and the excerpts of earlier chats are built,
// and one new message is added (titled and saved) and saved again. Each size
// runs in a process of its own so its peak memory is its own; an empty store
// measured the same way is taken off both, leaving the cost per message.
// "chat scale ratio" is that cost at 10,000 over the cost at 1,000 (time and
// memory, the worse of the two): 1 means linear.
#include "chat_session.h"
#include "chat_store.h"

#include "storage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <limits>

namespace {

constexpr int rounds = 5;

qint64 procStatusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// Words of several lengths, with Polish letters, as real chats have.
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

Conversation conversationOf(const QString &id, int messages, const QDateTime &at)
{
    Conversation c;
    c.id = id;
    c.title = textFor(messages).left(48);
    c.createdAt = c.updatedAt = at;
    for (int i = 0; i < messages; ++i) {
        ChatMessage m;
        m.role = i % 2 ? QStringLiteral("assistant") : QStringLiteral("user");
        m.text = textFor(i);
        if (i % 50 == 0 && i % 2 == 0) {
            m.attachmentNames = {QStringLiteral("worksheet.png")};
            m.attachmentFiles = {QStringLiteral("chat_%1").arg(i, 16, 16, QLatin1Char('0'))};
            m.attachmentMimes = {QStringLiteral("image/png")};
        }
        if (i % 40 == 1) {
            m.webPassages = QList<TutorSourcePassage>{
                {m.text.left(80), {{QStringLiteral("Source"), QStringLiteral("https://example.org/%1").arg(i)}}}, {m.text.mid(80), {}}};
        }
        c.messages.append(std::move(m));
    }
    return c;
}

void prepare(const QString &dir, int messages)
{
    StorageOptions options;
    options.directory = dir;
    options.settingsFile = dir + QStringLiteral("/prefs.ini");
    Storage &storage = Storage::open(options);
    Json list = Json::array();
    const QDateTime at(QDate(2025, 3, 1), QTime(10, 0), Qt::UTC);
    if (messages > 0)
        list.push_back(toJson(conversationOf(QStringLiteral("big"), messages, at)));
    list.push_back(toJson(conversationOf(QStringLiteral("small"), 6, at.addSecs(60))));
    list.push_back(toJson(conversationOf(QStringLiteral("other"), 12, at.addSecs(120))));
    storage.writeJson(QString::fromLatin1(ChatStore::fileName), list);
}

// One size, in this process: the best time of several rounds and the peak
// memory of the first, over what the process held before.
int measure(const QString &dir)
{
    StorageOptions options;
    options.directory = dir;
    options.settingsFile = dir + QStringLiteral("/prefs.ini");
    Storage &storage = Storage::open(options);
    const QString original = QString::fromUtf8(storage.readBytes(QString::fromLatin1(ChatStore::fileName)).value_or(QByteArray()));
    qint64 best = std::numeric_limits<qint64>::max();
    qint64 peakKb = 0;
    for (int round = 0; round < rounds; ++round) {
        storage.writeBytes(QString::fromLatin1(ChatStore::fileName), original.toUtf8());
        // The peak is counted from here.
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5");
        reset.close();
        const qint64 before = procStatusKb("VmRSS:");
        QElapsedTimer timer;
        timer.start();
        {
            ChatStore store(storage);
            const Conversation *chat = store.conversation(QStringLiteral("big"));
            const QString id = chat ? chat->id : QStringLiteral("big");
            ChatSession session(id);
            const auto recent = store.recent();
            const QString excerpts = store.previousChatContext(QStringLiteral("small"), QStringLiteral("How do I balance a quadratic equation in the experiment?"));
            const QList<AiChatMessage> sent = chat ? ChatSession::requestMessages(*chat, store) : QList<AiChatMessage>();
            ChatMessage next;
            next.role = QStringLiteral("user");
            next.text = QStringLiteral("And one more question about vectors");
            store.append(next, id);
            store.commit();
            if (recent.isEmpty() || excerpts.isEmpty() || (chat && sent.isEmpty()))
                return 2;
        }
        best = std::min(best, timer.nsecsElapsed());
        if (round == 0)
            peakKb = procStatusKb("VmHWM:") - before;
    }
    QTextStream(stdout) << best << ' ' << peakKb << '\n';
    return 0;
}

struct Cost {
    double nanoseconds = 0;
    double kilobytes = 0;
};

Cost run(const QString &program, int messages)
{
    QTemporaryDir dir;
    prepare(dir.path(), messages);
    Cost best{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    // Each size three times, each in a fresh process; the least of each figure.
    for (int i = 0; i < 3; ++i) {
        QProcess child;
        child.start(program, {QStringLiteral("--measure"), dir.path()});
        child.waitForFinished(-1);
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || figures.size() != 2)
            qFatal("measuring %d messages failed", messages);
        best.nanoseconds = std::min(best.nanoseconds, figures[0].toDouble());
        best.kilobytes = std::min(best.kilobytes, figures[1].toDouble());
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--measure") == 0)
        return measure(QString::fromLocal8Bit(argv[2]));

    const QString program = QCoreApplication::applicationFilePath();
    const Cost empty = run(program, 0);
    const Cost thousand = run(program, 1'000);
    const Cost tenThousand = run(program, 10'000);
    const auto per = [&](const Cost &c, int n) {
        return Cost{std::max(1.0, c.nanoseconds - empty.nanoseconds) / n, std::max(1.0, c.kilobytes - empty.kilobytes) / n};
    };
    const Cost small = per(thousand, 1'000);
    const Cost large = per(tenThousand, 10'000);
    QTextStream out(stdout);
    out << "empty store: " << QString::number(empty.nanoseconds / 1e6, 'f', 1) << " ms, " << QString::number(empty.kilobytes / 1024.0, 'f', 1)
        << " MB\n";
    out << "1,000 messages: " << QString::number(small.nanoseconds / 1e3, 'f', 2) << " us and " << QString::number(small.kilobytes, 'f', 2)
        << " KB per message\n";
    out << "10,000 messages: " << QString::number(large.nanoseconds / 1e3, 'f', 2) << " us and " << QString::number(large.kilobytes, 'f', 2)
        << " KB per message\n";
    const double timeRatio = large.nanoseconds / small.nanoseconds;
    const double memoryRatio = large.kilobytes / small.kilobytes;
    out << "time ratio: " << QString::number(timeRatio, 'f', 2) << ", memory ratio: " << QString::number(memoryRatio, 'f', 2) << '\n';
    out << "chat scale ratio: " << QString::number(std::max(timeRatio, memoryRatio), 'f', 2) << '\n';
    return 0;
}
