// The real composition, started as the app starts, ending at the first frame of Today.
#include "first_frame.h"
#include "tollo_app.h"
#include "tollo_main.h"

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
    // The program as it ships; the window is watched from the moment it
    // exists, since its first frame may come before the start ends.
    return runTollo(argc, argv, [](TolloApp &tollo) {
        QObject::connect(&tollo.engine(), &QQmlApplicationEngine::objectCreated, [](QObject *object) {
            if (auto *window = qobject_cast<QQuickWindow *>(object))
                reportFirstFrame(window, [window] { return todayShown(window->contentItem()); });
        });
    });
}
