#include "prompt_text.h"

namespace PromptText {

QString head(const QString &text, qsizetype n)
{
    if (text.size() <= n)
        return text;
    if (n > 0 && text[n - 1].isHighSurrogate() && text[n].isLowSurrogate())
        --n;
    return text.left(n);
}

QString cut(const QString &text, qsizetype n)
{
    if (text.size() <= n)
        return text;
    return head(text, n) + QChar(0x2026);
}

QString jsonLiteral(const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        switch (u) {
        case u'"': out += QLatin1String("\\\""); continue;
        case u'\\': out += QLatin1String("\\\\"); continue;
        case u'\n': out += QLatin1String("\\n"); continue;
        case u'\r': out += QLatin1String("\\r"); continue;
        case u'\t': out += QLatin1String("\\t"); continue;
        case u'\b': out += QLatin1String("\\b"); continue;
        case u'\f': out += QLatin1String("\\f"); continue;
        default: break;
        }
        // Control characters and the Unicode line separators would read as
        // a new line to a model even though they do not end the string.
        bool escape = u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
        // A lone half of a pair is not text; it is written as an escape.
        if (c.isHighSurrogate())
            escape = !(i + 1 < n && text[i + 1].isLowSurrogate());
        else if (c.isLowSurrogate())
            escape = !(i > 0 && text[i - 1].isHighSurrogate());
        if (escape) {
            out += QLatin1String("\\u");
            out += QLatin1Char(hex[(u >> 12) & 0xF]);
            out += QLatin1Char(hex[(u >> 8) & 0xF]);
            out += QLatin1Char(hex[(u >> 4) & 0xF]);
            out += QLatin1Char(hex[u & 0xF]);
        } else {
            out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString json(const QString &text, qsizetype n)
{
    return jsonLiteral(cut(text, n));
}

} // namespace PromptText
