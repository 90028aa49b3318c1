#include "export_target.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

} // namespace

namespace ExportTarget {

QString suggestion(const QString &fileName)
{
    return QDir::toNativeSeparators(QDir(documentsFolder()).filePath(fileName));
}

QString resolve(const QString &given, const QString &fileName)
{
    QString path = QDir::fromNativeSeparators(given.trimmed());
    if (path.isEmpty())
        return {};
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    path = QDir(documentsFolder()).absoluteFilePath(path);
    if (QFileInfo(path).isDir())
        path = QDir(path).filePath(fileName);
    return path;
}

} // namespace ExportTarget
