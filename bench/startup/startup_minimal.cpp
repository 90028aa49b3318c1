// The reference: a minimal Qt Quick Controls (Material) window with a tab bar and a list.
#include "first_frame.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
import QtQuick.Controls.Material
ApplicationWindow {
    width: 1024; height: 720; visible: true; title: "Reference"
    header: TabBar {
        Repeater { model: ["Today", "Schedule", "Homework", "Grades", "Tutor"]; TabButton { text: modelData } }
    }
    ListView {
        anchors.fill: parent
        model: 40
        delegate: ItemDelegate { width: ListView.view.width; text: "Row " + index }
    }
})");
    // A load failure exits with status 1, which the driver counts as a failed start.
    if (engine.rootObjects().isEmpty())
        return 1;
    // The readiness test is always true, so the very first swapped frame prints the time and ends
    // the process.
    reportFirstFrame(qobject_cast<QQuickWindow *>(engine.rootObjects().first()), [] { return true; });
    return app.exec();
}
