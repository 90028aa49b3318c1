// Feeds arbitrary bytes to every reader of a file the app keeps between runs:
// the school snapshot, the change-tracking file, the tutor's conversations
// and the preference file that holds the id sets. A damaged file must read as absent (or as the entries
// that still decode), never crash or throw.
#include "change_tracker.h"
#include "chat_store.h"
#include "id_set.h"
#include "school_time.h"
#include "storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

Storage &openOver(const QByteArray &preferences)
{
    const QString prefs = folder().filePath(QStringLiteral("prefs.ini"));
    put(prefs, preferences);
    StorageOptions options;
    options.directory = folder().filePath(QStringLiteral("data"));
    options.settingsFile = prefs;
    return Storage::open(options);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    if (!folder().isValid())
        std::abort();
    SchoolTime::setClock([] { return SchoolTime::fromWall(2025, 3, 26, 10, 0); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    Storage &storage = openOver(bytes);

    // The id sets, read back exactly as the app does at start.
    for (const char *key : {PrefKeys::seenHomework, PrefKeys::dismissedHomework, PrefKeys::starredHomework, PrefKeys::targetGrades}) {
        const IdSet ids(storage.idSet(QString::fromLatin1(key)));
        if (ids.size() > ids.toList().size())
            std::abort();
    }

    put(storage.filePath(QString::fromLatin1(SchoolCache::fileName)), bytes);
    if (const auto snapshot = SchoolCache::load(); snapshot && !snapshot->savedAt.isValid())
        std::abort(); // a snapshot without its time is no snapshot

    put(storage.filePath(QString::fromLatin1(ChangeTracker::fileName)), bytes);
    for (const ChangeItem &item : ChangeTracker::pending()) {
        if (!item.noticed.isValid())
            std::abort();
    }
    // Detection reads the same file and writes it anew; it must read back.
    const ChangeWords words{QStringLiteral("Grade"), [](const QString &t) { return t; }, [](const QDateTime &) { return QString(); }};
    ChangeTracker::detect({}, {}, {}, words);
    if (!storage.readJson(QString::fromLatin1(ChangeTracker::fileName)))
        std::abort();

    // The conversations: what loads is whole, excerpts of it can be made, and
    // saving it gives a file that reads back the same.
    put(storage.filePath(QString::fromLatin1(ChatStore::fileName)), bytes);
    {
        ChatStore chats(storage);
        for (const Conversation *c : chats.conversations()) {
            if (!c->createdAt.isValid() || !c->updatedAt.isValid())
                std::abort();
        }
        chats.previousChatContext(QStringLiteral("x"), QString::fromUtf8(bytes.left(200)));
        const qsizetype count = chats.chatCount();
        chats.commit();
        if (ChatStore(storage).chatCount() != count)
            std::abort();
    }
    return 0;
}
