/*
 * Chooses where an exported file is saved: a start folder that exists, a suggested name there that
 * avoids files already present, and the final path built from what the student typed. suggestion
 * and resolve both build on startFolder.
 */
#include "export_target.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ExportTarget {

QString startFolder()
{
    // A fresh account often has no documents folder yet; a path in it would
    // fail to save.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString suggestion(const QString &fileName)
{
    const QDir folder(startFolder());
    const QFileInfo name(fileName);
    const QString base = name.completeBaseName();
    const QString suffix = name.suffix().isEmpty() ? QString() : QLatin1Char('.') + name.suffix();
    QString candidate = fileName;
    // Stops at the first free name or once n reaches 1000. The base keeps all but the last suffix,
    // so a taken "archive.tar.gz" becomes "archive.tar (2).gz".
    for (int n = 2; QFileInfo::exists(folder.filePath(candidate)) && n < 1000; ++n)
        candidate = QStringLiteral("%1 (%2)%3").arg(base, QString::number(n), suffix);
    return QDir::toNativeSeparators(folder.filePath(candidate));
}

QString resolve(const QString &given, const QString &fileName)
{
    QString path = QDir::fromNativeSeparators(given.trimmed());
    if (path.isEmpty())
        return {};
    // Only "~" alone or a leading "~/" is expanded; "~name" stays a relative name.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    // absoluteFilePath keeps an absolute path as it is and resolves a relative one from the start
    // folder.
    path = QDir(startFolder()).absoluteFilePath(path);
    // An existing folder gets the file name appended; a path that does not exist yet is taken as
    // the file itself.
    if (QFileInfo(path).isDir())
        path = QDir(path).filePath(fileName);
    return path;
}

} // namespace ExportTarget
