#pragma once

#include <QString>

// Where a file the student exports goes: the documents folder unless they
// type another place.
namespace ExportTarget {

// The documents folder (the home folder when there is none) joined with `fileName`, as shown.
QString suggestion(const QString &fileName);
// The path for what the student typed: "~" is the home folder, a relative
// path is taken from the documents folder, a folder gets `fileName`.
// Empty when nothing was typed.
QString resolve(const QString &given, const QString &fileName);

} // namespace ExportTarget
