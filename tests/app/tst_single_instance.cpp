#include "app_fixture.h"
#include "app_instance.h"
#include "build_config.h"
#include "private_bus.h"
#include "tab_table.h"
#include "view_main.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QLocalServer>
#include <QScopeGuard>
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
        const auto before = contents(share);

        // The first start claims the name the program looks for.
        PrivateBus privateBus;
        std::unique_ptr<AppInstance> first;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (bus) {
            QVERIFY(privateBus.start());
            first = AppInstance::overBus(QDBusConnection::connectToBus(privateBus.address(), QString::fromLatin1(QTest::currentDataTag())));
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), privateBus.address());
        } else {
            first = AppInstance::overLocalSocket(runtime + QLatin1Char('/') + QLatin1String(BuildConfig::appId));
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
        }
        QVERIFY(first->claim());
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

    // A name left by a Tollo that ended without closing it is taken over;
    // one that answers is not.
    void socketLeftBehindIsTakenOver()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("tollo-socket"));
        {
            QLocalServer stale;
            QVERIFY(stale.listen(name));
            stale.close();
            QFile leftover(name);
            QVERIFY(leftover.open(QIODevice::WriteOnly)); // the file stays, nobody answers
        }
        auto one = AppInstance::overLocalSocket(name);
        QVERIFY(one->claim());
        auto two = AppInstance::overLocalSocket(name);
        QVERIFY(!two->claim());
    }

    // Anyone on the bus may call: only the tab names are actions.
    void unknownActionIsRefused()
    {
        PrivateBus privateBus;
        QVERIFY(privateBus.start());
        auto first = AppInstance::overBus(QDBusConnection::connectToBus(privateBus.address(), QStringLiteral("refusing")));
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
