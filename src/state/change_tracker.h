#pragma once

#include "json.h"
#include "models.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

enum class ChangeKind { grade, homework, cancellation };

QString changeKindName(ChangeKind kind);
std::optional<ChangeKind> changeKindFromName(const QString &name);

// One piece of news found by comparing a load with what was seen before.
struct ChangeItem {
    QString id;
    ChangeKind kind = ChangeKind::grade;
    QString title;
    QString detail;
    QDateTime noticed;

    bool operator==(const ChangeItem &) const = default;
};

Json toJson(const ChangeItem &item);
// Throws JsonShapeError on a malformed item, an unknown kind or an unreadable time.
ChangeItem changeItemFromJson(const Json &j);

// The words of the current language that go into change details.
struct ChangeWords {
    QString grade;
    std::function<QString(const QString &)> testColon;
    std::function<QString(const QDateTime &)> longDay;
};

// What was seen last time lives in one file; nothing is held in memory.
namespace ChangeTracker {

inline constexpr auto fileName = "tollo_changes.json";
inline constexpr int maxPending = 40;
inline constexpr qint64 keepSeconds = 14 * 24 * 3600;

// Compares the loaded records with the stored sets, stores the new sets and
// pending list, and returns everything found now. The first run reports nothing.
QList<ChangeItem> detect(const QList<CalendarEvent> &events, const QList<Grade> &grades, const QList<Homework> &homework,
                         const ChangeWords &words);
// Pending items noticed within the last 14 days, in stored order.
QList<ChangeItem> pending();
// Empties the pending list; what was seen stays, so dismissed news does not return.
void acknowledge();
void reset();

} // namespace ChangeTracker
