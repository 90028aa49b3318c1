#pragma once

#include "await_sync.h"
#include "qml_warnings.h"
#include "quick_items.h"
#include "screenshot.h"
#include "school_time.h"
#include "storage.h"
#include "tollo_app.h"

#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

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
        QmlWarnings::watch();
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

    // Signed in to `school` with `token` (as the sign-in leaves it), then started.
    bool startSignedIn(const EskraConnection &to, const QString &token, const QDateTime &clock)
    {
        school = to;
        StorageOptions options;
        options.settingsFile = dir.filePath(QStringLiteral("prefs.ini"));
        options.directory = dir.filePath(QStringLiteral("data"));
        QDir().mkpath(*options.directory);
        options.secretService = secretService;
        {
            AuthStore auth(Storage::open(options));
            awaitSync(auth.save(token));
        }
        return start(clock);
    }

    // Fails the test that stops the app when QML complained while it ran.
    void stop()
    {
        app.reset();
        SchoolTime::setClock({});
        const QStringList warnings = QmlWarnings::take();
        QVERIFY2(warnings.isEmpty(), qPrintable(QStringLiteral("QML warned while the app ran:\n") + warnings.join(QLatin1Char('\n'))));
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

    // Whether a menu, dialog or sheet is still on screen, one that is closing
    // included: until its exit has run, it keeps the window's shortcuts.
    static bool popupShown(QQuickWindow *window)
    {
        QQuickItem *root = window ? window->contentItem() : nullptr;
        while (root && root->parentItem())
            root = root->parentItem();
        for (QQuickItem *layer : root ? root->childItems() : QList<QQuickItem *>()) {
            if (!layer->inherits("QQuickOverlay"))
                continue;
            for (QQuickItem *popup : layer->childItems()) {
                const QObject *owner = popup->parent();
                if (popup->isVisible() && popup->inherits("QQuickPopupItem") && !(owner && owner->inherits("QQuickToolTip")))
                    return true;
            }
        }
        return false;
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

    // Scrolls the nearest list or page that holds the item until the item is
    // wholly in its view, as a student would before clicking it.
    static void scrollIntoView(QQuickItem *item)
    {
        for (QQuickItem *p = item ? item->parentItem() : nullptr; p; p = p->parentItem()) {
            if (!p->inherits("QQuickFlickable"))
                continue;
            const QRectF r = item->mapRectToItem(p, QRectF(0, 0, item->width(), item->height()));
            if (r.top() >= 0 && r.bottom() <= p->height())
                return;
            const qreal originY = p->property("originY").toReal();
            const qreal maxY = originY + std::max<qreal>(0, p->property("contentHeight").toReal() - p->height());
            const qreal y = p->property("contentY").toReal() + r.center().y() - p->height() / 2;
            p->setProperty("contentY", std::clamp(y, originY, maxY));
            return;
        }
    }

    // Clicks the item's centre once it is in view and has stopped moving: a
    // page transition or a relayout would otherwise take the click elsewhere.
    static void click(QQuickItem *target)
    {
        QVERIFY2(target, "nothing to click");
        const QPointer<QQuickItem> item(target);
        const auto centreOf = [&item] { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); };
        QPointF centre(qQNaN(), qQNaN());
        for (int settled = 0, waited = 0; settled < 3 && waited < 100; ++waited) {
            QTest::qWait(20);
            QVERIFY2(item, "the item to click went away: its list was made anew");
            scrollIntoView(item);
            const QPointF now = centreOf();
            settled = now == centre ? settled + 1 : 0;
            centre = now;
        }
        QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    static void screenshot(QQuickWindow *window, const QString &name) { Screenshot::save(window, name); }

    // Started signed out at `clock`, in English and light, then into the
    // sample school: on Today with its data loaded.
    void startInSampleSchool(const QDateTime &clock)
    {
        QVERIFY(start(clock));
        app->settings().setLanguage(LanguageChoice::en);
        app->settings().setAppearance(AppAppearance::light);
        QQuickItem *demo = item(QStringLiteral("demoButton"));
        QVERIFY(shown(demo));
        QTRY_VERIFY(demo->isEnabled());
        click(demo);
        QTRY_VERIFY(shown(item(QStringLiteral("todayScreen"))));
        QTRY_VERIFY(!app->state().refreshing());
    }

    // Mode, language and window size, applied and laid out.
    void setLook(int width, bool dark, LanguageChoice language, int height)
    {
        app->settings().setAppearance(dark ? AppAppearance::dark : AppAppearance::light);
        app->settings().setLanguage(language);
        window()->resize(width, height);
        QTRY_COMPARE(window()->contentItem()->width(), qreal(width));
        QTRY_COMPARE(window()->contentItem()->height(), qreal(height));
    }

    // The looks a screen is pictured in: narrow and wide, light and dark,
    // English and Polish, as rows "<prefix>narrow-light-en" of width, dark, language.
    static void addLookRows(const char *prefix = "")
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("language");
        for (int width : {360, 1280})
            for (bool dark : {false, true})
                for (LanguageChoice language : {LanguageChoice::en, LanguageChoice::pl})
                    QTest::addRow("%s%s-%s-%s", prefix, width < 840 ? "narrow" : "wide", dark ? "dark" : "light",
                                  qPrintable(languageChoiceName(language)))
                        << width << dark << int(language);
    }
};
