/*
 * Builds the schedule screen from the AppState into four row lists: the seven-day strip, the week
 * grid's columns, the selected day's timeline blocks and the week's timeline blocks. rebuild
 * recomputes all of them, along with hour labels, heights and now-line positions, and hands them
 * over through setRows. The TimelineSpan functions choose each timeline's hour range and place
 * blocks by wall-clock hours from that range's start. select and the shift helpers change the
 * selected day and ask the state for a week's data only when the week changes. Detail rows, day
 * lookup and calendar export find events by id in the week's events, then in the general list.
 */
#include "schedule_model.h"

#include "calendar_export.h"
#include "export_target.h"

#include <QDir>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

QString provided(const std::optional<QString> &text)
{
    // An absent value and a value that is only whitespace both give an empty string.
    return text ? text->trimmed() : QString();
}

QList<HourRow> hourRows(int start, int end, double hourHeight)
{
    QList<HourRow> out;
    for (int h = start; h <= end; ++h)
        out.append({QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')), (h - start) * hourHeight - 7});
    return out;
}

bool countsForDot(const CalendarEvent &e)
{
    // A cancelled lesson alone does not light a day's dot in the strip.
    return e.kind != EventKind::lessonCancelled;
}

} // namespace

namespace TimelineSpan {

double wallHours(const QDateTime &t, const QDateTime &day, int startHour)
{
    const QDateTime w = SchoolTime::wall(t);
    const qint64 days = SchoolTime::wall(day).date().daysTo(w.date());
    const QTime time = w.time();
    // Counts hours from startHour on the wall-clock date of day, including whole days in between.
    // With startHour 8, Monday 09:30 measured from Monday gives 1.5, and Tuesday 01:00 gives 24 +
    // 1 - 8 = 17.
    return double(days) * 24 + time.hour() + time.minute() / 60.0 + time.second() / 3600.0 - startHour;
}

int start(const QList<CalendarEvent> &events)
{
    // The range starts no later than 8, and an empty list gives 8.
    int h = 8;
    for (const CalendarEvent &e : events)
        h = std::min(h, SchoolTime::hour(e.start));
    return h;
}

int end(const QList<CalendarEvent> &events)
{
    int h = 15;
    for (const CalendarEvent &e : events) {
        const QTime t = SchoolTime::wall(e.end).time();
        // An entry that runs past midnight ends at the bottom of its own day.
        const bool nextDay = !SchoolTime::sameDay(e.start, e.end);
        // Ends are rounded up to a whole hour, and the range ends no earlier than 15. For example,
        // 14:00 gives 14, 14:10 gives 15, and an entry that ends on the next day gives 24.
        const int endHour = nextDay ? 24 : t.minute() == 0 && t.second() == 0 ? t.hour() : t.hour() + 1;
        h = std::max(h, endHour);
    }
    return h;
}

} // namespace TimelineSpan

QVariant DayListModel::data(const QModelIndex &index, int role) const
{
    const DayRow *r = rowAt(index);
    if (!r)
        return {};
    switch (role) {
    case DayRole: return r->day;
    case WeekdayRole: return r->weekday;
    case DayNumberRole: return r->dayNumber;
    case LongDayRole: return r->longDay;
    case SelectedRole: return r->selected;
    case TodayRole: return r->today;
    case HasEventsRole: return r->hasEvents;
    }
    return {};
}

QHash<int, QByteArray> DayListModel::roleNames() const
{
    return {{DayRole, "day"},           {WeekdayRole, "weekday"}, {DayNumberRole, "dayNumber"}, {LongDayRole, "longDay"},
            {SelectedRole, "selected"}, {TodayRole, "today"},     {HasEventsRole, "hasEvents"}};
}

QVariant TimelineListModel::data(const QModelIndex &index, int role) const
{
    const TimelineBlock *r = rowAt(index);
    if (!r)
        return {};
    switch (role) {
    case EventIdRole: return r->eventId;
    case SubjectRole: return r->subject;
    case KindNameRole: return r->kindName;
    case CancelledRole: return r->cancelled;
    case ExamRole: return r->exam;
    case IsNowRole: return r->isNow;
    case InfoRole: return r->info;
    case ColumnRole: return r->column;
    case TopRole: return r->top;
    case BlockHeightRole: return r->height;
    case SpokenNameRole: return r->spokenName;
    }
    return {};
}

QHash<int, QByteArray> TimelineListModel::roleNames() const
{
    // The top and height roles are named "blockTop" and "blockHeight" in QML.
    return {{EventIdRole, "eventId"}, {SubjectRole, "subject"},   {KindNameRole, "kindName"},
            {CancelledRole, "cancelled"}, {ExamRole, "exam"},     {IsNowRole, "isNow"},
            {InfoRole, "info"},       {ColumnRole, "column"},     {TopRole, "blockTop"},
            {BlockHeightRole, "blockHeight"}, {SpokenNameRole, "spokenName"}};
}

LessonDetailRow LessonDetailRow::of(const CalendarEvent &e, const Fmt &fmt)
{
    const L &l = fmt.strings();
    LessonDetailRow row;
    // valid is set only here; lesson() returns a default-constructed row when the id is not found.
    row.valid = true;
    const QString subject = e.subject.trimmed();
    row.title = subject.isEmpty() ? l.translate("LessonDetail", "Untitled timetable entry") : subject;
    row.cancelled = e.kind == EventKind::lessonCancelled;
    row.exam = e.kind == EventKind::exam;
    // Plain and cancelled lessons get no kind line, while availability and other both read as
    // "Event".
    switch (e.kind) {
    case EventKind::lesson:
    case EventKind::lessonCancelled: break;
    case EventKind::exam: row.kindLine = l.translate("LessonDetail", "Exam"); break;
    case EventKind::meeting: row.kindLine = l.translate("LessonDetail", "Meeting"); break;
    case EventKind::availability:
    case EventKind::other: row.kindLine = l.translate("LessonDetail", "Event"); break;
    }
    // An entry on a single day gets one line with its date and time range. One that spans days
    // gets separate start and end lines, each with its own date.
    if (SchoolTime::sameDay(e.start, e.end)) {
        row.timeLine = fmt.longDate(e.start) + QStringLiteral(" · ") + e.timeRange();
    } else {
        row.timeLine = l.translate("LessonDetail", "Starts %1, %2").arg(fmt.longDate(e.start), SchoolTime::hm(e.start));
        row.endLine = l.translate("LessonDetail", "Ends %1, %2").arg(fmt.longDate(e.end), SchoolTime::hm(e.end));
    }
    row.topic = provided(e.topic);
    row.teacher = provided(e.teacher);
    // The room is formatted only when it is non-empty.
    row.room = provided(e.room).isEmpty() ? QString() : Fmt::room(provided(e.room));
    row.schoolStatus = provided(e.status);
    row.mode = provided(e.mode);
    return row;
}

// The selected day starts as the current moment.
ScheduleModel::ScheduleModel(QObject *parent)
    : ClockedScreenModel(std::chrono::minutes(1), parent)
    , m_selectedDay(SchoolTime::now())
{
}

void ScheduleModel::setTextScale(double scale)
{
    // Block heights and hour heights scale with the text, so a change rebuilds everything.
    if (qFuzzyCompare(scale, m_textScale))
        return;
    m_textScale = scale;
    Q_EMIT textScaleChanged();
    rebuild();
}

void ScheduleModel::select(const QDateTime &day)
{
    // An invalid day is ignored, and a valid one is stored in UTC.
    if (!day.isValid())
        return;
    const QDateTime before = SchoolTime::weekStart(m_selectedDay);
    m_selectedDay = day.toUTC();
    // The new week is drawn from what the state already holds before its loading is requested, and
    // loading is requested only when the week start actually changed.
    rebuild();
    if (SchoolTime::weekStart(m_selectedDay) != before)
        ensure(false);
}

void ScheduleModel::shift(int weeks)
{
    // Moves by 7 × weeks days, so -1 goes back one week.
    select(SchoolTime::addDays(m_selectedDay, 7 * weeks));
}

void ScheduleModel::shiftDays(int days)
{
    select(SchoolTime::addDays(m_selectedDay, days));
}

void ScheduleModel::goToday()
{
    select(SchoolTime::now());
}

void ScheduleModel::ensure(bool force)
{
    // With no state, nothing is requested.
    if (m_state)
        m_state->ensureWeek(m_selectedDay, force);
}

std::optional<CalendarEvent> ScheduleModel::find(const QString &eventId) const
{
    if (!m_state)
        return std::nullopt;
    // The week's events are searched first, then the general list; the first event with a matching
    // id wins.
    for (const QList<CalendarEvent> *list : {&m_state->weekEvents(), &m_state->events()}) {
        const auto it = std::find_if(list->begin(), list->end(), [&](const CalendarEvent &e) { return e.id == eventId; });
        if (it != list->end())
            return *it;
    }
    return std::nullopt;
}

LessonDetailRow ScheduleModel::lesson(const QString &eventId) const
{
    const auto e = find(eventId);
    if (!e || !m_state)
        return {};
    return LessonDetailRow::of(*e, m_state->fmt());
}

QList<CalendarEvent> ScheduleModel::exportedEvents() const
{
    if (!m_state)
        return {};
    // Events from the general list whose id is already among the week's events are left out, so
    // the week's copy is the one exported. The result is sorted by start.
    QList<CalendarEvent> all = m_state->weekEvents();
    QSet<QString> ids;
    for (const CalendarEvent &e : all)
        ids.insert(e.id);
    for (const CalendarEvent &e : m_state->events())
        if (!ids.contains(e.id))
            all.append(e);
    return Timetable::sortedByStart(all);
}

namespace {
// The same file name serves as the suggested target and as the default when the given path is
// resolved.
const QString calendarFileName = QStringLiteral("school-calendar.ics");
}

QString ScheduleModel::exportSuggestion() const
{
    return ExportTarget::suggestion(calendarFileName);
}

// Returns a message for the user, whether it reports success or failure, and an empty string when
// there is no state.
QString ScheduleModel::exportCalendar(const QString &given) const
{
    if (!m_state)
        return {};
    const L &l = m_state->fmt().strings();
    const QString path = ExportTarget::resolve(given, calendarFileName);
    if (path.isEmpty())
        return l.translate("ScheduleScreen", "Enter where to save the file.");
    // The weeks the timetable holds in full: the ones opened, and the ones
    // the last download brought (also when it was read back from the disk).
    CalendarExport::Coverage covered;
    // Weeks that were opened count as covered. After a download, its outlook weeks also count, and
    // covered.work is set only in that case.
    covered.weeks = m_state->loadedWeeks();
    if (m_state->lastUpdated()) {
        covered.weeks.unite(Timetable::outlookWeeks(SchoolTime::weekStart(*m_state->lastUpdated())));
        covered.work = true;
    }
    const CalendarExport::Result made = CalendarExport::build(exportedEvents(), m_state->calendarWork(), l, SchoolTime::now(),
                                                              covered, CalendarExport::loadRecord());
    // The record first: a file whose revisions it does not hold could be
    // followed by one that counts them again from an older number.
    if (const std::optional<QString> why = CalendarExport::saveRecord(made.record))
        return l.translate("ScheduleScreen", "Couldn't save the calendar: %1").arg(*why);
    QSaveFile out(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file at path as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(made.file) < 0 || !out.commit())
        return l.translate("ScheduleScreen", "Couldn't save the calendar: %1").arg(out.errorString());
    // The counts fill the %n forms, so the entries and deadlines are each worded for their number.
    return l.translate("ScheduleScreen", "Saved %1 and %2 to %3.")
        .arg(l.translate("ScheduleScreen", "%n timetable entries", nullptr, made.entries),
             l.translate("ScheduleScreen", "%n deadlines", nullptr, made.deadlines), QDir::toNativeSeparators(path));
}

QDateTime ScheduleModel::dayOf(const QString &eventId) const
{
    const auto e = find(eventId);
    // An unknown id gives an invalid QDateTime.
    return e ? e->start : QDateTime();
}

void ScheduleModel::rebuild()
{
    const QDateTime now = SchoolTime::now();
    QList<DayRow> strip, columns;
    QList<TimelineBlock> dayBlocks, weekBlocks;
    // Every output is reset first, so with no state the lists go empty and the now lines stay
    // hidden at -1.
    m_dayHours.clear();
    m_weekHours.clear();
    m_dayNowY = -1;
    m_weekNowY = -1;
    m_weekNowColumn = -1;
    readBanner();
    m_updatedText.clear();
    // At a text scale of 1.6 or more, the plain list is used.
    m_plainList = m_textScale >= 1.6;
    const double s = m_textScale;

    if (m_state) {
        const AppState &state = *m_state;
        const Fmt fmt = state.fmt();
        const L &l = fmt.strings();
        const QDateTime day = m_selectedDay;
        const QDateTime weekStart = SchoolTime::weekStart(day);
        const QDateTime weekEnd = SchoolTime::addDays(weekStart, 7);
        m_monthYear = fmt.monthYear(day);
        m_selectedIsToday = SchoolTime::sameDay(day, now);
        m_selectedLongDay = fmt.longDay(day);
        m_loadingWeek = state.loadingWeek();
        m_updatedText = state.lastUpdatedText(now).value_or(QString());
        // The view falls back to Empty rather than Failed when the week for the selected day was
        // loaded, or when the last update left no issue.
        const bool known = state.hasLoadedWeek(day) || (state.lastUpdated() && !state.issue());

        QList<CalendarEvent> week;
        // Only the week's events that start within the half-open range from weekStart to weekEnd
        // are kept.
        for (const CalendarEvent &e : state.weekEvents())
            if (e.start >= weekStart && e.start < weekEnd)
                week.append(e);
        week = Timetable::sortedByStart(week);

        // Texts every block may repeat, made once per rebuild.
        const QString untitled = l.translate("LessonDetail", "Untitled timetable entry");
        const QString nowText = l.translate("TimelineBlock", "Now");
        const QString examText = l.translate("TimelineBlock", "Exam");
        const QString cancelledText = l.translate("TimelineBlock", "Cancelled");
        const QString comma = QStringLiteral(", ");
        // Each distinct room's " · room" suffix is formatted once and reused for every block in
        // that room.
        QHash<QString, QString> roomLines;
        // `dayName` goes into what a screen reader says: the week grid's columns
        // are not read out with their blocks, and lessons repeat through the week.
        const auto block = [&](const CalendarEvent &e, int column, const QDateTime &origin, int startHour, double hourHeight,
                               double minHeight, bool markNow, const QString &dayName) {
            TimelineBlock b;
            b.eventId = e.id;
            b.subject = e.subject.trimmed().isEmpty() ? untitled : e.subject;
            b.kindName = eventKindName(e.kind);
            b.cancelled = e.kind == EventKind::lessonCancelled;
            b.exam = e.kind == EventKind::exam;
            // An entry is marked as current only when markNow allows it and now lies between its
            // start and end.
            b.isNow = markNow && e.start <= now && now < e.end;
            b.info = e.timeRange();
            if (const QString room = provided(e.room); !room.isEmpty()) {
                auto line = roomLines.constFind(room);
                if (line == roomLines.cend())
                    line = roomLines.insert(room, QStringLiteral(" · ") + Fmt::unbroken(Fmt::room(room)));
                b.info += *line;
            }
            b.column = column;
            const double top = TimelineSpan::wallHours(e.start, origin, startHour) * hourHeight;
            const double bottom = TimelineSpan::wallHours(e.end, origin, startHour) * hourHeight;
            b.top = top;
            b.height = std::max(minHeight, bottom - top - 3);
            b.spokenName = b.subject;
            if (b.isNow)
                b.spokenName += comma + nowText;
            if (b.exam)
                b.spokenName += comma + examText;
            if (b.cancelled)
                b.spokenName += comma + cancelledText;
            if (!dayName.isEmpty())
                b.spokenName += comma + dayName;
            b.spokenName += comma + b.info;
            return b;
        };

        // The school day each entry of the week starts on.
        QList<QDate> weekDates;
        weekDates.reserve(week.size());
        for (const CalendarEvent &e : week)
            weekDates.append(SchoolTime::wall(e.start).date());
        QList<QDate> columnDates;

        // The strip: Monday to Sunday of the selected week.
        for (int i = 0; i < 7; ++i) {
            const QDateTime d = SchoolTime::addDays(weekStart, i);
            const QDate date = SchoolTime::wall(d).date();
            DayRow r;
            r.day = d;
            r.weekday = fmt.weekdayShort(d);
            r.dayNumber = fmt.dayNumber(d);
            r.longDay = fmt.longDay(d);
            r.selected = SchoolTime::sameDay(d, day);
            r.today = SchoolTime::sameDay(d, now);
            // hasAny counts cancelled entries too, because it keeps a weekend column; the dot
            // needs an entry that is not cancelled.
            bool hasAny = false;
            for (qsizetype k = 0; k < week.size(); ++k) {
                if (weekDates[k] != date)
                    continue;
                hasAny = true;
                if (countsForDot(week[k])) {
                    r.hasEvents = true;
                    break;
                }
            }
            strip.append(r);
            // The grid keeps Monday to Friday, and a weekend day that has
            // something on it or is the selected one.
            const bool weekend = i >= 5;
            // A Saturday that holds only a cancelled lesson still gets a column, though without a
            // dot.
            if (!weekend || hasAny || r.selected) {
                columns.append(r);
                columnDates.append(date);
            }
        }

        // The day.
        const QList<CalendarEvent> events = state.scheduleOn(day);
        const bool isToday = SchoolTime::sameDay(day, now);
        // Entries take precedence over loading, loading over a known empty day, and anything else
        // is a failure.
        m_dayView = !events.isEmpty()     ? View::Entries
            : state.loadingWeek()         ? View::Loading
            : known                       ? View::Empty
                                          : View::Failed;
        {
            const int start = TimelineSpan::start(events);
            const int end = TimelineSpan::end(events);
            const double hourHeight = dayHourHeight * s;
            // origin is the start hour on the selected day, and every block and the now line are
            // measured from it.
            const QDateTime origin = SchoolTime::atTime(day, start, 0);
            m_dayHeight = (end - start) * hourHeight;
            m_dayHours = hourRows(start, end, hourHeight);
            for (const CalendarEvent &e : events)
                dayBlocks.append(block(e, 0, origin, start, hourHeight, 34 * s, isToday, QString()));
            // The now line appears only when the day is today, now is past the start hour and now
            // falls within the timeline's height.
            if (isToday && now >= origin) {
                const double y = TimelineSpan::wallHours(now, origin, start) * hourHeight;
                if (y <= m_dayHeight)
                    m_dayNowY = y;
            }
        }

        // The week.
        m_weekView = !week.isEmpty()   ? View::Entries
            : state.loadingWeek()      ? View::Loading
            : known                    ? View::Empty
                                       : View::Failed;
        {
            // All columns share one hour range, taken from the whole week's entries.
            const int start = TimelineSpan::start(week);
            const int end = TimelineSpan::end(week);
            const double hourHeight = weekHourHeight * s;
            m_weekHeight = (end - start) * hourHeight;
            m_weekHours = hourRows(start, end, hourHeight);
            for (int c = 0; c < columns.size(); ++c) {
                const QDateTime origin = SchoolTime::atTime(columns[c].day, start, 0);
                for (qsizetype k = 0; k < week.size(); ++k)
                    if (weekDates[k] == columnDates[c])
                        weekBlocks.append(block(week[k], c, origin, start, hourHeight, 36 * s, true, columns[c].longDay));
                // Only today's column can hold the now line; m_weekNowColumn records which column
                // that is.
                if (columns[c].today && now >= origin) {
                    const double y = TimelineSpan::wallHours(now, origin, start) * hourHeight;
                    if (y <= m_weekHeight) {
                        m_weekNowY = y;
                        m_weekNowColumn = c;
                    }
                }
            }
        }
    }

    // setRows does nothing when the rows are equal and otherwise reports the differences under
    // RowListModel's rules. changed() is emitted after every rebuild.
    m_days.setRows(strip);
    m_weekDays.setRows(columns);
    m_dayBlocks.setRows(dayBlocks);
    m_weekBlocks.setRows(weekBlocks);
    Q_EMIT changed();
}
