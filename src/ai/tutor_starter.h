#pragma once

#include <QList>
#include <QString>

#include <optional>

class AppState;
class L;

// A conversation starter of the tutor's empty chat: a label, a detail line,
// the message that is sent, and what the model is sent instead of it.
struct TutorStarter {
    QString title;
    std::optional<QString> subtitle;
    QString prompt;
    std::optional<QString> aiContext;

    bool operator==(const TutorStarter &) const = default;

    // Up to four: the next homework, the next test, a grade to go over, and
    // general ones while fewer than three were found.
    static QList<TutorStarter> make(const AppState &state, const L &strings);
};
