/*
 * Moves all tutor file work onto one background thread, which the first queued job starts. Callers
 * queue jobs under m_mutex; run() takes them in order, performs each with the lock released, and
 * signals m_idle when the queue drains so that flush() can return. A new chat list merges with any
 * list still waiting for the same FiledChats, so at most one such job is queued per file. Bytes
 * given to writeBytes stay in m_waiting until they are written, so waiting() can serve them. The
 * destructor sets m_stopping and joins the thread, which first works through every job still
 * queued.
 */
#include "chat_file_writer.h"

#include "storage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include <algorithm>
#include <iterator>
#include <variant>

// One queued unit of work; its variant alternative chooses the branch in perform(). The Storage
// pointers are not owned, so each storage must outlive its jobs.
struct ChatFileWriter::Job {
    struct Bytes {
        Storage *storage;
        QString name;
        QByteArray bytes;
        Reporter report;
    };
    struct Remove {
        Storage *storage;
        QString name;
    };
    struct RemoveStartingWith {
        Storage *storage;
        QString prefix;
    };
    std::variant<ChatList, Bytes, Remove, RemoveStartingWith> what;
};

ChatFileWriter &ChatFileWriter::instance()
{
    // A function-local static, created on first use; its destructor at process exit joins the
    // worker.
    static ChatFileWriter writer;
    return writer;
}

ChatFileWriter::~ChatFileWriter()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock so run()'s wait predicate cannot miss it between checking and
        // sleeping.
        m_stopping = true;
    }
    m_wake.notify_all();
    // The thread exists only if some job was ever queued.
    if (m_thread.joinable())
        m_thread.join();
}

void ChatFileWriter::enqueue(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        if (auto *list = std::get_if<ChatList>(&job.what)) {
            // Changes to a file still waiting to be written are written with
            // these, once. They go last, after the attachments their messages name.
            const auto waiting = std::find_if(m_jobs.begin(), m_jobs.end(), [&](const Job &j) {
                const auto *other = std::get_if<ChatList>(&j.what);
                return other && other->filed == list->filed;
            });
            if (waiting != m_jobs.end()) {
                ChatList &earlier = std::get<ChatList>(waiting->what);
                // A newer list without removeAfter inherits the earlier one's, so the older file
                // still goes after the merged write.
                if (list->removeAfter.isEmpty())
                    list->removeAfter = earlier.removeAfter;
                // Example: list A waits with changes [1→c1]; new list B brings [2→c2]. B ends up
                // with [1→c1, 2→c2] and A's replaceAll, A is dropped, and B is queued at the back.
                // If B has replaceAll, A's changes are dropped, since B lists everything anew.
                if (!list->replaceAll) {
                    earlier.changes.insert(earlier.changes.end(), std::make_move_iterator(list->changes.begin()),
                                           std::make_move_iterator(list->changes.end()));
                    list->changes = std::move(earlier.changes);
                    list->replaceAll = earlier.replaceAll;
                }
                // At most one earlier list can match, because every queued chat list has already
                // absorbed any list before it.
                m_jobs.erase(waiting);
            }
        }
        m_jobs.push_back(std::move(job));
        // Started lazily; run() returns only on shutdown, so this branch runs once.
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    // Notified after the lock is released, so the woken thread can take it at once.
    m_wake.notify_one();
}

QString ChatFileWriter::keyOf(const Storage &storage, const QString &name)
{
    // The full path, so two Storage objects on the same directory share waiting entries.
    return storage.filePath(name);
}

void ChatFileWriter::writeChats(ChatList list)
{
    // A list with no storage, or whose storage reports no directory, is dropped without a job.
    if (list.storage && list.storage->directory())
        enqueue(Job{std::move(list)});
}

void ChatFileWriter::writeBytes(Storage &storage, const QString &name, const QByteArray &bytes, Reporter report)
{
    {
        std::lock_guard lock(m_mutex);
        // Recorded before queueing, so waiting() returns these bytes as soon as this call returns;
        // a later write to the same name replaces the entry.
        m_waiting.insert(keyOf(storage, name), bytes);
    }
    enqueue(Job{Job::Bytes{&storage, name, bytes, std::move(report)}});
}

void ChatFileWriter::remove(Storage &storage, const QString &name)
{
    {
        std::lock_guard lock(m_mutex);
        // Dropped at once, so waiting() stops offering bytes for a file that is about to be
        // removed.
        m_waiting.remove(keyOf(storage, name));
    }
    enqueue(Job{Job::Remove{&storage, name}});
}

void ChatFileWriter::removeStartingWith(Storage &storage, const QString &prefix)
{
    {
        std::lock_guard lock(m_mutex);
        const QString start = keyOf(storage, prefix);
        // Every entry whose full path begins with the prefix's path is dropped right away.
        m_waiting.removeIf([&](const auto &entry) { return entry.key().startsWith(start); });
    }
    enqueue(Job{Job::RemoveStartingWith{&storage, prefix}});
}

std::optional<QByteArray> ChatFileWriter::waiting(const Storage &storage, const QString &name) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_waiting.constFind(keyOf(storage, name));
    if (it == m_waiting.constEnd())
        return std::nullopt;
    return *it;
}

void ChatFileWriter::flush()
{
    std::unique_lock lock(m_mutex);
    // Waits for an empty queue and no job in progress, since a job leaves the queue before it
    // finishes. A Reporter runs on the writer's thread while m_working is true, so calling this
    // from one would never return.
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_working; });
}

void ChatFileWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Wakes for new work or for shutdown; once stopping, it keeps taking jobs until the queue
        // is empty, then returns.
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty())
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_working = true;
        // The lock is released during disk work, so callers can keep queueing and reading
        // waiting() meanwhile.
        lock.unlock();
        const bool written = perform(job);
        lock.lock();
        if (const auto *bytes = std::get_if<Job::Bytes>(&job.what); bytes && written) {
            // Only if nothing newer replaced or removed it meanwhile. Bytes
            // that could not be written stay, so this run can still send them.
            const auto it = m_waiting.constFind(keyOf(*bytes->storage, bytes->name));
            // Compares data pointers, not contents: a newer writeBytes for the same name stores
            // its own buffer, so only the entry holding the bytes this job wrote is cleared.
            if (it != m_waiting.constEnd() && it->constData() == bytes->bytes.constData())
                m_waiting.erase(it);
        }
        m_working = false;
        // m_working is already false here, so flush()'s predicate holds when it wakes.
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}

std::optional<QString> ChatFileWriter::setAside(const QString &path, const QString &asidePath)
{
    // No file and no dangling symlink at the path: nothing to keep, reported as an empty path.
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
        return QString();
    // The usual name is taken (kept from an earlier run, or not a file): one of its own.
    const QString stem = asidePath.endsWith(QLatin1String(".json")) ? asidePath.chopped(5) : asidePath;
    // The fallback name puts the current time in milliseconds before the extension, so x.json
    // becomes x.<milliseconds>.json.
    const QString numbered = stem + QLatin1Char('.') + QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".json");
    // The usual name is tried first, then the numbered one, each by hard link and then by copy;
    // both fail when the target exists, so an earlier copy is never overwritten.
    for (const QString &to : {asidePath, numbered}) {
#ifdef Q_OS_UNIX
        // A second name for the same file needs neither the right to read it nor room on the disk.
        if (::link(QFile::encodeName(path).constData(), QFile::encodeName(to).constData()) == 0)
            return to;
#endif
        if (QFile::copy(path, to))
            return to;
    }
    return std::nullopt;
}

bool ChatFileWriter::perform(const Job &job)
{
    if (const auto *list = std::get_if<ChatList>(&job.what)) {
        Storage &storage = *list->storage;
        // Taken in even when this write fails, so the next one lists them too.
        auto &filed = list->filed->byPlace;
        // With replaceAll the cache starts from nothing, so only the places named in changes end
        // up in the file.
        if (list->replaceAll)
            filed.clear();
        // Changes apply in order, so a later change to the same place wins; a null conversation
        // removes its place.
        for (const auto &[place, conversation] : list->changes) {
            if (conversation)
                filed[place] = JsonUtil::dump(toJson(*conversation));
            else
                filed.erase(place);
        }
        Report report;
        const auto tell = [&] {
            if (list->report)
                list->report(report);
        };
        // The flag is cleared only once the file has been kept, so a failure here retries on the
        // next save.
        if (list->keepUnreadable && list->keepUnreadable->load()) {
            const auto kept = setAside(storage.filePath(list->name), storage.filePath(list->asideName));
            if (!kept) {
                // Nothing replaces what could not be read; the next save tries again.
                qWarning("The stored chats could not be set aside, so they were not saved");
                report.failure = QStringLiteral("the earlier chats could not be kept aside");
                tell();
                return false;
            }
            list->keepUnreadable->store(false);
            report.keptAside = *kept;
        }
        // The compact JSON list of them, as a whole dump would write it.
        qsizetype size = 2;
        for (const auto &[place, text] : filed)
            size += text.size() + 1;
        QByteArray out;
        out.reserve(size);
        out += '[';
        // std::map iterates in ascending place order, so the file lists conversations by place.
        for (const auto &[place, text] : filed) {
            // out holds only '[' before the first text, so every later text gets a comma before
            // it.
            if (out.size() > 1)
                out += ',';
            out += text;
        }
        out += ']';
        try {
            storage.writeBytes(list->name, out);
            // The older file is removed only after the new one is written; if writeBytes throws,
            // it stays.
            if (!list->removeAfter.isEmpty())
                storage.remove(list->removeAfter);
        } catch (const StorageException &e) {
            // The previous file stays in place; the next save tries again.
            qWarning("The chats could not be saved: %s", e.what());
            report.failure = QString::fromStdString(e.what());
        }
        tell();
        return report.failure.isEmpty();
    } else if (const auto *bytes = std::get_if<Job::Bytes>(&job.what)) {
        try {
            // On failure the reporter gets the message and the attachment's name, and false keeps
            // the bytes in m_waiting.
            bytes->storage->writeBytes(bytes->name, bytes->bytes);
        } catch (const StorageException &e) {
            qWarning("An attachment could not be saved: %s", e.what());
            if (bytes->report)
                bytes->report(Report{QString::fromStdString(e.what()), {}, bytes->name});
            return false;
        }
    } else if (const auto *remove = std::get_if<Job::Remove>(&job.what)) {
        // Removals report nothing and always count as done.
        remove->storage->remove(remove->name);
    } else if (const auto *all = std::get_if<Job::RemoveStartingWith>(&job.what)) {
        all->storage->deleteStartingWith(all->prefix);
    }
    return true;
}
