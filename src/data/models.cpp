/*
 * Behaviour and JSON round-tripping of the school records: display helpers for users and events,
 * homework state and type read from the school's raw status and type codes, grade averages on a
 * one-to-nine scale, and course-name matching. Each toJson function writes every field, optional
 * ones as null, and its fromJson counterpart reads them back through JsonUtil's readers, so a
 * required field that is missing or mistyped throws JsonShapeError. EventKind has two string
 * forms: the API key, written to JSON and read back by eventKindFromApi, and a separate lower-case
 * name from eventKindName.
 */
#include "models.h"

#include "ecma_regex.h"
#include "school_time.h"

#include <QRegularExpression>

#include <algorithm>
#include <string_view>

using namespace JsonUtil;

QString SchoolUser::fullName() const
{
    // Falls back to the email when both names are empty or blank.
    const QString name = (firstName + QLatin1Char(' ') + lastName).trimmed();
    return name.isEmpty() ? email : name;
}

QString SchoolUser::initials() const
{
    // The first character of each non-empty name, upper-cased; "?" when both names are empty.
    QString out;
    if (!firstName.isEmpty())
        out += firstName.at(0);
    if (!lastName.isEmpty())
        out += lastName.at(0);
    return out.isEmpty() ? QStringLiteral("?") : out.toUpper();
}

bool isImage(const QByteArray &bytes)
{
    // Only the JPEG and PNG signatures are accepted.
    static const QByteArray jpeg("\xFF\xD8\xFF", 3);
    static const QByteArray png("\x89PNG\r\n\x1A\n", 8);
    return bytes.startsWith(jpeg) || bytes.startsWith(png);
}

std::optional<QByteArray> avatarBytes(const QString &dataUrl)
{
    // Only base64 data URLs whose media type starts with image/ are accepted; what the bytes
    // really are is checked after decoding.
    if (!dataUrl.startsWith(QLatin1String("data:image/")))
        return std::nullopt;
    const qsizetype comma = dataUrl.indexOf(QLatin1Char(','));
    if (comma < 0 || !QStringView(dataUrl).left(comma).endsWith(QLatin1String(";base64")))
        return std::nullopt;
    QByteArray b64;
    b64.reserve(dataUrl.size() - comma);
    // Characters outside the base64 alphabet, such as line breaks, are dropped, then padding is
    // added up to a multiple of four: 6 kept characters get two "=".
    for (QChar c : QStringView(dataUrl).mid(comma + 1)) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' || u == '/' || u == '=')
            b64.append(char(u));
    }
    if (b64.isEmpty())
        return std::nullopt;
    while (b64.size() % 4 != 0)
        b64.append('=');
    const auto decoded = QByteArray::fromBase64Encoding(b64, QByteArray::AbortOnBase64DecodingErrors);
    // Decoded data over 4,000,000 bytes, or not starting with a JPEG or PNG signature, is refused.
    if (!decoded || decoded.decoded.size() > 4'000'000 || !isImage(decoded.decoded))
        return std::nullopt;
    return decoded.decoded;
}

QString eventKindKey(EventKind kind)
{
    // These keys name the members of a calendar reply (see parseCalendar) and are also the kind
    // written by toJson.
    switch (kind) {
    case EventKind::lesson: return QStringLiteral("calendar_lesson_sp");
    case EventKind::lessonCancelled: return QStringLiteral("calendar_lesson_cancelled_sp");
    case EventKind::meeting: return QStringLiteral("calendar_meeting_sp");
    case EventKind::exam: return QStringLiteral("calendar_exam_sp");
    case EventKind::availability: return QStringLiteral("calendar_student_availability");
    case EventKind::other: break;
    }
    return QStringLiteral("tollo_other");
}

EventKind eventKindFromApi(const QString &key)
{
    // Any key not in this list maps to other, including tollo_other itself.
    for (EventKind k : {EventKind::lesson, EventKind::lessonCancelled, EventKind::meeting, EventKind::exam, EventKind::availability}) {
        if (eventKindKey(k) == key)
            return k;
    }
    return EventKind::other;
}

QString eventKindName(EventKind kind)
{
    switch (kind) {
    case EventKind::lesson: return QStringLiteral("lesson");
    case EventKind::lessonCancelled: return QStringLiteral("lessonCancelled");
    case EventKind::meeting: return QStringLiteral("meeting");
    case EventKind::exam: return QStringLiteral("exam");
    case EventKind::availability: return QStringLiteral("availability");
    case EventKind::other: break;
    }
    return QStringLiteral("other");
}

QString CalendarEvent::timeRange() const
{
    // Word joiners around the en dash keep the time range from breaking across lines.
    static const QString joiner = QStringLiteral("\u2060\u2013\u2060");
    return SchoolTime::hm(start) + joiner + SchoolTime::hm(end);
}

QString homeworkStateName(HomeworkState state)
{
    switch (state) {
    case HomeworkState::submitted: return QStringLiteral("submitted");
    case HomeworkState::overdue: return QStringLiteral("overdue");
    case HomeworkState::upcoming: return QStringLiteral("upcoming");
    case HomeworkState::archived: break;
    }
    return QStringLiteral("archived");
}

QString homeworkTypeWordName(HomeworkTypeWord word)
{
    switch (word) {
    case HomeworkTypeWord::homework: return QStringLiteral("homework");
    case HomeworkTypeWord::test: return QStringLiteral("test");
    case HomeworkTypeWord::school: return QStringLiteral("school");
    case HomeworkTypeWord::task: break;
    }
    return QStringLiteral("task");
}

std::optional<QDateTime> Homework::effectiveDeadline() const
{
    // With both deadlines set the later one wins; otherwise whichever one exists.
    if (deadline && elasticDeadline)
        return std::max(*deadline, *elasticDeadline);
    return deadline ? deadline : elasticDeadline;
}

HomeworkState Homework::stateAt(const QDateTime &t) const
{
    // Asked several times for each assignment of every list: a short ASCII
    // status (the usual kind) is lowered on the stack, any other through QString.
    char buffer[64];
    const qsizetype n = statusRaw.size();
    // plain stays true only if the status fits the 64-byte buffer and every unit is ASCII; A to Z
    // are lower-cased while copying.
    bool plain = n <= qsizetype(sizeof buffer);
    for (qsizetype i = 0; plain && i < n; ++i) {
        const char16_t c = statusRaw.at(i).unicode();
        plain = c < 0x80;
        buffer[i] = char(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c);
    }
    const std::string_view ascii = plain ? std::string_view(buffer, size_t(n)) : std::string_view();
    const QString lowered = plain ? QString() : statusRaw.toLower();
    const auto any = [&](std::initializer_list<std::string_view> words) {
        for (const std::string_view w : words) {
            if (plain ? ascii.find(w) != std::string_view::npos : lowered.contains(QLatin1String(w.data(), qsizetype(w.size()))))
                return true;
        }
        return false;
    };
    // The checks run in priority order, archived before submitted before overdue, and match
    // substrings, so "Submitted late" counts as submitted.
    if (any({"archiw", "archiv"}))
        return HomeworkState::archived;
    if (any({"oddan", "zatwierdz", "submit", "done", "approv"}))
        return HomeworkState::submitted;
    if (any({"termin", "overdue", "late"}))
        return HomeworkState::overdue;
    // Only without any marker does the deadline decide: past the effective deadline at t is
    // overdue; otherwise, or with no deadline at all, upcoming.
    const auto due = effectiveDeadline();
    if (due && *due < t)
        return HomeworkState::overdue;
    return HomeworkState::upcoming;
}

HomeworkState Homework::state() const
{
    return stateAt(SchoolTime::now());
}

bool Homework::requiresSubmission() const
{
    const HomeworkState s = state();
    return s == HomeworkState::upcoming || s == HomeworkState::overdue;
}

bool Homework::isTest() const
{
    // A type code of "t", or one containing "sprawdz", in any letter case.
    const QString c = typeCode.toLower();
    return c == QLatin1String("t") || c.contains(QLatin1String("sprawdz"));
}

HomeworkTypeWord Homework::typeWord() const
{
    const QString c = typeCode.toLower();
    // The order matters: a test code is never homework, an empty code is a task, and any code not
    // recognised is school.
    if (isTest())
        return HomeworkTypeWord::test;
    if (c == QLatin1String("h") || c.contains(QLatin1String("praca dom")))
        return HomeworkTypeWord::homework;
    if (c.contains(QLatin1String("zadan")) || c.isEmpty())
        return HomeworkTypeWord::task;
    return HomeworkTypeWord::school;
}

bool Homework::isGraded() const
{
    return grade && !grade->isEmpty();
}

std::optional<int> Grade::numericNineOne() const
{
    const QString v = value.trimmed();
    // A decimal integer: optional sign, ASCII digits only. Checked by hand:
    // this runs for every grade each time a grade screen is rebuilt.
    const qsizetype digitsFrom = !v.isEmpty() && (v[0] == QLatin1Char('+') || v[0] == QLatin1Char('-')) ? 1 : 0;
    // Empty text or a lone sign is rejected.
    if (v.size() == digitsFrom)
        return std::nullopt;
    for (qsizetype i = digitsFrom; i < v.size(); ++i)
        if (v[i] < QLatin1Char('0') || v[i] > QLatin1Char('9'))
            return std::nullopt;
    // toInt still runs so a digit string too long for an int fails; only 1 to 9 is accepted, so
    // "+7" gives 7 and "10" gives none.
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok || n < 1 || n > 9)
        return std::nullopt;
    return n;
}

std::optional<double> CourseGrades::averageValue() const
{
    double sum = 0;
    int count = 0;
    for (const Grade &g : grades) {
        // Non-numeric grades are left out of both sum and count; with no numeric grade the result
        // is none, not zero.
        if (const auto n = g.numericNineOne()) {
            sum += *n;
            ++count;
        }
    }
    if (count == 0)
        return std::nullopt;
    return sum / count;
}

std::optional<QString> CourseGrades::average() const
{
    const auto v = averageValue();
    if (!v)
        return std::nullopt;
    // One decimal place, e.g. grades 5, 6 and 6 give "5.7".
    return QString::number(*v, 'f', 1);
}

Json toJson(const SchoolUser &u)
{
    Json j = Json::object();
    j["id"] = str(u.id);
    j["firstName"] = str(u.firstName);
    j["lastName"] = str(u.lastName);
    j["email"] = str(u.email);
    // Avatar bytes are stored base64-encoded, or null when absent.
    j["avatar"] = u.avatar ? Json(u.avatar->toBase64().toStdString()) : Json(nullptr);
    return j;
}

SchoolUser schoolUserFromJson(const Json &j)
{
    requireObject(j);
    SchoolUser u;
    // Only id is required; names and email default to empty, and an avatar that is not a string is
    // ignored.
    u.id = requireString(j, "id");
    u.firstName = stringOrEmpty(j, "firstName");
    u.lastName = stringOrEmpty(j, "lastName");
    u.email = stringOrEmpty(j, "email");
    const auto avatar = j.find("avatar");
    if (avatar != j.end() && avatar->is_string())
        u.avatar = QByteArray::fromBase64(QByteArray::fromStdString(avatar->get<std::string>()));
    return u;
}

Json toJson(const CalendarEvent &e)
{
    Json j = Json::object();
    j["id"] = str(e.id);
    j["kind"] = str(eventKindKey(e.kind));
    j["start"] = str(isoUtc(e.start));
    j["end"] = str(isoUtc(e.end));
    j["subject"] = str(e.subject);
    j["teacher"] = optionalToJson(e.teacher);
    j["room"] = optionalToJson(e.room);
    j["topic"] = optionalToJson(e.topic);
    j["status"] = optionalToJson(e.status);
    j["mode"] = optionalToJson(e.mode);
    return j;
}

CalendarEvent calendarEventFromJson(const Json &j)
{
    requireObject(j);
    CalendarEvent e;
    e.id = requireString(j, "id");
    // The kind is stored as the API key, so eventKindFromApi restores it; an unknown key gives
    // other.
    e.kind = eventKindFromApi(requireString(j, "kind"));
    e.start = requireInstant(j, "start");
    e.end = requireInstant(j, "end");
    e.subject = requireString(j, "subject");
    e.teacher = optionalString(j, "teacher");
    e.room = optionalString(j, "room");
    e.topic = optionalString(j, "topic");
    e.status = optionalString(j, "status");
    e.mode = optionalString(j, "mode");
    return e;
}

Json toJson(const Homework &h)
{
    Json j = Json::object();
    j["id"] = str(h.id);
    j["title"] = str(h.title);
    j["course"] = str(h.course);
    j["deadline"] = optionalToJson(h.deadline);
    j["statusRaw"] = str(h.statusRaw);
    j["typeCode"] = str(h.typeCode);
    j["grade"] = optionalToJson(h.grade);
    j["comment"] = optionalToJson(h.comment);
    j["firstSubmit"] = optionalToJson(h.firstSubmit);
    j["elasticDeadline"] = optionalToJson(h.elasticDeadline);
    j["answer"] = optionalToJson(h.answer);
    return j;
}

Homework homeworkFromJson(const Json &j)
{
    requireObject(j);
    Homework h;
    // id, title and course are required; statusRaw and typeCode may be null or absent and then
    // read as empty. Instants are read leniently, so a bad date clears that field instead of
    // failing the record.
    h.id = requireString(j, "id");
    h.title = requireString(j, "title");
    h.course = requireString(j, "course");
    h.deadline = lenientInstant(j, "deadline");
    h.statusRaw = optionalString(j, "statusRaw").value_or(QString());
    h.typeCode = optionalString(j, "typeCode").value_or(QString());
    h.grade = optionalString(j, "grade");
    h.comment = optionalString(j, "comment");
    h.firstSubmit = lenientInstant(j, "firstSubmit");
    h.elasticDeadline = lenientInstant(j, "elasticDeadline");
    h.answer = optionalString(j, "answer");
    return h;
}

Json toJson(const Grade &g)
{
    Json j = Json::object();
    j["id"] = str(g.id);
    j["course"] = str(g.course);
    j["assessment"] = str(g.assessment);
    j["group"] = str(g.group);
    j["value"] = str(g.value);
    j["comment"] = optionalToJson(g.comment);
    j["teacher"] = optionalToJson(g.teacher);
    return j;
}

Grade gradeFromJson(const Json &j)
{
    requireObject(j);
    Grade g;
    // All five text fields are required; only comment and teacher may be null.
    g.id = requireString(j, "id");
    g.course = requireString(j, "course");
    g.assessment = requireString(j, "assessment");
    g.group = requireString(j, "group");
    g.value = requireString(j, "value");
    g.comment = optionalString(j, "comment");
    g.teacher = optionalString(j, "teacher");
    return g;
}

QString shortCourseName(const QString &name)
{
    // Cuts at the first " (", removes every "AAC " and "iGCSE ", then a year-group suffix such as
    // " Y10" or " Y12-13" at the very end: "AAC Biology Y10 (A)" gives "Biology".
    static const QRegularExpression yearGroup(QString::fromUtf8(ECMA_S "+Y\\d+[-\u2013]?\\d*\\z"));
    QString s = name;
    const qsizetype paren = s.indexOf(QLatin1String(" ("));
    if (paren >= 0)
        s.truncate(paren);
    s.remove(QLatin1String("AAC "));
    s.remove(QLatin1String("iGCSE "));
    s.remove(yearGroup);
    return s.trimmed();
}

bool courseMatches(const QString &a, const QString &b)
{
    // Trimmed and case-insensitive; equal names or either containing the other match, so "biology"
    // matches "Biology HL".
    const QString x = a.trimmed().toLower();
    const QString y = b.trimmed().toLower();
    // An empty side never matches, since every string contains the empty string.
    if (x.isEmpty() || y.isEmpty())
        return false;
    return x == y || x.contains(y) || y.contains(x);
}
