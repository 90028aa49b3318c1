#pragma once

#include "l10n/strings.h"
#include "models.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>

// The timetable and the open deadlines as an iCalendar file for the
// desktop's calendar. Times are written in UTC, so each entry keeps the
// school's wall time whatever zone the calendar shows. UIDs come from the
// records' ids, and each entry carries a SEQUENCE that grows when what it
// says changes: importing a newer file updates the entries instead of
// adding copies, and an entry that is gone since the last file (a lesson
// taken off the timetable, a deadline ticked off) comes back cancelled.
namespace CalendarExport {

// What an earlier file said of one entry: enough to tell whether it changed
// and, once it is gone, to cancel it.
struct Written {
    QString hash;
    int sequence = 0;
    QDateTime start;
    QDateTime modified;
    QString summary;
    bool cancelled = false;
    // A deadline; otherwise a timetable entry.
    bool deadline = false;
};
// By UID.
using Record = QMap<QString, Written>;

inline constexpr auto fileName = "tollo_calendar_export.json";
// What the files of this account said so far; empty when there is none or it does not read.
Record loadRecord();
// Failed writes are silent: the next file then starts its sequences afresh.
void saveRecord(const Record &record);
// Signing out or changing account forgets it with the other per-account files.
void clearRecord();

struct Result {
    QByteArray file;
    // To be kept once the file is saved.
    Record record;
    int entries = 0;
    int deadlines = 0;
    int cancelled = 0;
};

// What the export knows in full. An earlier timetable entry that starts in
// one of the `weeks` (week starts) and is no longer there was removed; one
// that starts elsewhere is only out of sight and is left alone. With `work`
// the open work is the whole of it, so a deadline that is gone was ticked
// off, handed in or withdrawn.
struct Coverage {
    QSet<QDateTime> weeks;
    bool work = false;
};

// Entries without an id are left out: they would get a new UID each time.
Result build(const QList<CalendarEvent> &events, const QList<Homework> &openWork, const L &l, const QDateTime &stamp,
             const Coverage &covered, const Record &previous);

QString eventUid(const CalendarEvent &event);
QString deadlineUid(const Homework &work);

} // namespace CalendarExport
