#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Flattens the school system's HTML snippets into text.
namespace HtmlText {

// One line: tags become spaces, the six common entities are decoded,
// whitespace runs collapse to one space, trimmed.
QString plain(const QString &html);
// The text after the first "label:" (case-insensitive) up to the next
// "other:" of any of the other labels; none when empty.
std::optional<QString> field(const QString &label, const QString &text, const QStringList &otherLabels);
// The text between the last "(" and the last ")"; none when empty.
std::optional<QString> parenthetical(const QString &text);
// Multi-line text keeping line breaks, paragraphs and list items.
QString readable(const std::optional<QString> &html);

// ECMAScript whitespace (\s and String.trim), Unicode spaces included.
bool isSpace(QChar c);
QString trim(const QString &text);
// The trimmed text, or none when that is empty.
std::optional<QString> nonEmpty(const QString &text);

} // namespace HtmlText
