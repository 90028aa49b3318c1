#pragma once

#include "json.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// One web page an answer cites.
struct TutorSource {
    QString title;
    QString url; // an absolute http or https address

    // The address as a safe link: http or https, with a host and without a
    // user-info part; none for anything else.
    static std::optional<QUrl> safeUrl(const QString &text);
    // The host without a leading "www.", as source pills show it.
    QString host() const;

    bool operator==(const TutorSource &) const = default;
};

// A piece of an answer with the sources that support it.
struct TutorSourcePassage {
    QString text;
    QList<TutorSource> sources;

    bool operator==(const TutorSourcePassage &) const = default;
};

// The sources of all passages in order, safe addresses only, each url once.
QList<TutorSource> uniqueSources(const QList<TutorSourcePassage> &passages);

Json toJson(const TutorSource &source);
Json toJson(const TutorSourcePassage &passage);
// Lenient: missing or mistyped members read as empty.
TutorSource tutorSourceFromJson(const Json &j);
TutorSourcePassage tutorSourcePassageFromJson(const Json &j);

namespace TutorSourceLayout {
// The passages merged into blocks that end where a paragraph or list item
// ends, each listing its sources once.
QList<TutorSourcePassage> passages(const QList<TutorSourcePassage> &passages);
} // namespace TutorSourceLayout
