#pragma once

#include "app_state.h"
#include "eskra_client.h"
#include "grade_goal.h"
#include "school_time.h"
#include "storage.h"

#include "await_sync.h"

#include "l10n/strings.h"

#include <QTcpServer>

#include <memory>
#include <optional>

// School records as the tutor reads them: written as the cached snapshot of
// a signed-in student, with the student's marks in the preferences, and read
// back by a real AppState. Its school system is a port nobody answers on, so
// a refresh fails the way an offline one does.
struct SchoolRecords {
    std::optional<SchoolUser> user = SchoolUser{QStringLiteral("u1"), QStringLiteral("Ola"), QStringLiteral("Nowak"),
                                                QStringLiteral("ola@veridane.edu.pl"), std::nullopt};
    QList<CalendarEvent> events;
    QList<Homework> homework;
    QList<Grade> grades;
    QDateTime savedAt;
    QMap<QString, int> targets;
    QStringList starred;
    bool showOverdue = true;

    static CalendarEvent lesson(const QString &subject, const QDateTime &start, EventKind kind = EventKind::lesson)
    {
        CalendarEvent e;
        e.id = subject + start.toString(Qt::ISODate);
        e.kind = kind;
        e.start = start;
        e.end = start.addSecs(45 * 60);
        e.subject = subject;
        return e;
    }
    static Homework work(const QString &id, const QString &title, const QString &course, std::optional<QDateTime> deadline)
    {
        Homework h;
        h.id = id;
        h.title = title;
        h.course = course;
        h.deadline = deadline;
        h.statusRaw = QString(); // the state follows the deadline
        h.typeCode = QStringLiteral("h");
        return h;
    }
    static Grade grade(const QString &course, const QString &assessment, const QString &value)
    {
        Grade g;
        g.id = course + assessment;
        g.course = course;
        g.assessment = assessment;
        g.group = QStringLiteral("Term 1");
        g.value = value;
        return g;
    }
};

// Owns the token holders and states it makes; both outlive every job they start.
class SchoolRecordsLoader
{
public:
    static constexpr auto token = "tutor-test-token-0123456789";

    // Once per test case, with Storage open: the student is signed in.
    void signIn()
    {
        AuthStore auth(Storage::instance());
        awaitSync(auth.save(QString::fromLatin1(token)));
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        m_deadPort = probe.serverPort();
    }

    AppState &load(const SchoolRecords &r, const QString &language = QStringLiteral("en"))
    {
        Storage &storage = Storage::instance();
        SchoolCache::save(r.events, r.grades, r.homework, r.savedAt.isValid() ? r.savedAt : SchoolTime::now(), r.user);
        storage.preferences().setValue(QString::fromLatin1(PrefKeys::targetGrades), GradeRules::targetEntries(r.targets));
        storage.setIdSet(QString::fromLatin1(PrefKeys::starredHomework), r.starred);
        storage.preferences().setValue(QString::fromLatin1(PrefKeys::showOverdueHomework), r.showOverdue);
        storage.preferences().remove(QString::fromLatin1(PrefKeys::dismissedHomework));
        m_auths.push_back(std::make_unique<AuthStore>(storage));
        EskraConnection nowhere;
        nowhere.origin = QUrl(QStringLiteral("https://127.0.0.1:%1").arg(m_deadPort));
        const QString lang = language;
        m_states.push_back(std::make_unique<AppState>(
            *m_auths.back(), [lang]() -> const L & { return lookupL(lang); }, std::make_unique<EskraClient>(nowhere)));
        AppState &state = *m_states.back();
        awaitSync(state.load());
        return state;
    }

private:
    quint16 m_deadPort = 1;
    std::vector<std::unique_ptr<AuthStore>> m_auths;
    std::vector<std::unique_ptr<AppState>> m_states;
};
