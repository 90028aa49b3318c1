// Streams a 50,000-token reply from a model server on this computer (the AI
// stand-in over plain HTTP on 127.0.0.1) through the whole service: the
// socket, the line reading, the parser and the piece-by-piece stream. Compares
// the time per 1,000 tokens at the end of the reply with that at its start;
// the work per token must not grow with the text already received.
#include "ai_service.h"
#include "fake_ai.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextStream>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr int tokens = 50'000;
constexpr int window = 5'000;

// The moment each piece reached the listener, in nanoseconds from the request.
QCoro::Task<std::vector<qint64>> arrivals(AiService &service)
{
    std::vector<qint64> at;
    at.reserve(tokens);
    QElapsedTimer clock;
    clock.start();
    const QList<AiChatMessage> question{AiChatMessage{ChatRole::user, QStringLiteral("Write a long essay."), {}, std::nullopt}};
    auto pieces = service.stream(QString(), question, QStringLiteral("tutor-small:3b"), AiProvider::local, QStringLiteral("SYSTEM"));
    for (auto it = co_await pieces.begin(); it != pieces.end(); co_await ++it)
        at.push_back(clock.nsecsElapsed());
    co_return at;
}

QCoro::Task<void> collect(AiService *service, std::vector<qint64> *result, bool *done, QEventLoop *loop)
{
    *result = co_await arrivals(*service);
    *done = true;
    loop->quit();
}

std::vector<qint64> run(AiService &service)
{
    QEventLoop loop;
    std::vector<qint64> result;
    bool done = false;
    auto task = collect(&service, &result, &done, &loop);
    if (!done)
        loop.exec();
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    FakeAi server;
    if (!server.startPlain()) {
        out << "could not listen on 127.0.0.1\n";
        return 1;
    }
    AiScript script;
    script.pieces.clear();
    for (int i = 0; i < tokens; ++i)
        script.pieces << (i % 7 == 0 ? QStringLiteral("zażółć%1 ") : QStringLiteral("token%1 ")).arg(i % 1000);
    server.setScript(script);
    AiService service;
    service.setLocalServer(server.base(FakeAiApi::local));

    qint64 first = std::numeric_limits<qint64>::max(), last = std::numeric_limits<qint64>::max();
    for (int round = 0; round < 3; ++round) {
        const std::vector<qint64> at = run(service);
        if (int(at.size()) != tokens) {
            out << "the reply came back with " << at.size() << " of " << tokens << " pieces\n";
            return 1;
        }
        // From the first piece: the wait for the headers is not the stream's.
        first = std::min(first, at[window] - at[0]);
        last = std::min(last, at[tokens - 1] - at[tokens - 1 - window]);
    }
    const double perThousandFirst = double(first) / (window / 1000.0) / 1000.0;
    const double perThousandLast = double(last) / (window / 1000.0) / 1000.0;
    out << "local over HTTP: " << QString::number(perThousandFirst, 'f', 1) << " us per 1,000 tokens at the start, "
        << QString::number(perThousandLast, 'f', 1) << " us at the end\n"
        << "local http stream ratio: " << QString::number(perThousandLast / perThousandFirst, 'f', 2) << "\n";
    return 0;
}
