/*
 * Turns each load of grades, homework and events into news by comparing it with what the previous
 * load stored in one JSON file in storage. detect() reads that file, replaces the stored sets with
 * the current grade keys, homework ids and upcoming cancellation ids, and builds news only for
 * entries missing from the old sets, unless the file was never seeded. It then merges the news
 * with the still-fresh pending items, caps the list, and writes everything back in one go.
 * pending(), acknowledge() and reset() read, empty or delete the same file, so calling order only
 * matters through that file.
 */
#include "change_tracker.h"

#include "school_time.h"
#include "storage.h"

#include <QSet>

using namespace JsonUtil;

QString changeKindName(ChangeKind kind)
{
    // Any value not named in the switch also yields the cancellation name.
    switch (kind) {
    case ChangeKind::grade: return QStringLiteral("grade");
    case ChangeKind::homework: return QStringLiteral("homework");
    case ChangeKind::cancellation: break;
    }
    return QStringLiteral("cancellation");
}

std::optional<ChangeKind> changeKindFromName(const QString &name)
{
    // Checks each kind through changeKindName, so the names stay the exact inverse of that
    // function; an unknown name gives nullopt.
    for (ChangeKind k : {ChangeKind::grade, ChangeKind::homework, ChangeKind::cancellation}) {
        if (changeKindName(k) == name)
            return k;
    }
    return std::nullopt;
}

Json toJson(const ChangeItem &item)
{
    Json j = Json::object();
    j["id"] = str(item.id);
    j["kind"] = str(changeKindName(item.kind));
    j["title"] = str(item.title);
    j["detail"] = str(item.detail);
    // Stored as UTC ISO text so readPending can compare ages after a restart.
    j["noticed"] = str(isoUtc(item.noticed));
    return j;
}

ChangeItem changeItemFromJson(const Json &j)
{
    requireObject(j);
    ChangeItem item;
    item.id = requireString(j, "id");
    const auto kind = changeKindFromName(requireString(j, "kind"));
    if (!kind)
        throw JsonShapeError("unknown change kind");
    item.kind = *kind;
    // Title and detail may be absent and become empty; id, kind and noticed are required.
    item.title = stringOrEmpty(j, "title");
    item.detail = stringOrEmpty(j, "detail");
    item.noticed = requireInstant(j, "noticed");
    return item;
}

namespace ChangeTracker {

namespace {

Json readState()
{
    auto root = Storage::instance().readJson(QString::fromLatin1(fileName));
    // A missing or malformed file reads as an empty object, which detect() treats as a first run.
    if (!root || !root->is_object())
        return Json::object();
    return *root;
}

QSet<QString> readSet(const Json &root, const char *key)
{
    QSet<QString> out;
    const auto it = root.find(key);
    if (it == root.end() || !it->is_array())
        return out;
    for (const Json &v : *it) {
        // Non-string elements are skipped rather than failing the whole set.
        if (v.is_string())
            out.insert(qstr(v.get<std::string>()));
    }
    return out;
}

Json toArray(const QStringList &items)
{
    Json a = Json::array();
    for (const QString &s : items)
        a.push_back(str(s));
    return a;
}

// Entries of another kind or with an unreadable time are dropped, not fatal.
QList<ChangeItem> readPending(const Json &root, const QDateTime &now)
{
    QList<ChangeItem> out;
    const auto it = root.find("pending");
    if (it == root.end() || !it->is_array())
        return out;
    // Items older than 14 days are dropped; one noticed exactly at the cutoff is dropped too,
    // since the test is strictly later.
    const QDateTime cutoff = now.addSecs(-keepSeconds);
    for (const Json &v : *it) {
        try {
            ChangeItem item = changeItemFromJson(v);
            if (item.noticed > cutoff)
                out.append(std::move(item));
        } catch (const JsonShapeError &) {
        } catch (const Json::exception &) {
        }
    }
    return out;
}

// Failed writes are silent; the running app keeps what it found.
void writeState(const Json &root)
{
    try {
        Storage::instance().writeJson(QString::fromLatin1(fileName), root);
    } catch (const std::exception &) {
    }
}

QString gradeKey(const Grade &g)
{
    // The value is part of the key, so a grade whose value changes under the same id is reported
    // again.
    return g.id + QLatin1Char('|') + g.value;
}

} // namespace

QList<ChangeItem> detect(const QList<CalendarEvent> &events, const QList<Grade> &grades, const QList<Homework> &homework,
                         const ChangeWords &words)
{
    const QDateTime now = SchoolTime::now();
    const auto counted = [](const Grade &g) { return !g.value.trimmed().isEmpty(); };
    // Only cancellations still ahead are tracked; once a lesson has passed, its id leaves the
    // stored set.
    const auto upcomingCancellation = [&](const CalendarEvent &e) { return e.kind == EventKind::lessonCancelled && e.start > now; };

    QStringList gradeKeys;
    for (const Grade &g : grades) {
        if (counted(g))
            gradeKeys.append(gradeKey(g));
    }
    QStringList homeworkIds;
    // Every homework id is stored, even work that requires no submission and so is never reported.
    for (const Homework &h : homework)
        homeworkIds.append(h.id);
    QStringList cancelledIds;
    for (const CalendarEvent &e : events) {
        if (upcomingCancellation(e))
            cancelledIds.append(e.id);
    }

    Json root = readState();
    const auto seeded = root.find("seeded");
    // Only a stored true counts as seeded; anything else makes this run fill the sets without
    // reporting.
    const bool first = !(seeded != root.end() && seeded->is_boolean() && seeded->get<bool>());
    const QSet<QString> oldGrades = readSet(root, "grades");
    const QSet<QString> oldHomework = readSet(root, "homework");
    const QSet<QString> oldCancelled = readSet(root, "cancelled");
    root["seeded"] = true;
    root["grades"] = toArray(gradeKeys);
    root["homework"] = toArray(homeworkIds);
    // The sets are replaced, not merged: an entry that vanishes and later returns is reported
    // again.
    root["cancelled"] = toArray(cancelledIds);

    QList<ChangeItem> news;
    if (!first) {
        for (const Grade &g : grades) {
            if (!counted(g) || oldGrades.contains(gradeKey(g)))
                continue;
            const QString assessment = g.assessment.trimmed();
            // The kind prefix keeps ids of different kinds from colliding in the pending list.
            news.append(ChangeItem{QStringLiteral("g-") + gradeKey(g), ChangeKind::grade, shortCourseName(g.course),
                                   (assessment.isEmpty() ? words.grade : assessment) + QStringLiteral(": ") + g.value, now});
        }
        for (const Homework &h : homework) {
            if (!h.requiresSubmission() || oldHomework.contains(h.id))
                continue;
            news.append(ChangeItem{QStringLiteral("h-") + h.id, ChangeKind::homework, shortCourseName(h.course),
                                   h.isTest() ? words.testColon(h.title) : h.title, now});
        }
        for (const CalendarEvent &e : events) {
            if (!upcomingCancellation(e) || oldCancelled.contains(e.id))
                continue;
            news.append(ChangeItem{QStringLiteral("c-") + e.id, ChangeKind::cancellation, e.subject,
                                   words.longDay(e.start) + QStringLiteral(" · ") + e.timeRange(), now});
        }
    }

    // root still holds the previous pending list here, because "pending" is only replaced further
    // down.
    const QList<ChangeItem> kept = readPending(root, now);
    QSet<QString> keptIds;
    for (const ChangeItem &item : kept)
        keptIds.insert(item.id);
    Json pendingJson = Json::array();
    // New items go first, skipping ids already pending, then the kept items, all capped at
    // maxPending, so with 40 pending the oldest kept items at the end fall off.
    for (const ChangeItem &item : news) {
        if (pendingJson.size() < maxPending && !keptIds.contains(item.id))
            pendingJson.push_back(toJson(item));
    }
    for (const ChangeItem &item : kept) {
        if (pendingJson.size() < maxPending)
            pendingJson.push_back(toJson(item));
    }
    root["pending"] = std::move(pendingJson);
    writeState(root);
    // Returns all news found, including items the cap kept out of the pending list.
    return news;
}

QList<ChangeItem> pending()
{
    // Filters by age on each read but does not rewrite the file.
    return readPending(readState(), SchoolTime::now());
}

void acknowledge()
{
    Json root = readState();
    root["pending"] = Json::array();
    writeState(root);
}

void reset()
{
    // With the file gone, the next detect() is a first run again and reports nothing.
    Storage::instance().remove(QString::fromLatin1(fileName));
}

} // namespace ChangeTracker
