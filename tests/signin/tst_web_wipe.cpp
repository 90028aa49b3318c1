// What a sign-out could not clear in its own run is gone at the next start:
// the school profile's folders are deleted before the web engine opens them.
// Each run of the app is a process of its own, as on a student's computer.
#include "await_sync.h"
#include "session.h"
#include "storage.h"
#include "web_test.h"

#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace std::chrono_literals;

namespace {

const QUrl origin(QStringLiteral("https://127.0.0.1:4443"));
const QString token = QStringLiteral("old-account-token-0123456789");

void openStorage(const QString &dir)
{
    StorageOptions options;
    options.directory = dir + QStringLiteral("/data");
    options.settingsFile = dir + QStringLiteral("/prefs.ini");
    Storage::open(options);
    SchoolWeb::configure(origin);
}

// One run of the app: does `step` and answers on its last line.
QString runStep(const QString &step, const QString &dir)
{
    openStorage(dir);
    if (step == QLatin1String("store")) {
        QWebEnginePage page(SchoolWeb::profile());
        if (!WebTest::setHtml(page, QStringLiteral("<html></html>"), Eskra::webUrl(origin)))
            return QStringLiteral("no page");
        return WebTest::storeEverywhere(page, token) ? QStringLiteral("stored") : QStringLiteral("not stored");
    }
    if (step == QLatin1String("stalled sign-out")) {
        // The profile is in use in this run, and its blank page never answers in time.
        SchoolWeb::profile();
        SchoolWeb::setClearingLimits(1ms, 1ms);
        const bool cleared = awaitSync(clearSchoolWebsiteData());
        return cleared ? QStringLiteral("cleared") : SchoolWebData::instance().pending() ? QStringLiteral("pending") : QStringLiteral("lost");
    }
    if (step == QLatin1String("read")) {
        QWebEnginePage page(SchoolWeb::profile());
        if (!WebTest::setHtml(page, QStringLiteral("<html></html>"), Eskra::webUrl(origin)))
            return QStringLiteral("no page");
        return WebTest::storedEverywhere(page);
    }
    return QStringLiteral("unknown step");
}

} // namespace

class TestWebWipe : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString run(const QString &step)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--step"), step, m_dir.path()});
        if (!process.waitForFinished(120000))
            return QStringLiteral("no answer");
        const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
        return lines.last().trimmed();
    }

private Q_SLOTS:
    void unconfirmedClearingIsFinishedAtTheNextStart()
    {
        QVERIFY(m_dir.isValid());
        QCOMPARE(run(QStringLiteral("store")), QStringLiteral("stored"));
        // The profile keeps what the school stored from one run to the next.
        const QString kept = run(QStringLiteral("read"));
        QVERIFY2(kept.contains(QLatin1String("local:") + token) && kept.contains(QLatin1String("indexeddb:eskra")), qPrintable(kept));

        QCOMPARE(run(QStringLiteral("stalled sign-out")), QStringLiteral("pending"));
        QCOMPARE(run(QStringLiteral("read")), QStringLiteral("[]"));
    }
};

int main(int argc, char *argv[])
{
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("TestWebWipe"));
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--step")) {
        const QString answer = runStep(args[2], args[3]);
        std::printf("%s\n", qPrintable(answer));
        return 0;
    }
    TestWebWipe test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_web_wipe.moc"
