#pragma once

#include "json.h"
#include "models.h"

#include <QCoroTask>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>

// A file of the application-support directory could not be written. The
// message is the platform's, for logs; students see their own language's text.
class StorageException : public std::runtime_error
{
public:
    explicit StorageException(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// Secrets live only here: the platform secret store (Secret Service on Linux).
// Every failure reads as "nothing stored"; failed writes are silent.
class PlatformSecretStore
{
public:
    explicit PlatformSecretStore(QString service);

    QCoro::Task<std::optional<QString>> read(QString account) const;
    QCoro::Task<void> write(QString account, QString value);
    QCoro::Task<void> remove(QString account);

    const QString &service() const { return m_service; }

private:
    QString m_service;
};

struct StorageOptions {
    // Overrides for tests and the background run; empty means the platform's own.
    std::optional<QString> directory;
    bool noDirectory = false;
    QString settingsFile;
    QString secretService = QStringLiteral("Tollo");
};

// The process-wide owner of preferences, the application-support directory and the secret store.
class Storage
{
public:
    using Options = StorageOptions;

    static Storage &open(const Options &options = Options());
    static Storage &instance();
    static bool isOpen();

    QSettings &preferences() { return *m_preferences; }
    const std::optional<QString> &directory() const { return m_directory; }
    PlatformSecretStore &secrets() { return m_secrets; }

    QString filePath(const QString &name) const;
    // None when there is no directory, no file, or it does not decode.
    std::optional<Json> readJson(const QString &name) const;
    // Replaces the file atomically, synced to disk. Throws StorageException on failure.
    void writeJson(const QString &name, const Json &value);
    // Bytes of a file as they are, in one atomic replacement; throws StorageException on failure.
    void writeBytes(const QString &name, const QByteArray &bytes);
    // None when there is no directory or the file cannot be read.
    std::optional<QByteArray> readBytes(const QString &name) const;
    void remove(const QString &name);
    int deleteStartingWith(const QString &prefix);

    static constexpr qsizetype maxIdSetSize = 2000;
    QStringList idSet(const QString &key) const;
    // Keeps the newest maxIdSetSize ids (the end of the list), in order.
    void setIdSet(const QString &key, const QStringList &ids);

private:
    Storage(std::unique_ptr<QSettings> preferences, std::optional<QString> directory, QString secretService);

    std::unique_ptr<QSettings> m_preferences;
    std::optional<QString> m_directory;
    PlatformSecretStore m_secrets;
};

// The school system's access token. It never touches a file or a preference.
class AuthStore
{
public:
    explicit AuthStore(Storage &storage);

    QCoro::Task<void> load();
    // Keeps only a trimmed token of 16 characters or more; shorter text is ignored.
    QCoro::Task<void> save(QString token);
    QCoro::Task<void> clear();

    const std::optional<QString> &token() const { return m_token; }

private:
    Storage &m_storage;
    std::optional<QString> m_token;
};

struct CachePayload {
    QList<CalendarEvent> events;
    QList<Homework> homework;
    QList<Grade> grades;
    std::optional<SchoolUser> user;
    QDateTime savedAt;
};

// The last downloaded school snapshot, read all or nothing.
namespace SchoolCache {
inline constexpr auto fileName = "tollo_cache_v2.json";
void save(const QList<CalendarEvent> &events, const QList<Grade> &grades, const QList<Homework> &homework,
          const QDateTime &savedAt, const std::optional<SchoolUser> &user);
std::optional<CachePayload> load();
void clear();
} // namespace SchoolCache

namespace PrefKeys {
inline constexpr auto appearance = "appearance";
inline constexpr auto accentTheme = "accent_theme";
inline constexpr auto customAccent = "custom_accent";
inline constexpr auto appLanguage = "app_language";
inline constexpr auto visualStyle = "tollo_visual_style";
inline constexpr auto demoModeEnabled = "demo_mode_enabled";
inline constexpr auto showOverdueHomework = "show_overdue_homework";
inline constexpr auto targetGrades = "target_grades";
inline constexpr auto seenHomework = "seen_homework";
inline constexpr auto dismissedHomework = "dismissed_homework";
inline constexpr auto starredHomework = "starred_homework";
inline constexpr auto tokenMintedAt = "eskra_token_minted_at";
inline constexpr auto loginEmail = "login_email";
inline constexpr auto changeAlertsEnabled = "changeAlertsEnabled";
inline constexpr auto remindersEnabled = "remindersEnabled";
inline constexpr auto liveActivityEnabled = "liveActivityEnabled";
inline constexpr auto dailyDigestEnabled = "dailyDigestEnabled";
inline constexpr auto calendarSyncEnabled = "calendarSyncEnabled";
// Set while a sign-out has begun and not finished.
inline constexpr auto signOutPending = "sign_out_pending";
// The student asked for reminders while the window is closed.
inline constexpr auto remindWhileClosed = "remind_while_closed";
inline constexpr auto aiProvider = "ai_provider";
inline constexpr auto aiModelPrefix = "ai_model_";
inline constexpr auto aiAnswerMode = "ai_answer_mode";
inline constexpr auto aiAutomaticWebSearch = "ai_automatic_web_search";
inline constexpr auto aiLocalServer = "ai_local_server";
inline constexpr auto tutorHintsFirstDefault = "tutor_hints_first_default";
inline constexpr auto tutorUsesPreviousChats = "tutor_uses_previous_chats";
} // namespace PrefKeys

namespace SecretKeys {
inline constexpr auto eskraAccessToken = "eskra_access_token";
inline constexpr auto aiKeyPrefix = "ai_key_";
} // namespace SecretKeys
