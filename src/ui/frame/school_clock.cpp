/*
 * Gives QML the current time from SchoolTime::now.
 */
#include "school_clock.h"

#include "school_time.h"

QDateTime SchoolClock::now() const
{
    return SchoolTime::now();
}
