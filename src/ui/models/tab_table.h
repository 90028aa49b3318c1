#pragma once

#include "change_tracker.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The shell's five tabs, their order and the route names that notifications
// carry. Titles, icons and root screens are the shell's own; which tab a
// route or a change opens is decided here, once.
class TabTable : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Tab { Today, Schedule, Homework, Grades, Tutor };
    Q_ENUM(Tab)
    static constexpr int count = 5;

    using QObject::QObject;

    // The tab a route names; anything else is Today.
    Q_INVOKABLE static TabTable::Tab tabForRoute(const QString &route);
    Q_INVOKABLE static QString routeOf(TabTable::Tab tab);
    // Where a news row leads: cancellations to the timetable, new work to homework, grades to grades.
    static Tab tabForChange(ChangeKind kind);
};
