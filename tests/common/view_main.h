#pragma once

#include "embedded_web.h"

#include <QGuiApplication>
#include <QTest>

// View tests draw on the display when there is one (Xvfb with OpenGL under
// scripts/test), so that screenshots show what a student sees; offscreen otherwise.
#define TOLLO_VIEW_TEST_MAIN(TestClass)                                                                                \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))                                                                   \
            qputenv("QT_QPA_PLATFORM", "xcb");                                                                         \
        EmbeddedWeb::prepareApplication();                                                                             \
        QGuiApplication app(argc, argv);                                                                               \
        TolloApp::setupApplication();                                                                                  \
        TestClass test;                                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
