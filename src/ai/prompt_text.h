#pragma once

#include <QString>

// How record texts are put in front of a model: cut to a length and written
// as JSON string literals, so that they read as data and never as prompt.
namespace PromptText {

// A text longer than n characters becomes its first n followed by "…". A
// character pair is never split.
QString cut(const QString &text, qsizetype n);
// The first n characters, without a mark (never splitting a pair).
QString head(const QString &text, qsizetype n);
// The text as a JSON string literal: quotes, backslashes and every control
// character escaped, so nothing in it can end the string or the line.
QString jsonLiteral(const QString &text);
// json(x, n): cut, then written as a literal.
QString json(const QString &text, qsizetype n);

} // namespace PromptText
