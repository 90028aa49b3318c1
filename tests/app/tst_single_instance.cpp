#include "app_fixture.h"
#include "app_instance.h"
#include "build_config.h"
#include "private_bus.h"
#include "tab_table.h"
#include "view_main.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>

using namespace SchoolTime;

// One Tollo per session: the real program started while this test's app
// runs hands over to it and ends, whichever channel carries the request.
class TestSingleInstance : public QObject
{
    Q_OBJECT

    // Every file under the app's folders with its bytes.
    static QMap<QString, QByteArray> contents(const QString &root)
    {
        QMap<QString, QByteArray> out;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            out.insert(f.fileName(), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?"));
        }
        return out;
    }

private Q_SLOTS:
    void secondStartHandsOver_data()
    {
        QTest::addColumn<bool>("bus");
        QTest::addColumn<QString>("route");
        QTest::newRow("session bus, a tab") << true << "homework";
        QTest::newRow("session bus, no tab") << true << "";
        QTest::newRow("local socket, a tab") << false << "grades";
    }

    void secondStartHandsOver()
    {
        QFETCH(bool, bus);
        QFETCH(QString, route);

        // The app's folders laid out where the program looks for them.
        AppFixture app;
        const auto stop = qScopeGuard([&app] { app.stop(); });
        const QString share = app.dir.filePath(QStringLiteral("share"));
        const QString config = app.dir.filePath(QStringLiteral("config"));
        const QString runtime = app.dir.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        StorageOptions options;
        options.directory = share + QStringLiteral("/Norrowind/Tollo");
        options.settingsFile = config + QStringLiteral("/Norrowind/Tollo.conf");
        options.secretService = QStringLiteral("TolloSingleInstanceTest");
        QDir().mkpath(*options.directory);
        Storage::open(options).preferences().setValue(QLatin1String(PrefKeys::demoModeEnabled), true);
        app.setClock(fromWall(2025, 3, 10, 11, 20));
        QmlWarnings::watch();
        app.app = std::make_unique<TolloApp>(Storage::instance(), app.school);
        QVERIFY(awaitSync(app.app->start()));
        QVERIFY(QTest::qWaitForWindowExposed(app.window()));
        QTRY_VERIFY(AppFixture::shown(app.item(QStringLiteral("todayScreen"))));

        // A chat and a snapshot on disk, as a student's would be.
        ChatMessage message;
        message.role = QStringLiteral("user");
        message.text = QStringLiteral("What is due on Friday?");
        app.app->chats().append(message, QStringLiteral("chat-1"));
        // Chats reach the disk from a writer thread: on disk before the snapshot.
        app.app->chats().flush();
        QFile snapshot(Storage::instance().filePath(QString::fromLatin1(SchoolCache::fileName)));
        QVERIFY(snapshot.open(QIODevice::WriteOnly));
        snapshot.write(R"({"savedAt":"2025-03-10T10:00:00Z","events":[],"homework":[],"courses":[]})");
        snapshot.close();

        // The first start takes the lock and the name the program looks for.
        const QString lock = *options.directory + QStringLiteral("/tollo.lock");
        PrivateBus privateBus;
        std::unique_ptr<AppInstance> first;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (bus) {
            QVERIFY(privateBus.start());
            first = AppInstance::overBus(QDBusConnection::connectToBus(privateBus.address(), QString::fromLatin1(QTest::currentDataTag())), lock);
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), privateBus.address());
        } else {
            first = AppInstance::overLocalSocket(lock, runtime + QLatin1Char('/') + QLatin1String(BuildConfig::appId));
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
        }
        QVERIFY(first->claim());
        QVERIFY(QFile::exists(lock));
        const auto before = contents(share);
        connect(first.get(), &AppInstance::activated, app.app.get(), &TolloApp::activate);
        // Elsewhere first, and out of sight.
        QMetaObject::invokeMethod(app.item(QStringLiteral("mainShell")), "openTab", Q_ARG(QVariant, int(TabTable::Schedule)));
        app.window()->hide();
        QTRY_VERIFY(!app.window()->isVisible());

        env.insert(QStringLiteral("HOME"), app.dir.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), share);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("token-of-the-launcher"));
        QProcess second;
        second.setProcessEnvironment(env);
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList arguments;
        if (!route.isEmpty())
            arguments << QStringLiteral("--notification-route=") + route;
        QElapsedTimer clock;
        clock.start();
        second.start(QStringLiteral(TOLLO_BIN), arguments);
        QVERIFY(second.waitForStarted());
        // The first answers from its event loop, so the wait must not block it.
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
        qInfo("the second start ended after %lld ms", clock.elapsed());
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        // The first comes forward, on the tab asked for (or as it was).
        QTRY_VERIFY(app.window()->isVisible());
        QQuickItem *shell = app.item(QStringLiteral("mainShell"));
        const int expected = route.isEmpty() ? int(TabTable::Schedule) : int(TabTable::tabForRoute(route));
        QTRY_COMPARE(shell->property("current").toInt(), expected);
        QCOMPARE(qgetenv("XDG_ACTIVATION_TOKEN"), QByteArray("token-of-the-launcher"));
        qunsetenv("XDG_ACTIVATION_TOKEN");
        // The second opened nothing of the student's: every file of the data
        // folder as it was, none added; no preferences besides the first's.
        QCOMPARE(contents(share), before);
        QCOMPARE(QDir(config + QStringLiteral("/Norrowind")).entryList(QDir::Files), QStringList({QStringLiteral("Tollo.conf")}));
        QCOMPARE(app.app->chats().chatCount(), 1);
    }

    // A socket left by a Tollo that ended without closing it is taken over;
    // while the lock is held, the name is not, whatever is found there.
    void socketLeftBehindIsTakenOver()
    {
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("tollo.lock"));
        const QString name = dir.filePath(QStringLiteral("tollo-socket"));
        {
            QLocalServer stale;
            QVERIFY(stale.listen(name));
            stale.close();
            QFile leftover(name);
            QVERIFY(leftover.open(QIODevice::WriteOnly)); // the file stays, nobody answers
        }
        auto one = AppInstance::overLocalSocket(lock, name);
        QVERIFY(one->claim());
        QLocalSocket client;
        client.connectToServer(name);
        QVERIFY(client.waitForConnected(2000));
        auto two = AppInstance::overLocalSocket(lock, name);
        QVERIFY(!two->claim());
        // The socket file gone (the lock is what decides): still not two.
        QFile::remove(name);
        QVERIFY(!two->claim());
    }

    void simultaneousStartsAfterACrash_data()
    {
        QTest::addColumn<bool>("bus");
        QTest::newRow("session bus") << true;
        QTest::newRow("no session bus") << false;
    }

    // A Tollo killed while it ran leaves its lock file (and its socket)
    // behind; two starts at the same moment then make one window, and the
    // other start hands over to it and ends with 0.
    void simultaneousStartsAfterACrash()
    {
        QFETCH(bool, bus);
        QTemporaryDir home;
        const QString runtime = home.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QSettings prefs(home.filePath(QStringLiteral("config/Norrowind/Tollo.conf")), QSettings::IniFormat);
        prefs.setValue(QLatin1String(PrefKeys::demoModeEnabled), true);
        prefs.sync();
        const QString report = home.filePath(QStringLiteral("report"));
        const QString lock = home.filePath(QStringLiteral("share/Norrowind/Tollo/tollo.lock"));
        const QString socket = runtime + QLatin1Char('/') + QLatin1String(BuildConfig::appId);

        PrivateBus privateBus;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("share")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TOLLO_PROBE_REPORT"), report);
        env.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
        if (bus) {
            QVERIFY(privateBus.start());
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), privateBus.address());
        } else {
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
        }
        auto start = [&env](QProcess &p) {
            p.setProcessEnvironment(env);
            p.setProcessChannelMode(QProcess::ForwardedChannels);
            p.start(QStringLiteral(TOLLO_PROBE_BIN), {});
        };

        // Up with its window, then killed.
        QProcess crashed;
        start(crashed);
        QVERIFY(crashed.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(report), 30000);
        crashed.kill();
        QVERIFY(crashed.waitForFinished());
        QVERIFY(QFile::exists(lock));
        if (!bus)
            QVERIFY(QFile::exists(socket));
        QFile::remove(report);

        QProcess one, two;
        const auto stop = qScopeGuard([&] {
            for (QProcess *p : {&one, &two}) {
                p->terminate();
                p->waitForFinished(10000);
            }
        });
        start(one);
        start(two);
        QVERIFY(one.waitForStarted() && two.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(one.state() == QProcess::NotRunning || two.state() == QProcess::NotRunning, 30000);
        QProcess &ended = one.state() == QProcess::NotRunning ? one : two;
        QProcess &running = &ended == &one ? two : one;
        QCOMPARE(ended.exitStatus(), QProcess::NormalExit);
        QCOMPARE(ended.exitCode(), 0);
        // The other one shows its window, holds the lock and answers.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(report), 30000);
        QTest::qWait(1000);
        QCOMPARE(running.state(), QProcess::Running);
        qint64 holder = 0;
        QLockFile probe(lock);
        QVERIFY(probe.getLockInfo(&holder, nullptr, nullptr));
        QCOMPARE(holder, running.processId());
        if (bus) {
            QDBusConnection caller = QDBusConnection::connectToBus(privateBus.address(), QString::fromLatin1(QTest::currentDataTag()));
            QCOMPARE(qint64(caller.interface()->servicePid(QLatin1String(BuildConfig::appId)).value()), running.processId());
        } else {
            QVERIFY(AppInstance::overLocalSocket(home.filePath(QStringLiteral("other.lock")), socket)->handOver({}, 5000));
        }
    }

    // Anyone on the bus may call: only the tab names are actions.
    void unknownActionIsRefused()
    {
        PrivateBus privateBus;
        QVERIFY(privateBus.start());
        QTemporaryDir dir;
        auto first = AppInstance::overBus(QDBusConnection::connectToBus(privateBus.address(), QStringLiteral("refusing")),
                                          dir.filePath(QStringLiteral("tollo.lock")));
        QVERIFY(first->claim());
        QSignalSpy asked(first.get(), &AppInstance::activated);
        QDBusConnection caller = QDBusConnection::connectToBus(privateBus.address(), QStringLiteral("caller"));
        QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(BuildConfig::appId), QLatin1String(BuildConfig::appObjectPath),
                                                           QStringLiteral("org.freedesktop.Application"), QStringLiteral("ActivateAction"));
        call << QStringLiteral("file:///etc/passwd") << QVariant::fromValue(QVariantList()) << QVariantMap();
        QDBusPendingCall pending = caller.asyncCall(call);
        QTRY_VERIFY(pending.isFinished());
        QVERIFY(pending.isError());
        QVERIFY(asked.isEmpty());
    }
};

TOLLO_VIEW_TEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
