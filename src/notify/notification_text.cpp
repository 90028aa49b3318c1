/*
 * Builds the title and body of each kind of note in the language of the given strings, joining
 * parts with a spaced middle dot. Lesson, exam and deadline notes come in two wordings: the usual
 * one counts down or reads relative days, while the late one names a fixed time or date that stays
 * true whenever the note shows. The digests give nothing on a day without lessons. route maps an
 * id's family prefix to the screen a click opens, and isPE spots sports lessons for the evening
 * digest.
 */
#include "notification_text.h"

#include "school_time.h"

namespace {

const QString dot = QStringLiteral(" \u00B7 ");

// A room or detail counts only when it is set and non-empty, so an empty string never leaves a
// dangling separator.
bool present(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

} // namespace

NotificationText::NotificationText(const L &strings)
    : m_fmt(strings)
{
}

NoteContent NotificationText::lessonReminder(const std::optional<QString> &room, const QString &subject) const
{
    const L &l = strings();
    QString body = l.translate("NotificationText", "Starts in 5 min");
    if (present(room))
        body += dot + m_fmt.roomLabel(*room);
    return {l.translate("NotificationText", "Up next: %1").arg(subject), body};
}

NoteContent NotificationText::lessonReminderLate(const std::optional<QString> &room, const QString &subject, const QDateTime &start) const
{
    const L &l = strings();
    QString body = l.translate("NotificationText", "Starts at %1").arg(SchoolTime::hm(start));
    if (present(room))
        body += dot + m_fmt.roomLabel(*room);
    return {l.translate("NotificationText", "Up next: %1").arg(subject), body};
}

NoteContent NotificationText::deadlineLate(const QString &course, const QDateTime &deadline, bool isTest, const QString &title) const
{
    const L &l = strings();
    const QString heading = isTest ? l.translate("NotificationText", "Test soon") : l.translate("NotificationText", "Due soon");
    return {heading + dot + course, l.translate("NotificationText", "%1, due %2").arg(title, m_fmt.dateTime(deadline))};
}

NoteContent NotificationText::deadline(const QString &course, const QDateTime &deadline, bool isTest, const QString &title,
                                       const std::optional<QDateTime> &shownAt) const
{
    const L &l = strings();
    const QString heading = isTest ? l.translate("NotificationText", "Test soon") : l.translate("NotificationText", "Due soon");
    // Without shownAt, words such as today or tomorrow are read against the current school time,
    // so the caller passes shownAt when the note will show later than it is built.
    const QString when = m_fmt.deadline(deadline, shownAt.value_or(SchoolTime::now()));
    return {heading + dot + course, l.translate("NotificationText", "%1, due %2").arg(title, when)};
}

NoteContent NotificationText::examReminder(const ExamItem &item) const
{
    const L &l = strings();
    const QString heading = item.fromCalendar ? l.translate("NotificationText", "Exam in 1 hour")
                                              : l.translate("NotificationText", "Test in 1 hour");
    // The exam note reuses the late body, with its start time and room or detail, and only swaps
    // in the one-hour heading.
    NoteContent content = examReminderLate(item);
    content.title = heading + dot + item.subject;
    return content;
}

NoteContent NotificationText::examReminderLate(const ExamItem &item) const
{
    const L &l = strings();
    const QString heading = item.fromCalendar ? l.translate("NotificationText", "Exam soon") : l.translate("NotificationText", "Test soon");
    QString body = l.translate("NotificationText", "Starts at %1").arg(SchoolTime::hm(item.at));
    // The room wins over the detail; at most one of them is appended.
    if (present(item.room))
        body += dot + m_fmt.roomLabel(*item.room);
    else if (present(item.detail))
        body += dot + *item.detail;
    return {heading + dot + item.subject, body};
}

NoteContent NotificationText::change(const ChangeItem &item) const
{
    const L &l = strings();
    QString heading;
    switch (item.kind) {
    case ChangeKind::grade:
        heading = l.translate("NotificationText", "New grade");
        break;
    case ChangeKind::homework:
        heading = l.translate("NotificationText", "New homework");
        break;
    case ChangeKind::cancellation:
        heading = l.translate("NotificationText", "Lesson cancelled");
        break;
    }
    return {heading + dot + item.title, item.detail};
}

std::optional<NoteContent> NotificationText::morningDigest(const QList<Homework> &due, const QList<CalendarEvent> &lessons) const
{
    // The first lesson named is simply the first in the list, so the caller's order decides it.
    if (lessons.isEmpty())
        return std::nullopt;
    const L &l = strings();
    const CalendarEvent &first = lessons.first();
    QString body = l.notifLessonsToday(int(lessons.size())) + dot
        + l.translate("NotificationText", "first: %1 at %2").arg(first.subject, SchoolTime::hm(first.start));
    // A single due item is named by its title, two or more are only counted, and none adds
    // nothing.
    if (due.size() == 1)
        body += dot + l.translate("NotificationText", "%1 due").arg(due.first().title);
    else if (due.size() > 1)
        body += dot + l.notifThingsDue(int(due.size()));
    return NoteContent{l.translate("NotificationText", "Good morning"), body};
}

std::optional<NoteContent> NotificationText::eveningDigest(const QList<CalendarEvent> &lessons) const
{
    if (lessons.isEmpty())
        return std::nullopt;
    const L &l = strings();
    QStringList subjects;
    bool pe = false;
    // Subjects are kept once each, in order of first appearance, while the PE check looks at every
    // lesson.
    for (const CalendarEvent &e : lessons) {
        if (!subjects.contains(e.subject))
            subjects.append(e.subject);
        pe = pe || isPE(e.subject);
    }
    // At most four subjects are listed: with six distinct subjects, the first four show, followed
    // by an ellipsis.
    QString list = subjects.mid(0, 4).join(QStringLiteral(", "));
    if (subjects.size() > 4)
        list += QChar(0x2026);
    QString body = l.translate("NotificationText", "Tomorrow: %1").arg(list);
    if (pe)
        body += dot + l.translate("NotificationText", "bring your PE kit");
    return NoteContent{l.translate("NotificationText", "Pack your bag"), body};
}

std::optional<QString> NotificationText::route(const QString &id)
{
    // Prefixes are tried in table order and the first match wins. For example, "hw-12" opens
    // "homework" and "change-c-3" opens "schedule", while an id matching no prefix gives none.
    static const std::pair<const char *, const char *> table[] = {
        {"hw-", "homework"},     {"change-h-", "homework"}, {"change-g-", "grades"}, {"change-c-", "schedule"},
        {"lesson-", "today"},    {"exam-", "today"},        {"digest-", "today"},    {"countdown-", "today"},
    };
    for (const auto &[prefix, name] : table) {
        if (id.startsWith(QLatin1String(prefix)))
            return QString::fromLatin1(name);
    }
    return std::nullopt;
}

bool NotificationText::isPE(const QString &subject)
{
    // The listed words match anywhere in the lower-cased name, so "Sports Club" counts. "pe" and
    // "wf" must be the whole name, so "Recipes" does not match even though it contains "pe".
    const QString s = subject.toLower();
    for (const char *word : {"sport", "physical education", "games", "wychowanie fizyczne"}) {
        if (s.contains(QLatin1String(word)))
            return true;
    }
    return s == QLatin1String("pe") || s == QLatin1String("wf");
}
