/*
 * Maps the five tabs to their route names and back, and picks the tab for each kind of change.
 * routeOf clamps an out-of-range tab to the nearest end of the list.
 */
#include "tab_table.h"

namespace {
constexpr const char *routes[TabTable::count] = {"today", "schedule", "homework", "grades", "tutor"};
}

TabTable::Tab TabTable::tabForRoute(const QString &route)
{
    // The search starts at 1 because "today" and any unknown route both end in Today.
    for (int i = 1; i < count; ++i)
        if (route == QLatin1String(routes[i]))
            return Tab(i);
    return Today;
}

QString TabTable::routeOf(Tab tab)
{
    return QLatin1String(routes[std::clamp(int(tab), 0, count - 1)]);
}

TabTable::Tab TabTable::tabForChange(ChangeKind kind)
{
    switch (kind) {
    case ChangeKind::cancellation: return Schedule;
    case ChangeKind::homework: return Homework;
    case ChangeKind::grade: return Grades;
    }
    return Today;
}
