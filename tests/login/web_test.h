#pragma once

// Helpers for tests that drive the real web engine.

#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QtWebEngineQuick>

#include <optional>

namespace WebTest {

// Runs a script in the page's isolated world (as the app's scripts run) or
// its main world, and waits for the answer.
inline std::optional<QVariant> run(QWebEnginePage &page, const QString &script, quint32 world = 1, int ms = 10000)
{
    std::optional<QVariant> answer;
    bool done = false;
    page.runJavaScript(script, world, [&](const QVariant &v) {
        answer = v;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, ms))
        return std::nullopt;
    return answer;
}

inline bool setHtml(QWebEnginePage &page, const QString &html, const QUrl &base)
{
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.setHtml(html, base);
    return loaded.wait(15000) && loaded.first().first().toBool();
}

inline bool load(QWebEnginePage &page, const QUrl &url)
{
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.load(url);
    return loaded.wait(15000) && loaded.first().first().toBool();
}

} // namespace WebTest

// The web engine needs its setup before the application object exists. Each
// test gets its own application name, so its web profile is its own.
#define TOLLO_WEB_TEST_MAIN(TestClass)                                                                                 \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QtWebEngineQuick::initialize();                                                                                \
        QGuiApplication app(argc, argv);                                                                               \
        QGuiApplication::setApplicationName(QStringLiteral(#TestClass));                                               \
        int result = 0;                                                                                                \
        {                                                                                                              \
            TestClass test;                                                                                            \
            result = QTest::qExec(&test, argc, argv);                                                                  \
        }                                                                                                              \
        return result;                                                                                                 \
    }
