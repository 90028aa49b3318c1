#pragma once

#include "build_config.h"
#include "reminder_plan.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>
#include <stdexcept>

class L;

// A call to the platform's notification service failed; the message is for
// the debug output only.
class NotificationError : public std::runtime_error
{
public:
    explicit NotificationError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// How the app presents itself to the notification service.
struct NotifierIdentity {
    QString appName = QStringLiteral("Tollo");
    // Windows: the application user model id and the COM class id of the
    // toast activator (fixed: the Start-menu shortcut names the same one).
    QString appUserModelId = QStringLiteral("Norrowind.Tollo");
    QString activatorGuid = QStringLiteral("{5B0C6E1A-7C2D-4F3B-9E51-2A8D6F4C9B17}");
    // Linux: the installed desktop entry and icon name.
    QString desktopEntry = QLatin1String(BuildConfig::appId);
    QString iconName = QLatin1String(BuildConfig::appId);
};

// What the notifier needs of a platform's notification service; one backend
// per platform. Every call may throw NotificationError, and none may wait
// for long: a missing or stuck service must never hold the app up.
//
// Windows toast backend (to add beside the freedesktop one): initialize()
// registers `appUserModelId` and the activator `activatorGuid` with the
// toast manager (it fails when the shortcut carrying them is missing);
// show() builds a toast with title and body whose tag is the number and whose
// launch argument is the payload, so showing the same number again replaces
// it; a click on a toast of the running app emits tapped(payload); a click
// that started the app is read from its activation arguments and returned by
// launchPayload(); cancelAll() clears the app's toast history.
class NotificationBackend : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QCoro::Task<void> initialize(NotifierIdentity identity) = 0;
    // The payload of the notification that started this process, if one did.
    virtual std::optional<QString> launchPayload() = 0;
    // Shows a note now under the platform number `id`, replacing one shown
    // under it before. `strings` is the language the note was planned in;
    // the channel sets how urgent the note looks.
    virtual QCoro::Task<void> show(int id, NoteContent content, QString payload, NoteChannel channel, const L *strings) = 0;
    virtual QCoro::Task<void> cancelAll() = 0;
    // Notes of this process still on the screen, as far as the backend knows.
    virtual int shownCount() const = 0;
    // Where a note shown under `id` can be found again by any process of this
    // desktop session: the service's instance and its number for the note.
    // None where the platform has no such thing.
    virtual std::optional<std::pair<QString, quint32>> shownRef(int id) const
    {
        Q_UNUSED(id);
        return std::nullopt;
    }
    // Takes notes off the screen that `shownRef` named, this process's or
    // another's; numbers of another instance of the service are left alone.
    virtual QCoro::Task<void> withdraw(QString instance, QList<quint32> numbers)
    {
        Q_UNUSED(instance);
        Q_UNUSED(numbers);
        co_return;
    }
    // The token the service gave with the last click, if it gives any: the
    // window the click opens may take the focus with it.
    QString activationToken() const { return m_activationToken; }

Q_SIGNALS:
    // The student clicked a note of this process.
    void tapped(const QString &payload);
    // A note of this process left the screen.
    void closed();

protected:
    QString m_activationToken;
};
