#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The desktop's own dialog for where to save a file: the file chooser of
// the desktop portal where the session has one. Where there is none, open()
// says so and the caller asks in its own way.
class DesktopSaveDialog : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    // True when the desktop's dialog is on its way; it ends in accepted(),
    // rejected() or failed().
    Q_INVOKABLE bool open(const QString &title, const QString &suggestedPath);

    // The absolute path of what the student typed, a folder taking the
    // suggestion's file name (see ExportTarget::resolve).
    Q_INVOKABLE static QString resolve(const QString &given, const QString &suggestedPath);
    Q_INVOKABLE static bool exists(const QString &path);
    // file: URLs for the file dialogs of the toolkit.
    Q_INVOKABLE static QUrl fileUrl(const QString &path);
    Q_INVOKABLE static QUrl folderUrl(const QString &path);
    Q_INVOKABLE static QString localPath(const QUrl &url);
    Q_INVOKABLE static QUrl homeFolder();

Q_SIGNALS:
    // The place the student chose; the desktop's dialog asked before
    // choosing an existing file.
    void accepted(const QString &path);
    void rejected();
    // The desktop could not show its dialog after all.
    void failed();

private Q_SLOTS:
    void response(uint code, const QVariantMap &results);

private:
    QString m_request;
};
