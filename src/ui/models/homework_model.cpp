/*
 * Turns the AppState homework list into the models behind the homework tab and the past-homework
 * screen. HomeworkModel::rebuild builds a HomeworkView at the current school time and sorts the
 * assignments into sections. It makes a HomeworkRow for each assignment and fills one fixed row
 * list per section kind, then splits the sections into the shown list and the closing list. Row
 * texts are written lazily, when data() first asks for a text role. Star and tick-off actions
 * record what undo should restore before they change the state. The offer is withdrawn on a state
 * change, a language change or on becoming inactive. PastHomeworkModel builds a single searched
 * list of previous homework the same way.
 */
#include "homework_model.h"

#include <QQmlEngine>

namespace {

// noDeadline breaks out of the switch, so the return after it covers that kind as well as any
// value outside the enum.
HomeworkModel::SectionKind bucketSection(HomeworkBucketKind kind)
{
    switch (kind) {
    case HomeworkBucketKind::thisWeek: return HomeworkModel::SectionKind::ThisWeek;
    case HomeworkBucketKind::nextWeek: return HomeworkModel::SectionKind::NextWeek;
    case HomeworkBucketKind::later: return HomeworkModel::SectionKind::Later;
    case HomeworkBucketKind::noDeadline: break;
    }
    return HomeworkModel::SectionKind::NoDeadline;
}

} // namespace

// The row's facts are computed now; its texts wait for written().
HomeworkRow HomeworkRow::of(const Homework &h, const HomeworkView &view, const L &strings, bool late, bool isNew)
{
    HomeworkRow row;
    row.line = DeadlineRow::facts(h, view, late, isNew);
    row.starred = view.starred.contains(h.id);
    row.finished = view.dismissed.contains(h.id);
    // Example: work that is ticked off but still upcoming is finishedButOpen; work that is ticked
    // off and already submitted is not, because canFinish is false.
    row.canFinish = row.line.state == HomeworkState::upcoming || row.line.state == HomeworkState::overdue;
    row.finishedButOpen = row.finished && row.canFinish;
    row.work = h;
    // Only a pointer to the strings is kept, so that L must outlive any call to written() on this
    // row.
    row.strings = &strings;
    row.missedIsLate = late;
    row.reference = view.now;
    return row;
}

const DeadlineRow &HomeworkRow::written() const
{
    // A row without strings, such as a default-constructed one, never writes its texts and returns
    // the bare line.
    if (!m_written && strings) {
        line.writeTexts(work, Fmt(*strings), missedIsLate, reference);
        m_written = true;
    }
    return line;
}

bool HomeworkRow::operator==(const HomeworkRow &o) const
{
    // Rows are compared by their facts and inputs rather than by their texts, so a written row
    // equals an unwritten one; m_written is left out for the same reason.
    return line.sameFacts(o.line) && starred == o.starred && finished == o.finished && canFinish == o.canFinish
        && highlighted == o.highlighted && finishedButOpen == o.finishedButOpen && strings == o.strings
        && missedIsLate == o.missedIsLate && reference == o.reference && work == o.work;
}

QVariant HomeworkRowListModel::data(const QModelIndex &index, int role) const
{
    const HomeworkRow *r = rowAt(index);
    if (!r)
        return {};
    switch (role) {
    case StarredRole: return r->starred;
    case FinishedRole: return r->finished;
    case CanFinishRole: return r->canFinish;
    case HighlightedRole: return r->highlighted;
    case FinishedButOpenRole: return r->finishedButOpen;
    case DeadlineListModel::TitleRole:
    case DeadlineListModel::CourseRole:
    case DeadlineListModel::OpenLineRole:
    case DeadlineListModel::TypeLabelRole:
    case DeadlineListModel::SubmittedWhenRole:
    case DeadlineListModel::SpokenStatusRole:
    // Only the text roles call written(); every other role reads line directly and never triggers
    // writing.
    case DeadlineListModel::DeadlineRole: return DeadlineListModel::roleData(r->written(), role);
    }
    return DeadlineListModel::roleData(r->line, role);
}

QHash<int, QByteArray> HomeworkRowListModel::roleNames() const
{
    // The row's roles are numbered after DeadlineRole, so they add to the deadline names without
    // clashing.
    QHash<int, QByteArray> names = DeadlineListModel::deadlineRoleNames();
    names.insert(StarredRole, "starred");
    names.insert(FinishedRole, "finished");
    names.insert(CanFinishRole, "canFinish");
    names.insert(HighlightedRole, "highlighted");
    names.insert(FinishedButOpenRole, "finishedButOpen");
    return names;
}

QVariant HomeworkSectionListModel::data(const QModelIndex &index, int role) const
{
    const HomeworkSection *r = rowAt(index);
    if (!r)
        return {};
    switch (role) {
    case KindRole: return r->kind;
    case TitleRole: return r->title;
    case CountTextRole: return r->countText;
    case FooterRole: return r->footer;
    // The section hands out its row list as a QObject; that list is a member of HomeworkModel.
    case RowsRole: return QVariant::fromValue(static_cast<QObject *>(r->rows));
    }
    return {};
}

QHash<int, QByteArray> HomeworkSectionListModel::roleNames() const
{
    return {{KindRole, "kind"}, {TitleRole, "title"}, {CountTextRole, "countText"}, {FooterRole, "footer"}, {RowsRole, "rows"}};
}

HomeworkModel::HomeworkModel(QObject *parent)
    : ClockedScreenModel(std::chrono::minutes(1), parent)
{
    // The section lists reach QML through the sections' rows; they stay ours.
    for (HomeworkRowListModel &rows : m_rows)
        QQmlEngine::setObjectOwnership(&rows, QQmlEngine::CppOwnership);
    // The undo line speaks of an action on what was shown: another state,
    // the old language or leaving the tab ends the offer. Connected first,
    // so the offer is gone before anyone else hears of the change.
    connect(this, &ScreenModel::stateChanged, this, &HomeworkModel::forgetUndo);
    connect(this, &ScreenModel::languageChanged, this, &HomeworkModel::forgetUndo);
    // Only becoming inactive ends the offer; becoming active again does not.
    connect(this, &ClockedScreenModel::activeChanged, this, [this] {
        if (!active())
            forgetUndo();
    });
}

void HomeworkModel::setQuery(const QString &query)
{
    // Each setter rebuilds at once, and an unchanged value skips the rebuild.
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    rebuild();
}

void HomeworkModel::setWide(bool wide)
{
    if (wide == m_wide)
        return;
    m_wide = wide;
    Q_EMIT wideChanged();
    rebuild();
}

void HomeworkModel::setSelectedId(const QString &id)
{
    if (id == m_selectedId)
        return;
    m_selectedId = id;
    Q_EMIT selectedIdChanged();
    rebuild();
}

void HomeworkModel::rebuild()
{
    QList<HomeworkSection> shown, closing;
    QList<HomeworkRow> rows[sectionKinds];
    // These are reset on every rebuild and set again only on the paths that apply.
    m_note = Note::None;
    m_showPastLink = false;
    m_hasSelection = false;
    readBanner();

    if (!m_state) {
        m_content = Content::Loading;
        m_refreshing = false;
    } else {
        const AppState &state = *m_state;
        const QDateTime now = SchoolTime::now();
        const Fmt fmt = state.fmt();
        const L &l = fmt.strings();
        // Every row in this rebuild is built against this one clock reading.
        const HomeworkView view{state.homework(), state.dismissed(), state.starred(), state.showOverdue(), state.hasEskraPortal(), now};
        const bool late = view.missedDeadlineIsLate();
        m_refreshing = state.refreshing();
        m_showOverdue = state.showOverdue();
        m_showOverdueText = late ? l.translate("HomeworkScreen", "Show overdue homework")
                                 : l.translate("HomeworkScreen", "Show past-deadline homework");

        if (state.homework().isEmpty()) {
            // Example: with an empty list, a refresh in progress shows Loading; if the list was
            // never updated or an issue is present, it shows LoadIssue; otherwise NoHomework.
            m_content = state.refreshing()                           ? Content::Loading
                : (!state.lastUpdated() || state.issue().has_value()) ? Content::LoadIssue
                                                                      : Content::NoHomework;
        } else {
            m_content = Content::List;
            // Trimming makes a search of spaces the same as no search.
            const QString q = m_query.trimmed();
            const HomeworkSections sections = view.sections(q);
            const QList<Homework> finished = HomeworkRules::search(view.finishedAwaitingHandIn(), q);
            const QList<HomeworkBucket> buckets = HomeworkRules::upcomingBuckets(sections.upcoming, now, l);

            // Kinds from Finished onward go to the closing list. Rows always go into m_rows[kind],
            // so a section's list object stays the same across rebuilds. highlighted is set only
            // in the wide layout.
            auto add = [&](SectionKind kind, const QList<Homework> &list, QString title, QString count, QString footer = {}) {
                QList<HomeworkRow> &out = rows[int(kind)];
                for (const Homework &h : list) {
                    HomeworkRow row = HomeworkRow::of(h, view, l, late, state.isNewHomework(h.id));
                    row.highlighted = m_wide && h.id == m_selectedId;
                    out.append(row);
                }
                (kind >= SectionKind::Finished ? closing : shown).append(HomeworkSection{int(kind), std::move(title), std::move(count), std::move(footer), &m_rows[int(kind)]});
            };

            if (!sections.starred.isEmpty())
                add(SectionKind::Starred, sections.starred, l.translate("HomeworkScreen", "Starred"),
                    l.toDoCount(int(sections.starred.size())));
            if (!sections.overdue.isEmpty())
                add(SectionKind::Overdue, sections.overdue, l.translate("HomeworkScreen", "Overdue"),
                    l.toDoCount(int(sections.overdue.size())));
            // Buckets are listed whenever anything besides starred work is shown. If nothing is
            // and there is no query, the note is NothingInView. If a query matches only starred
            // work, no note is set; if it matches nothing at all, the note is NoMatches.
            if (!buckets.isEmpty() || !sections.overdue.isEmpty() || !sections.pastDeadline.isEmpty() || !finished.isEmpty()) {
                for (const HomeworkBucket &b : buckets)
                    add(bucketSection(b.kind), b.items, b.title, l.toDoCount(int(b.items.size())));
            } else if (q.isEmpty()) {
                m_note = Note::NothingInView;
            } else if (sections.starred.isEmpty()) {
                m_note = Note::NoMatches;
            }
            if (!finished.isEmpty())
                add(SectionKind::Finished, finished, l.translate("HomeworkScreen", "Finished in Tollo"),
                    l.assignmentsCount(int(finished.size())),
                    l.translate("HomeworkScreen", "Ticked off in Tollo, not yet recorded as handed in by your school."));
            if (!sections.pastDeadline.isEmpty())
                add(SectionKind::PastDeadline, sections.pastDeadline, l.translate("HomeworkScreen", "Past deadline"),
                    l.assignmentsCount(int(sections.pastDeadline.size())),
                    l.translate("HomeworkScreen", "Tollo cannot tell whether these were handed in: your school may collect work "
                                                  "outside ESKRA."));
            m_showPastLink = q.isEmpty();
            // This checks the full list rather than the filtered sections, so a selection hidden
            // by the search still counts.
            m_hasSelection = std::any_of(state.homework().begin(), state.homework().end(),
                                         [&](const Homework &h) { return h.id == m_selectedId; });
        }
    }

    // Every kind gets setRows, so the kinds not added this time are emptied.
    for (int i = 0; i < sectionKinds; ++i)
        m_rows[i].setRows(rows[i]);
    m_sections.setRows(shown);
    m_closingSections.setRows(closing);
    Q_EMIT changed();
}

void HomeworkModel::open(const QString &id)
{
    // Also when narrow: widening the window then shows this one in the pane.
    setSelectedId(id);
    // Opening also marks the assignment as seen in the state.
    if (m_state)
        m_state->markSeen(id);
}

void HomeworkModel::setUndo(Undo kind, const QString &id, const QString &text)
{
    // The bar counts its seconds from a new text: a second action that reads
    // like the first clears the line before it says it again.
    if (!text.isEmpty() && text == m_undoText) {
        m_undoText.clear();
        Q_EMIT undoChanged();
    }
    m_undo = kind;
    m_undoId = id;
    m_undoText = text;
    // For a repeated text, undoChanged is emitted twice, with an empty text in between.
    Q_EMIT undoChanged();
}

void HomeworkModel::forgetUndo()
{
    // This keeps the constructor's connections from emitting undoChanged on every state change
    // when nothing is offered.
    if (m_undo == Undo::None && m_undoText.isEmpty())
        return;
    setUndo(Undo::None, {}, {});
}

void HomeworkModel::toggleFinished(const QString &id)
{
    if (!m_state)
        return;
    const auto it = std::find_if(m_state->homework().begin(), m_state->homework().end(),
                                 [&](const Homework &h) { return h.id == id; });
    // An unknown id, or work the school no longer expects, changes nothing and offers no undo.
    if (it == m_state->homework().end() || !m_state->homeworkView().requiresSubmission(*it))
        return;
    const L &l = m_state->strings();
    // The bar names the work: it may no longer be where the student looks.
    if (m_state->isDismissed(id)) {
        // The recorded kind is the mark before the action: work that was dismissed records
        // Finished, so undo marks it done again.
        setUndo(Undo::Finished, id, l.translate("HomeworkUndo", "Marked \u201C%1\u201D unfinished").arg(it->title));
        m_state->unmarkHomework(id);
    } else {
        setUndo(Undo::Unfinished, id, l.translate("HomeworkUndo", "Marked \u201C%1\u201D finished").arg(it->title));
        m_state->markHomeworkDone(id);
    }
}

void HomeworkModel::toggleStar(const QString &id)
{
    if (!m_state)
        return;
    const auto it = std::find_if(m_state->homework().begin(), m_state->homework().end(),
                                 [&](const Homework &h) { return h.id == id; });
    // An unknown id still toggles the star, and its message gets an empty title.
    const QString title = it != m_state->homework().end() ? it->title : QString();
    const L &l = m_state->strings();
    const bool was = m_state->isStarred(id);
    // The undo is recorded before the toggle, while isStarred still reports the old mark.
    setUndo(was ? Undo::Starred : Undo::Unstarred, id,
            (was ? l.translate("HomeworkUndo", "Removed the star from \u201C%1\u201D") : l.translate("HomeworkUndo", "Starred \u201C%1\u201D")).arg(title));
    m_state->toggleStar(id);
}

void HomeworkModel::undo()
{
    // The kind and id are copied because forgetUndo() clears them.
    const Undo kind = m_undo;
    const QString id = m_undoId;
    forgetUndo();
    if (!m_state || kind == Undo::None)
        return;
    // The mark may have changed since (the detail pane has its own star and
    // box): undo sets it back to what it was, it does not flip it again.
    if (kind == Undo::Starred || kind == Undo::Unstarred) {
        // Example: for Starred (starred before the action), if the pane has already put the star
        // back, isStarred equals true and nothing is toggled.
        if (m_state->isStarred(id) != (kind == Undo::Starred))
            m_state->toggleStar(id);
    } else if (m_state->isDismissed(id) != (kind == Undo::Finished)) {
        if (kind == Undo::Finished)
            m_state->markHomeworkDone(id);
        else
            m_state->unmarkHomework(id);
    }
}

void HomeworkModel::setShowOverdue(bool value)
{
    // Without a state, these forwarding calls do nothing.
    if (m_state)
        m_state->setShowOverdue(value);
}

void HomeworkModel::refresh()
{
    if (m_state)
        m_state->refresh();
}

void HomeworkModel::reload()
{
    if (m_state)
        m_state->reloadHomework();
}

PastHomeworkModel::PastHomeworkModel(QObject *parent)
    : ScreenModel(parent)
{
}

void PastHomeworkModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    rebuild();
}

void PastHomeworkModel::rebuild()
{
    QList<HomeworkRow> rows;
    // Without a state, the list is emptied and no message is given.
    m_emptyMessage.clear();
    if (m_state) {
        const AppState &state = *m_state;
        const Fmt fmt = state.fmt();
        const L &l = fmt.strings();
        const HomeworkView view{state.homework(), state.dismissed(), state.starred(), state.showOverdue(), state.hasEskraPortal(),
                                SchoolTime::now()};
        const bool late = view.missedDeadlineIsLate();
        // Past rows are never highlighted and are not split into sections.
        for (const Homework &h : HomeworkRules::search(view.previousHomework(), m_query.trimmed()))
            rows.append(HomeworkRow::of(h, view, l, late, state.isNewHomework(h.id)));
        m_emptyMessage = late
            ? l.translate("PastHomeworkScreen", "Completed, submitted and hidden overdue assignments will appear here.")
            : l.translate("PastHomeworkScreen", "Completed, submitted and hidden past-deadline assignments will appear here.");
    }
    m_rows.setRows(rows);
    Q_EMIT changed();
}

void PastHomeworkModel::unmark(const QString &id)
{
    // Bringing work back here offers no undo, unlike the homework tab.
    if (m_state)
        m_state->unmarkHomework(id);
}

void PastHomeworkModel::open(const QString &id)
{
    // Opening here only marks the work as seen; this screen has no selection.
    if (m_state)
        m_state->markSeen(id);
}
