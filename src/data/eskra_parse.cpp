/*
 * Converts the school system's JSON replies into user, calendar, homework, grade and detail
 * records. Small helpers read string members without throwing, so a missing or mistyped member
 * only blanks a field or skips a row, while a reply whose overall shape is wrong goes through
 * badResponse. Calendar replies are read as one array per event kind, and homework and grade lists
 * are found by findRows wherever they nest. Rows with no id get an id derived from their content
 * and their order among equal rows. Event fields are cut out of a labelled quick-info text by
 * HtmlText::field.
 */
#include "eskra_parse.h"

#include "html_text.h"
#include "school_error.h"
#include "school_time.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QHash>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace EskraParse {

namespace {

// A member's text, or none when it is absent or not a string.
std::optional<QString> text(const Json &obj, const char *key)
{
    // Non-objects are treated like objects without the member, so any JSON value can be passed in
    // without a type check first.
    if (!obj.is_object())
        return std::nullopt;
    const auto it = obj.find(key);
    // A member holding a number, null or nested value counts as absent and no conversion is tried,
    // so {"id": 5} yields none.
    if (it == obj.end() || !it->is_string())
        return std::nullopt;
    return JsonUtil::qstr(it->get_ref<const std::string &>());
}

QString textOr(const Json &obj, const char *key, const QString &fallback = {})
{
    return text(obj, key).value_or(fallback);
}

// Keys are tried in the given order and the first one holding a string wins; a key present with
// another type is passed over, so {"id": 7, "homework_id": "a"} gives "a".
std::optional<QString> firstText(const Json &obj, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        if (auto t = text(obj, key))
            return t;
    }
    return std::nullopt;
}

// HtmlText::plain of a member; "" when it is not a string.
QString plainOf(const Json &obj, const char *key)
{
    const auto t = text(obj, key);
    return t ? HtmlText::plain(*t) : QString();
}

bool isArrayOfObjects(const Json &j)
{
    // An empty array passes, since all_of over no elements holds; a single non-object element
    // rejects the whole array.
    return j.is_array() && std::all_of(j.begin(), j.end(), [](const Json &e) { return e.is_object(); });
}

// Keys in ascending order of their UTF-16 code units (byte order of UTF-8
// differs from it only above U+FFFF).
bool keyLess(const std::string &a, const std::string &b)
{
    // ASCII text orders the same as bytes and as UTF-16 units, and a differing non-ASCII character
    // is at least 0x80 in both forms, so when either key is pure ASCII the cheap byte comparison
    // decides; only two non-ASCII keys are converted.
    const auto ascii = [](const std::string &s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    if (ascii(a) || ascii(b))
        return a < b;
    return QString::fromStdString(a) < QString::fromStdString(b);
}

// The kinds read from a calendar reply, in the order their events are appended before the stable
// sort; availability and other are never read here.
const std::array<EventKind, 4> calendarKinds = {EventKind::lesson, EventKind::lessonCancelled, EventKind::meeting, EventKind::exam};

// Every label the quick-info text may carry; a field's value ends where any of the other labels
// begins.
const QStringList eventLabels = {
    QStringLiteral("Topic"), QStringLiteral("Teacher"), QStringLiteral("Room"), QStringLiteral("Status"), QStringLiteral("Lesson Mode"),
};

// For example, with quick "Room: 12 Teacher: X", label Room gives "12" because the search for
// "Teacher:" ends the value there.
std::optional<QString> eventField(const QString &label, const QString &quick)
{
    QStringList others = eventLabels;
    others.removeOne(label);
    return HtmlText::field(label, quick, others);
}

// Subject text for an event whose content has no non-blank line.
QString kindWord(EventKind kind)
{
    switch (kind) {
    case EventKind::lesson: return QStringLiteral("Lesson");
    case EventKind::lessonCancelled: return QStringLiteral("Cancelled");
    case EventKind::meeting: return QStringLiteral("Meeting");
    case EventKind::exam: return QStringLiteral("Exam");
    case EventKind::availability: return QStringLiteral("Availability");
    case EventKind::other: break;
    }
    return QStringLiteral("Event");
}

// Single throw point for a wrong reply shape; [[noreturn]] lets callers skip any return value
// after it.
[[noreturn]] void badResponse()
{
    throw SchoolException(SchoolErrorKind::badResponse);
}

} // namespace

// Serialises course, title, type code, deadline seconds and occurrence with QDataStream, hashes
// them with SHA-256 and keeps the first 16 bytes as hex. A missing or invalid deadline is written
// as the smallest qint64, so it cannot equal a real instant. The fields are read after
// parseHomework has flattened their HTML, so the same text gives the same id on every load.
QString derivedHomeworkId(const Homework &h, int occurrence)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << h.course << h.title << h.typeCode
        << (h.deadline && h.deadline->isValid() ? h.deadline->toSecsSinceEpoch() : std::numeric_limits<qint64>::min())
        << qint32(occurrence);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).left(16).toHex());
}

SchoolUser parseUser(const Json &json)
{
    // The id is checked before the name test, so a reply with neither id nor names reports
    // badResponse, not unauthorized; a name member of any type counts as present.
    const auto id = text(json, "id");
    if (!id)
        badResponse();
    // A token the school system no longer honours gets a profile without names.
    if (!json.contains("firstName") && !json.contains("lastName"))
        throw SchoolException(SchoolErrorKind::unauthorized);
    SchoolUser u;
    u.id = *id;
    u.firstName = textOr(json, "firstName");
    u.lastName = textOr(json, "lastName");
    u.email = textOr(json, "email");
    // An avatar string that avatarBytes refuses leaves avatar unset instead of failing the
    // profile.
    if (const auto avatar = text(json, "avatar"))
        u.avatar = avatarBytes(*avatar);
    return u;
}

std::optional<CalendarEvent> parseEvent(const Json &row, EventKind kind)
{
    // Rows missing an id, a start or an end, or with times SchoolTime cannot parse, are dropped
    // rather than failing the whole calendar.
    const auto id = text(row, "Id");
    const auto startText = text(row, "StartTime");
    const auto endText = text(row, "EndTime");
    if (!id || !startText || !endText)
        return std::nullopt;
    const auto start = SchoolTime::parseDateTime(*startText);
    const auto end = SchoolTime::parseDateTime(*endText);
    if (!start || !end)
        return std::nullopt;

    // Carriage returns are removed and each line trimmed; blank lines are dropped, so the first
    // remaining line becomes the subject and the second a fallback teacher.
    QStringList lines;
    const QString content = textOr(row, "app_eventContent");
    for (QStringView line : QStringView(content).split(u'\n')) {
        QString l = line.toString();
        l.remove(QLatin1Char('\r'));
        l = HtmlText::trim(l);
        if (!l.isEmpty())
            lines.append(l);
    }

    const QString quick = plainOf(row, "quickInfoContent");

    CalendarEvent e;
    // The same source id can appear at several times, so the raw start and end texts are joined
    // in: id 42 with start text S and end text E gives "42#S#E".
    e.id = *id + QLatin1Char('#') + *startText + QLatin1Char('#') + *endText;
    e.kind = kind;
    e.start = *start;
    e.end = *end;
    e.subject = lines.isEmpty() ? kindWord(kind) : lines.first();
    e.room = eventField(QStringLiteral("Room"), quick);
    // Without a Room label, the last parenthesised part of the flattened eventContent is used,
    // e.g. "Maths (B12)" gives "B12".
    if (!e.room)
        e.room = HtmlText::parenthetical(plainOf(row, "eventContent"));
    e.teacher = eventField(QStringLiteral("Teacher"), quick);
    // Without a Teacher label, the second non-blank content line stands in.
    if (!e.teacher && lines.size() >= 2)
        e.teacher = lines.at(1);
    e.topic = eventField(QStringLiteral("Topic"), quick);
    e.status = eventField(QStringLiteral("Status"), quick);
    e.mode = eventField(QStringLiteral("Lesson Mode"), quick);
    return e;
}

QList<CalendarEvent> parseCalendar(const Json &json, const QDateTime &from, const QDateTime &to)
{
    if (!json.is_object())
        badResponse();
    // A kind's member counts only when it is an array whose elements are all objects; anything
    // else is treated like a missing member.
    const auto member = [&](EventKind kind) -> const Json * {
        const auto it = json.find(JsonUtil::str(eventKindKey(kind)));
        return it != json.end() && isArrayOfObjects(*it) ? &*it : nullptr;
    };
    // The reply is rejected only when none of the four kinds is usable; an empty array still
    // counts, so a calendar with no events parses to an empty list.
    if (std::none_of(calendarKinds.begin(), calendarKinds.end(), [&](EventKind k) { return member(k) != nullptr; }))
        badResponse();

    QList<CalendarEvent> events;
    for (EventKind kind : calendarKinds) {
        const Json *rows = member(kind);
        if (!rows)
            continue;
        for (const Json &row : *rows) {
            auto e = parseEvent(row, kind);
            // Half-open window on the start only: an event starting exactly at `to` is left out,
            // one starting at `from` is kept, and an event running past `to` stays.
            if (e && from <= e->start && e->start < to)
                events.append(std::move(*e));
        }
    }
    // For equal starts the stable sort keeps the kind order of calendarKinds, then the row order.
    std::stable_sort(events.begin(), events.end(), [](const CalendarEvent &a, const CalendarEvent &b) { return a.start < b.start; });
    return events;
}

const Json *findRows(const Json &json)
{
    // Depth-first in the order the rule visits; an explicit stack so that
    // hostile nesting cannot exhaust the call stack.
    std::vector<const Json *> stack{&json};
    std::vector<const Json *> children;
    while (!stack.empty()) {
        const Json *node = stack.back();
        stack.pop_back();
        // children is reused across iterations and gathers the node's children in visiting order.
        children.clear();
        if (node->is_object()) {
            const auto rows = node->find("rowsData");
            // A rowsData member that is not an array of objects is not returned; it is then
            // searched like any other member.
            if (rows != node->end() && isArrayOfObjects(*rows))
                return &*rows;
            std::vector<std::pair<const std::string *, const Json *>> members;
            members.reserve(node->size());
            for (const auto &item : node->items())
                members.emplace_back(&item.key(), &item.value());
            // Members are visited in key order (see keyLess), not document order, so the list
            // found does not depend on how the server ordered keys.
            std::stable_sort(members.begin(), members.end(), [](const auto &a, const auto &b) { return keyLess(*a.first, *b.first); });
            for (const auto &member : members)
                children.push_back(member.second);
        } else if (node->is_array()) {
            for (const Json &element : *node)
                children.push_back(&element);
        }
        // Children are pushed in reverse so the first one is popped next, giving pre-order
        // depth-first search; scalars are never pushed. For
        // {"a":{"rowsData":[{}]},"b":{"rowsData":[{}]}} the list under "a" is returned.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if ((*it)->is_structured())
                stack.push_back(*it);
        }
    }
    return nullptr;
}

Homework parseHomework(const Json &row)
{
    Homework h;
    // The id is tried as id, then homework_id; the title falls back through three keys to
    // "Untitled", and the course through two keys to empty.
    const auto id = firstText(row, {"id", "homework_id"});
    const auto title = firstText(row, {"homework_name", "app_title", "name"});
    h.title = title ? HtmlText::plain(*title) : QStringLiteral("Untitled");
    const auto course = firstText(row, {"ci_name", "app_subtitle"});
    h.course = course ? HtmlText::plain(*course) : QString();
    if (const auto deadline = text(row, "deadline"))
        h.deadline = SchoolTime::parseDateTime(*deadline);
    h.statusRaw = textOr(row, "status");
    h.typeCode = textOr(row, "hw_type");
    // A grade that is blank or a lone "-" after trimming counts as no grade.
    if (const auto grade = text(row, "grade")) {
        const QString g = HtmlText::trim(*grade);
        if (!g.isEmpty() && g != QLatin1String("-"))
            h.grade = g;
    }
    // tooltip_comment is used only when comment is blank after flattening.
    h.comment = HtmlText::nonEmpty(plainOf(row, "comment"));
    if (!h.comment)
        h.comment = HtmlText::nonEmpty(plainOf(row, "tooltip_comment"));
    h.answer = HtmlText::nonEmpty(plainOf(row, "answer"));
    // An empty first_submit leaves firstSubmit unset; elastic_deadline is also ignored when it
    // reads "false" in any letter case.
    if (const auto firstSubmit = text(row, "first_submit"); firstSubmit && !firstSubmit->isEmpty())
        h.firstSubmit = SchoolTime::parseDateTime(*firstSubmit);
    if (const auto elastic = text(row, "elastic_deadline"); elastic && !elastic->isEmpty() && elastic->toLower() != QLatin1String("false"))
        h.elasticDeadline = SchoolTime::parseDateTime(*elastic);
    // A row without an id is known by what it says, so the marks, the change
    // tracking and the calendar see it as the same assignment on every load.
    h.id = id ? *id : derivedHomeworkId(h, 0);
    return h;
}

QList<Homework> parseHomeworkList(const Json &json)
{
    const Json *rows = findRows(json);
    if (!rows)
        badResponse();
    QList<Homework> list;
    list.reserve(qsizetype(rows->size()));
    // Id-less rows that say the same are told apart by their order.
    QHash<QString, int> seen;
    for (const Json &row : *rows) {
        Homework h = parseHomework(row);
        // Rows that carry their own id keep it and are not counted. Among id-less rows with the
        // same occurrence-0 id, the first keeps it, the second gets derivedHomeworkId(h, 1), the
        // third occurrence 2, and so on.
        if (!firstText(row, {"id", "homework_id"})) {
            if (const int n = seen[h.id]++; n > 0)
                h.id = derivedHomeworkId(h, n);
        }
        list.append(std::move(h));
    }
    return list;
}

std::optional<Grade> parseGrade(const Json &row, int position)
{
    Grade g;
    g.course = plainOf(row, "ci_name");
    g.assessment = plainOf(row, "column_name");
    g.group = plainOf(row, "group_name");
    g.value = HtmlText::trim(textOr(row, "grade"));
    // A row is dropped only when course, assessment and value are all empty; a group, comment or
    // teacher alone does not keep it.
    if (g.course.isEmpty() && g.assessment.isEmpty() && g.value.isEmpty())
        return std::nullopt;
    // The position is the row's index among all rows, dropped ones included, so the third row with
    // course C and assessment A gets "2|C|A".
    g.id = QString::number(position) + QLatin1Char('|') + g.course + QLatin1Char('|') + g.assessment;
    g.comment = HtmlText::nonEmpty(plainOf(row, "comment"));
    // teacher_id is only trimmed, not flattened from HTML like the comment.
    g.teacher = HtmlText::nonEmpty(textOr(row, "teacher_id"));
    return g;
}

QList<Grade> parseGrades(const Json &json)
{
    const Json *rows = findRows(json);
    if (!rows)
        badResponse();
    QList<Grade> grades;
    grades.reserve(qsizetype(rows->size()));
    int position = 0;
    for (const Json &row : *rows) {
        if (auto g = parseGrade(row, position))
            grades.append(std::move(*g));
        // position advances for dropped rows too, keeping each id tied to the row's place in the
        // reply.
        ++position;
    }
    return grades;
}

HomeworkDetail parseHomeworkDetail(const Json &json)
{
    if (!json.is_object())
        badResponse();
    // Every detail field is read from the model object; a reply without one is a wrong shape.
    const auto model = json.find("model");
    if (model == json.end() || !model->is_object())
        badResponse();
    const Json &m = *model;
    HomeworkDetail d;
    // The description is kept twice: flattened to one line here and as the raw HTML text in
    // descriptionHtml.
    d.description = HtmlText::nonEmpty(plainOf(m, "description"));
    d.authorId = HtmlText::nonEmpty(textOr(m, "author_id"));
    d.feedback = HtmlText::nonEmpty(plainOf(m, "teacher_feedback"));
    d.descriptionHtml = HtmlText::nonEmpty(textOr(m, "description"));
    d.answerHtml = HtmlText::nonEmpty(textOr(m, "answer"));
    return d;
}

} // namespace EskraParse
