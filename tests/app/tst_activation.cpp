#include "await_sync.h"
#include "build_config.h"
#include "fake_notifications.h"
#include "freedesktop_backend.h"
#include "l10n/strings.h"
#include "notifier.h"
#include "private_bus.h"
#include "route_handoff.h"
#include "school_time.h"
#include "storage.h"
#include "tab_table.h"

#include <QDBusConnectionInterface>
#include <QSettings>
#include <QTest>

#include <algorithm>
#include <csignal>

// A click on a note of the background run, with no window open: the session
// bus starts the app from its service file (so it is the bus's child, not
// the run's) and the app opens on the note's tab, with the notification
// server's activation token. A second click reaches the app that runs.
class TestActivation : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    PrivateBus m_bus;
    std::unique_ptr<FakeNotifications> m_service;
    std::unique_ptr<Notifier> m_notifier;

    QString reportFile() const { return m_home.filePath(QStringLiteral("report")); }

    // The last "<tab> <token>" line the started app wrote.
    QStringList lastReport() const
    {
        QFile f(reportFile());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
        return QString::fromUtf8(lines.last()).split(QLatin1Char(' '));
    }

    // The background run's side: a note of that route is shown, the student
    // clicks it (the server hands its token first), the run opens the app.
    void clickNote(const QString &id, const QString &token)
    {
        awaitSync(m_notifier->showNow({{id, SchoolTime::now(), {QStringLiteral("Note"), QString()}, NoteChannel::updates}},
                                      &lookupL(QStringLiteral("en"))));
        QVERIFY(!m_service->shown.isEmpty());
        const uint shownId = m_service->shown.last().id;
        m_service->activationToken(shownId, token);
        m_service->click(shownId);
        QTRY_VERIFY(m_notifier->route());
        const QString route = *m_notifier->takeRoute();
        awaitSync(RouteHandoff::openApp(route, m_notifier->backend().activationToken()));
    }

    uint appPid() const
    {
        return QDBusConnection::sessionBus().interface()->servicePid(QLatin1String(BuildConfig::appId)).value();
    }

    static QList<QByteArray> environmentOf(uint pid)
    {
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        return environ.open(QIODevice::ReadOnly) ? environ.readAll().split('\0') : QList<QByteArray>();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // The app the bus starts: the sample school, in its own home.
        QSettings prefs(m_home.filePath(QStringLiteral("config/Norrowind/Tollo.conf")), QSettings::IniFormat);
        prefs.setValue(QLatin1String(PrefKeys::demoModeEnabled), true);
        prefs.sync();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("share")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TOLLO_PROBE_REPORT"), reportFile());
        env.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
        QVERIFY(m_bus.start(env));
        QVERIFY(m_bus.addService(QLatin1String(BuildConfig::appId), QStringLiteral(TOLLO_PROBE_BIN)));
        // This process is the background run on that bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        m_service = std::make_unique<FakeNotifications>();
        QVERIFY(m_service->start());
        m_notifier = std::make_unique<Notifier>(std::make_unique<FreedesktopBackend>(), Notifier::Timing{20000, 600, 10});
        awaitSync(m_notifier->init());
        QVERIFY(m_notifier->ready());
    }

    void cleanupTestCase()
    {
        // The app the bus started ends with the bus's session.
        if (const uint pid = appPid())
            ::kill(pid_t(pid), SIGTERM);
        m_notifier.reset();
        m_service.reset();
    }

    void clickWithNoWindowStartsTheApp()
    {
        QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(QLatin1String(BuildConfig::appId)));
        clickNote(QStringLiteral("change-h-1"), QStringLiteral("token-one"));
        QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(QLatin1String(BuildConfig::appId)), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(lastReport(), QStringList({QString::number(TabTable::Homework), QStringLiteral("token-one")}), 20000);
        // Started by the bus (which tells what it starts where it came
        // from), so it lives outside the background run's unit.
        const QList<QByteArray> environment = environmentOf(appPid());
        QVERIFY(std::any_of(environment.cbegin(), environment.cend(), [this](const QByteArray &entry) {
            return entry.startsWith("DBUS_STARTER_ADDRESS=" + m_bus.address().toUtf8());
        }));
    }

    void clickWithTheAppRunningOpensItsTab()
    {
        const uint running = appPid();
        QVERIFY(running);
        clickNote(QStringLiteral("change-g-1"), QStringLiteral("token-two"));
        QTRY_COMPARE_WITH_TIMEOUT(lastReport(), QStringList({QString::number(TabTable::Grades), QStringLiteral("token-two")}), 20000);
        QCOMPARE(appPid(), running);
    }
};

QTEST_GUILESS_MAIN(TestActivation)
#include "tst_activation.moc"
