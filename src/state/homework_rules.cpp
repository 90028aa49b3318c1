#include "homework_rules.h"

#include "school_time.h"

#include <algorithm>

namespace {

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

QList<Homework> firstFive(QList<Homework> list)
{
    if (list.size() > 5)
        list.resize(5);
    return list;
}

// Ticked off in the app while the school still lists it as not handed in.
bool awaitingHandIn(const HomeworkView &v, const Homework &h, bool late)
{
    if (!v.requiresSubmission(h) || !v.dismissed.contains(h.id))
        return false;
    const HomeworkState s = v.stateOf(h);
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
    return requiresSubmission(h) && !dismissed.contains(h.id) && (showOverdue || stateOf(h) != HomeworkState::overdue);
}

bool HomeworkView::missedDeadlineIsLate() const
{
    if (!hasEskraPortal)
        return true;
    return std::any_of(homework.begin(), homework.end(), [&](const Homework &h) { return stateOf(h) == HomeworkState::submitted; });
}

bool HomeworkView::isFinishedAwaitingHandIn(const Homework &h) const
{
    return awaitingHandIn(*this, h, missedDeadlineIsLate());
}

bool HomeworkView::isOnlyPastDeadline(const Homework &h) const
{
    return stateOf(h) == HomeworkState::overdue && !missedDeadlineIsLate();
}

QList<Homework> HomeworkView::openHomework() const
{
    QList<Homework> out = filtered(homework, [&](const Homework &h) { return isOpen(h); });
    std::stable_sort(out.begin(), out.end(), HomeworkRules::byDeadline);
    return out;
}

QList<Homework> HomeworkView::dueHomework() const
{
    return filtered(openHomework(), [&](const Homework &h) { return stateOf(h) != HomeworkState::overdue; });
}

QList<Homework> HomeworkView::missed() const
{
    return filtered(openHomework(), [&](const Homework &h) { return stateOf(h) == HomeworkState::overdue; });
}

QList<Homework> HomeworkView::overdueHomework() const
{
    return missedDeadlineIsLate() ? missed() : QList<Homework>();
}

QList<Homework> HomeworkView::finishedAwaitingHandIn() const
{
    const bool late = missedDeadlineIsLate();
    QList<Homework> out = filtered(homework, [&](const Homework &h) { return awaitingHandIn(*this, h, late); });
    std::stable_sort(out.begin(), out.end(), HomeworkRules::byDeadline);
    return out;
}

QList<Homework> HomeworkView::previousHomework() const
{
    const bool late = missedDeadlineIsLate();
    QList<Homework> out = filtered(homework, [&](const Homework &h) { return !isOpen(h) && !awaitingHandIn(*this, h, late); });
    std::stable_sort(out.begin(), out.end(), HomeworkRules::byDeadlineNewestFirst);
    return out;
}

QList<Homework> HomeworkView::todayDeadlines() const
{
    const QList<Homework> due = dueHomework();
    return firstFive(due.isEmpty() ? overdueHomework() : due);
}

QList<Homework> HomeworkView::todayDeadlineRows() const
{
    QList<Homework> rows = todayDeadlines();
    for (const Homework &h : finishedAwaitingHandIn()) {
        const auto d = h.effectiveDeadline();
        if (d && SchoolTime::sameDay(*d, now))
            rows.append(h);
    }
    return firstFive(rows);
}

HomeworkSections HomeworkView::sections(const QString &query) const
{
    const QList<Homework> open = openHomework();
    const QList<Homework> missedWork = filtered(open, [&](const Homework &h) { return stateOf(h) == HomeworkState::overdue; });
    const bool late = missedDeadlineIsLate();
    HomeworkSections s;
    s.starred = HomeworkRules::search(filtered(open, [&](const Homework &h) { return starred.contains(h.id); }), query);
    s.overdue = late ? HomeworkRules::search(missedWork, query) : QList<Homework>();
    s.upcoming = HomeworkRules::search(filtered(open, [&](const Homework &h) { return stateOf(h) == HomeworkState::upcoming; }), query);
    s.pastDeadline = late ? QList<Homework>() : HomeworkRules::search(missedWork, query);
    return s;
}

namespace HomeworkRules {

bool byDeadline(const Homework &a, const Homework &b)
{
    const auto da = a.effectiveDeadline();
    const auto db = b.effectiveDeadline();
    if (!da || !db)
        return da.has_value() && !db.has_value();
    return *da < *db;
}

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
    if (query.isEmpty())
        return list;
    const QString q = query.toLower();
    return filtered(list, [&](const Homework &h) { return h.title.toLower().contains(q) || h.course.toLower().contains(q); });
}

QString bucketTitle(HomeworkBucketKind kind, bool polish)
{
    switch (kind) {
    case HomeworkBucketKind::thisWeek: return polish ? QStringLiteral("W tym tygodniu") : QStringLiteral("This week");
    case HomeworkBucketKind::nextWeek: return polish ? QStringLiteral("W przyszłym tygodniu") : QStringLiteral("Next week");
    case HomeworkBucketKind::later: return polish ? QStringLiteral("Później") : QStringLiteral("Later");
    case HomeworkBucketKind::noDeadline: break;
    }
    return polish ? QStringLiteral("Bez terminu") : QStringLiteral("No deadline");
}

QList<HomeworkBucket> upcomingBuckets(const QList<Homework> &list, const QDateTime &now, bool polish)
{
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
        if (!items[i].isEmpty())
            out.append(HomeworkBucket{order[i], bucketTitle(order[i], polish), items[i]});
    }
    return out;
}

} // namespace HomeworkRules
