/*
 * Holds the app's persistent state: a QSettings preferences file, an optional data directory for
 * whole-file writes and the platform keychain for secrets. Storage::open builds the single shared
 * instance, and instance() may be called only after it. AuthStore keeps the access token both in
 * memory and in the keychain, with its minting time stored in preferences. SchoolCache saves and
 * loads one JSON file holding events, homework, grades, the user and a save time. Without a
 * directory, reads return nothing and removals do nothing, but writeBytes throws.
 */
#include "storage.h"

#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <qt6keychain/keychain.h>


namespace {
std::unique_ptr<Storage> &instanceRef()
{
    static std::unique_ptr<Storage> storage;
    return storage;
}

// A keychain job held until its answer has been read. Left to delete itself,
// its deleteLater can run before the queued resumption of the awaiting
// coroutine, which then waits for ever. A job dropped before it answers still
// deletes itself, since the keychain calls back into it.
class KeychainJob
{
public:
    explicit KeychainJob(QKeychain::Job *job)
        : m_job(job)
    {
        m_job->setAutoDelete(false);
    }
    ~KeychainJob()
    {
        if (m_answered)
            m_job->deleteLater();
        else
            m_job->setAutoDelete(true);
    }
    KeychainJob(const KeychainJob &) = delete;
    KeychainJob &operator=(const KeychainJob &) = delete;

    QCoro::Task<void> run()
    {
        m_job->start();
        // m_answered is set only after finished has been delivered, so the destructor can tell
        // whether it may delete the job itself.
        co_await qCoro(m_job, &QKeychain::Job::finished);
        m_answered = true;
    }

private:
    QKeychain::Job *m_job;
    bool m_answered = false;
};
} // namespace

PlatformSecretStore::PlatformSecretStore(QString service)
    : m_service(std::move(service))
{
}

QCoro::Task<std::optional<QString>> PlatformSecretStore::read(QString account) const
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(account);
    KeychainJob held(job);
    co_await held.run();
    // Any error from the job yields no value, so callers cannot tell a missing entry from a failed
    // read.
    if (job->error() != QKeychain::NoError)
        co_return std::nullopt;
    co_return job->textData();
}

QCoro::Task<void> PlatformSecretStore::write(QString account, QString value)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(account);
    job->setTextData(value);
    KeychainJob held(job);
    co_await held.run();
}

QCoro::Task<void> PlatformSecretStore::remove(QString account)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(account);
    KeychainJob held(job);
    co_await held.run();
}

Storage::Storage(std::unique_ptr<QSettings> preferences, std::optional<QString> directory, QString secretService)
    : m_preferences(std::move(preferences))
    , m_directory(std::move(directory))
    , m_secrets(std::move(secretService))
{
}

Storage &Storage::open(const Options &options)
{
    auto prefs = options.settingsFile.isEmpty() ? std::make_unique<QSettings>()
                                                : std::make_unique<QSettings>(options.settingsFile, QSettings::IniFormat);
    std::optional<QString> dir;
    if (!options.noDirectory) {
        // An explicit directory overrides the standard location. If the path is empty or cannot be
        // created, dir stays empty and this Storage runs without a data directory.
        const QString path = options.directory.value_or(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        if (!path.isEmpty() && QDir().mkpath(path))
            dir = QDir(path).absolutePath();
    }
    // Reopening destroys the previous Storage, so references obtained from an earlier open() or
    // instance() must not be kept across it.
    instanceRef().reset(new Storage(std::move(prefs), dir, options.secretService));
    return *instanceRef();
}

Storage &Storage::instance()
{
    Q_ASSERT_X(instanceRef(), "Storage::instance", "Storage::open() first");
    return *instanceRef();
}

bool Storage::isOpen()
{
    return instanceRef() != nullptr;
}

QString Storage::filePath(const QString &name) const
{
    // Returns an empty path when there is no directory; every caller checks m_directory first.
    return m_directory ? *m_directory + QDir::separator() + name : QString();
}

std::optional<Json> Storage::readJson(const QString &name) const
{
    if (!m_directory)
        return std::nullopt;
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return JsonUtil::parse(file.readAll());
}

void Storage::writeJson(const QString &name, const Json &value)
{
    if (!m_directory)
        return;
    writeBytes(name, JsonUtil::dump(value));
}

std::optional<QByteArray> Storage::readBytes(const QString &name) const
{
    if (!m_directory)
        return std::nullopt;
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

void Storage::writeBytes(const QString &name, const QByteArray &bytes)
{
    // writeJson returns early before reaching this point, so only callers of writeBytes itself see
    // this exception.
    if (!m_directory)
        throw StorageException(QStringLiteral("No application-support directory"));
    // QSaveFile writes beside the target, syncs it to disk and replaces the
    // target in one step on every platform, so a reader sees old or new, never half.
    QSaveFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        throw StorageException(file.errorString());
    // flush() before commit(): commit() alone would move a short file into
    // place when the last buffered write fails (a full disk).
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString why = file.errorString();
        file.cancelWriting();
        throw StorageException(why);
    }
    if (!file.commit())
        throw StorageException(file.errorString());
}

void Storage::remove(const QString &name)
{
    if (m_directory)
        QFile::remove(filePath(name));
}

int Storage::deleteStartingWith(const QString &prefix)
{
    if (!m_directory)
        return 0;
    int deleted = 0;
    // A prefix may begin with a folder inside the directory ("folder/name_").
    const QFileInfo where(filePath(prefix));
    // For "folder/name_", start is "name_" and dir is the folder inside the data directory; only
    // direct entries of that folder are scanned.
    const QString start = where.fileName();
    const QDir dir(where.absolutePath());
    const auto entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : entries) {
        // Only regular files that are not symlinks are counted, and only when the removal actually
        // succeeded.
        if (info.isFile() && !info.isSymLink() && info.fileName().startsWith(start) && QFile::remove(info.absoluteFilePath()))
            ++deleted;
    }
    return deleted;
}

QStringList Storage::idSet(const QString &key) const
{
    QStringList ids = m_preferences->value(key).toStringList();
    // removeDuplicates keeps the first occurrence of each id, so the stored order survives.
    ids.removeDuplicates();
    return ids;
}

void Storage::setIdSet(const QString &key, const QStringList &ids)
{
    QStringList unique = ids;
    unique.removeDuplicates();
    // Sets only grow at the end, so the newest ids are the last ones; keeping
    // the first would stop remembering anything once a student passed the cap.
    if (unique.size() > maxIdSetSize)
        unique.remove(0, unique.size() - maxIdSetSize);
    m_preferences->setValue(key, unique);
}

AuthStore::AuthStore(Storage &storage)
    : m_storage(storage)
{
}

QCoro::Task<void> AuthStore::load()
{
    m_token = co_await m_storage.secrets().read(QString::fromLatin1(SecretKeys::eskraAccessToken));
}

QCoro::Task<void> AuthStore::save(QString token)
{
    const QString trimmed = token.trimmed();
    // A token shorter than 16 characters after trimming is ignored silently: nothing in memory,
    // preferences or the keychain changes.
    if (trimmed.size() < 16)
        co_return;
    // Everything that touches this object happens before the wait, so a store
    // that goes away meanwhile is never touched afterwards.
    m_token = trimmed;
    // The minting time comes from the real system clock, not SchoolTime::now(), so a clock set
    // through setClock does not affect it.
    m_storage.preferences().setValue(QString::fromLatin1(PrefKeys::tokenMintedAt), JsonUtil::isoUtc(QDateTime::currentDateTimeUtc()));
    co_await m_storage.secrets().write(QString::fromLatin1(SecretKeys::eskraAccessToken), trimmed);
}

QCoro::Task<void> AuthStore::clear()
{
    // Memory and preferences are cleared before the wait, so the token is gone for readers even
    // while the keychain deletion is still pending.
    m_token.reset();
    m_storage.preferences().remove(QString::fromLatin1(PrefKeys::tokenMintedAt));
    co_await m_storage.secrets().remove(QString::fromLatin1(SecretKeys::eskraAccessToken));
}

namespace SchoolCache {

void save(const QList<CalendarEvent> &events, const QList<Grade> &grades, const QList<Homework> &homework,
          const QDateTime &savedAt, const std::optional<SchoolUser> &user)
{
    Json root = Json::object();
    Json &ev = root["events"] = Json::array();
    for (const auto &e : events)
        ev.push_back(toJson(e));
    Json &hw = root["homework"] = Json::array();
    for (const auto &h : homework)
        hw.push_back(toJson(h));
    Json &gr = root["grades"] = Json::array();
    for (const auto &g : grades)
        gr.push_back(toJson(g));
    // A missing user is written as JSON null, which load() treats the same as an absent key.
    root["user"] = user ? toJson(*user) : Json(nullptr);
    root["savedAt"] = JsonUtil::str(JsonUtil::isoUtc(savedAt));
    // writeJson skips silently when there is no directory, but otherwise a failed write propagates
    // as a StorageException.
    Storage::instance().writeJson(QString::fromLatin1(fileName), root);
}

namespace {
template<typename T, typename Decode>
QList<T> decodeList(const Json &root, const char *key, Decode decode)
{
    QList<T> out;
    const auto it = root.find(key);
    // A missing or null key yields an empty list, while any other non-array throws. A decode error
    // in one item aborts the whole list.
    if (it == root.end() || it->is_null())
        return out;
    if (!it->is_array())
        throw JsonShapeError(std::string("expected an array at ") + key);
    out.reserve(qsizetype(it->size()));
    for (const Json &item : *it)
        out.append(decode(item));
    return out;
}
} // namespace

std::optional<CachePayload> load()
{
    const auto root = Storage::instance().readJson(QString::fromLatin1(fileName));
    if (!root || !root->is_object())
        return std::nullopt;
    try {
        CachePayload payload;
        payload.events = decodeList<CalendarEvent>(*root, "events", calendarEventFromJson);
        payload.homework = decodeList<Homework>(*root, "homework", homeworkFromJson);
        payload.grades = decodeList<Grade>(*root, "grades", gradeFromJson);
        const auto user = root->find("user");
        // A user that is not an object, null included, leaves payload.user empty rather than
        // failing the load.
        if (user != root->end() && user->is_object())
            payload.user = schoolUserFromJson(*user);
        payload.savedAt = JsonUtil::requireInstant(*root, "savedAt");
        return payload;
    } catch (const JsonShapeError &) {
        return std::nullopt;
    } catch (const Json::exception &) {
        return std::nullopt;
    }
}

void clear()
{
    Storage::instance().remove(QString::fromLatin1(fileName));
}

} // namespace SchoolCache
