// Streams a 20,000-token tutor reply into MarkdownView in an offscreen window
// that follows the end of the reply, as the conversation does: tokens arrive
// 10 ms apart in simulated time and the window is redrawn at most every 60 ms
// of it. Compares the time per 1,000 tokens at the end of the reply with that
// at its start; a reply that is parsed or laid out again whole per update
// would grow with its length. Time is the process's processor time, so that
// other work on a shared machine does not tilt the comparison.
#include "theme.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextStream>

#include <ctime>

#include <algorithm>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(TolloPlugin)

namespace {

constexpr int tokens = 20'000;
constexpr int window = 2'000; // tokens timed at each end
constexpr int tokenMs = 10;
constexpr int frameMs = 60;

// A reply of sections such as tutors write: headings, prose with emphasis and
// math, lists, tables and code. Tokens are its words and marks, 1 to 6 characters.
QStringList replyTokens()
{
    QString text;
    for (int s = 0; text.size() < tokens * 6; ++s) {
        text += QStringLiteral("## Step %1: the next idea\n\n").arg(s);
        text += QStringLiteral("First we look at **what the task asks** and write down the *known values*. "
                               "The area is \\(A = \\pi r^2\\) and the ratio is \\(\\frac{a+b}{2}\\), so with `r = %1` "
                               "we get a number a little above %2. Check each step before you go on, and compare it "
                               "with the worked example from class.\n\n").arg(s % 9 + 1).arg(3 * (s % 9 + 1));
        text += QStringLiteral("- write the formula\n  - put in the values\n- round to two places\n\n");
        if (s % 2 == 0)
            text += QStringLiteral("| x | x^2 | x^3 | note |\n|---|---|---|---|\n| 1 | 1 | 1 | unit |\n| 2 | 4 | 8 | even |\n| 3 | 9 | 27 | odd |\n\n");
        else
            text += QStringLiteral("```python\narea = 3.14159 * r ** 2\nprint(round(area, 2))\n```\n\n");
    }
    QStringList out;
    qsizetype at = 0;
    for (int i = 0; i < tokens && at < text.size(); ++i) {
        const qsizetype size = 1 + (i * 7) % 6;
        out.append(text.mid(at, size));
        at += size;
    }
    return out;
}

qint64 cpuNanoseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

struct Run {
    qint64 first = 0; // nanoseconds spent on the first `window` tokens
    qint64 last = 0;
};

Run stream(QQuickWindow &win, QObject *view, const QStringList &reply)
{
    QMetaObject::invokeMethod(view, "flush");
    view->setProperty("text", QString());
    win.grabWindow();
    Run run;
    qint64 simulated = 0, lastFrame = 0;
    for (int i = 0; i < reply.size(); ++i) {
        const qint64 start = cpuNanoseconds();
        QMetaObject::invokeMethod(view, "append", Q_ARG(QVariant, reply[i]));
        simulated += tokenMs;
        if (simulated - lastFrame >= frameMs || i + 1 == reply.size()) {
            lastFrame = simulated;
            QMetaObject::invokeMethod(view, "flush");
            QCoreApplication::processEvents();
            win.grabWindow();
        }
        const qint64 spent = cpuNanoseconds() - start;
        if (i < window)
            run.first += spent;
        if (i >= reply.size() - window)
            run.last += spent;
    }
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    CurrentTheme::of(&engine);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Tollo
Window {
    width: 420; height: 800; visible: true
    color: Theme.background
    property alias view: reply
    Flickable {
        id: list
        anchors.fill: parent
        contentHeight: reply.height
        // Follows the end of the reply as it streams in.
        contentY: Math.max(0, contentHeight - height)
        MarkdownView { id: reply; width: list.width - 32; x: 16; viewport: list }
    }
}
)", QUrl());
    std::unique_ptr<QObject> root(component.create());
    auto *win = qobject_cast<QQuickWindow *>(root.get());
    if (!win) {
        out << component.errorString() << "\n";
        return 1;
    }
    QObject *view = root->property("view").value<QObject *>();
    const QStringList reply = replyTokens();

    stream(*win, view, reply); // warms fonts, shaders and component caches
    qint64 first = std::numeric_limits<qint64>::max(), last = std::numeric_limits<qint64>::max();
    for (int round = 0; round < 3; ++round) {
        const Run run = stream(*win, view, reply);
        first = std::min(first, run.first);
        last = std::min(last, run.last);
    }
    const int blocks = view->property("blockCount").toInt();
    const double perThousandFirst = double(first) / (window / 1000.0) / 1e6;
    const double perThousandLast = double(last) / (window / 1000.0) / 1e6;
    out << reply.size() << " tokens, " << blocks << " blocks: " << QString::number(perThousandFirst, 'f', 1)
        << " ms per 1,000 tokens at the start, " << QString::number(perThousandLast, 'f', 1) << " ms at the end\n";
    out << "stream render ratio: " << QString::number(perThousandLast / perThousandFirst, 'f', 2) << "\n";
    return 0;
}
