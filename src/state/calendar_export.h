#pragma once

#include "l10n/strings.h"
#include "models.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>

#include <optional>

// The timetable and the open deadlines as an iCalendar file for the
// desktop's calendar. Times are written in UTC: each entry keeps its
// instant, and the calendar shows it in its own zone. UIDs come from the
// records' ids, and each entry carries a SEQUENCE that grows when what it
// says changes and never goes down for a UID, not even after the record of
// earlier files is lost (it starts from the time of the change): a calendar
// that reads a newer file updates the entries instead of adding copies, and
// an entry that is gone since the last file (a lesson taken off the
// timetable, a deadline ticked off) comes back cancelled or is left out.
namespace CalendarExport {

// What an earlier file said of one entry: enough to tell whether it changed,
// to say it again and, once it is gone, to cancel it as it was.
struct Written {
    QString hash;
    int sequence = 0;
    QDateTime start;
    // None for a moment in time.
    std::optional<QDateTime> end;
    QDateTime modified;
    QString summary;
    QString location;
    QString description;
    QString category;
    bool cancelled = false;
    bool transparent = false;
    // A deadline; otherwise a timetable entry.
    bool deadline = false;

    bool operator==(const Written &) const = default;
};
// By UID.
using Record = QMap<QString, Written>;

inline constexpr auto fileName = "tollo_calendar_export.json";
// What the files of this account said so far (those the student saved, or
// under `name` another series of files); empty when there is none or it does not read.
Record loadRecord(const char *name = fileName);
// Before the file it describes: a file is written only once its record is
// kept. The platform's reason when it cannot be.
std::optional<QString> saveRecord(const Record &record, const char *name = fileName);
// Signing out or changing account forgets it with the other per-account files.
void clearRecord(const char *name = fileName);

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
    // A file the calendar reads in full each time (a subscription): what is
    // gone is left out rather than cancelled, and what is out of sight is
    // said again as it was last.
    bool whole = false;
};

// Entries without an id are left out: they would get a new UID each time.
Result build(const QList<CalendarEvent> &events, const QList<Homework> &openWork, const L &l, const QDateTime &stamp,
             const Coverage &covered, const Record &previous);

QString eventUid(const CalendarEvent &event);
QString deadlineUid(const Homework &work);

} // namespace CalendarExport
