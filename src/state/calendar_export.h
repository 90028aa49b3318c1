#pragma once

#include "l10n/strings.h"
#include "models.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

// The timetable and the open deadlines as an iCalendar file for the
// desktop's calendar. Times are written in UTC, so each entry keeps the
// school's wall time whatever zone the calendar shows. UIDs come from the
// records' ids: importing a newer file updates the entries instead of
// adding copies.
namespace CalendarExport {

// Entries without an id are left out: they would get a new UID each time.
QByteArray build(const QList<CalendarEvent> &events, const QList<Homework> &openWork, const L &l, const QDateTime &stamp);

QString eventUid(const CalendarEvent &event);
QString deadlineUid(const Homework &work);

} // namespace CalendarExport
