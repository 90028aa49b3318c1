#include "calendar_export.h"

#include <libical/ical.h>

#include <memory>

namespace {

struct ComponentFree {
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

icaltimetype utc(const QDateTime &t)
{
    return icaltime_from_timet_with_zone(static_cast<time_t>(t.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
}

void addText(icalcomponent *c, icalproperty *(*make)(const char *), const QString &text)
{
    if (!text.trimmed().isEmpty())
        icalcomponent_add_property(c, make(text.trimmed().toUtf8().constData()));
}

} // namespace

namespace CalendarExport {

QString eventUid(const CalendarEvent &event)
{
    return QStringLiteral("event-%1@tollo").arg(event.id);
}

QString deadlineUid(const Homework &work)
{
    return QStringLiteral("deadline-%1@tollo").arg(work.id);
}

QByteArray build(const QList<CalendarEvent> &events, const QList<Homework> &openWork, const L &l, const QDateTime &stamp)
{
    Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Tollo//Tollo//EN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    const icaltimetype stamped = utc(stamp);

    for (const CalendarEvent &e : events) {
        if (e.id.isEmpty() || !e.start.isValid() || !e.end.isValid())
            continue;
        icalcomponent *ev = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        addText(ev, icalproperty_new_uid, eventUid(e));
        icalcomponent_add_property(ev, icalproperty_new_dtstamp(stamped));
        icalcomponent_add_property(ev, icalproperty_new_dtstart(utc(e.start)));
        icalcomponent_add_property(ev, icalproperty_new_dtend(utc(std::max(e.end, e.start))));
        const QString subject = e.subject.trimmed().isEmpty() ? l.translate("LessonDetail", "Untitled timetable entry") : e.subject;
        addText(ev, icalproperty_new_summary, subject);
        addText(ev, icalproperty_new_location, e.room.value_or(QString()));
        QStringList lines;
        switch (e.kind) {
        case EventKind::exam: lines << l.translate("LessonDetail", "Exam"); break;
        case EventKind::meeting: lines << l.translate("LessonDetail", "Meeting"); break;
        case EventKind::availability:
        case EventKind::other: lines << l.translate("LessonDetail", "Event"); break;
        case EventKind::lessonCancelled: lines << l.translate("LessonDetail", "Cancelled by school"); break;
        case EventKind::lesson: break;
        }
        if (e.kind == EventKind::exam)
            addText(ev, icalproperty_new_categories, l.translate("LessonDetail", "Exam"));
        if (e.teacher && !e.teacher->trimmed().isEmpty())
            lines << l.translate("CalendarExport", "Teacher: %1").arg(e.teacher->trimmed());
        if (e.topic && !e.topic->trimmed().isEmpty())
            lines << l.translate("CalendarExport", "Topic: %1").arg(e.topic->trimmed());
        addText(ev, icalproperty_new_description, lines.join(QLatin1Char('\n')));
        icalcomponent_add_property(ev, icalproperty_new_status(e.kind == EventKind::lessonCancelled ? ICAL_STATUS_CANCELLED : ICAL_STATUS_CONFIRMED));
        icalcomponent_add_component(calendar.get(), ev);
    }

    for (const Homework &h : openWork) {
        const std::optional<QDateTime> due = h.effectiveDeadline();
        if (h.id.isEmpty() || !due || !due->isValid())
            continue;
        icalcomponent *ev = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        addText(ev, icalproperty_new_uid, deadlineUid(h));
        icalcomponent_add_property(ev, icalproperty_new_dtstamp(stamped));
        icalcomponent_add_property(ev, icalproperty_new_dtstart(utc(*due)));
        icalcomponent_add_property(ev, icalproperty_new_dtend(utc(*due)));
        const QString title = h.title.trimmed().isEmpty() ? h.course : h.title;
        addText(ev, icalproperty_new_summary, l.translate("CalendarExport", "Due: %1").arg(title));
        addText(ev, icalproperty_new_description, h.course);
        // A moment in the day, not a block of busy time.
        icalcomponent_add_property(ev, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        icalcomponent_add_property(ev, icalproperty_new_status(ICAL_STATUS_CONFIRMED));
        icalcomponent_add_component(calendar.get(), ev);
    }

    char *text = icalcomponent_as_ical_string_r(calendar.get());
    QByteArray out(text);
    icalmemory_free_buffer(text);
    return out;
}

} // namespace CalendarExport
