/*
 * Produces the demo tutor's canned answers and plays them back piece by piece. reply() turns the
 * sample school's pending homework into a Markdown plan in English or Polish. stream() splits any
 * text with _tokens() and yields three tokens at a time after a pause. wantsSearch() checks the
 * question for keywords that select the canned web answer, which searchAnswer() returns after a
 * delay.
 */
#include "demo_tutor.h"

#include "demo.h"
#include "ecma_regex.h"
#include "school_time.h"

#include "l10n/strings.h"

#include <QCoroTimer>
#include <QRegularExpression>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

const L &strings(bool polish)
{
    // Only two languages: "pl" when `polish` is set, "en" otherwise.
    return lookupL(polish ? QStringLiteral("pl") : QStringLiteral("en"));
}

QString weekdayWord(const L &l, const QDateTime &t)
{
    // Monday first and indexed by weekday() minus one, so 1 picks Mon and 7 picks Sun.
    // QT_TRANSLATE_NOOP only marks the words; the translation happens on return.
    static const char *const days[] = {
        QT_TRANSLATE_NOOP("DemoTutor", "Mon"), QT_TRANSLATE_NOOP("DemoTutor", "Tue"), QT_TRANSLATE_NOOP("DemoTutor", "Wed"),
        QT_TRANSLATE_NOOP("DemoTutor", "Thu"), QT_TRANSLATE_NOOP("DemoTutor", "Fri"), QT_TRANSLATE_NOOP("DemoTutor", "Sat"),
        QT_TRANSLATE_NOOP("DemoTutor", "Sun"),
    };
    return l.translate("DemoTutor", days[SchoolTime::weekday(t) - 1]);
}

// A test gets the revision step whatever its course; other work is matched by exact course name,
// with a generic step for any other course.
QString firstStep(const L &l, const Homework &h)
{
    if (h.isTest())
        return l.translate("DemoTutor", "Review the formulas, then 10 practice questions");
    if (h.course == QLatin1String("English Literature"))
        return l.translate("DemoTutor", "Plan the paragraphs and pick two quotes");
    if (h.course == QLatin1String("Physics"))
        return l.translate("DemoTutor", "Write up the measurements, then the conclusion");
    if (h.course == QLatin1String("History"))
        return l.translate("DemoTutor", "Read first, then answer 1 to 5");
    return l.translate("DemoTutor", "Start with the easiest part");
}

} // namespace

namespace DemoTutor {

QString reply(bool polish)
{
    const L &l = strings(polish);
    const QDateTime now = SchoolTime::now();
    QList<Homework> due;
    for (const Homework &h : DemoSchool::homework(now)) {
        const HomeworkState s = h.stateAt(now);
        const auto deadline = h.effectiveDeadline();
        // An item passes only when it is upcoming or overdue and has an effective deadline after
        // now; submitted and archived work never does.
        if ((s == HomeworkState::upcoming || s == HomeworkState::overdue) && deadline && *deadline > now)
            due.append(h);
    }
    // stable_sort keeps equal deadlines in DemoSchool's order. Dereferencing is sound because the
    // filter dropped items without a deadline.
    std::stable_sort(due.begin(), due.end(), [](const Homework &a, const Homework &b) { return *a.effectiveDeadline() < *b.effectiveDeadline(); });
    // The table shows at most four rows.
    if (due.size() > 4)
        due.resize(4);

    QStringList lines;
    lines << l.translate("DemoTutor", "Here's a plan for what's due next in your sample week. This is a sample reply from the demo, so it's the same whatever you ask.");
    lines << QString();
    lines << l.translate("DemoTutor", "| Due | Subject | First step |");
    // The separator row is not translated, so the table stays valid in either language.
    lines << QStringLiteral("|---|---|---|");
    for (const Homework &h : due) {
        const QDateTime deadline = *h.effectiveDeadline();
        const QString when = weekdayWord(l, deadline) + QLatin1Char(' ') + SchoolTime::hm(deadline);
        // Only the "Test: " prefix is translated; the course name is shown as stored.
        const QString subject = (h.isTest() ? l.translate("DemoTutor", "Test: ") : QString()) + h.course;
        lines << QStringLiteral("| ") + when + QStringLiteral(" | ") + subject + QStringLiteral(" | ") + firstStep(l, h) + QStringLiteral(" |");
    }
    lines << QString();
    lines << l.translate("DemoTutor", "**Today:** start with the work due soonest, then spend 20 minutes on the next one.");
    lines << QString();
    lines << l.translate("DemoTutor", "- Short sessions of 25 minutes work well, with a break between them.");
    lines << l.translate("DemoTutor", "- Ask me about any of these and I will walk you through it step by step.");
    // trimmed() removes the newline just appended, so the reply ends on its last line.
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).trimmed();
}

QStringList _tokens(const QString &text)
{
    // Blanks can only form their own token at the very start, since later blanks are taken by the
    // word before them. Joining the tokens restores the text: "a  b c" gives "a  ", "b ", "c".
    static const QRegularExpression token(QStringLiteral(ECMA_NOT_S "+" ECMA_S "*|" ECMA_S "+"));
    QStringList out;
    auto it = token.globalMatch(text);
    while (it.hasNext())
        out << it.next().captured();
    return out;
}

QCoro::AsyncGenerator<QString> stream(QString text)
{
    const QStringList tokens = _tokens(text);
    // Seven tokens give pieces of three, three and one, each after 25 ms; an empty text yields
    // nothing.
    for (qsizetype i = 0; i < tokens.size(); i += 3) {
        co_await QCoro::sleepFor(25ms);
        co_yield tokens.mid(i, 3).join(QString());
    }
}

bool wantsSearch(const QString &question)
{
    // Case-insensitive and anchored at a word start. The Polish entries are stems such as "pogod",
    // so any ending matches, and the '.' in "today.s" accepts any apostrophe.
    static const QRegularExpression trigger(
        QStringLiteral("\\b(news|latest|current|today.s|weather|price|score|who is|how tall|wiadomo|pogod|aktualn|najnowsz|cena|wynik|kto "
                       "jest|jak wysok)"),
        QRegularExpression::CaseInsensitiveOption);
    return trigger.match(question).hasMatch();
}

TutorSearchAnswer _searchAnswerNow(bool polish)
{
    const L &l = strings(polish);
    // The Wikipedia link follows the language; the other source is the same in both.
    const TutorSource wiki{QStringLiteral("Mount Everest"), polish ? QStringLiteral("https://pl.wikipedia.org/wiki/Mount_Everest")
                                                                   : QStringLiteral("https://en.wikipedia.org/wiki/Mount_Everest")};
    const TutorSource encyclopaedia{QStringLiteral("Mount Everest | Height, Location, Map, Facts, Climbers"),
                                    QStringLiteral("https://www.britannica.com/place/Mount-Everest")};
    TutorSearchAnswer answer;
    // The first passage cites nothing and ends in a blank line. The third starts with a space, so
    // it continues the second as one paragraph.
    answer.passages << TutorSourcePassage{
        l.translate("DemoTutor", "This is a sample reply from the demo, so it is the same whatever you ask. A real tutor with your own key searches the web for your question and cites its sources like this.")
            + QStringLiteral("\n\n"),
        {}};
    answer.passages << TutorSourcePassage{
        l.translate("DemoTutor", "Mount Everest is 8,848.86 m tall, the height Nepal and China announced together in December 2020."),
        {wiki, encyclopaedia}};
    answer.passages << TutorSourcePassage{
        QLatin1Char(' ') + l.translate("DemoTutor", "It stands on the border between Nepal and the Tibet region of China, in the Mahalangur Himal range of the Himalayas."),
        {wiki}};
    return answer;
}

QCoro::Task<TutorSearchAnswer> searchAnswer(bool polish)
{
    // Answers after 1.2 s with exactly what _searchAnswerNow() builds.
    co_await QCoro::sleepFor(1200ms);
    co_return _searchAnswerNow(polish);
}

} // namespace DemoTutor
