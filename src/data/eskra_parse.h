#pragma once

#include "json.h"
#include "models.h"

#include <QList>

#include <optional>

// Turns the school system's JSON answers into records. Rows that lack what a
// record needs are skipped; a wrong overall shape throws
// SchoolException(badResponse) (a nameless profile: unauthorized).
// Never throws anything else, whatever the input.
namespace EskraParse {

SchoolUser parseUser(const Json &json);
QList<CalendarEvent> parseCalendar(const Json &json, const QDateTime &from, const QDateTime &to);
std::optional<CalendarEvent> parseEvent(const Json &row, EventKind kind);
QList<Homework> parseHomeworkList(const Json &json);
Homework parseHomework(const Json &row);
QList<Grade> parseGrades(const Json &json);
std::optional<Grade> parseGrade(const Json &row, int position);
HomeworkDetail parseHomeworkDetail(const Json &json);

// The list of row objects wherever a view nests it: a "rowsData" array of
// objects, looked for depth-first with object members in key order.
// Points into `json`; nullptr when there is none.
const Json *findRows(const Json &json);

// The id of an assignment the school sends without one: 32 lower-case
// hexadecimal digits from its course, title, type and deadline, the same on
// every load; `occurrence` tells apart rows that say the same.
QString derivedHomeworkId(const Homework &h, int occurrence);

} // namespace EskraParse
