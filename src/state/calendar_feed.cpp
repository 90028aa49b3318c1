/*
 * Keeps one read-only iCalendar file per school account in the app's data folder and can register
 * a calendar source that points the desktop's calendar service at it. update() is the main path:
 * under a file lock it builds the export with CalendarExport::build, compares the new record with
 * the saved one, saves the record, then replaces the file atomically and re-points the desktop
 * source when that source names another account's file. path() is the single source of the file's
 * location, so address(), the source text and removal all follow it. Every entry point does
 * nothing or fails with a reason while storage is closed, in the sample school or with no
 * signed-in user.
 */
#include "calendar_feed.h"

#include "app_state.h"
#include "calendar_export.h"
#include "school_time.h"
#include "storage.h"
#include "timetable.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

constexpr auto sourceName = "tollo-school-timetable.source";
constexpr auto busService = "dbus-1/services/org.gnome.evolution.dataserver.Sources5.service";

// Callers treat any value as a failure, so an empty platform message is replaced to keep the
// reason readable.
std::optional<QString> failure(const QString &why)
{
    return why.isEmpty() ? QStringLiteral("unknown error") : why;
}

QString dataFolder()
{
    // An empty folder makes path() empty, which turns update() into a no-op and keeps
    // removeFiles() from touching anything.
    return Storage::isOpen() && Storage::instance().directory() ? Storage::instance().filePath(QString::fromLatin1(CalendarFeed::folder))
                                                               : QString();
}

// The window and the background run may both refresh: one writes at a time.
std::unique_ptr<QLockFile> lock()
{
    if (!Storage::isOpen() || !Storage::instance().directory())
        return nullptr;
    // The lock sits beside the other per-account files, so two processes on the same storage share
    // it.
    auto held = std::make_unique<QLockFile>(Storage::instance().filePath(QStringLiteral("tollo_calendar_feed.lock")));
    // Waits up to 10 seconds for the other writer; the returned object holds the lock until it is
    // destroyed, so callers keep it alive for the whole refresh.
    return held->tryLock(10000) ? std::move(held) : nullptr;
}

// The service reloads a file only when its modification second changes.
void newerThan(const QString &path, const QDateTime &before)
{
    // No earlier file means the service has no stored time to compare with.
    if (!before.isValid())
        return;
    QFile file(path);
    const QDateTime now = QFileInfo(path).lastModified();
    // For example, a file last modified at 12:00:05.2 and rewritten at 12:00:05.9 has the same
    // whole second, so its time is moved to 12:00:06.
    if (now.toSecsSinceEpoch() > before.toSecsSinceEpoch() || !file.open(QIODevice::ReadOnly))
        return;
    file.setFileTime(before.addSecs(1), QFileDevice::FileModificationTime);
}

std::optional<QString> writeFile(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return failure(QStringLiteral("Cannot create %1").arg(QFileInfo(path).absolutePath()));
    // Read before the save replaces the file, since afterwards only the new time can be read.
    const QDateTime before = QFileInfo(path).lastModified();
    // QSaveFile writes to a temporary file and renames it over the target on commit, so a calendar
    // never reads half a file.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return failure(out.errorString());
    // Read-only for the calendars too: an entry changed there would be lost
    // at the next refresh.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadUser);
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        const QString why = out.errorString();
        // Discards the temporary file and leaves the previous calendar file in place.
        out.cancelWriting();
        return failure(why);
    }
    if (!out.commit())
        return failure(out.errorString());
    // Runs only after commit, once the new file is at the path.
    newerThan(path, before);
    return std::nullopt;
}

QByteArray sourceText(const AppState &state)
{
    const L &l = state.strings();
    QString text = QStringLiteral("[Data Source]\nDisplayName=%1\nEnabled=true\nParent=local-stub\n\n"
                                  "[Calendar]\nBackendName=local\nColor=#2a7ab0\nSelected=true\n\n"
                                  "[Local Backend]\nCustomFile=%2\nWritable=false\n");
    // Key files take no line breaks in a value.
    QString name = l.translate("CalendarFeed", "School timetable");
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // %1 takes the display name and %2 the encoded file URL of this account's file.
    return text.arg(name, CalendarFeed::address(state).toString(QUrl::FullyEncoded)).toUtf8();
}

} // namespace

namespace CalendarFeed {

bool isOn()
{
    // Defaults to off when the preference was never set.
    return Storage::isOpen() && Storage::instance().preferences().value(QLatin1String(PrefKeys::calendarSyncEnabled), false).toBool();
}

QString path(const AppState &state)
{
    const QString dir = dataFolder();
    // Demo data and a missing or empty user id give no file, so nothing is written for them.
    if (dir.isEmpty() || state.isDemo() || !state.user() || state.user()->id.isEmpty())
        return {};
    // The school's id may hold anything; the name of a file may not.
    const QByteArray account = QCryptographicHash::hash(state.user()->id.toUtf8(), QCryptographicHash::Sha256).left(6).toHex();
    return QDir(dir).filePath(QStringLiteral("school-%1.ics").arg(QString::fromLatin1(account)));
}

QUrl address(const AppState &state)
{
    const QString file = path(state);
    return file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file);
}

std::optional<QString> update(const AppState &state)
{
    const QString file = path(state);
    // No load time yet means no week to anchor the coverage on, so nothing is written.
    if (!isOn() || file.isEmpty() || !state.lastUpdated())
        return std::nullopt;
    const auto held = lock();
    if (!held)
        return failure(QStringLiteral("Another Tollo is writing the calendar file"));
    // What a full refresh holds: this week and the next three, the same
    // weeks the reminders and the change alerts look at.
    CalendarExport::Coverage covered;
    covered.weeks = Timetable::outlookWeeks(SchoolTime::weekStart(*state.lastUpdated()));
    covered.work = true;
    covered.whole = true;
    // The record saved with the last file supplies the sequences and the entries to cancel or
    // repeat.
    const CalendarExport::Record previous = CalendarExport::loadRecord(recordName);
    const CalendarExport::Result made =
        CalendarExport::build(state.events(), state.calendarWork(), state.strings(), SchoolTime::now(), covered, previous);
    // Nothing new: the calendars are not made to read it again.
    if (made.record == previous && QFile::exists(file))
        return std::nullopt;
    // The record is saved before the file: if the file write then fails, the next run rebuilds
    // from that record, and a written file never says more than its record.
    if (const auto why = CalendarExport::saveRecord(made.record, recordName))
        return why;
    if (const auto why = writeFile(file, made.file))
        return why;
    // A desktop calendar of another account's file follows this one.
    if (onDesktop()) {
        // A source that cannot be read counts as absent, and it is left unchanged.
        const std::optional<QByteArray> source = [] {
            QFile f(desktopSourcePath());
            return f.open(QIODevice::ReadOnly) ? std::optional(f.readAll()) : std::nullopt;
        }();
        // The source is rewritten only when it does not name this account's file, for example
        // after switching account.
        if (source && !source->contains(address(state).toString(QUrl::FullyEncoded).toUtf8()))
            return addToDesktop(state);
    }
    return std::nullopt;
}

void removeFiles()
{
    const QString dir = dataFolder();
    // Removes the whole calendar folder, with the files of every account kept there.
    if (!dir.isEmpty())
        QDir(dir).removeRecursively();
    CalendarExport::clearRecord(recordName);
}

void remove()
{
    // The source goes first, so the calendar is not left pointing at a file that has just been
    // deleted.
    removeFromDesktop();
    removeFiles();
}

bool desktopAvailable()
{
    // The service counts as installed when its bus service file is found in any generic data
    // location.
    return !QStandardPaths::locate(QStandardPaths::GenericDataLocation, QString::fromLatin1(busService)).isEmpty();
}

QString desktopSourcePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("evolution/sources/") + QString::fromLatin1(sourceName));
}

bool onDesktop()
{
    return QFile::exists(desktopSourcePath());
}

std::optional<QString> addToDesktop(const AppState &state)
{
    if (path(state).isEmpty())
        return failure(QStringLiteral("No school account"));
    const QString source = desktopSourcePath();
    // The service reads a key file that appears; one replaced in place it may not.
    QFile::remove(source);
    if (!QDir().mkpath(QFileInfo(source).absolutePath()))
        return failure(QStringLiteral("Cannot create %1").arg(QFileInfo(source).absolutePath()));
    QSaveFile out(source);
    const QByteArray text = sourceText(state);
    // QSaveFile also discards the temporary file when it is destroyed without a commit.
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
        return failure(out.errorString());
    return std::nullopt;
}

void removeFromDesktop()
{
    QFile::remove(desktopSourcePath());
}

} // namespace CalendarFeed
