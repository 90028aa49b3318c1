/*
 * Builds the tutor's conversation starters from the app state. Three helpers each look for one
 * concrete case: the next homework that is not a test, the nearest test or exam within two weeks,
 * and a grade worth going over. Each returns nothing when no case fits. make calls them in that
 * order with one shared "now" and one formatter, then pads the list with general prompts until it
 * holds three starters. Each starter pairs a translated prompt shown to the student with an
 * optional longer context for the model.
 */
#include "tutor_starter.h"

#include "homework_ai.h"

#include "app_state.h"
#include "html_text.h"
#include "school_time.h"

#include "l10n/fmt.h"
#include "l10n/strings.h"

#include <QLocale>

#include <algorithm>

namespace {

std::optional<TutorStarter> nextHomework(const AppState &state, const L &l, const Fmt &fmt, const QDateTime &now)
{
    QList<Homework> candidates;
    for (const Homework &h : state.openHomework()) {
        if (!h.isTest())
            candidates.append(h);
    }
    if (candidates.isEmpty())
        return std::nullopt;
    // Candidates keep the order openHomework gives them, and the first one without a deadline or
    // due at or after now is chosen.
    auto it = std::find_if(candidates.begin(), candidates.end(), [&](const Homework &h) {
        const auto due = h.effectiveDeadline();
        return !due || *due >= now;
    });
    // When every candidate is already overdue, the first in the list is still offered rather than
    // no starter at all.
    const Homework &h = it != candidates.end() ? *it : candidates.first();
    const QString prompt = l.translate("TutorStarter", "Help me get started on my homework: \u201C%1\u201D.").arg(h.title);
    const QString context = HomeworkAi::context(h, std::nullopt, fmt.deadline(h.effectiveDeadline()), state.missedDeadlineIsLate());
    return TutorStarter{l.translate("TutorStarter", "Help with my homework"), h.title, prompt, prompt + QStringLiteral("\n\n") + context};
}

std::optional<TutorStarter> nextTest(const AppState &state, const L &l, const Fmt &fmt, const QDateTime &now)
{
    // Tests and exams count only from now up to 14 days ahead, both ends included.
    const QDateTime until = now.addDays(14);
    struct Candidate {
        QDateTime when;
        QString subject;
    };
    QList<Candidate> candidates;
    for (const Homework &h : state.openHomework()) {
        const auto due = h.effectiveDeadline();
        if (h.isTest() && due && *due >= now && *due <= until)
            candidates.append({*due, shortCourseName(h.course)});
    }
    for (const CalendarEvent &e : state.events()) {
        if (e.kind == EventKind::exam && e.start >= now && e.start <= until)
            candidates.append({e.start, e.subject});
    }
    if (candidates.isEmpty())
        return std::nullopt;
    // The sort is stable, so at the same moment homework tests stay ahead of calendar exams, since
    // they were appended first.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) { return a.when < b.when; });
    const Candidate &c = candidates.first();
    const QString prompt =
        l.translate("TutorStarter", "Help me get ready for my test (%1). Make a short plan, then quiz me one question at a time.").arg(c.subject);
    // The model's context spells the date in fixed British English, such as "Monday 3 March,
    // 14:00", whatever the interface language, while the subtitle uses the localised deadline
    // instead.
    static const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    const QString when = british.toString(SchoolTime::wall(c.when), QStringLiteral("dddd d MMMM, HH:mm"));
    return TutorStarter{l.translate("TutorStarter", "Revise for a test"), c.subject + QStringLiteral(", ") + fmt.deadline(c.when), prompt,
                        prompt + QStringLiteral("\n\nThe ") + c.subject + QStringLiteral(" test is on ") + when + QStringLiteral(".")};
}

std::optional<TutorStarter> gradeToGoOver(const AppState &state, const L &l, const QDateTime &now)
{
    QString subject, name, value;
    std::optional<QString> comment;
    const QDateTime since = now.addDays(-30);
    const Homework *latest = nullptr;
    for (const Homework &h : state.homework()) {
        const auto due = h.effectiveDeadline();
        // Only graded homework due within the last 30 days counts, and the latest deadline wins;
        // on a tie the earlier homework in the list is kept. Dereferencing latest's deadline holds
        // because latest is only set for homework whose deadline was present.
        if (h.isGraded() && due && *due >= since && *due <= now && (!latest || *due > *latest->effectiveDeadline()))
            latest = &h;
    }
    if (latest) {
        subject = shortCourseName(latest->course);
        name = latest->title;
        value = latest->grade->trimmed();
        comment = latest->comment;
    } else {
        // This branch runs only without recent graded homework. Grades whose text trims to empty
        // are skipped. The grade with the smallest numericNineOne is picked, with the earlier one
        // kept on ties. If no grade has a numeric value, the last non-blank grade is used.
        const Grade *pick = nullptr;
        const Grade *lastWithValue = nullptr;
        for (const Grade &g : state.grades()) {
            if (HtmlText::trim(g.value).isEmpty())
                continue;
            lastWithValue = &g;
            const auto n = g.numericNineOne();
            if (n && (!pick || *n < *pick->numericNineOne()))
                pick = &g;
        }
        if (!pick)
            pick = lastWithValue;
        if (!pick)
            return std::nullopt;
        subject = shortCourseName(pick->course);
        name = pick->assessment;
        value = pick->value.trimmed();
        comment = pick->comment;
    }
    // A comment that HtmlText::trim leaves empty counts as no comment.
    if (comment && HtmlText::trim(*comment).isEmpty())
        comment.reset();
    const QString prompt = l.translate("TutorStarter", "Help me go over this grade: %1, %2: %3. What should I work on next?").arg(subject, name, value);
    std::optional<QString> context;
    // Without a comment, aiContext stays empty and the starter carries only its prompt.
    if (comment)
        context = prompt + QStringLiteral("\n\nThe teacher's comment: ") + *comment;
    return TutorStarter{l.translate("TutorStarter", "Go over a grade"), subject + QStringLiteral(", ") + name + QStringLiteral(": ") + value, prompt,
                        context};
}

} // namespace

QList<TutorStarter> TutorStarter::make(const AppState &state, const L &l)
{
    const QDateTime now = SchoolTime::now();
    const Fmt fmt(l);
    QList<TutorStarter> starters;
    if (auto s = nextHomework(state, l, fmt, now))
        starters << *s;
    if (auto s = nextTest(state, l, fmt, now))
        starters << *s;
    if (auto s = gradeToGoOver(state, l, now))
        starters << *s;
    const char *const general[] = {
        QT_TRANSLATE_NOOP("TutorStarter", "Make me a revision plan for my upcoming tests"),
        QT_TRANSLATE_NOOP("TutorStarter", "Explain my next homework topic simply"),
        QT_TRANSLATE_NOOP("TutorStarter", "Quiz me on a subject I have today"),
        QT_TRANSLATE_NOOP("TutorStarter", "Help me understand a concept I'm stuck on"),
    };
    // General prompts fill the list only up to three starters. For example, with one specific
    // starter found, the first two general ones are added.
    for (qsizetype i = 0; starters.size() < 3 && i < qsizetype(std::size(general)); ++i) {
        const QString text = l.translate("TutorStarter", general[i]);
        // General starters have no subtitle and no separate context.
        starters << TutorStarter{text, std::nullopt, text, std::nullopt};
    }
    return starters;
}
