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

// Runs `promise` (a script expression) in the page's main world and waits
// for the JSON text of what it resolves to.
inline std::optional<QString> runAsync(QWebEnginePage &page, const QString &promise, int ms = 10000)
{
    run(page, QStringLiteral("window.__answer = undefined; Promise.resolve().then(() => %1).then("
                             "v => { window.__answer = JSON.stringify(v === undefined ? null : v); },"
                             " e => { window.__answer = JSON.stringify('error: ' + e); }); 1")
                  .arg(promise),
        0);
    std::optional<QString> answer;
    QTest::qWaitFor([&] {
        const auto v = run(page, QStringLiteral("window.__answer === undefined ? '' : window.__answer"), 0);
        if (v && !v->toString().isEmpty())
            answer = v->toString();
        return answer.has_value();
    }, ms);
    return answer;
}

// Puts `token` where a school's front end could keep it: local storage,
// IndexedDB and cache storage.
inline bool storeEverywhere(QWebEnginePage &page, const QString &token)
{
    const auto answer = runAsync(page, QStringLiteral(R"JS((async () => {
  localStorage.setItem('access_token', '%1');
  await new Promise((done, fail) => {
    const open = indexedDB.open('eskra', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('auth');
    open.onerror = fail;
    open.onsuccess = () => {
      const tx = open.result.transaction('auth', 'readwrite');
      tx.objectStore('auth').put('%1', 'access_token');
      tx.oncomplete = () => { open.result.close(); done(); };
      tx.onerror = fail;
    };
  });
  const cache = await caches.open('eskra');
  await cache.put(location.origin + '/auth/token', new Response('{"token":"%1"}'));
  return 'stored';
})())JS").arg(token));
    return answer == QStringLiteral("\"stored\"");
}

// What the page's storages hold, as JSON text: every token-like value found
// in local storage, IndexedDB and cache storage ([] when nothing).
inline QString storedEverywhere(QWebEnginePage &page)
{
    return runAsync(page, QStringLiteral(R"JS((async () => {
  const found = [];
  for (let i = 0; i < localStorage.length; i++) found.push('local:' + localStorage.getItem(localStorage.key(i)));
  for (const db of await indexedDB.databases()) found.push('indexeddb:' + db.name);
  for (const key of await caches.keys()) found.push('cache:' + key);
  return found;
})())JS")).value_or(QStringLiteral("no answer"));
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
