/*
 * Builds the iCalendar file for a subscribed calendar from timetable events and open homework
 * deadlines, and keeps a per-UID record of what each earlier file said. build turns each event and
 * deadline into an Entry. revise compares the Entry's hash with the previous record to keep or
 * raise its SEQUENCE, and write emits it as a VEVENT. Entries the previous record holds but the
 * new lists lack are carried forward, re-emitted as cancelled, or dropped, depending on Coverage
 * and age. loadRecord and saveRecord move that record through Storage as JSON, in the same shape
 * build takes as `previous` and returns as result.record.
 */
#include "calendar_export.h"

#include "json.h"
#include "school_time.h"
#include "storage.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>

#include <libical/ical.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// The deleter lets build's Component free the VCALENDAR, with every VEVENT added to it, on each
// return path.
struct ComponentFree {
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// Written entries older than this are history: the calendar keeps them as
// they were last imported, and the record forgets them.
constexpr int keepDays = 56;

icaltimetype utc(const QDateTime &t)
{
    // Every time is written as a UTC date-time (the 0 means not an all-day date), so the file
    // needs no VTIMEZONE.
    return icaltime_from_timet_with_zone(static_cast<time_t>(t.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
}

// SEQUENCE of a new revision: the seconds since 2025 at the moment it is
// made, so one made later is higher even when the count of earlier ones is
// gone with the record (a sign-out, a record that could not be kept).
int sequenceAt(const QDateTime &stamp)
{
    static const QDateTime origin(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
    // A stamp before the origin gives 0. The upper bound leaves room for the +1 in revise.
    // Example: a stamp one day past the origin gives 86400.
    return int(std::clamp<qint64>(origin.secsTo(stamp), 0, std::numeric_limits<int>::max() - 1));
}

// One entry as it goes into the file.
struct Entry {
    QString uid;
    QDateTime start;
    // None for a moment in time (a deadline, an entry of no length): RFC 5545
    // wants DTEND after DTSTART, and DTSTART alone is a moment.
    std::optional<QDateTime> end;
    QString summary;
    QString location;
    QString description;
    QString category;
    bool cancelled = false;
    bool transparent = false;
    bool deadline = false;

    // The fields that decide the entry's text are streamed and hashed; a missing end goes in as
    // -1. The result is 64 hex characters of SHA-256.
    QString hash() const
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << uid << start.toSecsSinceEpoch() << (end ? end->toSecsSinceEpoch() : qint64(-1)) << summary << location
            << description << category << cancelled << transparent;
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }

    // What an earlier file said, as it said it.
    static Entry of(const QString &uid, const CalendarExport::Written &w)
    {
        Entry e;
        e.uid = uid;
        e.start = w.start;
        e.end = w.end;
        e.summary = w.summary;
        e.location = w.location;
        e.description = w.description;
        e.category = w.category;
        e.cancelled = w.cancelled;
        e.transparent = w.transparent;
        // deadline is copied too, so a carried-forward deadline is still judged by covered.work
        // rather than by its week.
        e.deadline = w.deadline;
        return e;
    }
};

// Absent and blank values both become an empty string, which addText then leaves out of the file.
QString trimmedOr(const std::optional<QString> &value)
{
    return value ? value->trimmed() : QString();
}

Entry entryOf(const CalendarEvent &e, const L &l)
{
    Entry out;
    out.uid = CalendarExport::eventUid(e);
    out.start = e.start;
    // An end not after the start makes the event a moment, written with no DTEND.
    if (e.end > e.start)
        out.end = e.end;
    // A blank subject gets a translated placeholder, so SUMMARY is never empty.
    out.summary = e.subject.trimmed().isEmpty() ? l.translate("LessonDetail", "Untitled timetable entry") : e.subject.trimmed();
    out.location = trimmedOr(e.room);
    QStringList lines;
    // Only the first description line depends on the kind: plain lessons get none, and
    // availability and other share the word "Event".
    switch (e.kind) {
    case EventKind::exam: lines << l.translate("LessonDetail", "Exam"); break;
    case EventKind::meeting: lines << l.translate("LessonDetail", "Meeting"); break;
    case EventKind::availability:
    case EventKind::other: lines << l.translate("LessonDetail", "Event"); break;
    case EventKind::lessonCancelled: lines << l.translate("LessonDetail", "Cancelled by school"); break;
    case EventKind::lesson: break;
    }
    if (e.kind == EventKind::exam)
        out.category = l.translate("LessonDetail", "Exam");
    if (!trimmedOr(e.teacher).isEmpty())
        lines << l.translate("CalendarExport", "Teacher: %1").arg(trimmedOr(e.teacher));
    if (!trimmedOr(e.topic).isEmpty())
        lines << l.translate("CalendarExport", "Topic: %1").arg(trimmedOr(e.topic));
    out.description = lines.join(QLatin1Char('\n'));
    // A lesson the school cancelled is still written, with STATUS:CANCELLED instead of CONFIRMED.
    out.cancelled = e.kind == EventKind::lessonCancelled;
    return out;
}

Entry entryOf(const Homework &h, const QDateTime &due, const L &l)
{
    Entry out;
    out.uid = CalendarExport::deadlineUid(h);
    out.start = due;
    // A blank title falls back to the course. Example: title "  ", course "Math" gives "Due:
    // Math".
    const QString title = h.title.trimmed().isEmpty() ? h.course.trimmed() : h.title.trimmed();
    out.summary = l.translate("CalendarExport", "Due: %1").arg(title);
    out.description = h.course.trimmed();
    // A moment in the day, not a block of busy time.
    out.transparent = true;
    out.deadline = true;
    return out;
}

// make is one of libical's property constructors; empty text adds no property at all.
void addText(icalcomponent *c, icalproperty *(*make)(const char *), const QString &text)
{
    if (!text.isEmpty())
        icalcomponent_add_property(c, make(text.toUtf8().constData()));
}

// DTSTAMP is this build's stamp, while SEQUENCE and LAST-MODIFIED come from w. An unchanged entry
// therefore keeps its older LAST-MODIFIED.
void write(icalcomponent *calendar, const Entry &e, const CalendarExport::Written &w, const QDateTime &stamp)
{
    icalcomponent *ev = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    addText(ev, icalproperty_new_uid, e.uid);
    icalcomponent_add_property(ev, icalproperty_new_dtstamp(utc(stamp)));
    icalcomponent_add_property(ev, icalproperty_new_sequence(w.sequence));
    icalcomponent_add_property(ev, icalproperty_new_lastmodified(utc(w.modified)));
    icalcomponent_add_property(ev, icalproperty_new_dtstart(utc(e.start)));
    if (e.end)
        icalcomponent_add_property(ev, icalproperty_new_dtend(utc(*e.end)));
    addText(ev, icalproperty_new_summary, e.summary);
    addText(ev, icalproperty_new_location, e.location);
    addText(ev, icalproperty_new_description, e.description);
    addText(ev, icalproperty_new_categories, e.category);
    if (e.transparent)
        icalcomponent_add_property(ev, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    icalcomponent_add_property(ev, icalproperty_new_status(e.cancelled ? ICAL_STATUS_CANCELLED : ICAL_STATUS_CONFIRMED));
    // The VEVENT is added as a child of the calendar and is freed with it.
    icalcomponent_add_component(calendar, ev);
}

// The same entry as before keeps its sequence; anything else it says is a revision.
CalendarExport::Written revise(const Entry &e, const CalendarExport::Record &previous, const QDateTime &stamp)
{
    CalendarExport::Written w;
    w.hash = e.hash();
    w.start = e.start;
    w.end = e.end;
    w.summary = e.summary;
    w.location = e.location;
    w.description = e.description;
    w.category = e.category;
    w.cancelled = e.cancelled;
    w.transparent = e.transparent;
    w.deadline = e.deadline;
    // These defaults stand for a UID the previous record does not have.
    w.modified = stamp;
    w.sequence = sequenceAt(stamp);
    const auto it = previous.find(e.uid);
    if (it == previous.end())
        return w;
    if (it->hash == w.hash) {
        w.sequence = it->sequence;
        // A record read without a modified time is invalid here and takes this build's stamp.
        w.modified = it->modified.isValid() ? it->modified : stamp;
    } else {
        // Example: previous sequence 5, stamp 1000 s after the origin gives max(6, 1000) = 1000.
        // Previous 1000 in the same second gives 1001, so a revision still rises.
        w.sequence = std::max(it->sequence + 1, w.sequence);
    }
    return w;
}

} // namespace

namespace CalendarExport {

QString eventUid(const CalendarEvent &event)
{
    // The UID depends only on the id, so the same event keeps its UID across builds and matches
    // its record key.
    return QStringLiteral("event-%1@tollo").arg(event.id);
}

QString deadlineUid(const Homework &work)
{
    return QStringLiteral("deadline-%1@tollo").arg(work.id);
}

Result build(const QList<CalendarEvent> &events, const QList<Homework> &openWork, const L &l, const QDateTime &stamp,
             const Coverage &covered, const Record &previous)
{
    Result result;
    Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Tollo//Tollo//EN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    // A published timetable, not an invitation to answer.
    icalcomponent_add_property(calendar.get(), icalproperty_new_method(ICAL_METHOD_PUBLISH));

    // A UID already written in this build is skipped, so the first occurrence wins. The return
    // value tells the caller whether to count it.
    auto add = [&](const Entry &e) {
        if (result.record.contains(e.uid))
            return false;
        const Written w = revise(e, previous, stamp);
        write(calendar.get(), e, w, stamp);
        result.record.insert(e.uid, w);
        return true;
    };

    for (const CalendarEvent &e : events) {
        // Events without an id or valid times are neither written nor counted.
        if (e.id.isEmpty() || !e.start.isValid() || !e.end.isValid())
            continue;
        result.entries += add(entryOf(e, l)) ? 1 : 0;
    }
    for (const Homework &h : openWork) {
        // Homework without a valid effective deadline gets no entry.
        const std::optional<QDateTime> due = h.effectiveDeadline();
        if (h.id.isEmpty() || !due || !due->isValid())
            continue;
        result.deadlines += add(entryOf(h, *due, l)) ? 1 : 0;
    }

    // What an earlier file had and this one has not.
    const QDateTime forgetBefore = stamp.addDays(-keepDays);
    for (auto it = previous.begin(); it != previous.end(); ++it) {
        // Record entries with an invalid start, or a start more than keepDays before the stamp,
        // leave both the file and the new record.
        if (result.record.contains(it.key()) || !it->start.isValid() || it->start < forgetBefore)
            continue;
        // An entry counts as gone only when this build covered where it would be: deadlines when
        // covered.work is set, events when their week start is in covered.weeks. Example: a lesson
        // whose week was loaded but is absent from events is gone.
        const bool gone = it->deadline ? covered.work : covered.weeks.contains(SchoolTime::weekStart(it->start));
        if (!gone) {
            // An entry outside what was covered is kept exactly as recorded, with its old
            // sequence.
            result.record.insert(it.key(), *it);
            // A calendar that reads the whole file would lose what it does not repeat.
            if (covered.whole)
                write(calendar.get(), Entry::of(it.key(), *it), *it, stamp);
            continue;
        }
        // In a whole-file build a gone entry is simply left out of both the file and the record.
        if (covered.whole)
            continue;
        // Where and how long it was stays: a cancelled lesson is still the
        // lesson that was cancelled, not a moment of nothing.
        Entry e = Entry::of(it.key(), *it);
        // cancelled is part of the hash, so the first time revise sees the change it raises the
        // sequence. On later builds the record already holds the cancelled version, the hashes
        // match, and the sequence stays.
        e.cancelled = true;
        // Cancelled once, it stays as it was: a later file says the same again
        // for a calendar that missed the earlier one.
        const Written w = revise(e, previous, stamp);
        write(calendar.get(), e, w, stamp);
        result.record.insert(e.uid, w);
        ++result.cancelled;
    }

    // The _r variant hands back a buffer the caller owns; it is freed after being copied into the
    // QByteArray.
    char *text = icalcomponent_as_ical_string_r(calendar.get());
    result.file = QByteArray(text);
    icalmemory_free_buffer(text);
    return result;
}

Record loadRecord(const char *name)
{
    Record record;
    // Without open storage the record is empty, so build treats every entry as new.
    if (!Storage::isOpen())
        return record;
    const std::optional<Json> root = Storage::instance().readJson(QString::fromLatin1(name));
    if (!root || !root->is_object())
        return record;
    const auto entries = root->find("entries");
    if (entries == root->end() || !entries->is_object())
        return record;
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        // An entry that does not read is dropped: its next file starts it afresh.
        try {
            const Json &j = it.value();
            JsonUtil::requireObject(j);
            Written w;
            w.hash = JsonUtil::requireString(j, "hash");
            // A missing or non-integer sequence throws Json::exception, which drops this entry in
            // the catch below.
            w.sequence = j.at("sequence").get<int>();
            w.start = JsonUtil::requireInstant(j, "start");
            // A missing modified time becomes an invalid QDateTime, which revise replaces with its
            // stamp.
            w.modified = JsonUtil::lenientInstant(j, "modified").value_or(QDateTime());
            w.end = JsonUtil::lenientInstant(j, "end");
            w.summary = JsonUtil::stringOrEmpty(j, "summary");
            w.location = JsonUtil::stringOrEmpty(j, "location");
            w.description = JsonUtil::stringOrEmpty(j, "description");
            w.category = JsonUtil::stringOrEmpty(j, "category");
            w.cancelled = j.value("cancelled", false);
            w.transparent = j.value("transparent", false);
            w.deadline = j.value("deadline", false);
            // Entries with a negative sequence or an empty key are skipped rather than kept.
            if (w.sequence < 0 || it.key().empty())
                continue;
            record.insert(JsonUtil::qstr(it.key()), w);
        } catch (const JsonShapeError &) {
        } catch (const Json::exception &) {
        }
    }
    return record;
}

std::optional<QString> saveRecord(const Record &record, const char *name)
{
    if (!Storage::isOpen())
        return QStringLiteral("No application-support directory");
    Json entries = Json::object();
    for (auto it = record.begin(); it != record.end(); ++it) {
        Json j = Json::object();
        j["hash"] = JsonUtil::str(it->hash);
        j["sequence"] = it->sequence;
        j["start"] = JsonUtil::str(JsonUtil::isoUtc(it->start));
        j["end"] = JsonUtil::optionalToJson(it->end);
        // An invalid modified time is saved as an absent value, and loadRecord reads it back as
        // invalid.
        j["modified"] = JsonUtil::optionalToJson(it->modified.isValid() ? std::optional(it->modified) : std::nullopt);
        j["summary"] = JsonUtil::str(it->summary);
        j["location"] = JsonUtil::str(it->location);
        j["description"] = JsonUtil::str(it->description);
        j["category"] = JsonUtil::str(it->category);
        j["cancelled"] = it->cancelled;
        j["transparent"] = it->transparent;
        j["deadline"] = it->deadline;
        entries[JsonUtil::str(it.key())] = std::move(j);
    }
    Json root = Json::object();
    root["entries"] = std::move(entries);
    try {
        // A write failure is returned as its message rather than thrown.
        Storage::instance().writeBytes(QString::fromLatin1(name), JsonUtil::dump(root));
    } catch (const std::exception &e) {
        return QString::fromStdString(e.what());
    }
    return std::nullopt;
}

void clearRecord(const char *name)
{
    // Without open storage there is no stored record to remove.
    if (Storage::isOpen())
        Storage::instance().remove(QString::fromLatin1(name));
}

} // namespace CalendarExport
