/*
 * Builds what the styled Today layouts show from the app state, the school clock and the chosen
 * style. `tick` runs on the one-second clock given to the base class. It either updates only the
 * hero, the lesson now or next, or calls a full `rebuild` once the last build is a minute old, the
 * day has turned, or the hero has moved to another lesson or phase. `rebuild` refills every text
 * and the four row models, then emits `changed`. `setStyle`, `selectDay` and `showToday` change an
 * input and then rebuild.
 */
#include "styled_today_model.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int minuteMs = 60 * 1000;
// The big count of the Focus style shows under this many minutes.
constexpr int focusCountdownLimit = 90;

// Collects the homework lists, the dismissed, starred and overdue settings and the portal flag
// that every homework query here reads.
HomeworkView homeworkAt(const AppState &state, const QDateTime &now)
{
    return HomeworkView{state.homework(), state.dismissed(), state.starred(), state.showOverdue(), state.hasEskraPortal(), now};
}

} // namespace

// Fills the row from one event; the spoken name joins start time, subject, the room label if any
// and "Cancelled" if cancelled, separated by ", ".
StyledLessonRow StyledLessonRow::of(const CalendarEvent &event, const Fmt &fmt)
{
    const L &l = fmt.strings();
    StyledLessonRow row;
    row.eventId = event.id;
    row.startTime = SchoolTime::hm(event.start);
    row.subject = event.subject;
    row.kindName = eventKindName(event.kind);
    row.cancelled = event.kind == EventKind::lessonCancelled;
    // A room that formats to an empty text gets no label, so the spoken name leaves it out as
    // well.
    if (event.room && !Fmt::room(*event.room).isEmpty())
        row.roomLabel = Fmt::unbroken(fmt.roomLabel(*event.room));
    QStringList spoken{row.startTime, event.subject};
    if (!row.roomLabel.isEmpty())
        spoken << row.roomLabel;
    if (row.cancelled)
        spoken << l.translate("StyledToday", "Cancelled");
    row.spokenName = spoken.join(QStringLiteral(", "));
    return row;
}

QVariant StyledLessonListModel::data(const QModelIndex &index, int role) const
{
    const StyledLessonRow *r = rowAt(index);
    if (!r)
        return {};
    switch (role) {
    case EventIdRole: return r->eventId;
    case StartTimeRole: return r->startTime;
    case SubjectRole: return r->subject;
    case KindNameRole: return r->kindName;
    case CancelledRole: return r->cancelled;
    case RoomLabelRole: return r->roomLabel;
    case SpokenNameRole: return r->spokenName;
    }
    return {};
}

QHash<int, QByteArray> StyledLessonListModel::roleNames() const
{
    return {{EventIdRole, "eventId"},     {StartTimeRole, "startTime"},     {SubjectRole, "subject"},
            {KindNameRole, "kindName"},   {CancelledRole, "cancelled"},     {RoomLabelRole, "roomLabel"},
            {SpokenNameRole, "spokenName"}};
}

QVariant TimelineDayListModel::data(const QModelIndex &index, int role) const
{
    const TimelineDayRow *r = rowAt(index);
    if (!r)
        return {};
    switch (role) {
    case WeekdayRole: return r->weekday;
    case DayNumberRole: return r->dayNumber;
    case LongDateRole: return r->longDate;
    case SelectedRole: return r->selected;
    }
    return {};
}

QHash<int, QByteArray> TimelineDayListModel::roleNames() const
{
    return {{WeekdayRole, "weekday"}, {DayNumberRole, "dayNumber"}, {LongDateRole, "longDate"}, {SelectedRole, "selected"}};
}

// Nothing is built here; properties keep their defaults until the first `rebuild`.
StyledTodayModel::StyledTodayModel(QObject *parent)
    : ClockedScreenModel(std::chrono::seconds(1), parent)
{
}

void StyledTodayModel::setStyle(const QString &style)
{
    // The name is turned into a style first; an unchanged style emits nothing and does not
    // rebuild.
    const TolloStyle s = tolloStyleRestored(style);
    if (s == m_style)
        return;
    m_style = s;
    Q_EMIT styleChanged();
    rebuild();
}

QString StyledTodayModel::greetingAt(const QDateTime &now, const QString &firstName, const L &l)
{
    // Hours 5 to 11 give morning and 12 to 17 afternoon; every other hour, 18 to 4 across
    // midnight, gives evening.
    const int h = SchoolTime::hour(now);
    QString greeting = h >= 5 && h <= 11 ? l.translate("StyledToday", "Good morning")
        : h >= 12 && h <= 17             ? l.translate("StyledToday", "Good afternoon")
                                         : l.translate("StyledToday", "Good evening");
    const QString name = firstName.trimmed();
    // A blank or whitespace-only first name leaves the greeting without ", name".
    if (!name.isEmpty())
        greeting += QStringLiteral(", ") + name;
    return greeting;
}

StyledHeroRow StyledTodayModel::heroAt(const QDateTime &when) const
{
    if (!m_state)
        return {};
    const QDateTime now = when.toUTC();
    // When nothing comes next today, the next lesson on any later day is taken, so the hero can
    // show a future date.
    std::optional<CalendarEvent> event = Timetable::nextEvent(m_state->events(), now);
    if (!event)
        event = Timetable::nextLessonAnyDay(m_state->events(), now);
    if (!event)
        return {};
    const Fmt fmt = m_state->fmt();
    const L &l = fmt.strings();

    StyledHeroRow hero;
    hero.valid = true;
    hero.eventId = event->id;
    // A lesson is ongoing from its start up to, but not including, its end; it counts down to its
    // end, otherwise to its start.
    hero.ongoing = event->start <= now && now < event->end;
    const QDateTime target = hero.ongoing ? event->end : event->start;
    const qint64 ms = now.msecsTo(target);
    // Rounds up: 60,000 ms gives 1 minute, 60,001 ms gives 2, and zero or past gives 0; the clamp
    // keeps the value inside an int.
    const qint64 minutes = ms <= 0 ? 0 : (ms + minuteMs - 1) / minuteMs;
    hero.minutes = int(std::clamp<qint64>(minutes, 0, 1048576));
    // Only the Focus style uses the big count, and only below 90 minutes: 89 shows it, 90 does
    // not.
    hero.bigCountdown = m_style == TolloStyle::focus && hero.minutes < focusCountdownLimit;
    hero.minutesSpoken = l.minutesCount(hero.minutes);
    hero.countdown = nowCardCountdown(fmt, hero.ongoing ? CountdownPhase::ends : CountdownPhase::starts, target, now);
    hero.subject = event->subject;
    if (event->room && !Fmt::room(*event->room).isEmpty())
        hero.roomLabel = Fmt::unbroken(fmt.roomLabel(*event->room));
    hero.timeRange = event->timeRange();
    // Set only when the lesson starts on another day than `now`.
    if (!SchoolTime::sameDay(event->start, now))
        hero.laterDate = fmt.longDate(event->start);
    return hero;
}

void StyledTodayModel::setHero(const StyledHeroRow &hero)
{
    // Skipping equal heroes keeps the per-second tick from emitting `heroChanged` when nothing
    // shown has changed.
    if (hero == m_hero)
        return;
    m_hero = hero;
    Q_EMIT heroChanged();
}

void StyledTodayModel::tick()
{
    const QDateTime now = SchoolTime::now();
    const StyledHeroRow hero = heroAt(now);
    // For example, built at 10:00:00, a tick at 10:00:59 only sets the hero and one at 10:01:00
    // rebuilds; `qAbs` also rebuilds when the clock moves back a minute or more.
    const bool stale = !m_builtAt.isValid() || !SchoolTime::sameDay(now, m_builtAt) || qAbs(m_builtAt.msecsTo(now)) >= minuteMs
        || hero.valid != m_hero.valid || hero.eventId != m_hero.eventId || hero.ongoing != m_hero.ongoing;
    if (stale)
        rebuild();
    else
        setHero(hero);
}

void StyledTodayModel::selectDay(int index)
{
    // Only 0 to 6 is accepted, counted from this week's start; any other index is ignored.
    if (index < 0 || index > 6)
        return;
    const QDateTime day = SchoolTime::addDays(SchoolTime::weekStart(SchoolTime::now()), index);
    m_selectedDay = day;
    // Asks for that week's data only when it has not loaded yet.
    if (m_state && !m_state->hasLoadedWeek(day))
        m_state->ensureWeek(day);
    rebuild();
}

void StyledTodayModel::showToday()
{
    m_selectedDay = SchoolTime::startOfDay(SchoolTime::now());
    rebuild();
}

void StyledTodayModel::rebuild()
{
    const QDateTime now = SchoolTime::now();
    // Stored first, because `tick` measures the minute and the day change from this moment.
    m_builtAt = now;
    if (!m_selectedDay.isValid())
        m_selectedDay = SchoolTime::startOfDay(now);
    const bool timelineStyle = m_style == TolloStyle::timeline;
    // Always true outside the Timeline style, so those styles always show today.
    m_selectedIsToday = !timelineStyle || SchoolTime::sameDay(m_selectedDay, now);
    m_overdueText.clear();

    // With no state, every list and the hero are emptied; the updated text and the status keep
    // their last values.
    if (!m_state) {
        m_longDate.clear();
        m_greeting.clear();
        m_deadlines.setRows({});
        m_lessons.setRows({});
        m_days.setRows({});
        m_timeline.setRows({});
        setHero({});
        Q_EMIT changed();
        return;
    }
    const AppState &state = *m_state;
    const Fmt fmt = state.fmt();
    const L &l = fmt.strings();
    const auto updated = state.lastUpdated();
    // Without a load that succeeded, nothing here can be trusted to be empty.
    const bool needsRefresh = !updated || state.issue().has_value();

    m_longDate = fmt.longDate(m_selectedIsToday ? now : m_selectedDay);
    m_greeting = greetingAt(now, state.user() ? state.user()->firstName : QString(), l);
    // Empty before any load, a time only when the last update was today, otherwise date and time.
    m_updatedText = !updated ? QString() : SchoolTime::isToday(*updated) ? SchoolTime::hm(*updated) : fmt.dateTime(*updated);
    // Refreshing wins over a failure, and a failure over staleness; an update at 10:00 turns Stale
    // at 10:16, when 960 seconds have passed.
    m_status = state.refreshing()                    ? TodayModel::Status::Refreshing
        : state.issue()                              ? TodayModel::Status::Failed
        : updated && updated->secsTo(now) >= 16 * 60 ? TodayModel::Status::Stale
                                                     : TodayModel::Status::None;

    setHero(heroAt(now));
    // Chosen even when the hero is valid: loading while refreshing, "no more lessons" after a load
    // without an issue, otherwise refresh.
    m_heroNote = state.refreshing() ? HeroNote::HeroLoading : (updated && !state.issue()) ? HeroNote::HeroNoMoreLessons : HeroNote::HeroRefresh;

    const HomeworkView view = homeworkAt(state, now);
    const QList<Homework> overdue = view.overdueHomework();
    // The overdue count shows only when there is also homework due.
    if (!overdue.isEmpty() && !view.dueHomework().isEmpty())
        m_overdueText = l.assignmentsOverdue(int(overdue.size()));
    QList<DeadlineRow> deadlines;
    for (const Homework &h : view.todayDeadlineRows())
        deadlines.append(DeadlineRow::of(h, view, fmt, state.isNewHomework(h.id)));
    m_deadlines.setRows(deadlines);
    m_deadlinesNeedRefresh = needsRefresh;

    const QList<CalendarEvent> today = Timetable::todaysEvents(state.events(), now);
    QList<StyledLessonRow> lessons;
    for (const CalendarEvent &e : today)
        lessons.append(StyledLessonRow::of(e, fmt));
    m_lessons.setRows(lessons);
    m_lessonsNeedRefresh = needsRefresh;

    // The Timeline style: this week, Monday first, and the lessons of the day chosen.
    QList<TimelineDayRow> days;
    // Stays -1 when the selected day is not in the current week, for example after the week has
    // turned.
    m_selectedDayIndex = -1;
    const QDateTime monday = SchoolTime::weekStart(now);
    for (int i = 0; i < 7; ++i) {
        const QDateTime day = SchoolTime::addDays(monday, i);
        const bool selected = SchoolTime::sameDay(day, m_selectedDay);
        if (selected)
            m_selectedDayIndex = i;
        days.append(TimelineDayRow{fmt.weekdayShort(day), fmt.dayNumber(day), fmt.longDate(day), selected});
    }
    m_days.setRows(days);
    QList<StyledLessonRow> timeline;
    if (timelineStyle) {
        // Today reuses the events already gathered; another day is read from the state's schedule.
        // Outside the Timeline style the list stays empty.
        const QList<CalendarEvent> events = m_selectedIsToday ? today : state.scheduleOn(m_selectedDay);
        for (const CalendarEvent &e : events)
            timeline.append(StyledLessonRow::of(e, fmt));
    }
    m_timeline.setRows(timeline);
    // A week still loading wins; lessons shown or a refresh in progress keep the timeline quiet;
    // with no good load it asks for a refresh; otherwise the day is empty.
    m_timelineNote = state.loadingWeek()                     ? TimelineNote::TimelineLoading
        : !timeline.isEmpty() || state.refreshing()         ? TimelineNote::TimelineQuiet
        : needsRefresh                                      ? TimelineNote::TimelineRefresh
                                                            : TimelineNote::TimelineEmpty;
    Q_EMIT changed();
}
