/*
 * Builds the texts of one assignment's detail page from two sources. The first is the assignment's
 * record in the AppState homework list, found by id. The second is the HomeworkDetail that the
 * _load coroutine downloads for that id. rebuild() combines both into the properties and emits
 * changed(); it runs after every load step, on AI store changes and on id changes. setHomeworkId
 * clears the previous record and detail before loading again. Each load takes a new ticket number,
 * so only the latest load may write its result.
 */
#include "homework_detail_model.h"

#include "session.h"
#include "text_joins.h"

#include "eskra.h"
#include "homework_ai.h"
#include "html_text.h"

namespace {

// An absent optional gives an empty string, and whitespace-only text trims to empty, so callers
// can use isEmpty() to choose a fallback.
QString provided(const std::optional<QString> &text)
{
    return text ? text->trimmed() : QString();
}

} // namespace

HomeworkDetailModel::HomeworkDetailModel(QObject *parent)
    : ScreenModel(parent)
{
}

void HomeworkDetailModel::setAi(AiStore *ai)
{
    if (ai == m_ai)
        return;
    // All connections from the old store to this model are dropped, so a store that was replaced
    // can no longer trigger rebuild().
    if (m_ai)
        disconnect(m_ai, nullptr, this, nullptr);
    m_ai = ai;
    if (m_ai)
        connect(m_ai, &AiStore::changed, this, &HomeworkDetailModel::rebuild);
    // The ai property notifies through stateChanged, so QML reads ai again on this signal.
    Q_EMIT stateChanged();
    rebuild();
}

void HomeworkDetailModel::setState(AppState *state)
{
    if (state == m_state)
        return;
    ScreenModel::setState(state);
    // There is nothing to download without an id; setHomeworkId loads once both are set.
    if (!m_id.isEmpty())
        load();
}

void HomeworkDetailModel::setHomeworkId(const QString &id)
{
    if (id == m_id)
        return;
    m_id = id;
    // rebuild() keeps the old record when the id is missing from the list, so the record is reset
    // here; otherwise the previous assignment would still count as found.
    m_homework.reset();
    m_detail.reset();
    m_errorText.clear();
    Q_EMIT homeworkIdChanged();
    rebuild();
    if (m_state && !m_id.isEmpty())
        load();
}

void HomeworkDetailModel::load(bool refreshHomework)
{
    // The returned task is dropped; the coroutine reports only through the members it sets and
    // rebuild().
    _load(refreshHomework);
}

QCoro::Task<void> HomeworkDetailModel::_load(bool refreshHomework)
{
    // The model, the state and the id are captured before the first co_await; any of them may
    // change or be destroyed while the coroutine is suspended.
    const QPointer<HomeworkDetailModel> self(this);
    const QPointer<AppState> state = m_state;
    // The ticket is taken even when the load returns early. Example: load A takes ticket 1 and
    // waits; switching ids starts load B with ticket 2; when A resumes, 2 != 1, so A is dropped.
    const int ticket = ++m_ticket;
    const QString id = m_id;
    if (!state || id.isEmpty())
        co_return;
    m_loading = true;
    m_errorText.clear();
    // The earlier detail is kept, so a retry that fails still shows it beside the error.
    rebuild();
    std::optional<HomeworkDetail> detail;
    std::exception_ptr failure;
    try {
        if (refreshHomework)
            co_await state->reloadHomework();
        // The state may have been destroyed during the list reload.
        if (state) {
            QCoro::Task<HomeworkDetail> download = state->readHomeworkDetail(id);
            detail = co_await std::move(download);
        }
    } catch (...) {
        // The failure is only recorded here; it is reported after the staleness check, so a
        // dropped load never sets the error text.
        failure = std::current_exception();
    }
    // Closed, or moved on to another load meanwhile.
    if (!self || !state || m_ticket != ticket)
        co_return;
    if (detail)
        m_detail = std::move(detail);
    if (failure) {
        const L &l = state->strings();
        // When errorText() has no text for the exception, a generic translated message is used
        // instead.
        m_errorText = state->errorText(failure).value_or(l.translate("HomeworkDetail", "Something went wrong. Please try again."));
    }
    // A dropped load leaves m_loading to the newer load that took its ticket.
    m_loading = false;
    rebuild();
}

void HomeworkDetailModel::toggleFinished()
{
    // m_canFinish comes from the last rebuild that found the record.
    if (!m_state || !m_canFinish)
        return;
    if (m_state->isDismissed(m_id))
        m_state->unmarkHomework(m_id);
    else
        m_state->markHomeworkDone(m_id);
}

void HomeworkDetailModel::toggleStar()
{
    if (m_state && !m_id.isEmpty())
        m_state->toggleStar(m_id);
}

void HomeworkDetailModel::rebuild()
{
    if (m_state) {
        const auto &list = m_state->homework();
        const auto it = std::find_if(list.begin(), list.end(), [&](const Homework &h) { return h.id == m_id; });
        if (it != list.end())
            m_homework = *it;
    }
    // Without a state, every text keeps its last value.
    if (!m_state) {
        Q_EMIT changed();
        return;
    }
    const AppState &state = *m_state;
    const Fmt fmt = state.fmt();
    const L &l = fmt.strings();
    // These four depend only on the detail and are cleared on every rebuild; the summary fields
    // are overwritten only when a record is found.
    m_description.clear();
    m_descriptionNote.clear();
    m_author.clear();
    m_answer.clear();
    if (m_detail) {
        const QString fromHtml = HtmlText::readable(m_detail->descriptionHtml).trimmed();
        // The plain description is used only when the readable HTML text trims to empty.
        m_description = fromHtml.isEmpty() ? provided(m_detail->description) : fromHtml;
        m_author = provided(m_detail->authorId);
        m_answer = HtmlText::readable(m_detail->answerHtml).trimmed();
    }
    // With no detail and an error, the note stays empty because the error text is shown instead.
    if (m_description.isEmpty()) {
        if (m_detail)
            m_descriptionNote = l.translate("HomeworkDetail", "No description provided.");
        else if (m_errorText.isEmpty())
            m_descriptionNote = l.translate("HomeworkDetail", "Instructions are unavailable right now.");
    }
    m_feedback = m_detail ? provided(m_detail->feedback) : QString();
    // With no record, found() is false and the summary fields keep their old values.
    if (!m_homework) {
        Q_EMIT changed();
        return;
    }
    const Homework &h = *m_homework;
    const HomeworkView view = state.homeworkView();
    const bool lateMeansMissing = view.missedDeadlineIsLate();

    const QString shortName = shortCourseName(h.course);
    m_pageTitle = shortName.isEmpty() ? h.course : shortName;
    m_title = TextJoins::keepNumbersTogether(h.title);
    m_course = h.course;
    m_late = view.stateOf(h) == HomeworkState::overdue && lateMeansMissing;
    m_dueLine = view.dueLine(h, fmt);
    // Example: a deadline on the 10th and an elastic deadline on the 12th give "Extended to …"; if
    // the two are equal, or either is missing, the text is empty.
    m_extendedText = h.elasticDeadline && h.deadline && *h.elasticDeadline > *h.deadline
        ? l.translate("HomeworkDetail", "Extended to %1").arg(fmt.deadline(h.elasticDeadline))
        : QString();
    m_isTest = h.isTest();
    m_typeLabel = state.typeLabel(h);
    m_grade = h.grade.value_or(QString());
    m_canFinish = view.requiresSubmission(h);
    m_finished = state.isDismissed(h.id);
    m_starred = state.isStarred(h.id);

    m_schoolStatus = l.translate("HomeworkDetail", "School status: %1").arg(view.schoolStatus(h, fmt));
    // This line is shown only while the assignment's state is something other than submitted.
    m_firstSubmitted = h.firstSubmit && view.stateOf(h) != HomeworkState::submitted
        ? l.translate("HomeworkDetail", "First submitted: %1").arg(fmt.dateTime(*h.firstSubmit))
        : QString();
    if (state.isDemo()) {
        m_schoolPage = QUrl();
        m_schoolLinkText.clear();
    } else {
        m_schoolPage = Eskra::homeworkPage(h.id, SchoolWeb::origin());
        m_schoolLinkText = m_canFinish && lateMeansMissing ? l.translate("HomeworkDetail", "Open submission in ESKRA")
                                                           : l.translate("HomeworkDetail", "Open in ESKRA");
    }
    // The longer note is chosen only when the work can be finished and missed deadlines are not
    // treated as late.
    m_handInNote = !m_canFinish || lateMeansMissing
        ? l.translate("HomeworkDetail", "Only your school's status counts as handed in. Mark finished only ticks it off in Tollo.")
        : l.translate("HomeworkDetail", "Only your school's status counts as handed in. Mark finished only ticks it off in "
                                        "Tollo. Your school may collect work another way.");

    // The detail's answer and feedback take priority; the record's fields fill in only when those
    // are empty.
    if (m_answer.isEmpty())
        m_answer = provided(h.answer);
    if (m_feedback.isEmpty())
        m_feedback = provided(h.comment);

    // In the demo, the tutor counts as available even without an AI store.
    m_tutorAvailable = state.isDemo() || (m_ai && m_ai->ready());
    m_askLine = HomeworkAi::askLine(h);
    m_askContext = HomeworkAi::context(h, m_detail, fmt.deadline(h.effectiveDeadline()), lateMeansMissing);
    Q_EMIT changed();
}
