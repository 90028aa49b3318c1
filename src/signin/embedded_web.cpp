#include "embedded_web.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPlatformSurfaceEvent>
#include <QPluginLoader>
#include <QQuickWindow>
#include <QThread>

#include <memory>

QT_BEGIN_NAMESPACE
// Exported by Qt for the modules that make the global shared context themselves.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace {

// The global OpenGL context that the engine's contexts and every window's
// share. Qt::AA_ShareOpenGLContexts would make it inside QGuiApplication's
// constructor, one of the longest steps of a start on a software renderer;
// made on a thread of its own, it is ready by the time the first window
// needs it. It must be in place before any window's scene graph makes its
// own context, since only contexts made after it share with it.
class SharedContext : public QObject
{
public:
    static inline SharedContext *instance = nullptr;

    SharedContext()
    {
        const QSurfaceFormat format = QSurfaceFormat::defaultFormat();
        QThread *const main = QThread::currentThread();
        m_maker.reset(QThread::create([this, format, main] {
            auto context = std::make_unique<QOpenGLContext>();
            context->setFormat(format);
            if (context->create()) {
                context->moveToThread(main);
                m_context = context.release();
            }
        }));
        m_maker->start();
        qApp->installEventFilter(this);
        // Post routines run while the platform is still there.
        qAddPostRoutine([] {
            delete instance;
            instance = nullptr;
        });
    }

    ~SharedContext() override
    {
        m_maker->wait();
        if (QOpenGLContext::globalShareContext() == m_context)
            qt_gl_set_global_share_context(nullptr);
        delete m_context;
    }

    // Waits for the context and hands it to Qt; the first caller that needs it wins.
    void install()
    {
        if (m_installed)
            return;
        m_installed = true;
        qApp->removeEventFilter(this);
        m_maker->wait();
        if (m_context)
            qt_gl_set_global_share_context(m_context);
    }

protected:
    // A window's native surface comes before its scene graph's context.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::PlatformSurface && watched->isWindowType()
            && static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated)
            install();
        return false;
    }

private:
    std::unique_ptr<QThread> m_maker;
    QOpenGLContext *m_context = nullptr;
    bool m_installed = false;
};

} // namespace

// The engine draws its pages with OpenGL into contexts shared with the
// global one. Where none could be made (a display without OpenGL, the
// offscreen platform, some virtual machines) it would crash on its first
// page, so no page is offered there at all.
static bool pagesCanBeDrawn()
{
    switch (QQuickWindow::graphicsApi()) {
    case QSGRendererInterface::OpenGL: {
        const QOpenGLContext *shared = QOpenGLContext::globalShareContext();
        return shared && shared->isValid();
    }
    case QSGRendererInterface::Software:
        return false;
    default:
        return true;
    }
}

EmbeddedWeb *EmbeddedWeb::instance()
{
    if (SharedContext::instance)
        SharedContext::instance->install();
    static EmbeddedWeb *const web = []() -> EmbeddedWeb * {
        if (!pagesCanBeDrawn())
            return nullptr;
        // Installed beside the program, else (a build that is not a
        // package's) where the build put it.
        const QStringList places = {
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(TOLLO_WEB_PLUGIN_RELATIVE "/tollo_web")),
#ifdef TOLLO_WEB_PLUGIN_BUILT
            QStringLiteral(TOLLO_WEB_PLUGIN_BUILT),
#endif
        };
        for (const QString &place : places) {
            QPluginLoader loader(place);
            if (auto *found = qobject_cast<EmbeddedWeb *>(loader.instance()))
                return found;
        }
        return nullptr;
    }();
    return web;
}

void EmbeddedWeb::prepareApplication()
{
    // What QtWebEngineQuick::initialize() does, without loading the engine:
    // Qt Quick draws with an API the engine can draw into, and a global
    // OpenGL context (prepareSharedContext) is shared by the engine's
    // contexts. The engine, loaded after the application exists, checks both.
    const auto api = QQuickWindow::graphicsApi();
    if (api != QSGRendererInterface::OpenGL && api != QSGRendererInterface::Vulkan && api != QSGRendererInterface::Metal
        && api != QSGRendererInterface::Direct3D11)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
#ifdef Q_OS_WIN
    qputenv("QT_D3DCREATE_MULTITHREADED", "1");
#endif
}

void EmbeddedWeb::settleGraphics()
{
    if (!SharedContext::instance)
        return;
    SharedContext::instance->install();
    if (QQuickWindow::graphicsApi() == QSGRendererInterface::OpenGL && !QOpenGLContext::globalShareContext())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

void EmbeddedWeb::prepareSharedContext()
{
    if (!SharedContext::instance && qApp && !QOpenGLContext::globalShareContext())
        SharedContext::instance = new SharedContext;
}
