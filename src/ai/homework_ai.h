#pragma once

#include "models.h"

#include <QString>

#include <optional>

// What the tutor is sent when the student asks about one assignment: a
// visible question and a hidden context for the model, always in English
// (the tutor answers in the student's language).
namespace HomeworkAi {

// `dueText` is the caller's formatted deadline.
QString context(const Homework &h, const std::optional<HomeworkDetail> &detail, const QString &dueText, bool missedDeadlineIsLate);
QString askLine(const Homework &h);

} // namespace HomeworkAi
