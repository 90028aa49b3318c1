#pragma once

#include <QQuickWindow>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

// Prints the monotonic clock at the first frame that shows what `ready` asks
// for, then ends the process at once: the driver measures from its own clock
// reading before it started this process, and reads the peak memory at exit.
inline void reportFirstFrame(QQuickWindow *window, std::function<bool()> ready)
{
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [ready] {
        if (!ready())
            return;
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        std::printf("frame %lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
        std::fflush(stdout);
        std::_Exit(0);
    });
}
