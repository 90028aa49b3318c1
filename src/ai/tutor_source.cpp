/*
 * Vets cited web addresses, builds duplicate-free source lists, converts sources and passages to
 * and from JSON, and regroups a reply's passages into display blocks. safeUrl is the common gate:
 * host and uniqueSources both re-run it on stored strings rather than trusting them. The JSON
 * readers accept any shape and fill blanks for missing or mistyped members.
 * TutorSourceLayout::passages merges consecutive passages into blocks. It starts a new block only
 * at a paragraph break or a list, heading or quote line, and only once the current block has
 * sources.
 */
#include "tutor_source.h"

#include "ecma_regex.h"
#include "html_text.h"

#include <QRegularExpression>
#include <QSet>

std::optional<QUrl> TutorSource::safeUrl(const QString &text)
{
    // Trimmed first, so surrounding whitespace never makes an address invalid.
    const QString trimmed = HtmlText::trim(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    // A control character is no part of any address a page cites (and a line
    // break would start another line wherever the address is written).
    for (const QChar c : trimmed) {
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            return std::nullopt;
    }
    // Tolerant: addresses that citations carry as they stand (a raw space, "|",
    // "^", "{}", a stray "%") are kept, in their fully encoded form.
    const QUrl url(trimmed, QUrl::TolerantMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return std::nullopt;
    if (url.host().isEmpty() || !url.userInfo().isEmpty())
        return std::nullopt;
    return url;
}

QString TutorSource::host() const
{
    const auto parsed = safeUrl(url);
    QString h = parsed ? parsed->host() : QString();
    if (h.startsWith(QLatin1String("www.")))
        h = h.mid(4);
    return h;
}

QList<TutorSource> uniqueSources(const QList<TutorSourcePassage> &passages)
{
    // Keeps the first source for each exact url string, in passage order, and skips unsafe urls;
    // addresses differing only in case or encoding count as distinct.
    QList<TutorSource> out;
    QSet<QString> taken;
    for (const TutorSourcePassage &p : passages) {
        for (const TutorSource &s : p.sources) {
            if (!TutorSource::safeUrl(s.url) || taken.contains(s.url))
                continue;
            taken.insert(s.url);
            out.append(s);
        }
    }
    return out;
}

Json toJson(const TutorSource &source)
{
    Json j = Json::object();
    j["title"] = JsonUtil::str(source.title);
    j["url"] = JsonUtil::str(source.url);
    return j;
}

Json toJson(const TutorSourcePassage &passage)
{
    Json j = Json::object();
    j["text"] = JsonUtil::str(passage.text);
    Json sources = Json::array();
    for (const TutorSource &s : passage.sources)
        sources.push_back(toJson(s));
    j["sources"] = std::move(sources);
    return j;
}

namespace {
// Non-objects, missing members and non-string members all read as an empty string, so a malformed
// stored source loads with blank fields instead of failing.
QString stringMember(const Json &j, const char *key)
{
    if (!j.is_object())
        return {};
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? JsonUtil::qstr(it->get_ref<const std::string &>()) : QString();
}
} // namespace

TutorSource tutorSourceFromJson(const Json &j)
{
    return TutorSource{stringMember(j, "title"), stringMember(j, "url")};
}

TutorSourcePassage tutorSourcePassageFromJson(const Json &j)
{
    TutorSourcePassage p;
    p.text = stringMember(j, "text");
    // Non-object entries in sources are skipped; the urls are not re-checked here.
    if (j.is_object()) {
        const auto it = j.find("sources");
        if (it != j.end() && it->is_array()) {
            for (const Json &s : *it) {
                if (s.is_object())
                    p.sources.append(tutorSourceFromJson(s));
            }
        }
    }
    return p;
}

namespace {

QString trailingSpace(const QString &text)
{
    qsizetype i = text.size();
    while (i > 0 && HtmlText::isSpace(text[i - 1]))
        --i;
    return text.mid(i);
}

qsizetype leadingSpaceLength(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && HtmlText::isSpace(text[i]))
        ++i;
    return i;
}

// Only the whitespace at the seam is inspected: the current text's trailing space plus the
// passage's leading space. Two line breaks there mean a new paragraph. One break starts a block
// only when the passage opens with a bullet, numbered item, heading or quote marker. For current
// "x.\n" and passage "- y", the seam holds one break and "- " matches, so a block starts.
bool startsBlock(const QString &current, const QString &passage)
{
    if (HtmlText::trim(passage).isEmpty())
        return false;
    const qsizetype lead = leadingSpaceLength(passage);
    const QString between = trailingSpace(current) + passage.left(lead);
    const qsizetype breaks = between.count(QLatin1Char('\n'));
    if (breaks >= 2)
        return true;
    static const QRegularExpression marker(QStringLiteral("\\A(?:[-*+\u2022] |[0-9]+[.)] |#{1,6} |>)"));
    return breaks == 1 && marker.match(passage.mid(lead)).hasMatch();
}

} // namespace

QList<TutorSourcePassage> TutorSourceLayout::passages(const QList<TutorSourcePassage> &passages)
{
    QList<TutorSourcePassage> blocks;
    QString text;
    QList<TutorSource> sources;
    QSet<QString> urls;
    const auto flush = [&] {
        const QString trimmed = HtmlText::trim(text);
        // A block is dropped only if both its trimmed text and its sources are empty, so a cited
        // block of pure whitespace survives with empty text.
        if (!trimmed.isEmpty() || !sources.isEmpty())
            blocks.append(TutorSourcePassage{trimmed, sources});
        text.clear();
        sources.clear();
        urls.clear();
    };
    for (const TutorSourcePassage &p : passages) {
        // A block is split only once it already has sources, so uncited passages keep joining the
        // current block. Each block lists each url once, in first-seen order.
        if (!sources.isEmpty() && startsBlock(text, p.text))
            flush();
        text += p.text;
        for (const TutorSource &s : p.sources) {
            if (urls.contains(s.url))
                continue;
            urls.insert(s.url);
            sources.append(s);
        }
    }
    // The final flush emits the last block, or nothing when the input was empty.
    flush();
    return blocks;
}
