#pragma once

#include "models.h"
#include "school_error.h"

#include <QCoroTask>

#include <QList>

// A school data source: the school system's client or the sample school.
// Every operation fails only with SchoolException.
class SchoolProvider
{
public:
    virtual ~SchoolProvider() = default;

    virtual QCoro::Task<SchoolUser> fetchUser(QString token) = 0;
    // Entries with from <= start < to, sorted by start.
    virtual QCoro::Task<QList<CalendarEvent>> fetchCalendar(QString token, QDateTime from, QDateTime to) = 0;
    virtual QCoro::Task<QList<Homework>> fetchHomework(QString token) = 0;
    virtual QCoro::Task<HomeworkDetail> fetchHomeworkDetail(QString token, QString homeworkId) = 0;
    virtual QCoro::Task<QList<Grade>> fetchGrades(QString token) = 0;
    virtual QString systemName() const = 0;
};
