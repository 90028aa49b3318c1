/*
 * Answers the homework screens' questions from a HomeworkView: which assignments are open, due,
 * missed, awaiting hand-in or past, in what order, and how their deadlines read. Each list starts
 * from the view's assignments, filters them by the state each has at the view's `now` and by the
 * dismissed and starred sets, then sorts with byDeadline or byDeadlineNewestFirst.
 * missedDeadlineIsLate decides whether overdue work counts as late or only past its deadline, and
 * that one answer steers both the lists and the texts. The HomeworkRules functions take the state
 * and lateness as arguments, so a list can work them out once.
 */
#include "homework_rules.h"

#include "school_time.h"

#include <algorithm>

namespace {

// Keeps the input order, so a later stable sort leaves assignments with equal deadlines in list
// order.
template<typename Pred>
QList<Homework> filtered(const QList<Homework> &list, Pred pred)
{
    QList<Homework> out;
    for (const Homework &h : list) {
        if (pred(h))
            out.append(h);
    }
    return out;
}

// Caps a list at five items; shorter lists, including an empty one, come back unchanged.
QList<Homework> firstFive(QList<Homework> list)
{
    if (list.size() > 5)
        list.resize(5);
    return list;
}

// Ticked off in the app while the school still lists it as not handed in.
bool awaitingHandIn(const HomeworkView &v, const Homework &h, bool late)
{
    // Only dismissed work that the school still expects (upcoming or overdue) can be awaiting
    // hand-in.
    if (!v.dismissed.contains(h.id) || !v.requiresSubmission(h))
        return false;
    const HomeworkState s = v.stateOf(h);
    // Overdue work counts only when overdue work is shown and a missed deadline means late;
    // otherwise dismissed overdue work falls to previousHomework.
    return s == HomeworkState::upcoming || (s == HomeworkState::overdue && v.showOverdue && late);
}

} // namespace

bool HomeworkView::requiresSubmission(const Homework &h) const
{
    const HomeworkState s = stateOf(h);
    return s == HomeworkState::upcoming || s == HomeworkState::overdue;
}

bool HomeworkView::isOpen(const Homework &h) const
{
    // Open means the school expects it, the student has not dismissed it, and, when overdue work
    // is hidden, it is not overdue.
    return requiresSubmission(h) && !dismissed.contains(h.id) && (showOverdue || stateOf(h) != HomeworkState::overdue);
}

bool HomeworkView::missedDeadlineIsLate() const
{
    // Without the portal every missed deadline is late. With it, overdue means late only once some
    // assignment is recorded as submitted; an empty list gives false.
    if (!hasEskraPortal)
        return true;
    return std::any_of(homework.begin(), homework.end(), [&](const Homework &h) { return stateOf(h) == HomeworkState::submitted; });
}

bool HomeworkView::isFinishedAwaitingHandIn(const Homework &h) const
{
    // Scans every assignment on each call; inside loops the two-argument form avoids repeating
    // that scan.
    return awaitingHandIn(*this, h, missedDeadlineIsLate());
}

bool HomeworkView::isFinishedAwaitingHandIn(const Homework &h, bool late) const
{
    return awaitingHandIn(*this, h, late);
}

bool HomeworkView::isOnlyPastDeadline(const Homework &h) const
{
    // Overdue by date, but with no known hand-ins it reads as past deadline rather than late.
    return stateOf(h) == HomeworkState::overdue && !missedDeadlineIsLate();
}

QList<Homework> HomeworkView::openHomework() const
{
    QList<Homework> out = filtered(homework, [&](const Homework &h) { return isOpen(h); });
    // Stable, so equal deadlines keep list order; byDeadline puts undated work last.
    std::stable_sort(out.begin(), out.end(), HomeworkRules::byDeadline);
    return out;
}

QList<Homework> HomeworkView::dueHomework() const
{
    // Inherits openHomework's deadline order.
    return filtered(openHomework(), [&](const Homework &h) { return stateOf(h) != HomeworkState::overdue; });
}

QList<Homework> HomeworkView::missed() const
{
    return filtered(openHomework(), [&](const Homework &h) { return stateOf(h) == HomeworkState::overdue; });
}

QList<Homework> HomeworkView::overdueHomework() const
{
    // Missed work is overdue only when it counts as late; otherwise it is past-deadline work and
    // this list is empty.
    return missedDeadlineIsLate() ? missed() : QList<Homework>();
}

QList<Homework> HomeworkView::finishedAwaitingHandIn() const
{
    // Worked out once here instead of once per assignment.
    const bool late = missedDeadlineIsLate();
    QList<Homework> out = filtered(homework, [&](const Homework &h) { return awaitingHandIn(*this, h, late); });
    std::stable_sort(out.begin(), out.end(), HomeworkRules::byDeadline);
    return out;
}

QList<Homework> HomeworkView::previousHomework() const
{
    const bool late = missedDeadlineIsLate();
    // Whatever is neither open nor awaiting hand-in: submitted, archived, and dismissed or hidden
    // work that no longer counts, newest deadline first.
    QList<Homework> out = filtered(homework, [&](const Homework &h) { return !isOpen(h) && !awaitingHandIn(*this, h, late); });
    std::stable_sort(out.begin(), out.end(), HomeworkRules::byDeadlineNewestFirst);
    return out;
}

QList<Homework> HomeworkView::todayDeadlines() const
{
    const QList<Homework> due = dueHomework();
    // Falls back to overdue work only when nothing is due; with no late work either, the result is
    // empty.
    return firstFive(due.isEmpty() ? overdueHomework() : due);
}

QList<Homework> HomeworkView::todayDeadlineRows() const
{
    QList<Homework> rows = todayDeadlines();
    // Finished work due on the view's day is appended after the deadlines, then the whole list is
    // capped again, so with five deadlines already none of it shows.
    for (const Homework &h : finishedAwaitingHandIn()) {
        const auto d = h.effectiveDeadline();
        if (d && SchoolTime::sameDay(*d, now))
            rows.append(h);
    }
    return firstFive(rows);
}

HomeworkSections HomeworkView::sections(const QString &query) const
{
    // Open work is filtered once and each section is searched with the same query; a starred item
    // also appears in its upcoming, overdue or past-deadline section.
    const QList<Homework> open = openHomework();
    const QList<Homework> missedWork = filtered(open, [&](const Homework &h) { return stateOf(h) == HomeworkState::overdue; });
    const bool late = missedDeadlineIsLate();
    HomeworkSections s;
    s.starred = HomeworkRules::search(filtered(open, [&](const Homework &h) { return starred.contains(h.id); }), query);
    // Missed work lands in exactly one of overdue or pastDeadline, chosen by lateness.
    s.overdue = late ? HomeworkRules::search(missedWork, query) : QList<Homework>();
    s.upcoming = HomeworkRules::search(filtered(open, [&](const Homework &h) { return stateOf(h) == HomeworkState::upcoming; }), query);
    s.pastDeadline = late ? QList<Homework>() : HomeworkRules::search(missedWork, query);
    return s;
}

namespace {
// " · in 3 h" after a deadline, the relative part never broken across lines.
QString withRelative(const QString &line, const std::optional<QString> &relative)
{
    if (!relative)
        return line;
    // A no-break space ties the separator to the line, so the "·" never begins a new line.
    return line + QChar(0x00A0) + QStringLiteral("· ") + Fmt::unbroken(*relative);
}
} // namespace

QString HomeworkView::deadlineText(const Homework &h, const Fmt &fmt) const
{
    const HomeworkState s = stateOf(h);
    // Only missed work asks whether that makes it late.
    return HomeworkRules::deadlineText(h, s, s == HomeworkState::overdue && missedDeadlineIsLate(), fmt, SchoolTime::now());
}

QString HomeworkView::deadlineLine(const Homework &h, const Fmt &fmt) const
{
    const HomeworkState s = stateOf(h);
    // Same state and lateness rule as deadlineText; upcoming work also gets the relative time.
    return HomeworkRules::deadlineLine(h, s, s == HomeworkState::overdue && missedDeadlineIsLate(), fmt, SchoolTime::now());
}

QString HomeworkView::dueLine(const Homework &h, const Fmt &fmt) const
{
    const auto d = h.effectiveDeadline();
    const HomeworkState s = stateOf(h);
    // Overdue, archived and undated work use the list-row wording; only dated upcoming or
    // submitted work gets the today/tomorrow wording.
    if (s == HomeworkState::overdue || s == HomeworkState::archived || !d)
        return deadlineLine(h, fmt);
    const L &l = fmt.strings();
    const QString t = SchoolTime::hm(*d);
    QString line;
    // Days are compared against the view's `now`; today and tomorrow show only hours and minutes,
    // other days the full date and time.
    if (SchoolTime::sameDay(*d, now))
        line = l.translate("HomeworkRules", "Due today %1").arg(t);
    else if (SchoolTime::sameDay(*d, SchoolTime::addDays(now, 1)))
        line = l.translate("HomeworkRules", "Due tomorrow %1").arg(t);
    else
        line = l.translate("HomeworkRules", "Due %1").arg(fmt.dateTime(*d));
    // Only upcoming work gets the relative time appended.
    if (s != HomeworkState::upcoming)
        return line;
    return withRelative(line, fmt.dueRelative(*d));
}

QString HomeworkView::schoolStatus(const Homework &h, const Fmt &fmt) const
{
    const L &l = fmt.strings();
    // The overdue and upcoming wordings depend on whether hand-ins are known, via
    // missedDeadlineIsLate.
    switch (stateOf(h)) {
    case HomeworkState::submitted:
        if (h.firstSubmit)
            return l.translate("HomeworkRules", "Handed in · %1").arg(fmt.dateTime(*h.firstSubmit));
        return l.translate("HomeworkRules", "Handed in");
    case HomeworkState::overdue:
        return missedDeadlineIsLate() ? l.translate("HomeworkRules", "Overdue") : l.translate("HomeworkRules", "Past deadline");
    case HomeworkState::upcoming:
        return missedDeadlineIsLate() ? l.translate("HomeworkRules", "Not handed in yet")
                                      : l.translate("HomeworkRules", "Not handed in through ESKRA");
    case HomeworkState::archived: break;
    }
    return l.translate("HomeworkRules", "Archived");
}

namespace HomeworkRules {

// When either lacks a deadline, a dated item sorts first and two undated items compare equal, so
// stable sorts keep their order.
bool byDeadline(const Homework &a, const Homework &b)
{
    const auto da = a.effectiveDeadline();
    const auto db = b.effectiveDeadline();
    if (!da || !db)
        return da.has_value() && !db.has_value();
    return *da < *db;
}

// Only the dated comparison is reversed; undated work still sorts last.
bool byDeadlineNewestFirst(const Homework &a, const Homework &b)
{
    const auto da = a.effectiveDeadline();
    const auto db = b.effectiveDeadline();
    if (!da || !db)
        return da.has_value() && !db.has_value();
    return *da > *db;
}

QList<Homework> search(const QList<Homework> &list, const QString &query)
{
    // An empty query returns the list unchanged; a query of spaces is not empty and is matched as
    // typed.
    if (query.isEmpty())
        return list;
    const QString q = query.toLower();
    // Both sides are lower-cased, so any substring of title or course matches regardless of case.
    return filtered(list, [&](const Homework &h) { return h.title.toLower().contains(q) || h.course.toLower().contains(q); });
}

QString bucketTitle(HomeworkBucketKind kind, const L &l)
{
    switch (kind) {
    case HomeworkBucketKind::thisWeek: return l.translate("HomeworkRules", "This week");
    case HomeworkBucketKind::nextWeek: return l.translate("HomeworkRules", "Next week");
    case HomeworkBucketKind::later: return l.translate("HomeworkRules", "Later");
    case HomeworkBucketKind::noDeadline: break;
    }
    return l.translate("HomeworkRules", "No deadline");
}

QString typeLabel(const Homework &h, const L &l)
{
    switch (h.typeWord()) {
    case HomeworkTypeWord::test: return l.translate("HomeworkRules", "Test");
    case HomeworkTypeWord::homework: return l.translate("HomeworkRules", "Homework");
    case HomeworkTypeWord::task: return l.translate("HomeworkRules", "Task");
    case HomeworkTypeWord::school: break;
    }
    // Types with no word of their own show the school's type code as is.
    return h.typeCode;
}

QString deadlineText(const Homework &h, HomeworkState s, bool late, const Fmt &fmt, const QDateTime &reference)
{
    const auto d = h.effectiveDeadline();
    // Overdue but not late reads "Past deadline", with the formatted deadline when there is one.
    if (s == HomeworkState::overdue && !late) {
        const L &l = fmt.strings();
        if (!d)
            return l.translate("HomeworkRules", "Past deadline");
        return l.translate("HomeworkRules", "Past deadline · %1").arg(fmt.deadline(d, reference));
    }
    // Every other case is the formatted deadline alone; fmt.deadline gets the optional even when
    // it is empty.
    return fmt.deadline(d, reference);
}

QString deadlineLine(const Homework &h, HomeworkState s, bool late, const Fmt &fmt, const QDateTime &reference)
{
    const auto d = h.effectiveDeadline();
    // Late overdue work is prefixed "Overdue" instead of going through deadlineText.
    if (s == HomeworkState::overdue && late)
        return fmt.strings().translate("HomeworkRules", "Overdue · %1").arg(fmt.deadline(d, reference));
    const QString text = deadlineText(h, s, late, fmt, reference);
    // Only dated upcoming work gets the relative time, measured from `reference`.
    if (s != HomeworkState::upcoming || !d)
        return text;
    return withRelative(text, fmt.dueRelative(*d, reference));
}

QList<HomeworkBucket> upcomingBuckets(const QList<Homework> &list, const QDateTime &now, const L &l)
{
    // w1 starts the next school week, w2 the week after. Example: a deadline 3 days after this
    // week's start goes to slot 0, 9 days to slot 1, 20 days to slot 2; no deadline goes to slot
    // 3.
    const QDateTime w1 = SchoolTime::addDays(SchoolTime::weekStart(now), 7);
    const QDateTime w2 = SchoolTime::addDays(w1, 7);
    constexpr HomeworkBucketKind order[] = {HomeworkBucketKind::thisWeek, HomeworkBucketKind::nextWeek, HomeworkBucketKind::later,
                                            HomeworkBucketKind::noDeadline};
    QList<Homework> items[4];
    for (const Homework &h : list) {
        const auto d = h.effectiveDeadline();
        const int slot = !d ? 3 : *d < w1 ? 0 : *d < w2 ? 1 : 2;
        items[slot].append(h);
    }
    QList<HomeworkBucket> out;
    for (int i = 0; i < 4; ++i) {
        // Empty buckets are skipped; `order` keeps each slot paired with its kind and title.
        if (!items[i].isEmpty())
            out.append(HomeworkBucket{order[i], bucketTitle(order[i], l), items[i]});
    }
    return out;
}

} // namespace HomeworkRules
