#include "today_model.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {

HomeworkView homeworkAt(const AppState &state, const QDateTime &now)
{
    return HomeworkView{state.homework(), state.dismissed(), state.starred(), state.showOverdue(), state.hasEskraPortal(), now};
}

QVariantList spans(const QList<StyledSpan> &list)
{
    QVariantList out;
    for (const StyledSpan &s : list) {
        out.append(QVariantMap{
            {QStringLiteral("text"), s.text},
            {QStringLiteral("primary"), s.tone == StyledSpan::Tone::primary},
            {QStringLiteral("strong"), s.weight != StyledSpan::Weight::normal},
        });
    }
    return out;
}

QString plain(const QList<StyledSpan> &list)
{
    QString out;
    for (const StyledSpan &s : list)
        out += s.text;
    return out;
}

} // namespace

std::optional<NowNextCard> nowNextCard(const AppState &state, const QDateTime &now)
{
    const auto next = Timetable::nextEvent(state.events(), now);
    if (!next)
        return std::nullopt;
    NowNextCard card;
    card.event = *next;
    const auto lastEnded = Timetable::lastEndedLessonEnd(state.events(), now);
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
    if (card.progressFrom) {
        const qint64 total = card.progressFrom->secsTo(*card.progressTo);
        const qint64 done = card.progressFrom->secsTo(now);
        card.fraction = total < 1 ? 0 : std::clamp(double(done) / double(total), 0.0, 1.0);
        card.minutes = std::max(1, int(std::lround(double(total) / 60.0)));
        card.elapsed = int(std::clamp<qint64>(done / 60, 0, card.minutes));
    }
    card.after = Timetable::lessonAfter(state.events(), *next, now);

    // Work for this lesson still due today.
    const HomeworkView view = homeworkAt(state, now);
    for (const Homework &h : view.openHomework()) {
        const auto deadline = h.effectiveDeadline();
        if (deadline && *deadline >= now && SchoolTime::sameDay(*deadline, next->start)
            && courseMatches(shortCourseName(h.course), next->subject))
            card.due.append(h);
    }
    return card;
}

TodayModel::TodayModel(QObject *parent)
    : QObject(parent)
{
}

void TodayModel::setState(AppState *state)
{
    if (state == m_state)
        return;
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = state;
    if (m_state)
        connect(m_state, &AppState::changed, this, &TodayModel::rebuild);
    Q_EMIT stateChanged();
    rebuild();
}

void TodayModel::setLanguage(const QString &language)
{
    if (language == m_language)
        return;
    m_language = language;
    rebuild();
}

QVariantMap TodayModel::nowNext(const QDateTime &when, int) const
{
    if (!m_state)
        return {};
    const QDateTime now = when.toUTC();
    const auto card = nowNextCard(*m_state, now);
    if (!card)
        return {};
    const Fmt fmt = m_state->fmt();
    const CalendarEvent &e = card->event;

    QString dueText;
    if (!card->due.isEmpty()) {
        QStringList titles;
        for (int i = 0; i < std::min<qsizetype>(2, card->due.size()); ++i)
            titles << card->due[i].title;
        dueText = titles.join(QStringLiteral(", "));
        if (card->due.size() >= 3)
            dueText += QStringLiteral(" +") + QString::number(card->due.size() - 2);
    }
    QString afterText;
    if (card->isNow && card->after) {
        QStringList parts{card->after->subject};
        if (card->after->room && !card->after->room->trimmed().isEmpty())
            parts << fmt.roomLabel(*card->after->room);
        parts << SchoolTime::hm(card->after->start);
        afterText = parts.join(QStringLiteral(" · "));
    }
    const auto where = whereAndWhen(fmt, e, true);
    return {
        {QStringLiteral("eventId"), e.id},
        {QStringLiteral("isNow"), card->isNow},
        {QStringLiteral("isBreak"), card->isBreak},
        {QStringLiteral("subject"), e.subject},
        {QStringLiteral("kind"), eventKindName(e.kind)},
        {QStringLiteral("countdown"), nowCardCountdown(fmt, card->phase, card->target, now)},
        {QStringLiteral("where"), spans(where)},
        {QStringLiteral("wherePlain"), plain(where)},
        {QStringLiteral("teacher"), e.teacher.value_or(QString()).trimmed()},
        {QStringLiteral("hasProgress"), card->progressFrom.has_value()},
        {QStringLiteral("fraction"), card->fraction},
        {QStringLiteral("percent"), int(std::lround(card->fraction * 100))},
        {QStringLiteral("elapsed"), card->elapsed},
        {QStringLiteral("minutes"), card->minutes},
        {QStringLiteral("dueText"), dueText},
        {QStringLiteral("afterText"), afterText},
    };
}

QVariantMap TodayModel::lessonCard(const CalendarEvent &event, const Fmt &fmt) const
{
    QVariantMap card{
        {QStringLiteral("eventId"), event.id},
        {QStringLiteral("subject"), event.subject},
        {QStringLiteral("kind"), eventKindName(event.kind)},
        {QStringLiteral("when"), Fmt::unbroken(fmt.dayTimeShort(event.start))},
        {QStringLiteral("away"), fmt.daysAway(event.start)},
        {QStringLiteral("room"), QString()},
    };
    if (event.room && !event.room->trimmed().isEmpty())
        card[QStringLiteral("room")] = fmt.roomLabel(*event.room);
    return card;
}

QVariantMap TodayModel::eventRow(const CalendarEvent &event, const Fmt &fmt) const
{
    const auto where = whereAndWhen(fmt, event);
    return {
        {QStringLiteral("eventId"), event.id},
        {QStringLiteral("subject"), event.subject},
        {QStringLiteral("kind"), eventKindName(event.kind)},
        {QStringLiteral("cancelled"), event.kind == EventKind::lessonCancelled},
        {QStringLiteral("exam"), event.kind == EventKind::exam},
        {QStringLiteral("where"), spans(where)},
        {QStringLiteral("wherePlain"), plain(where)},
        {QStringLiteral("teacher"), event.teacher.value_or(QString()).trimmed()},
    };
}

QVariantMap TodayModel::deadlineRow(const Homework &h, const HomeworkView &view, const Fmt &fmt) const
{
    const QString shortName = shortCourseName(h.course);
    const bool extended = h.elasticDeadline && h.deadline && *h.elasticDeadline > *h.deadline;
    return {
        {QStringLiteral("homeworkId"), h.id},
        {QStringLiteral("title"), h.title},
        {QStringLiteral("course"), shortName.isEmpty() ? h.course : shortName},
        {QStringLiteral("state"), homeworkStateName(view.stateOf(h))},
        {QStringLiteral("missedDeadlineIsLate"), view.missedDeadlineIsLate()},
        {QStringLiteral("isNew"), m_state->isNewHomework(h.id)},
        {QStringLiteral("deadlineLine"), view.deadlineLine(h, fmt)},
        {QStringLiteral("awaitingHandIn"), view.isFinishedAwaitingHandIn(h)},
        {QStringLiteral("isTest"), h.isTest()},
        {QStringLiteral("typeLabel"), HomeworkRules::typeLabel(h, fmt.strings())},
        {QStringLiteral("grade"), h.grade.value_or(QString())},
        {QStringLiteral("submittedWhen"), h.firstSubmit ? fmt.deadline(h.firstSubmit) : QString()},
        {QStringLiteral("extended"), extended},
    };
}

void TodayModel::rebuild()
{
    ++m_revision;
    m_news.clear();
    m_deadlines.clear();
    m_lessons.clear();
    m_nextLessonAbove.clear();
    m_nextLessonBelow.clear();
    m_exam.clear();
    m_overdueText.clear();
    m_moreNews = 0;
    m_hasBanner = false;
    m_bannerKind.clear();
    m_bannerText.clear();

    if (!m_state) {
        Q_EMIT changed();
        return;
    }
    const AppState &state = *m_state;
    const QDateTime now = SchoolTime::now();
    const Fmt fmt = state.fmt();

    m_longDate = fmt.longDate(now);
    m_refreshing = state.refreshing();
    m_failed = state.issue().has_value();
    m_updatedAt = state.lastUpdated() ? QVariant(*state.lastUpdated()) : QVariant();
    m_updatedText = !state.lastUpdated() ? QString()
        : SchoolTime::isToday(*state.lastUpdated()) ? SchoolTime::hm(*state.lastUpdated())
                                                    : fmt.dateTime(*state.lastUpdated());
    if (state.banner()) {
        m_hasBanner = true;
        m_bannerKind = schoolErrorKindName(state.banner()->kind);
        m_bannerText = state.banner()->text.value_or(QString());
    }

    const QList<CalendarEvent> today = Timetable::todaysEvents(state.events(), now);
    const auto later = Timetable::nextLessonAnyDay(state.events(), now);
    if (!Timetable::nextEvent(state.events(), now) && !today.isEmpty() && later)
        m_nextLessonAbove = lessonCard(*later, fmt);

    const QList<ChangeItem> &changes = state.changes();
    for (qsizetype i = 0; i < std::min<qsizetype>(3, changes.size()); ++i) {
        m_news.append(QVariantMap{
            {QStringLiteral("id"), changes[i].id},
            {QStringLiteral("kind"), changeKindName(changes[i].kind)},
            {QStringLiteral("title"), changes[i].title},
            {QStringLiteral("detail"), changes[i].detail},
        });
    }
    m_moreNews = int(std::max<qsizetype>(0, changes.size() - 3));

    const HomeworkView view = homeworkAt(state, now);
    const QList<Homework> overdue = view.overdueHomework();
    if (!overdue.isEmpty() && !view.dueHomework().isEmpty())
        m_overdueText = fmt.strings().assignmentsOverdue(int(overdue.size()));
    for (const Homework &h : view.todayDeadlineRows())
        m_deadlines.append(deadlineRow(h, view, fmt));
    m_deadlinesEmpty = state.refreshing() ? QStringLiteral("checking")
        : !state.lastUpdated()            ? QStringLiteral("refresh")
        : !state.issue()                  ? QStringLiteral("nothingDue")
                                          : QStringLiteral("refresh");

    for (const CalendarEvent &e : today)
        m_lessons.append(eventRow(e, fmt));
    m_lessonsEmpty = state.refreshing() ? QStringLiteral("loading")
        : (!state.lastUpdated() || state.issue()) ? QStringLiteral("refresh")
                                                  : QStringLiteral("noLessons");
    if (today.isEmpty() && later)
        m_nextLessonBelow = lessonCard(*later, fmt);

    if (const auto next = Timetable::nextExam(state.events(), view.openHomework(), now)) {
        m_exam = {
            {QStringLiteral("subject"), Timetable::cleanExamSubject(next->subject)},
            {QStringLiteral("day"), fmt.longDay(next->at)},
            {QStringLiteral("away"), fmt.daysAway(next->at)},
        };
    }
    Q_EMIT changed();
}
