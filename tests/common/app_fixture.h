#pragma once

#include "await_sync.h"
#include "quick_items.h"
#include "school_time.h"
#include "storage.h"
#include "tollo_app.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The real composition over files of its own: preferences and the data folder
// in a temporary directory, the school clock fixed. Unless told otherwise the
// school is out of reach (a closed local port), so a signed-out start shows a
// sign-in page that cannot load rather than reaching out to the real school.
class AppFixture
{
public:
    QTemporaryDir dir;
    std::unique_ptr<TolloApp> app;
    QDateTime now;
    EskraConnection school{QUrl(QStringLiteral("https://127.0.0.1:2"))};
    QString secretService = QStringLiteral("TolloViewTest");
    // Preferences in place before the app starts.
    QVariantMap preferences;

    bool start(const QDateTime &clock)
    {
        setClock(clock);
        StorageOptions options;
        options.settingsFile = dir.filePath(QStringLiteral("prefs.ini"));
        options.directory = dir.filePath(QStringLiteral("data"));
        QDir().mkpath(*options.directory);
        options.secretService = secretService;
        Storage &storage = Storage::open(options);
        for (auto it = preferences.cbegin(); it != preferences.cend(); ++it)
            storage.preferences().setValue(it.key(), it.value());
        app = std::make_unique<TolloApp>(storage, school);
        if (!awaitSync(app->start()))
            return false;
        return QTest::qWaitForWindowExposed(app->window());
    }

    void stop()
    {
        app.reset();
        SchoolTime::setClock({});
    }

    void setClock(const QDateTime &clock)
    {
        now = clock;
        SchoolTime::setClock([this] { return now; });
    }

    QQuickWindow *window() const { return app ? app->window() : nullptr; }

    static QQuickItem *find(QQuickItem *from, const QString &name) { return QuickItems::find(from, name); }

    static QQuickItem *findIn(QQuickWindow *window, const QString &name)
    {
        return window ? find(window->contentItem(), name) : nullptr;
    }

    QQuickItem *item(const QString &name) const { return findIn(window(), name); }

    // Every item of that name in the visual tree that a student can see.
    static QList<QQuickItem *> shownItems(QQuickItem *from, const QString &name)
    {
        QList<QQuickItem *> out;
        if (!from || !from->isVisible())
            return out;
        for (QQuickItem *c : from->childItems()) {
            if (c->objectName() == name && c->isVisible())
                out << c;
            out << shownItems(c, name);
        }
        return out;
    }

    static bool shown(QQuickItem *item)
    {
        for (QQuickItem *i = item; i; i = i->parentItem())
            if (!i->isVisible() || i->opacity() <= 0)
                return false;
        return item != nullptr;
    }

    // Every text a student can see in the window (visible Text items and labels).
    static QStringList visibleTexts(QQuickItem *from)
    {
        QStringList out;
        if (!from || !from->isVisible() || from->opacity() <= 0)
            return out;
        if (from->inherits("QQuickText")) {
            const QString t = from->property("text").toString();
            if (!t.isEmpty())
                out << t;
        }
        for (QQuickItem *c : from->childItems())
            out << visibleTexts(c);
        return out;
    }

    static void click(QQuickItem *item)
    {
        QVERIFY2(item, "nothing to click");
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    static bool onXcb() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

    // Pictures only under a real display with OpenGL; offscreen drops some backgrounds.
    static void screenshot(QQuickWindow *window, const QString &name)
    {
        if (!onXcb())
            return;
        QDir().mkpath(QStringLiteral(TOLLO_SCREENSHOTS));
        QTest::qWait(350);
        const QImage image = window->grabWindow();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(QStringLiteral(TOLLO_SCREENSHOTS "/%1.png").arg(name)));
    }
};
