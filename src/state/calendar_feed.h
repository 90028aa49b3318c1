#pragma once

#include <QString>
#include <QUrl>

#include <optional>

class AppState;

// A calendar file the desktop's calendars subscribe to once and re-read:
// one per account in the data folder, rewritten (atomically) after every
// load or mark that changes what it says. It holds the weeks a full refresh
// brings (this one and the next three) with their exams, the open deadlines,
// and what it said of the weeks since, as the calendar showed them.
// Where the desktop's calendar service is installed, a local calendar of
// that service can be pointed at it, so its calendars show it at once.
// Never for the sample school.
namespace CalendarFeed {

inline constexpr auto recordName = "tollo_calendar_feed.json";
inline constexpr auto folder = "calendar";

// Switched on for this account (the preference the integrations own).
bool isOn();
// Where this account's file is; empty while no school account is loaded.
QString path(const AppState &state);
QUrl address(const AppState &state);

// Writes the file when it is on and what it says changed; the platform's
// reason when it could not be written.
std::optional<QString> update(const AppState &state);
// The file, its record and the desktop's calendar of it: switched off or signed out.
void remove();
// The account's files only (the data of an account that is gone); the
// desktop's calendar stays and follows the next account's file.
void removeFiles();

// The desktop's calendar service is installed.
bool desktopAvailable();
// A calendar of that service reads this file.
bool onDesktop();
// Adds that calendar (or points it at this account's file); the reason when it cannot.
std::optional<QString> addToDesktop(const AppState &state);
void removeFromDesktop();
// Where that calendar is described (a key file the service watches).
QString desktopSourcePath();

} // namespace CalendarFeed
