/*
 * Works out the Today screen: the now/next card, the next-lesson cards, news, deadlines, lessons
 * and the next exam. nowNextState computes the card's parts for one instant, and nowNextAt turns
 * them into display texts. rebuild fills every section at one clock reading and records m_builtAt.
 * tick runs each second, given the one-second interval passed to the clocked base. It only
 * refreshes the card unless a minute has passed, the day changed or the card's event or phase
 * changed, in which case it calls rebuild.
 */
#include "today_model.h"

#include "text_joins.h"

#include <algorithm>
#include <cmath>

namespace {

// nowNextState and rebuild both build the homework view through this helper, so both see the same
// filters at the same instant.
HomeworkView homeworkAt(const AppState &state, const QDateTime &now)
{
    return HomeworkView{state.homework(), state.dismissed(), state.starred(), state.showOverdue(), state.hasEskraPortal(), now};
}

constexpr int minuteMs = 60 * 1000;

} // namespace

std::optional<NowNextState> nowNextState(const AppState &state, const QDateTime &now)
{
    const auto next = Timetable::nextEvent(state.events(), now);
    if (!next)
        return std::nullopt;
    NowNextState card;
    card.event = *next;
    const auto lastEnded = Timetable::lastEndedLessonEnd(state.events(), now);
    // A lesson is "now" from its start up to, but not including, its end. The time before the next
    // lesson counts as a break only when an earlier lesson has ended. Otherwise the card counts
    // down to a start.
    card.isNow = next->start <= now && now < next->end;
    card.isBreak = !card.isNow && now < next->start && lastEnded.has_value();
    card.phase = card.isNow ? CountdownPhase::ends : card.isBreak ? CountdownPhase::back : CountdownPhase::starts;
    card.target = card.isNow ? next->end : next->start;
    if (card.isNow) {
        card.progressFrom = next->start;
        card.progressTo = next->end;
    } else if (card.isBreak) {
        card.progressFrom = *lastEnded;
        card.progressTo = next->start;
    }
    // Progress exists only during a lesson or a break. For example, a break from 10:00 to 10:15 at
    // 10:05 gives a total of 900 s and 300 s done, so the fraction is 0.33, minutes is 15 and
    // elapsed is 5.
    if (card.progressFrom) {
        const qint64 total = card.progressFrom->secsTo(*card.progressTo);
        const qint64 done = card.progressFrom->secsTo(now);
        // A zero-length span gives fraction 0 instead of dividing by zero. Minutes is at least 1,
        // and elapsed is clamped to 0..minutes.
        card.fraction = total < 1 ? 0 : std::clamp(double(done) / double(total), 0.0, 1.0);
        card.minutes = std::max(1, int(std::lround(double(total) / 60.0)));
        card.elapsed = int(std::clamp<qint64>(done / 60, 0, card.minutes));
    }
    card.after = Timetable::lessonAfter(state.events(), *next, now);

    // Work for this lesson still due today.
    const HomeworkView view = homeworkAt(state, now);
    for (const Homework &h : view.openHomework()) {
        const auto deadline = h.effectiveDeadline();
        // Work is listed only if its deadline has not passed, falls on the lesson's day, and its
        // short course name matches the lesson's subject.
        if (deadline && *deadline >= now && SchoolTime::sameDay(*deadline, next->start)
            && courseMatches(shortCourseName(h.course), next->subject))
            card.due.append(h);
    }
    return card;
}

TodayModel::TodayModel(QObject *parent)
    : ClockedScreenModel(std::chrono::seconds(1), parent)
{
}

NowNextRow TodayModel::nowNextAt(const QDateTime &when) const
{
    if (!m_state)
        return {};
    // The instant is taken in UTC before it is handed to the timetable questions.
    const QDateTime now = when.toUTC();
    const auto card = nowNextState(*m_state, now);
    if (!card)
        return {};
    const Fmt fmt = m_state->fmt();
    const CalendarEvent &e = card->event;

    NowNextRow row;
    row.valid = true;
    row.eventId = e.id;
    row.isNow = card->isNow;
    row.isBreak = card->isBreak;
    row.subject = e.subject;
    row.kindName = eventKindName(e.kind);
    row.countdown = nowCardCountdown(fmt, card->phase, card->target, now);
    const auto where = whereAndWhen(fmt, e, true);
    row.where = spanList(where);
    row.wherePlain = plainText(where);
    row.teacher = e.teacher.value_or(QString()).trimmed();
    row.hasProgress = card->progressFrom.has_value();
    row.fraction = card->fraction;
    row.percent = int(std::lround(card->fraction * 100));
    row.elapsed = card->elapsed;
    row.minutes = card->minutes;
    if (!card->due.isEmpty()) {
        QStringList titles;
        // At most two titles are shown, and the rest are counted. For example, five due items give
        // "A, B +3".
        for (qsizetype i = 0; i < std::min<qsizetype>(2, card->due.size()); ++i)
            titles << TextJoins::keepNumbersTogether(card->due[i].title);
        row.dueText = titles.join(QStringLiteral(", "));
        if (card->due.size() >= 3)
            row.dueText += QStringLiteral(" +") + QString::number(card->due.size() - 2);
    }
    // The "after" line is only filled while a lesson is running and another follows it.
    if (card->isNow && card->after) {
        QStringList parts{card->after->subject};
        if (card->after->room && !card->after->room->trimmed().isEmpty())
            parts << Fmt::unbroken(fmt.roomLabel(*card->after->room));
        parts << SchoolTime::hm(card->after->start);
        row.afterText = parts.join(QStringLiteral(" · "));
    }
    return row;
}

LessonCardRow TodayModel::lessonCard(const CalendarEvent &event, const Fmt &fmt) const
{
    LessonCardRow card;
    card.valid = true;
    card.eventId = event.id;
    card.subject = event.subject;
    card.kindName = eventKindName(event.kind);
    card.when = Fmt::unbroken(fmt.dayTimeShort(event.start));
    if (event.room && !event.room->trimmed().isEmpty())
        card.when += QStringLiteral(" · ") + Fmt::unbroken(fmt.roomLabel(*event.room));
    card.away = fmt.daysAway(event.start);
    return card;
}

void TodayModel::setNowNext(const NowNextRow &row)
{
    // Equal rows return early, so the per-second tick does not emit nowNextChanged when nothing
    // visible changed.
    if (row == m_nowNext)
        return;
    m_nowNext = row;
    Q_EMIT nowNextChanged();
}

void TodayModel::tick()
{
    const QDateTime now = SchoolTime::now();
    const NowNextRow row = nowNextAt(now);
    // A full rebuild is needed on the first tick, on a new day, or once the clock is a minute or
    // more from m_builtAt in either direction. It is also needed when the card appears or
    // disappears, or when its event or now/next phase changes. Otherwise only the card is
    // replaced.
    const bool stale = !m_builtAt.isValid() || !SchoolTime::sameDay(now, m_builtAt) || qAbs(m_builtAt.msecsTo(now)) >= minuteMs
        || row.valid != m_nowNext.valid || row.eventId != m_nowNext.eventId || row.isNow != m_nowNext.isNow;
    if (stale)
        rebuild();
    else
        setNowNext(row);
}

void TodayModel::rebuild()
{
    const QDateTime now = SchoolTime::now();
    m_builtAt = now;
    m_moreNews = 0;
    m_overdueText.clear();
    readBanner();
    // The optional cards and the overdue text are cleared here, because later steps only set them
    // in some cases.
    m_nextLessonAbove = {};
    m_nextLessonBelow = {};
    m_exam = {};

    if (!m_state) {
        m_news.setRows({});
        m_deadlines.setRows({});
        m_lessons.setRows({});
        setNowNext({});
        Q_EMIT changed();
        return;
    }
    const AppState &state = *m_state;
    const Fmt fmt = state.fmt();
    const L &l = fmt.strings();

    m_longDate = fmt.longDate(now);
    m_refreshing = state.refreshing();
    const auto updated = state.lastUpdated();
    // The last update shows as a time when it is today and as a date and time otherwise. It stays
    // empty when there was never an update.
    m_updatedText = !updated ? QString() : SchoolTime::isToday(*updated) ? SchoolTime::hm(*updated) : fmt.dateTime(*updated);
    // The age of the data shows only once it is 16 minutes old.
    m_status = state.refreshing()                            ? Status::Refreshing
        : state.issue()                                      ? Status::Failed
        : updated && updated->secsTo(now) >= 16 * 60         ? Status::Stale
                                                             : Status::None;

    setNowNext(nowNextAt(now));
    const QList<CalendarEvent> today = Timetable::todaysEvents(state.events(), now);
    const auto later = Timetable::nextLessonAnyDay(state.events(), now);
    // The upper next-lesson card is shown only when there is no now/next card, today had lessons
    // and another lesson exists. The lower one at the end is shown only when today has no lessons.
    if (!m_nowNext.valid && !today.isEmpty() && later)
        m_nextLessonAbove = lessonCard(*later, fmt);

    const QList<ChangeItem> &changes = state.changes();
    QList<NewsRow> news;
    // Only the first three changes become rows, and the rest are counted. For example, five
    // changes give three rows and moreNews = 2.
    for (qsizetype i = 0; i < std::min<qsizetype>(3, changes.size()); ++i)
        news.append(NewsRow{changes[i].id, changes[i].kind, changes[i].title, changes[i].detail});
    m_news.setRows(news);
    m_moreNews = int(std::max<qsizetype>(0, changes.size() - 3));

    const HomeworkView view = homeworkAt(state, now);
    const QList<Homework> overdue = view.overdueHomework();
    // The overdue line appears only when there is also work still due.
    if (!overdue.isEmpty() && !view.dueHomework().isEmpty())
        m_overdueText = l.assignmentsOverdue(int(overdue.size()));
    QList<DeadlineRow> deadlines;
    for (const Homework &h : view.todayDeadlineRows())
        deadlines.append(DeadlineRow::of(h, view, fmt, state.isNewHomework(h.id)));
    m_deadlines.setRows(deadlines);
    // The note for an empty deadline list depends on state. It reads Checking while refreshing and
    // asks for a refresh when nothing was ever loaded. It reads NothingDue when the last update
    // had no issue and asks for a refresh when it had one.
    m_deadlinesNote = state.refreshing() ? DeadlinesNote::Checking
        : !updated                       ? DeadlinesNote::RefreshForDeadlines
        : !state.issue()                 ? DeadlinesNote::NothingDue
                                         : DeadlinesNote::RefreshForDeadlines;

    QList<EventRow> lessons;
    for (const CalendarEvent &e : today)
        lessons.append(EventRow::of(e, fmt));
    m_lessons.setRows(lessons);
    m_lessonsNote = state.refreshing()          ? LessonsNote::Loading
        : (!updated || state.issue())           ? LessonsNote::RefreshForLessons
                                                : LessonsNote::NoLessons;
    if (today.isEmpty() && later)
        m_nextLessonBelow = lessonCard(*later, fmt);

    // The exam search gets the open homework as well as the events. When cleaning the subject
    // leaves nothing, the line reads just "Next exam".
    if (const auto next = Timetable::nextExam(state.events(), view.openHomework(), now)) {
        m_exam.valid = true;
        const QString subject = Timetable::cleanExamSubject(next->subject);
        m_exam.line = subject.isEmpty() ? l.translate("ExamCard", "Next exam")
                                        : l.translate("ExamCard", "Next exam · %1").arg(subject);
        m_exam.day = fmt.longDay(next->at);
        m_exam.away = fmt.daysAway(next->at);
    }
    Q_EMIT changed();
}
