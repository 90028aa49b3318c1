#pragma once

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QTest>

namespace Screenshot {

// Pictures only under a real display with OpenGL; offscreen drops some backgrounds.
inline bool canTake()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The window as drawn, as TOLLO_SCREENSHOTS/<name>.png, once animations,
// canvases (and web pages, which want longer) have settled.
inline void save(QQuickWindow *window, const QString &name, int settleMs = 350)
{
    if (!canTake())
        return;
    QDir().mkpath(QStringLiteral(TOLLO_SCREENSHOTS));
    QTest::qWait(settleMs);
    const QImage image = window->grabWindow();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(QStringLiteral(TOLLO_SCREENSHOTS "/%1.png").arg(name)));
}

} // namespace Screenshot
