#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// School wall-clock time (Warsaw: UTC+1, summer UTC+2 on the EU rule).
// Every day boundary, week and clock text goes through here; nothing reads
// the machine's own time zone. Instants are QDateTime in UTC.
namespace SchoolTime {

using Clock = std::function<QDateTime()>;

// Replaces "now" for every function below; an empty clock restores the system clock.
void setClock(Clock clock);

QDateTime now();
int offsetHours(const QDateTime &t);
// The instant whose UTC fields read as the school clock. Never compare it with real instants.
QDateTime wall(const QDateTime &t);
QDateTime fromWall(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
QDateTime atTime(const QDateTime &t, int hour, int minute);
QDateTime startOfDay(const QDateTime &t);
QDateTime weekStart(const QDateTime &t);
QDateTime addDays(const QDateTime &t, int n);
bool sameDay(const QDateTime &a, const QDateTime &b);
bool isToday(const QDateTime &t);
bool isTomorrow(const QDateTime &t);
bool isYesterday(const QDateTime &t);
int daysBetween(const QDateTime &a, const QDateTime &b);
int hour(const QDateTime &t);
int weekday(const QDateTime &t);
QString formatDate(const QDateTime &t);
QString formatDateTime(const QDateTime &t);
QString hm(const QDateTime &t);
// "yyyy-MM-dd HH:mm" as the school system writes wall times.
std::optional<QDateTime> parseDateTime(const QString &text);

// A UTC instant from plain UTC fields with ordinary calendar rollover.
QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

} // namespace SchoolTime
