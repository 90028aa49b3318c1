/*
 * Drives the Grades tab: each rebuild reads the app state and picks what the tab shows, then fills
 * either the overall summary and subject cards or, while a search is typed, one grade list per
 * matching course. rebuild bumps revision first and ends every path with changed(). setSearch
 * stores the text and rebuilds. searchGroups does the matching, and setResults fills per-course
 * lists that are reused across rebuilds and reached through resultTitles and resultGrades.
 */
#include "grades_model.h"

#include "grade_texts.h"

#include <QQmlEngine>

namespace {

QString displayName(const QString &course)
{
    const QString name = shortCourseName(course);
    // Falls back to the full course name when there is no short name.
    return name.isEmpty() ? course : name;
}

// "Mathematics: a 9 on the next assessment reaches your 8", for the first course
// whose target one more mark can reach.
QString targetLine(const QList<CourseGrades> &courses, const QMap<QString, int> &targets, const L &l)
{
    // Skips courses that have no target, no advice, or advice other than a next mark; the result
    // is empty when no course qualifies.
    for (const CourseGrades &c : courses) {
        const auto target = targets.constFind(c.course);
        if (target == targets.cend())
            continue;
        const auto advice = GradeTargetAdvice::advice(GradeRules::numericMarks(c.grades), *target);
        if (!advice)
            continue;
        if (const auto *next = std::get_if<TargetNextMark>(&advice->value)) {
            // English says "an" before the numbers read with a vowel.
            const bool an = next->mark == 8 || next->mark == 11 || next->mark == 18;
            const QString text = an ? l.translate("GradesScreen", "%1: an %2 on the next assessment reaches your %3")
                                    : l.translate("GradesScreen", "%1: a %2 on the next assessment reaches your %3");
            // One call: a course name with "%2" in it stays as it is.
            return text.arg(displayName(c.course), QString::number(next->mark), QString::number(*target));
        }
    }
    return {};
}

} // namespace

GradesModel::GradesModel(QObject *parent)
    : ScreenModel(parent)
{
}

void GradesModel::setSearch(const QString &search)
{
    // Unchanged text skips both the signal and the rebuild.
    if (search == m_search)
        return;
    m_search = search;
    Q_EMIT searchChanged();
    rebuild();
}

QString GradesModel::updatedLine(const QDateTime &now) const
{
    // Empty when there is no state or the state has no updated text to give.
    return m_state ? m_state->lastUpdatedText(now.toUTC()).value_or(QString()) : QString();
}

void GradesModel::reload()
{
    if (m_state)
        m_state->loadGrades();
}

QList<CourseGrades> GradesModel::searchGroups(const QList<CourseGrades> &courses, const QString &text)
{
    const QString q = text.toLower();
    // Lower-cased containment, as the rule says; the case-insensitive look
    // before it (no copies) turns away almost every text that cannot match.
    const auto holds = [&](const QString &field) {
        return field.contains(text, Qt::CaseInsensitive) && field.toLower().contains(q);
    };
    // Empty text would match every field, so rebuild calls this only with a trimmed, non-empty
    // query.
    QList<CourseGrades> groups;
    for (const CourseGrades &c : courses) {
        // A course whose name matches is kept whole, and its grades are not tested one by one.
        if (holds(c.course)) {
            groups.append(c);
            continue;
        }
        // Otherwise a copy of the course holding only the matching grades; a course with none is
        // dropped.
        CourseGrades matching{c.course, {}};
        for (const Grade &g : c.grades)
            if (holds(g.assessment) || holds(g.group) || holds(g.value))
                matching.grades.append(g);
        if (!matching.grades.isEmpty())
            groups.append(matching);
    }
    return groups;
}

void GradesModel::setResults(const QList<CourseGrades> &groups, const L &l)
{
    const GradeListRow::Texts texts(l);
    QStringList titles;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        // Lists are added only when there are more groups than ever before and are never
        // destroyed, so a view bound to list i keeps the same object across rebuilds.
        if (size_t(i) >= m_groupModels.size()) {
            m_groupModels.push_back(std::make_unique<GradeListModel>());
            // C++ ownership keeps the QML engine from deleting a list handed out by resultGrades;
            // the unique_ptr stays its owner.
            QQmlEngine::setObjectOwnership(m_groupModels.back().get(), QQmlEngine::CppOwnership);
        }
        QList<GradeListRow> rows;
        rows.reserve(groups[i].grades.size());
        for (const Grade &g : groups[i].grades)
            rows.append(GradeListRow::of(g, texts));
        m_groupModels[size_t(i)]->setRows(rows);
        titles << displayName(groups[i].course);
    }
    // Lists beyond the current groups are emptied, not removed.
    for (size_t i = size_t(groups.size()); i < m_groupModels.size(); ++i)
        m_groupModels[i]->setRows({});
    m_resultTitles = titles;
}

GradeListModel *GradesModel::resultGrades(int index) const
{
    // Bounds come from resultTitles rather than the list count, so an emptied spare list is never
    // returned; an index out of range gives null.
    return index >= 0 && index < m_resultTitles.size() ? m_groupModels[size_t(index)].get() : nullptr;
}

void GradesModel::rebuild()
{
    ++m_revision;
    m_hero = {};
    readBanner();
    if (!m_state) {
        m_hasGrades = false;
        m_refreshing = false;
        m_content = Content::Empty;
        m_subjects.setRows({});
        // With no state, the English strings are used; since there are no groups, no row text is
        // built from them.
        setResults({}, lookupL(QStringLiteral("en")));
        Q_EMIT changed();
        return;
    }
    const AppState &state = *m_state;
    const Fmt fmt = state.fmt();
    const L &l = fmt.strings();

    m_refreshing = state.refreshing();
    m_hasGrades = !state.grades().isEmpty();

    if (!m_hasGrades) {
        // Loading takes priority while refreshing. Otherwise, no download yet or a reported issue
        // gives LoadIssue, and only a finished download with no issue and no grades is Empty.
        m_content = m_refreshing                                 ? Content::Loading
            : (!state.lastUpdated() || state.issue().has_value()) ? Content::LoadIssue
                                                                  : Content::Empty;
        m_subjects.setRows({});
        setResults({}, l);
        Q_EMIT changed();
        return;
    }

    const QList<CourseGrades> courses = state.gradesByCourse();
    // Spaces around the text are not part of it, as in the homework search.
    if (const QString query = m_search.trimmed(); !query.isEmpty()) {
        const QList<CourseGrades> groups = searchGroups(courses, query);
        m_content = groups.isEmpty() ? Content::NoMatches : Content::Results;
        setResults(groups, l);
        // Search results take the place of the cards, so the subject list is emptied.
        m_subjects.setRows({});
        Q_EMIT changed();
        return;
    }
    m_content = Content::Overview;
    // The overview shows no search results, so every per-course list is emptied.
    setResults({}, l);

    const auto insights = GradeRules::gradeInsights(courses, state.gradeTrends());
    const QString of9 = l.translate("GradesScreen", "%1 of 9");
    if (insights) {
        m_hero.valid = true;
        m_hero.average = fmt.decimal(insights->average);
        // For example, an average of 7.7 gives about 0.856; the clamp keeps averages off the 0–9
        // scale inside 0..1.
        m_hero.fraction = std::clamp(insights->average / 9.0, 0.0, 1.0);
        // qRound rounds halves up, so an average of 7.5 takes the colour of grade 8.
        m_hero.colourGrade = GradeTexts::colourGrade(insights->average);
        m_hero.spoken = l.translate("GradesScreen", "Overall average %1 of 9").arg(m_hero.average);
        m_hero.gradesCount = l.gradesCount(insights->count);
        m_hero.subjectsCount = l.subjectsCount(int(insights->subjects.size()));
        if (const auto best = insights->best())
            m_hero.strongest = Fmt::keepingTail(
                l.translate("GradesScreen", "Strongest: %1 %2 of 9").arg(best->subject, fmt.decimal(best->average)));
        if (const auto weakest = insights->weakest())
            m_hero.mostToGain = Fmt::keepingTail(
                l.translate("GradesScreen", "Most to gain: %1 %2 of 9").arg(weakest->subject, fmt.decimal(weakest->average)));
        m_hero.targetLine = targetLine(courses, state.targets(), l);
    }

    // Trends are keyed by the subject names in insights, and stay empty when there are no
    // insights.
    QHash<QString, int> trends;
    if (insights)
        for (const SubjectAverage &s : insights->subjects)
            trends.insert(s.subject, s.trend);
    QList<SubjectCardRow> cards;
    cards.reserve(courses.size());
    for (const CourseGrades &c : courses) {
        SubjectCardRow card;
        card.course = c.course;
        card.name = displayName(c.course);
        const QList<int> marks = GradeRules::numericMarks(c.grades);
        card.hasAverage = !marks.isEmpty();
        QStringList spoken{l.gradesCount(int(c.grades.size()))};
        if (card.hasAverage) {
            // hasAverage rests on the numeric marks; if averageValue still gives nothing, 0 is
            // shown.
            const double average = c.averageValue().value_or(0);
            card.average = fmt.decimal(average);
            card.colourGrade = GradeTexts::colourGrade(average);
            spoken << of9.arg(card.average);
        } else {
            spoken << l.translate("SubjectCard", "No average yet");
        }
        if (const auto target = state.target(c.course)) {
            card.targetText = l.translate("SubjectCard", "Target %1").arg(*target);
            spoken << card.targetText;
        }
        // Looked up by the short course name, not the display name; a miss gives 0, so no badge is
        // shown and nothing is spoken.
        card.trend = trends.value(shortCourseName(c.course), 0);
        if (card.trend != 0)
            spoken << (card.trend > 0 ? l.translate("TrendBadge", "improving") : l.translate("TrendBadge", "slipping"));
        // The first spoken part is always the grade count, so it doubles as the card's count text.
        card.gradesCount = spoken.first();
        // Fewer than two numeric marks give an empty sparkline; more than twelve keep only the
        // last twelve.
        card.sparkline = GradeTexts::sparkline(marks);
        card.spoken = spoken.join(QStringLiteral(", "));
        cards.append(card);
    }
    m_subjects.setRows(cards);
    Q_EMIT changed();
}
