#pragma once

#include "grade_goal.h"
#include "models.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class AppState;

// Everything the model is told besides the conversation: the stable system
// prompt (instructions and a bounded snapshot of the school records, the
// same on every turn until the data changes, so providers can cache it) and
// the per-turn context block. Record texts always go in as JSON string
// literals cut to a fixed length. Pure: reads the state and the school clock.
namespace TutorPrompt {

inline constexpr int snapshotBudget = 10500;

// Keeps lines while the joined text stays within a character budget; a line
// that does not fit is skipped, and later, shorter ones may still go in.
class _Lines
{
public:
    explicit _Lines(int budget)
        : m_budget(budget)
    {
    }
    bool add(const QString &line);
    const QStringList &lines() const { return m_lines; }
    QString text() const { return m_lines.join(QLatin1Char('\n')); }

private:
    int m_budget;
    qsizetype m_length = 0; // of the lines joined so far
    QStringList m_lines;
};

// The records a snapshot or a question picks.
struct _Selection {
    QList<CalendarEvent> events;
    QList<Homework> work;
    QList<CourseGrades> courses;
    int openCount = 0;
    bool anyPastDeadline = false;
};
_Selection _select(const AppState &state, const QStringList &terms, const QDateTime &now);
// Distinct lower-cased words of at least four letters or digits.
QStringList _terms(const QString &question);
QStringList _workLines(const AppState &state, const Homework &h, const QDateTime &now);
QStringList _courseLines(const AppState &state, const CourseGrades &course);

QString stableSystemPrompt(const AppState &state, bool answerMode, bool automaticWebSearch);
QStringList instructionLines(const AppState &state, bool answerMode);
QString webSearchCapability();
QString closingNote();
QString stableSnapshot(const AppState &state);
QString turnContext(const AppState &state, bool hintsFirst, const QString &previousChats, const QString &question,
                    const QString &turnNote);
QString questionContext(const AppState &state, const QString &question);
QStringList clockLines(const AppState &state, const QDateTime &now);
QStringList goalLines(const AppState &state, const QString &question);
QString goalContextLine(const QString &courseName, const GoalStatus &status);
QString gradeSummary(const CourseGrades &course);
bool asksAboutGrades(const QString &question);
// The text cut to `limit` characters and written as a JSON string literal.
QString quoted(const QString &text, int limit = 160);
QString studentDescriptor();
// A school wall-clock time as "Mon 3 Mar 2025 08:00".
QString date(const QDateTime &t);
// One decimal, half away from zero; whole numbers without one.
QString _number(double x);

} // namespace TutorPrompt
