#include "app_fixture.h"
#include "view_main.h"

#include <QFile>
#include <QOpenGLContext>

// What a start that shows no page must and must not do.
class TestStartPath : public QObject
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
        // The sample school opens straight onto Today: no sign-in page.
        m_app.preferences.insert(QLatin1String(PrefKeys::demoModeEnabled), true);
        QVERIFY(m_app.start(SchoolTime::fromWall(2025, 3, 10, 11, 20)));
        QTRY_VERIFY(AppFixture::shown(m_app.item("todayScreen")));
    }

    void webEngineWaitsForAPage()
    {
#ifndef Q_OS_LINUX
        QSKIP("reads the process's memory map");
#endif
        QVERIFY(!webEngineLoaded());
    }

    // The window is made before the engine loads, yet must share the OpenGL
    // context the engine will draw into, or no page could ever show in it.
    void windowSharesTheWebEnginesContext()
    {
        QQuickWindow *window = m_app.window();
        QSGRendererInterface *renderer = window->rendererInterface();
        if (renderer->graphicsApi() != QSGRendererInterface::OpenGL)
            QSKIP("this window is not drawn with OpenGL");
        auto *drawing = static_cast<QOpenGLContext *>(renderer->getResource(window, QSGRendererInterface::OpenGLContextResource));
        QVERIFY(drawing);
        QVERIFY(QOpenGLContext::globalShareContext());
        QVERIFY(QOpenGLContext::areSharing(drawing, QOpenGLContext::globalShareContext()));
    }

    void cleanupTestCase() { m_app.stop(); }
};

TOLLO_VIEW_TEST_MAIN(TestStartPath)
#include "tst_start_path.moc"
