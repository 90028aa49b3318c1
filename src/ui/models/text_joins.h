#pragma once

#include <QRegularExpression>
#include <QString>

// Keeps a number with what belongs to it when a line wraps: "1–5" stays one
// piece, as does "600 words".
namespace TextJoins {

inline QString keepNumbersTogether(QString text)
{
    static const QRegularExpression range(QStringLiteral("(\\d)\\s*([\u2013\u2014-])\\s*(\\d)"));
    static const QRegularExpression unit(QStringLiteral("(\\d) (?=\\p{L})"));
    text.replace(range, QStringLiteral("\\1\u2060\\2\u2060\\3"));
    text.replace(unit, QStringLiteral("\\1\u00A0"));
    return text;
}

} // namespace TextJoins
