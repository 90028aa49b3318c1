#pragma once

#include "school_provider.h"

// The sample school: a fictitious student with a timetable generated for any
// week, homework placed around today and fixed grades. No network, no cache.
namespace DemoSchool {
SchoolUser user();
QList<Grade> grades();
// The unit test (d7) sits in the timetable: the Thursday Physics lesson at
// 08:30 on or after day +3, so Today's next exam is a lesson the Schedule shows.
QDateTime testDay(const QDateTime &now);
QList<Homework> homework(const QDateTime &now);
QList<Homework> homework();
// Thursday's first lesson is the exam only in the week of the unit test.
QList<CalendarEvent> events(const QDateTime &from, const QDateTime &to, const QDateTime &now);
QList<CalendarEvent> events(const QDateTime &from, const QDateTime &to);
} // namespace DemoSchool

class DemoProvider final : public SchoolProvider
{
public:
    QCoro::Task<SchoolUser> fetchUser(QString token) override;
    QCoro::Task<QList<CalendarEvent>> fetchCalendar(QString token, QDateTime from, QDateTime to) override;
    QCoro::Task<QList<Homework>> fetchHomework(QString token) override;
    QCoro::Task<HomeworkDetail> fetchHomeworkDetail(QString token, QString homeworkId) override;
    QCoro::Task<QList<Grade>> fetchGrades(QString token) override;
    QString systemName() const override { return QStringLiteral("Demo"); }
};
