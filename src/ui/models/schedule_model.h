#pragma once

#include "row_list_model.h"
#include "screen_model.h"

#include "app_state.h"

#include <QDateTime>
#include <QtQml/qqmlregistration.h>

// One day of the week strip or one column header of the week grid.
struct DayRow {
    QDateTime day;
    QString weekday;
    QString dayNumber;
    QString longDay;
    bool selected = false;
    bool today = false;
    // Something other than a cancelled lesson starts that day.
    bool hasEvents = false;

    const QDateTime &key() const { return day; }
    bool operator==(const DayRow &) const = default;
};

class DayListModel : public RowListModel<DayRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("filled by a screen's model")

public:
    enum Role { DayRole = Qt::UserRole + 1, WeekdayRole, DayNumberRole, LongDayRole, SelectedRole, TodayRole, HasEventsRole };

    using RowListModel::RowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

// One timetable entry placed on a timeline: its column (the day in the week
// grid), its top and height in pixels, and its ready texts.
struct TimelineBlock {
    QString eventId;
    QString subject;
    QString kindName;
    bool cancelled = false;
    bool exam = false;
    bool isNow = false;
    // "08:00–08:45 · Room 204".
    QString info;
    int column = 0;
    double top = 0;
    double height = 0;
    QString spokenName;

    // An entry that crosses midnight has a block in each of its days.
    std::pair<QString, int> key() const { return {eventId, column}; }
    bool operator==(const TimelineBlock &) const = default;
};

class TimelineListModel : public RowListModel<TimelineBlock>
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
        IsNowRole,
        InfoRole,
        ColumnRole,
        TopRole,
        BlockHeightRole,
        SpokenNameRole,
    };

    using RowListModel::RowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

// The lesson detail as drawn.
struct LessonDetailRow {
    Q_GADGET
    QML_VALUE_TYPE(lessonDetailRow)
    Q_PROPERTY(bool valid MEMBER valid)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(bool cancelled MEMBER cancelled)
    // The kind's name for anything but a plain lesson; empty otherwise.
    Q_PROPERTY(QString kindLine MEMBER kindLine)
    Q_PROPERTY(bool exam MEMBER exam)
    // "Wednesday 12 March · 08:00–08:45", or the two lines of an entry that crosses midnight.
    Q_PROPERTY(QString timeLine MEMBER timeLine)
    Q_PROPERTY(QString endLine MEMBER endLine)
    Q_PROPERTY(QString topic MEMBER topic)
    Q_PROPERTY(QString teacher MEMBER teacher)
    Q_PROPERTY(QString room MEMBER room)
    Q_PROPERTY(QString schoolStatus MEMBER schoolStatus)
    Q_PROPERTY(QString mode MEMBER mode)

public:
    bool valid = false;
    QString title;
    bool cancelled = false;
    QString kindLine;
    bool exam = false;
    QString timeLine;
    QString endLine;
    QString topic;
    QString teacher;
    QString room;
    QString schoolStatus;
    QString mode;

    static LessonDetailRow of(const CalendarEvent &event, const Fmt &fmt);
};

// An hour label behind a timeline and where its hairline lies.
struct HourRow {
    Q_GADGET
    QML_VALUE_TYPE(hourRow)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(double y MEMBER y)
public:
    QString label;
    double y = 0;

    bool operator==(const HourRow &) const = default;
};

// Hours of a timeline: from the first hour that holds an entry (08:00 at
// the latest) to the last (15:00 at the earliest), in school wall-clock time.
namespace TimelineSpan {
int start(const QList<CalendarEvent> &events);
int end(const QList<CalendarEvent> &events);
// Hours since `startHour` on `day`'s wall clock; an entry that runs past
// midnight keeps counting. Clock changes never move an entry off its wall time.
double wallHours(const QDateTime &t, const QDateTime &day, int startHour);
} // namespace TimelineSpan

// The Schedule tab as drawn for one selected day, from the state's timetable
// at a fresh clock reading: the week strip, the day's timeline (narrow) and
// the week grid (wide), each with why it is empty. Rebuilt on every change of
// the state and the language, and every minute while shown, so the now line moves.
class ScheduleModel : public ClockedScreenModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY textScaleChanged)
    Q_PROPERTY(QDateTime selectedDay READ selectedDay NOTIFY changed)

    Q_PROPERTY(QString monthYear READ monthYear NOTIFY changed)
    Q_PROPERTY(bool selectedIsToday READ selectedIsToday NOTIFY changed)
    Q_PROPERTY(QString selectedLongDay READ selectedLongDay NOTIFY changed)
    Q_PROPERTY(QString updatedText READ updatedText NOTIFY changed)
    Q_PROPERTY(bool loadingWeek READ loadingWeek NOTIFY changed)

    Q_PROPERTY(DayListModel *days READ days CONSTANT)
    Q_PROPERTY(View dayView READ dayView NOTIFY changed)
    Q_PROPERTY(bool plainList READ plainList NOTIFY changed)
    Q_PROPERTY(TimelineListModel *dayBlocks READ dayBlocks CONSTANT)
    Q_PROPERTY(QList<HourRow> dayHours READ dayHours NOTIFY changed)
    Q_PROPERTY(double dayHeight READ dayHeight NOTIFY changed)
    Q_PROPERTY(double dayNowY READ dayNowY NOTIFY changed)

    Q_PROPERTY(DayListModel *weekDays READ weekDays CONSTANT)
    Q_PROPERTY(View weekView READ weekView NOTIFY changed)
    Q_PROPERTY(TimelineListModel *weekBlocks READ weekBlocks CONSTANT)
    Q_PROPERTY(QList<HourRow> weekHours READ weekHours NOTIFY changed)
    Q_PROPERTY(double weekHeight READ weekHeight NOTIFY changed)
    Q_PROPERTY(double weekNowY READ weekNowY NOTIFY changed)
    Q_PROPERTY(int weekNowColumn READ weekNowColumn NOTIFY changed)

public:
    // What fills the day or the week.
    enum class View { Entries, Loading, Empty, Failed };
    Q_ENUM(View)

    static constexpr double dayHourHeight = 68;
    static constexpr double weekHourHeight = 72;

    explicit ScheduleModel(QObject *parent = nullptr);

    double textScale() const { return m_textScale; }
    void setTextScale(double scale);
    QDateTime selectedDay() const { return m_selectedDay; }

    QString monthYear() const { return m_monthYear; }
    bool selectedIsToday() const { return m_selectedIsToday; }
    QString selectedLongDay() const { return m_selectedLongDay; }
    QString updatedText() const { return m_updatedText; }
    bool loadingWeek() const { return m_loadingWeek; }
    DayListModel *days() { return &m_days; }
    View dayView() const { return m_dayView; }
    bool plainList() const { return m_plainList; }
    TimelineListModel *dayBlocks() { return &m_dayBlocks; }
    QList<HourRow> dayHours() const { return m_dayHours; }
    double dayHeight() const { return m_dayHeight; }
    double dayNowY() const { return m_dayNowY; }
    DayListModel *weekDays() { return &m_weekDays; }
    View weekView() const { return m_weekView; }
    TimelineListModel *weekBlocks() { return &m_weekBlocks; }
    QList<HourRow> weekHours() const { return m_weekHours; }
    double weekHeight() const { return m_weekHeight; }
    double weekNowY() const { return m_weekNowY; }
    int weekNowColumn() const { return m_weekNowColumn; }

    Q_INVOKABLE void rebuild() override;
    // Selects a day; a new week is fetched when it is not loaded yet.
    Q_INVOKABLE void select(const QDateTime &day);
    // The same weekday n weeks later (or earlier).
    Q_INVOKABLE void shift(int weeks);
    Q_INVOKABLE void shiftDays(int days);
    Q_INVOKABLE void goToday();
    // Fetches the selected week; `force` fetches it again even when loaded.
    Q_INVOKABLE void ensure(bool force = false);
    // The detail of one entry of the loaded weeks; invalid when it is not there.
    Q_INVOKABLE LessonDetailRow lesson(const QString &eventId) const;
    // The day an entry starts on, for selecting it; invalid when unknown.
    Q_INVOKABLE QDateTime dayOf(const QString &eventId) const;
    // Writes every loaded week's entries and the open deadlines to a local
    // iCalendar file (a path; "~/" is the home folder, a bare name goes to the
    // documents folder); returns the sentence to show, success or failure.
    Q_INVOKABLE QString exportCalendar(const QString &path) const;
    // Where the export goes unless the student says otherwise.
    Q_INVOKABLE QString exportSuggestion() const;
    // The entries an export holds: the loaded weeks and the weeks ahead, once each.
    QList<CalendarEvent> exportedEvents() const;

Q_SIGNALS:
    void textScaleChanged();
    void changed();

private:
    std::optional<CalendarEvent> find(const QString &eventId) const;

    double m_textScale = 1;
    QDateTime m_selectedDay;

    QString m_monthYear;
    bool m_selectedIsToday = true;
    QString m_selectedLongDay;
    QString m_updatedText;
    bool m_loadingWeek = false;
    DayListModel m_days;
    View m_dayView = View::Loading;
    bool m_plainList = false;
    TimelineListModel m_dayBlocks;
    QList<HourRow> m_dayHours;
    double m_dayHeight = 0;
    double m_dayNowY = -1;
    DayListModel m_weekDays;
    View m_weekView = View::Loading;
    TimelineListModel m_weekBlocks;
    QList<HourRow> m_weekHours;
    double m_weekHeight = 0;
    double m_weekNowY = -1;
    int m_weekNowColumn = -1;
};
