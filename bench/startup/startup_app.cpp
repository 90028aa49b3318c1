// The real composition, started as the app starts, ending at the first frame of Today.
#include "embedded_web.h"
#include "first_frame.h"
#include "tollo_app.h"

#include <QGuiApplication>
#include <QQuickItem>

namespace {

bool todayShown(QQuickItem *item)
{
    if (!item || !item->isVisible())
        return false;
    if (item->objectName() == QLatin1String("todayScreen"))
        return true;
    for (QQuickItem *child : item->childItems())
        if (todayShown(child))
            return true;
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    EmbeddedWeb::prepareApplication();
    QGuiApplication app(argc, argv);
    TolloApp::setupApplication();

    TolloApp tollo(Storage::open());
    // The window is watched from the moment it exists: the start goes on
    // after it (notifications), and its first frame may come before that ends.
    QObject::connect(&tollo.engine(), &QQmlApplicationEngine::objectCreated, [](QObject *object) {
        if (auto *window = qobject_cast<QQuickWindow *>(object))
            reportFirstFrame(window, [window] { return todayShown(window->contentItem()); });
    });
    auto started = tollo.start().then([](bool ok) {
        if (!ok)
            std::_Exit(1);
    });
    return app.exec();
}
