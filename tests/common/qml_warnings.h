#pragma once

#include <QMutex>
#include <QRegularExpression>
#include <QStringList>
#include <QtGlobal>

#include <utility>

// What the QML engine complains of while the app runs (binding loops, type
// errors, properties that do not exist) is a fault of the views, even when
// the screen looks right: the fixture collects it and fails the suite on it.
// Every message still reaches the test log as before.
class QmlWarnings
{
public:
    // Once the test runs: the test library's own handler comes first.
    static void watch()
    {
        static const QtMessageHandler previous = qInstallMessageHandler(&QmlWarnings::handle);
        previousHandler() = previous;
    }

    static QStringList take()
    {
        QMutexLocker lock(&mutex());
        return std::exchange(seen(), {});
    }

    static bool isQmlWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtDebugMsg || type == QtInfoMsg)
            return false;
        // The web engine's page console speaks as "js": the school's page, not ours.
        if (context.category && qstrcmp(context.category, "js") == 0)
            return false;
        static const QRegularExpression location(QStringLiteral(R"(\.qml:\d+(:\d+)?: )"));
        return message.contains(location) || message.contains(QLatin1String("Binding loop"))
            || message.startsWith(QLatin1String("QQmlVMEMetaObject"))
            || (context.category && qstrcmp(context.category, "qml") == 0);
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (isQmlWarning(type, context, message)) {
            QMutexLocker lock(&mutex());
            seen() << message;
        }
        if (previousHandler())
            previousHandler()(type, context, message);
    }

    static QtMessageHandler &previousHandler()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static QStringList &seen()
    {
        static QStringList list;
        return list;
    }
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
};
