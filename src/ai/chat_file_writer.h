#pragma once

#include "chat_records.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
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
    };

    // One writer per process, so a store opened later reads what an earlier one wrote.
    static ChatFileWriter &instance();
    ~ChatFileWriter();

    void writeChats(ChatList list);
    void writeBytes(Storage &storage, const QString &name, const QByteArray &bytes);
    void remove(Storage &storage, const QString &name);
    void removeStartingWith(Storage &storage, const QString &prefix);
    // Bytes given to writeBytes and not yet on disk.
    std::optional<QByteArray> waiting(const Storage &storage, const QString &name) const;
    // Returns once every job given so far has run.
    void flush();

    // Moves a file that could not be read whole out of the way; false when it stays.
    static bool setAside(const QString &path, const QString &asidePath);
    // Where bytes are kept while they wait: by the file's full path.
    static QString keyOf(const Storage &storage, const QString &name);

private:
    struct Job;
    ChatFileWriter() = default;
    void enqueue(Job job);
    void run();
    static void perform(const Job &job);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    QHash<QString, QByteArray> m_waiting;
    bool m_working = false;
    bool m_stopping = false;
    std::thread m_thread;
};
