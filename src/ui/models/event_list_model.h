#pragma once

#include "row_list_model.h"

#include "app_state.h"

#include <QtQml/qqmlregistration.h>

// A piece of a styled line: the room in the primary colour, the times secondary.
struct SpanRow {
    Q_GADGET
    QML_VALUE_TYPE(spanRow)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool primary MEMBER primary)
    Q_PROPERTY(bool strong MEMBER strong)
public:
    QString text;
    bool primary = false;
    bool strong = false;

    bool operator==(const SpanRow &) const = default;
};

// One timetable entry as an event card draws it.
struct EventRow {
    QString eventId;
    QString subject;
    // The event's kind by name, for its colour.
    QString kindName;
    bool cancelled = false;
    bool exam = false;
    // "Room 204 · 08:00–08:45" as spans and as plain text.
    QList<SpanRow> where;
    QString wherePlain;
    QString teacher;
    // What a screen reader announces for the card: subject, tags, room and time.
    QString spokenName;

    bool operator==(const EventRow &) const = default;

    static EventRow of(const CalendarEvent &event, const Fmt &fmt);
};

// Spans of a styled line, for the views.
QList<SpanRow> spanList(const QList<StyledSpan> &spans);
QString plainText(const QList<StyledSpan> &spans);

class EventListModel : public RowListModel<EventRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("filled by a screen's model")

public:
    enum Role {
        EventIdRole = Qt::UserRole + 1,
        SubjectRole,
        KindNameRole,
        CancelledRole,
        ExamRole,
        WhereRole,
        WherePlainRole,
        TeacherRole,
        SpokenNameRole,
    };

    using RowListModel::RowListModel;


    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};
