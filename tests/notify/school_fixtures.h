#pragma once

#include "json.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// Answers of the school system's stand-in, changed the way a later load finds them.
namespace SchoolFixtures {

inline QByteArray read(const char *name)
{
    QFile file(QStringLiteral(TOLLO_FIXTURES "/eskra/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The grades with new ones after the last: the school lists new grades at
// the end, so the earlier ones keep their places.
inline QByteArray gradesWithMore(const QStringList &courses)
{
    Json root = JsonUtil::parse(read("grades_student_list.json")).value_or(Json());
    Json &rows = root["data"][1]["rowsData"];
    for (const QString &course : courses)
        rows.push_back({{"ci_name", course.toStdString()}, {"column_name", "Unit test"}, {"group_name", "Term 1"}, {"grade", "9"}});
    return JsonUtil::dump(root);
}

// The homework list without its row that has no id: such a row gets a new
// id on every load, so it would be news every time.
inline QByteArray homeworkWithIds()
{
    Json root = JsonUtil::parse(read("my_homework_list.json")).value_or(Json());
    Json &rows = root["data"]["grid"]["rowsData"];
    Json kept = Json::array();
    for (const Json &row : rows) {
        if (row.contains("id") || row.contains("homework_id"))
            kept.push_back(row);
    }
    rows = kept;
    return JsonUtil::dump(root);
}

} // namespace SchoolFixtures
