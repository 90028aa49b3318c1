#pragma once

#include <QString>

// Where a file the student exports goes: a folder that exists (the documents
// folder, else home) unless they choose another place.
namespace ExportTarget {

// The documents folder when it exists, otherwise the home folder.
QString startFolder();
// `fileName` in the start folder, as shown; when a file of that name is
// already there, "name (2).ext", "name (3).ext"… so an earlier export of
// another chat is not offered for replacing.
QString suggestion(const QString &fileName);
// The path for what the student typed: "~" is the home folder, a relative
// path is taken from the start folder, a folder gets `fileName`.
// Empty when nothing was typed.
QString resolve(const QString &given, const QString &fileName);

} // namespace ExportTarget
