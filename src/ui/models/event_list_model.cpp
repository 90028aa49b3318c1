/*
 * Turns timetable events into the rows of an event card list and serves them to QML by role.
 * EventRow::of copies the event's fields, converts the place-and-time spans twice, once into
 * SpanRow values for styled drawing and once into plain text, and builds the screen-reader name
 * from them. EventListModel only reads rows back out by role.
 */
#include "event_list_model.h"

QList<SpanRow> spanList(const QList<StyledSpan> &spans)
{
    QList<SpanRow> out;
    out.reserve(spans.size());
    for (const StyledSpan &s : spans)
        out.append({s.text, s.tone == StyledSpan::Tone::primary, s.weight != StyledSpan::Weight::normal});
    return out;
}

QString plainText(const QList<StyledSpan> &spans)
{
    QString out;
    for (const StyledSpan &s : spans)
        out += s.text;
    return out;
}

EventRow EventRow::of(const CalendarEvent &event, const Fmt &fmt)
{
    const L &l = fmt.strings();
    const auto where = whereAndWhen(fmt, event);
    EventRow row;
    row.eventId = event.id;
    row.subject = event.subject;
    row.kindName = eventKindName(event.kind);
    // Both flags come from the single kind, so a row is never both cancelled and an exam.
    row.cancelled = event.kind == EventKind::lessonCancelled;
    row.exam = event.kind == EventKind::exam;
    row.where = spanList(where);
    row.wherePlain = plainText(where);
    // A missing teacher and one of only spaces both end empty and are then left out of the spoken
    // name.
    row.teacher = event.teacher.value_or(QString()).trimmed();
    QStringList spoken{event.subject};
    if (row.exam)
        spoken << l.translate("EventCard", "Exam");
    if (row.cancelled)
        spoken << l.translate("EventCard", "Cancelled");
    spoken << row.wherePlain;
    if (!row.teacher.isEmpty())
        spoken << row.teacher;
    // For example "Physics, Exam, Room 204 · 08:00–08:45" followed by the teacher when there is
    // one.
    row.spokenName = spoken.join(QStringLiteral(", "));
    return row;
}

QVariant EventListModel::data(const QModelIndex &index, int role) const
{
    const EventRow *r = rowAt(index);
    if (!r)
        return {};
    switch (role) {
    case EventIdRole: return r->eventId;
    case SubjectRole: return r->subject;
    case KindNameRole: return r->kindName;
    case CancelledRole: return r->cancelled;
    case ExamRole: return r->exam;
    // The spans go out as a list of spanRow values for a view to draw piece by piece.
    case WhereRole: return QVariant::fromValue(r->where);
    case WherePlainRole: return r->wherePlain;
    case TeacherRole: return r->teacher;
    case SpokenNameRole: return r->spokenName;
    }
    return {};
}

QHash<int, QByteArray> EventListModel::roleNames() const
{
    return {
        {EventIdRole, "eventId"},
        {SubjectRole, "subject"},
        {KindNameRole, "kindName"},
        {CancelledRole, "cancelled"},
        {ExamRole, "exam"},
        {WhereRole, "where"},
        {WherePlainRole, "wherePlain"},
        {TeacherRole, "teacher"},
        {SpokenNameRole, "spokenName"},
    };
}
