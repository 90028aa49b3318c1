#include "await_sync.h"
#include "build_config.h"
#include "private_bus.h"
#include "route_handoff.h"
#include "storage.h"
#include "tab_table.h"

#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

// Under a window manager that prevents focus stealing (GNOME's own, on an X
// display of the test's), Tollo's window is behind another one the student
// clicked last; a start from the launcher and a click on a note of the
// background run bring it forward and active, and the launcher's busy cursor
// is told that the launch is over.
class TestWindowActivation : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QProcess m_server;
    QProcess m_windowManager;
    QProcess m_tollo;
    QProcess m_other;
    PrivateBus m_bus;
    QString m_display;
    QProcessEnvironment m_env;
    xcb_connection_t *m_x = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_window_t m_clock = XCB_NONE;

    QString reportFile() const { return m_home.filePath(QStringLiteral("report")); }

    QString run(const QString &program, const QStringList &arguments) const
    {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start(program, arguments);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // The process whose window the window manager made active (0: none of ours).
    qint64 activePid() const
    {
        static const QRegularExpression id(QStringLiteral("# (0x[0-9a-f]+)"));
        const QRegularExpressionMatch active = id.match(run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")}));
        if (!active.hasMatch())
            return 0;
        const QString pid = run(QStringLiteral("xprop"), {QStringLiteral("-id"), active.captured(1), QStringLiteral("_NET_WM_PID")});
        return pid.section(QLatin1String(" = "), 1).toLongLong();
    }

    // The X server's time now, as the timestamp of a property change.
    uint32_t serverTime()
    {
        const char stamp = 'x';
        xcb_change_property(m_x, XCB_PROP_MODE_APPEND, m_clock, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, &stamp);
        xcb_flush(m_x);
        uint32_t time = 0;
        while (!time) {
            xcb_generic_event_t *event = xcb_wait_for_event(m_x);
            if (!event)
                break;
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
                time = reinterpret_cast<xcb_property_notify_event_t *>(event)->time;
            std::free(event);
        }
        return time;
    }

    // Startup notification messages sent to the root window since the last call.
    QStringList startupMessages()
    {
        QStringList out;
        QByteArray building;
        xcb_flush(m_x);
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_x)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
                building.append(reinterpret_cast<const char *>(message->data.data8), 20);
                const qsizetype end = building.indexOf('\0');
                if (end >= 0) {
                    out << QString::fromUtf8(building.left(end));
                    building.clear();
                }
            }
            std::free(event);
        }
        return out;
    }

    // The student clicks the other window: it is active, and its time is the
    // newest the window manager saw from the student.
    void clickOther()
    {
        const QString other = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^other window$")});
        QVERIFY(!other.isEmpty());
        run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), other.section(QLatin1Char('\n'), 0, 0),
                                        QStringLiteral("20"), QStringLiteral("20"), QStringLiteral("click"), QStringLiteral("1")});
        QTRY_VERIFY_WITH_TIMEOUT(activePid() != m_tollo.processId(), 10000);
    }

    bool connectDisplay()
    {
        if (m_x)
            xcb_disconnect(m_x);
        m_x = xcb_connect(qPrintable(m_display), nullptr);
        return !xcb_connection_has_error(m_x);
    }


    void screenshot(const QString &name)
    {
        run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral(TOLLO_SCREENSHOTS "/") + name + QStringLiteral(".png")});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // A display of this test's own, so the window manager stays here:
        // the first free number from one of its own.
        for (int n = 300 + int(QCoreApplication::applicationPid() % 300), tries = 0; tries < 20 && !m_x; ++n, ++tries) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            m_display = QLatin1Char(':') + QString::number(n);
            m_server.start(QStringLiteral("Xvfb"), {m_display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x800x24"),
                                                     QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            QVERIFY(m_server.waitForStarted());
            for (int wait = 0; wait < 100 && m_server.state() == QProcess::Running && !connectDisplay(); ++wait)
                QTest::qWait(100);
            if (m_x && xcb_connection_has_error(m_x)) {
                xcb_disconnect(m_x);
                m_x = nullptr;
                m_server.kill();
                m_server.waitForFinished();
            }
        }
        QVERIFY2(m_x, "no display could be started");

        QSettings prefs(m_home.filePath(QStringLiteral("config/Norrowind/Tollo.conf")), QSettings::IniFormat);
        prefs.setValue(QLatin1String(PrefKeys::demoModeEnabled), true);
        prefs.sync();
        const QString runtime = m_home.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("DISPLAY"), m_display);
        m_env.insert(QStringLiteral("HOME"), m_home.path());
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("share")));
        m_env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_env.insert(QStringLiteral("TOLLO_PROBE_REPORT"), reportFile());
        m_env.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
        m_env.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
        QVERIFY(m_bus.start(m_env));
        m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
        // This process is the background run on that bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());

        m_windowManager.setProcessEnvironment(m_env);
        m_windowManager.setProcessChannelMode(QProcess::ForwardedChannels);
        m_windowManager.start(QStringLiteral("metacity"), {QStringLiteral("--replace")});
        QVERIFY(m_windowManager.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}).contains(QLatin1String("window id")), 40000);

        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data->root;
        m_clock = xcb_generate_id(m_x);
        const uint32_t events[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_create_window(m_x, XCB_COPY_FROM_PARENT, m_clock, m_root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                          XCB_CW_EVENT_MASK, events);
        xcb_change_window_attributes(m_x, m_root, XCB_CW_EVENT_MASK, events);
        xcb_flush(m_x);

        // Tollo, up with its window and active; then the other window.
        m_tollo.setProcessEnvironment(m_env);
        m_tollo.setProcessChannelMode(QProcess::ForwardedChannels);
        m_tollo.start(QStringLiteral(TOLLO_PROBE_BIN), {});
        QVERIFY(m_tollo.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(reportFile()), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(activePid(), m_tollo.processId(), 10000);
        m_other.setProcessEnvironment(m_env);
        m_other.start(QStringLiteral("xmessage"), {QStringLiteral("-title"), QStringLiteral("other window"), QStringLiteral("-geometry"),
                                                   QStringLiteral("1200x700+0+0"), QStringLiteral("another program")});
        QVERIFY(m_other.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^other window$")}).isEmpty(), 10000);
    }

    void cleanupTestCase()
    {
        if (m_x)
            xcb_disconnect(m_x);
        for (QProcess *p : {&m_tollo, &m_other, &m_windowManager, &m_server}) {
            p->terminate();
            if (!p->waitForFinished(10000))
                p->kill();
        }
    }

    // The launcher starts tollo with a startup id made at the click on its icon.
    void startFromTheLauncher()
    {
        clickOther();
        screenshot(QStringLiteral("activation_behind"));
        const QString id = QStringLiteral("launcher-%1_TIME%2").arg(QCoreApplication::applicationPid()).arg(serverTime());
        startupMessages();
        QProcessEnvironment env = m_env;
        env.insert(QStringLiteral("DESKTOP_STARTUP_ID"), id);
        QProcess second;
        second.setProcessEnvironment(env);
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(QStringLiteral(TOLLO_BIN), {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(activePid(), m_tollo.processId(), 10000);
        screenshot(QStringLiteral("activation_launcher"));
        // The launch is over: the launcher's busy cursor ends.
        QStringList messages;
        QTRY_VERIFY_WITH_TIMEOUT((messages += startupMessages()).contains(QStringLiteral("remove: ID=\"%1\"").arg(id)), 5000);
    }

    // A note of the background run: the notification server's token goes
    // with the click, over the bus, to the window.
    void clickOnANote()
    {
        clickOther();
        const QString token = QStringLiteral("notes-%1_TIME%2").arg(QCoreApplication::applicationPid()).arg(serverTime());
        awaitSync(RouteHandoff::openApp(QStringLiteral("grades"), token));
        QTRY_COMPARE_WITH_TIMEOUT(activePid(), m_tollo.processId(), 10000);
        // On the note's tab.
        auto shownTab = [this] {
            QFile report(reportFile());
            return report.open(QIODevice::ReadOnly) ? report.readAll().trimmed().split('\n').last().split(' ').first() : QByteArray();
        };
        QTRY_COMPARE_WITH_TIMEOUT(shownTab(), QByteArray::number(TabTable::Grades), 10000);
    }
};

QTEST_GUILESS_MAIN(TestWindowActivation)
#include "tst_window_activation.moc"
