/*
 * Tests how the main window's geometry is kept: the pure fitting rule that pulls a saved rectangle
 * onto the current screens, a full restart of the app over the same folders, and bringing an
 * already running, maximised window forward. Home builds the real app over temporary folders and
 * can be started again after a stop, so preferences written by one run are read by the next. The
 * last test claims the single-instance lock and bus name itself, routes activations to the app,
 * then triggers them from a second process or a bus call and checks that the maximised state
 * survives.
 */
#include "app_fixture.h"
#include "app_instance.h"
#include "build_config.h"
#include "private_bus.h"
#include "view_main.h"
#include "window_placement.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>

using namespace SchoolTime;

// The window opens where the student left it, and coming forward for a
// second start, a launcher or a note leaves it as it is.
class TestWindowPlacement : public QObject
{
    Q_OBJECT

    // The sample school in folders laid out where the real program looks.
    struct Home {
        AppFixture app;
        QString share, config, runtime;

        // Can be called again after app.stop(): the folders are derived from the same app.dir each
        // time, so the next run reads the saved geometry; false when the app fails to start or its
        // window is never exposed.
        bool start()
        {
            share = app.dir.filePath(QStringLiteral("share"));
            config = app.dir.filePath(QStringLiteral("config"));
            runtime = app.dir.filePath(QStringLiteral("run"));
            QDir().mkpath(runtime);
            // XDG_RUNTIME_DIR is expected to be owner-only, so the folder gets mode 0700 before
            // any process uses it.
            QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            StorageOptions options;
            // The same subpaths the real program builds under XDG_DATA_HOME and XDG_CONFIG_HOME,
            // so a second process given those variables finds this run's lock and settings.
            options.directory = share + QStringLiteral("/Norrowind/Tollo");
            options.settingsFile = config + QStringLiteral("/Norrowind/Tollo.conf");
            options.secretService = QStringLiteral("TolloWindowPlacementTest");
            QDir().mkpath(*options.directory);
            // Demo mode is written before the app is built, so the app reads it at start.
            Storage::open(options).preferences().setValue(QLatin1String(PrefKeys::demoModeEnabled), true);
            app.setClock(fromWall(2025, 3, 10, 11, 20));
            QmlWarnings::watch();
            app.app = std::make_unique<TolloApp>(Storage::instance(), app.school);
            return awaitSync(app.app->start()) && QTest::qWaitForWindowExposed(app.window());
        }
    };

private Q_SLOTS:
    void fitted_data()
    {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("expected");
        const QRect laptop(0, 0, 1366, 740);
        const QRect desk(0, 0, 1920, 1050);
        const QRect right(1920, 0, 1280, 1024);
        QTest::newRow("inside stays") << QRect(100, 80, 800, 600) << QList{desk} << QRect(100, 80, 800, 600);
        QTest::newRow("on the second monitor") << QRect(2000, 50, 900, 700) << QList{desk, right} << QRect(2000, 50, 900, 700);
        // Worked example: 900x700 on a 1366x740 laptop centres at x = (1366-900)/2 = 233, y =
        // (740-700)/2 = 20.
        QTest::newRow("second monitor gone: centred on the first") << QRect(2000, 50, 900, 700) << QList{laptop} << QRect(233, 20, 900, 700);
        // The size is kept and the rectangle pushed back: x = 1920-800 = 1120, y = 1050-600 = 450.
        QTest::newRow("past the bottom right: pulled in") << QRect(1200, 600, 800, 600) << QList{desk} << QRect(1120, 450, 800, 600);
        QTest::newRow("larger than the screen: the screen") << QRect(-40, -30, 2500, 1600) << QList{laptop} << laptop;
        // The position is kept while the size grows to the 360x560 minimum passed in fitted().
        QTest::newRow("below the minimum: the minimum") << QRect(10, 10, 200, 200) << QList{desk} << QRect(10, 10, 360, 560);
        // A null saved rectangle, or no screens at all, gives a null rectangle.
        QTest::newRow("nothing saved") << QRect() << QList{desk} << QRect();
        QTest::newRow("no screen") << QRect(0, 0, 800, 600) << QList<QRect>{} << QRect();
    }

    void fitted()
    {
        QFETCH(QRect, saved);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, expected);
        QCOMPARE(WindowPlacement::fitted(saved, screens, QSize(360, 560)), expected);
    }

    // Closed at one size, opened at that size; closed maximised, opened
    // maximised, and going back to that size when un-maximised.
    void sizeComesBackAfterRestart()
    {
        Home home;
        // Stops the app even when a QVERIFY returns early, so QML warnings are still checked and
        // Storage is released.
        const auto stop = qScopeGuard([&home] { home.app.stop(); });
        QVERIFY(home.start());
        const QRect left(120, 90, 700, 600);
        home.app.window()->setGeometry(left);
        // QTRY because the platform applies the requested geometry asynchronously.
        QTRY_COMPARE(home.app.window()->geometry(), left);
        home.app.stop();

        QVERIFY(home.start());
        // A plain compare: the restored geometry must already be in place once the window is
        // exposed.
        QCOMPARE(home.app.window()->geometry(), left);
        QVERIFY(!(home.app.window()->windowStates() & Qt::WindowMaximized));
        home.app.window()->showMaximized();
        QTRY_VERIFY(home.app.window()->windowStates() & Qt::WindowMaximized);
        home.app.stop();

        QVERIFY(home.start());
        QVERIFY(home.app.window()->windowStates() & Qt::WindowMaximized);
        home.app.window()->showNormal();
        // Un-maximising returns to the normal geometry saved before maximising.
        QTRY_COMPARE(home.app.window()->geometry(), left);
    }

    void maximisedStaysMaximised_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("a second start") << "start";
        QTest::newRow("a second start for a tab") << "start homework";
        QTest::newRow("Activate on the bus") << "Activate";
    }

    void maximisedStaysMaximised()
    {
        QFETCH(QString, how);
        Home home;
        const auto stop = qScopeGuard([&home] { home.app.stop(); });
        QVERIFY(home.start());
        PrivateBus bus;
        QVERIFY(bus.start());
        // The first start holds the lock the program looks for and the name on the bus.
        auto first = AppInstance::overBus(QDBusConnection::connectToBus(bus.address(), QString::fromLatin1(QTest::currentDataTag())),
                                          home.share + QStringLiteral("/Norrowind/Tollo/tollo.lock"));
        // Holding the lock and the name makes the second start or the bus call find a running
        // instance instead of opening its own window.
        QVERIFY(first->claim());
        // Activations reach the real app; the spy counts them so the test waits until the request
        // has arrived.
        connect(first.get(), &AppInstance::activated, home.app.app.get(), &TolloApp::activate);
        QSignalSpy asked(first.get(), &AppInstance::activated);
        QQuickWindow *window = home.app.window();
        window->showMaximized();
        QTRY_VERIFY(window->windowStates() & Qt::WindowMaximized);

        if (how.startsWith(QLatin1String("start"))) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
            env.insert(QStringLiteral("HOME"), home.app.dir.path());
            env.insert(QStringLiteral("XDG_DATA_HOME"), home.share);
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.config);
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.runtime);
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            QProcess second;
            second.setProcessEnvironment(env);
            second.setProcessChannelMode(QProcess::ForwardedChannels);
            const QStringList words = how.split(QLatin1Char(' '));
            // "start homework" passes --notification-route=homework; plain "start" passes no
            // arguments.
            second.start(QStringLiteral(TOLLO_BIN), words.size() > 1 ? QStringList{QStringLiteral("--notification-route=") + words[1]} : QStringList());
            QVERIFY(second.waitForStarted());
            // The second start is expected to hand off to the first instance and exit with code 0.
            QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
            QCOMPARE(second.exitCode(), 0);
        } else {
            QDBusConnection caller = QDBusConnection::connectToBus(bus.address(), QStringLiteral("launcher"));
            // Calls the org.freedesktop.Application method named by the row, here Activate, with
            // an empty platform-data map, as a launcher would.
            QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(BuildConfig::appId), QLatin1String(BuildConfig::appObjectPath),
                                                               QStringLiteral("org.freedesktop.Application"), how);
            call << QVariantMap();
            QDBusPendingCall pending = caller.asyncCall(call);
            QTRY_VERIFY(pending.isFinished());
            QVERIFY(!pending.isError());
        }
        // Exactly one activation per trigger.
        QTRY_COMPARE(asked.size(), 1);
        // The shell takes a route from its event loop: let it.
        QTest::qWait(200);
        QVERIFY(window->isVisible());
        QVERIFY2(window->windowStates() & Qt::WindowMaximized, "coming forward undid maximising");
    }
};

// The main used by the other view tests in this folder.
TOLLO_VIEW_TEST_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
