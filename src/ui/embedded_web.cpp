#include "embedded_web.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>
#include <QQuickWindow>

EmbeddedWeb *EmbeddedWeb::instance()
{
    static EmbeddedWeb *const web = []() -> EmbeddedWeb * {
        // Installed beside the program, else where the build put it.
        const QStringList places = {
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(TOLLO_WEB_PLUGIN_RELATIVE "/tollo_web")),
            QStringLiteral(TOLLO_WEB_PLUGIN_BUILT),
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
    // the application makes a global OpenGL context that the engine's
    // contexts share, and Qt Quick draws with an API the engine can draw
    // into. The engine, loaded after the application exists, checks both.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    const auto api = QQuickWindow::graphicsApi();
    if (api != QSGRendererInterface::OpenGL && api != QSGRendererInterface::Vulkan && api != QSGRendererInterface::Metal
        && api != QSGRendererInterface::Direct3D11)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
#ifdef Q_OS_WIN
    qputenv("QT_D3DCREATE_MULTITHREADED", "1");
#endif
}
