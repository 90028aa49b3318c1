#pragma once

#include "chat_records.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Writes the tutor's files on a thread of its own, so the window never waits
// for the disk. Jobs run in the order they were given, each file replaced
// atomically; several chat lists waiting for the same file are written
// once, as one. Bytes still waiting can be read back meanwhile.
class Storage;

// The files are named within the storage's directory; the storage outlives
// every job given for it (flush() before it goes).
class ChatFileWriter
{
public:
    // What the writer holds of one chat file: the JSON text of each
    // conversation the file lists, by its place in the file, so a save turns
    // only the changed ones into text. Only the writer's thread touches it.
    struct FiledChats {
        std::map<quint64, QByteArray> byPlace;
    };
    // What became of a write, told on the writer's thread.
    struct Report {
        // Why the file could not be written; empty when it was.
        QString failure;
        // For the chats file: where a history that could not be read was kept before it was first replaced.
        QString keptAside;
        // For an attachment: its name as given to writeBytes.
        QString attachment;
    };
    using Reporter = std::function<void(const Report &)>;
    // The conversations changed since the last list given for the same file,
    // so the window hands over what a turn changed, not the whole history.
    struct ChatList {
        Storage *storage = nullptr;
        QString name;
        // Where a file that did not load whole goes before it is replaced.
        QString asideName;
        std::shared_ptr<FiledChats> filed;
        // The file lists only what the changes below put in it.
        bool replaceAll = false;
        // A conversation's new copy at its place, in the order they changed; none when it leaves the file.
        std::vector<std::pair<quint64, std::shared_ptr<const Conversation>>> changes;
        // True while the file on disk holds what did not load; cleared once it is set aside.
        std::shared_ptr<std::atomic_bool> keepUnreadable;
        // A file whose chats this list now holds: it goes once the list is written.
        QString removeAfter;
        Reporter report;
    };

    // One writer per process, so a store opened later reads what an earlier one wrote.
    static ChatFileWriter &instance();
    ~ChatFileWriter();

    void writeChats(ChatList list);
    void writeBytes(Storage &storage, const QString &name, const QByteArray &bytes, Reporter report = {});
    void remove(Storage &storage, const QString &name);
    void removeStartingWith(Storage &storage, const QString &prefix);
    // Bytes given to writeBytes and not yet on disk.
    std::optional<QByteArray> waiting(const Storage &storage, const QString &name) const;
    // Returns once every job given so far has run.
    void flush();

    // Keeps a file that could not be read whole under a name of its own (a
    // hard link, else a copy), leaving it in place until it is replaced.
    // Where it was kept; empty when there was no file; none when it could not be kept.
    static std::optional<QString> setAside(const QString &path, const QString &asidePath);
    // Where bytes are kept while they wait: by the file's full path.
    static QString keyOf(const Storage &storage, const QString &name);

private:
    struct Job;
    ChatFileWriter() = default;
    void enqueue(Job job);
    void run();
    // False when the file could not be written.
    static bool perform(const Job &job);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    QHash<QString, QByteArray> m_waiting;
    bool m_working = false;
    bool m_stopping = false;
    std::thread m_thread;
};
