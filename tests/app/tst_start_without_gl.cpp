#include "app_fixture.h"
#include "view_main.h"

#include <QFile>

// Run by CTest where no OpenGL context can be made (an X display whose GL is
// turned off, the offscreen platform without a display): a signed-out start
// shows the sign-in screen's panel with the sample school, draws, and closes
// cleanly; the sample school's Today draws too.
class TestStartWithoutGl : public QObject
{
    Q_OBJECT

    AppFixture m_app;

    static bool webEngineLoaded()
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_app.start(SchoolTime::fromWall(2025, 3, 10, 11, 20)));
        m_app.app->settings().setLanguage(LanguageChoice::en);
    }

    void signInShowsThePanel()
    {
        QTRY_VERIFY(AppFixture::shown(m_app.item(QStringLiteral("loginScreen"))));
        QTRY_VERIFY(AppFixture::shown(m_app.item(QStringLiteral("signInFailure"))));
        // What is true here: no driver draws the page (WebView2 is Windows' own).
        QCOMPARE(m_app.item(QStringLiteral("failureTitle"))->property("text").toString(),
                 QStringLiteral("This device can't show the school's sign-in page: it has no graphics driver that can draw the page. You can still try the sample school."));
        // Nothing to reload on a device that cannot show the page.
        QVERIFY(AppFixture::shownItems(m_app.window()->contentItem(), QStringLiteral("failureReload")).isEmpty());
        QVERIFY(!webEngineLoaded());
        // One panel at every size, in both languages: one way into the sample school.
        for (const QSize size : {QSize(1024, 720), QSize(360, 560)}) {
            for (const LanguageChoice language : {LanguageChoice::en, LanguageChoice::pl}) {
                m_app.setLook(size.width(), false, language, size.height());
                QCOMPARE(AppFixture::shownItems(m_app.window()->contentItem(), QStringLiteral("demoButton")).size(), 1);
                QVERIFY(AppFixture::shown(m_app.item(QStringLiteral("failureTitle"))));
                QVERIFY(!m_app.item(QStringLiteral("failureTitle"))->property("text").toString().contains(QLatin1String("Windows")));
                QQuickItem *options = m_app.item(QStringLiteral("optionsButton"));
                QVERIFY(AppFixture::shown(options));
                QVERIFY(QRectF(QPointF(), size).contains(options->mapRectToScene(QRectF(0, 0, options->width(), options->height()))));
                Screenshot::save(m_app.window(), QStringLiteral("no_gl_%1_%2_%3x%4")
                                                           .arg(QGuiApplication::platformName(), languageChoiceName(language))
                                                           .arg(size.width())
                                                           .arg(size.height()),
                                 300);
            }
        }
        m_app.setLook(1024, false, LanguageChoice::en, 720);
    }

    void sampleSchoolStillOpens()
    {
        QQuickItem *demo = m_app.item(QStringLiteral("demoButton"));
        QVERIFY(AppFixture::shown(demo));
        AppFixture::click(demo);
        QTRY_VERIFY(AppFixture::shown(m_app.item(QStringLiteral("todayScreen"))));
        QVERIFY(!webEngineLoaded());
    }

    // Closing: the process ends with its tests' verdict, not with a crash.
    void cleanupTestCase() { m_app.stop(); }
};

TOLLO_VIEW_TEST_MAIN(TestStartWithoutGl)
#include "tst_start_without_gl.moc"
