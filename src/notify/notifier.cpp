#include "notifier.h"

#include "freedesktop_backend.h"
#include "json.h"
#include "l10n/strings.h"
#include "school_time.h"
#include "storage.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QCoroTimer>
#include <QDebug>
#include <QDir>
#include <QLockFile>
#include <QPointer>
#include <QSet>
#include <QSettings>

#include <chrono>

namespace {

#ifdef Q_OS_WIN
// Until the toast backend lands: every call fails, so the app runs without notes.
class NoBackend final : public NotificationBackend
{
public:
    QCoro::Task<void> initialize(NotifierIdentity) override
    {
        throw NotificationError(QStringLiteral("no notification backend for this platform"));
        co_return;
    }
    std::optional<QString> launchPayload() override { return std::nullopt; }
    QCoro::Task<void> show(int, NoteContent, QString, NoteChannel, const L *) override { co_return; }
    QCoro::Task<void> cancelAll() override { co_return; }
    int shownCount() const override { return 0; }
};
#endif

std::unique_ptr<NotificationBackend> platformBackend()
{
#ifdef Q_OS_WIN
    return std::make_unique<NoBackend>();
#else
    return std::make_unique<FreedesktopBackend>();
#endif
}

// The registry as stored: an object of family prefix -> list of ids, and
// three members of its own: "waiting" (id -> the note and its language),
// "shown" (id -> what the shown note was about) and "onScreen" (id -> the
// service instance and its number for the note, so any process can take it
// back). Anything else reads as empty, and unknown members are kept.
constexpr auto waitingKey = "waiting";
constexpr auto shownKey = "shown";
constexpr auto onScreenKey = "onScreen";
// How long a shown note is remembered after what it was about.
constexpr qint64 shownMemorySeconds = 2 * 24 * 3600;
// Later than this after its time, a note takes its late words.
constexpr qint64 lateAfterSeconds = 60;

// The window and the keeper both read, change and write the registry: one
// at a time, or a "shown" mark of one is lost and a note shows twice. The
// lock is held only between a read and its write, never across a wait.
class RegistryLock
{
public:
    RegistryLock()
    {
        if (!Storage::isOpen() || !Storage::instance().directory())
            return;
        QDir().mkpath(*Storage::instance().directory());
        m_lock.emplace(QDir(*Storage::instance().directory()).filePath(QString::fromLatin1(Notifier::registryFile) + QStringLiteral(".lock")));
        // A holder that died leaves the file; a live one holds it for milliseconds.
        m_lock->setStaleLockTime(10000);
        // Rather a rare lost mark than a window that hangs on a stuck peer.
        if (!m_lock->tryLock(3000))
            qDebug() << "Tollo: the notification registry stayed locked; going on without the lock";
    }

private:
    std::optional<QLockFile> m_lock;
};


Json registryRoot()
{
    if (!Storage::isOpen())
        return Json::object();
    std::optional<Json> root = Storage::instance().readJson(QString::fromLatin1(Notifier::registryFile));
    return root && root->is_object() ? std::move(*root) : Json::object();
}

// The object member `key`, made an empty object when it is anything else.
Json &objectMember(Json &root, const char *key)
{
    Json &member = root[key];
    if (!member.is_object())
        member = Json::object();
    return member;
}

bool shownBefore(const Json &root, const PlannedNote &note)
{
    const auto shown = root.find(shownKey);
    if (shown == root.end() || !shown->is_object())
        return false;
    const auto it = shown->find(note.id.toStdString());
    return it != shown->end() && it->is_string() && JsonUtil::parseIso(JsonUtil::qstr(it->get<std::string>())) == note.occasion();
}

void markShown(Json &root, const PlannedNote &note)
{
    objectMember(root, shownKey)[note.id.toStdString()] = JsonUtil::str(JsonUtil::isoUtc(note.occasion()));
}

std::optional<QDateTime> shownAbout(const Json &root, const QString &id)
{
    const auto shown = root.find(shownKey);
    if (shown == root.end() || !shown->is_object())
        return std::nullopt;
    const auto it = shown->find(id.toStdString());
    return it != shown->end() && it->is_string() ? JsonUtil::parseIso(JsonUtil::qstr(it->get<std::string>())) : std::nullopt;
}

void forgetOldShown(Json &root, const QDateTime &now)
{
    Json &shown = objectMember(root, shownKey);
    for (auto it = shown.begin(); it != shown.end();) {
        const auto about = it->is_string() ? JsonUtil::parseIso(JsonUtil::qstr(it->get<std::string>())) : std::nullopt;
        it = about && about->secsTo(now) < shownMemorySeconds ? std::next(it) : shown.erase(it);
    }
    Json &onScreen = objectMember(root, onScreenKey);
    for (auto it = onScreen.begin(); it != onScreen.end();) {
        const auto at = it->is_object() && it->contains("shownAt") && (*it)["shownAt"].is_string()
            ? JsonUtil::parseIso(JsonUtil::qstr((*it)["shownAt"].get<std::string>()))
            : std::nullopt;
        it = at && at->secsTo(now) < shownMemorySeconds ? std::next(it) : onScreen.erase(it);
    }
}

// The notes of `ids` on screen, by service instance, taken out of the registry.
QHash<QString, QList<quint32>> takeOnScreen(Json &root, const QStringList &ids)
{
    QHash<QString, QList<quint32>> out;
    Json &onScreen = objectMember(root, onScreenKey);
    for (const QString &id : ids) {
        const auto it = onScreen.find(id.toStdString());
        if (it == onScreen.end())
            continue;
        const Json &ref = *it;
        if (ref.is_object() && ref.contains("instance") && ref["instance"].is_string() && ref.contains("number")
            && ref["number"].is_number_unsigned())
            out[JsonUtil::qstr(ref["instance"].get<std::string>())].append(ref["number"].get<quint32>());
        onScreen.erase(it);
    }
    return out;
}

QStringList onScreenIds(const Json &root)
{
    QStringList ids;
    const auto onScreen = root.find(onScreenKey);
    if (onScreen != root.end() && onScreen->is_object()) {
        for (auto it = onScreen->begin(); it != onScreen->end(); ++it)
            ids.append(JsonUtil::qstr(it.key()));
    }
    return ids;
}

Json waitingEntry(const PlannedNote &note, const L *strings)
{
    Json entry = {{"at", JsonUtil::str(JsonUtil::isoUtc(note.at))},
                  {"about", JsonUtil::str(JsonUtil::isoUtc(note.occasion()))},
                  {"title", note.content.title.toStdString()},
                  {"body", note.content.body.toStdString()},
                  {"channel", noteChannelName(note.channel).toStdString()},
                  {"language", strings ? strings->localeName().toStdString() : std::string("en")}};
    if (note.late) {
        entry["lateTitle"] = note.late->title.toStdString();
        entry["lateBody"] = note.late->body.toStdString();
    }
    return entry;
}

// A note another process (or an earlier run) left waiting; none when the
// entry is not what this build writes.
std::optional<std::pair<PlannedNote, const L *>> waitingNote(const std::string &id, const Json &entry)
{
    if (!entry.is_object())
        return std::nullopt;
    const auto text = [&entry](const char *key) -> std::optional<QString> {
        const auto it = entry.find(key);
        return it != entry.end() && it->is_string() ? std::optional<QString>(JsonUtil::qstr(it->get<std::string>())) : std::nullopt;
    };
    const auto at = JsonUtil::parseIso(text("at").value_or(QString()));
    const auto about = JsonUtil::parseIso(text("about").value_or(QString()));
    const auto title = text("title");
    const auto body = text("body");
    if (!at || !about || !title || !body)
        return std::nullopt;
    NoteChannel channel = NoteChannel::reminders;
    for (const NoteChannel c : {NoteChannel::reminders, NoteChannel::digest, NoteChannel::updates}) {
        if (text("channel") == noteChannelName(c))
            channel = c;
    }
    const L *strings = nullptr;
    try {
        strings = &lookupL(text("language").value_or(QStringLiteral("en")));
    } catch (const std::exception &) {
        strings = &lookupL(QStringLiteral("en"));
    }
    std::optional<NoteContent> late;
    if (const auto lateTitle = text("lateTitle"), lateBody = text("lateBody"); lateTitle && lateBody)
        late = NoteContent{*lateTitle, *lateBody};
    return std::pair{PlannedNote{JsonUtil::qstr(id), *at, {*title, *body}, channel, *about, late}, strings};
}

QStringList idsUnder(const Json &root, const QString &prefix)
{
    QStringList ids;
    const auto it = root.find(prefix.toStdString());
    if (it == root.end() || !it->is_array())
        return ids;
    for (const Json &id : *it) {
        if (id.is_string())
            ids.append(QString::fromStdString(id.get<std::string>()));
    }
    return ids;
}

void writeRoot(const Json &root)
{
    if (!Storage::isOpen())
        return;
    try {
        Storage::instance().writeJson(QString::fromLatin1(Notifier::registryFile), root);
    } catch (const StorageException &) {
        // The plan in memory still holds; only the other process and the next start miss it.
    }
}

} // namespace

Notifier::Notifier(std::unique_ptr<NotificationBackend> backend, Timing timing, QObject *parent)
    : QObject(parent)
    , m_backend(std::move(backend))
    , m_timing(timing)
{
    m_backend->setParent(nullptr);
    m_delivery.setInterval(m_timing.deliveryIntervalMs);
    connect(&m_delivery, &QTimer::timeout, this, &Notifier::deliverDue);
    connect(m_backend.get(), &NotificationBackend::tapped, this, &Notifier::setRoute);
}

Notifier::~Notifier() = default;

Notifier &Notifier::instance()
{
    static QPointer<Notifier> notifier;
    if (!notifier) // dies with the application, before the bus connection does
        notifier = new Notifier(platformBackend(), Timing(), QCoreApplication::instance());
    return *notifier;
}

bool Notifier::signOutPending()
{
    if (!Storage::isOpen())
        return false;
    QSettings &prefs = Storage::instance().preferences();
    // Another process may have set it: read the file again.
    prefs.sync();
    return prefs.value(QLatin1String(PrefKeys::signOutPending), false).toBool();
}

QCoro::Task<void> Notifier::init()
{
    if (m_ready)
        co_return;
    const QPointer<Notifier> self(this);
    if (m_initializing) {
        co_await qCoro(this, &Notifier::initAttempted);
        co_return;
    }
    m_initializing = true;
    try {
        co_await m_backend->initialize(NotifierIdentity());
        if (!self)
            co_return;
        if (const auto payload = m_backend->launchPayload(); payload && !payload->isEmpty())
            setRoute(*payload);
        m_ready = true;
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        qDebug().noquote() << QStringLiteral("Tollo notifications unavailable: ") + QString::fromUtf8(e.what());
    }
    m_initializing = false;
    if (!m_delivery.isActive())
        m_delivery.start();
    Q_EMIT initAttempted();
}

QCoro::Task<bool> Notifier::requestPermission()
{
    co_await init();
    co_return m_ready;
}

QCoro::Task<void> Notifier::replace(QString prefix, QList<PlannedNote> notes, const L *strings, std::optional<QSet<QString>> standing)
{
    const QPointer<Notifier> self(this);
    co_await init();
    if (!self || !m_ready)
        co_return;
    // A note whose time has come is not in the new plan: show it before the plan drops it.
    deliverDue();
    QHash<QString, QList<quint32>> withdrawn;
    {
        const RegistryLock lock;
        Json root = registryRoot();
        QSet<QString> fresh;
        for (const PlannedNote &note : std::as_const(notes))
            fresh.insert(note.id);
        // Every note of the family that the new plan lacks goes, whoever planned it.
        const auto stale = [&](const QString &id) { return id.startsWith(prefix) && !fresh.contains(id); };
        m_pending.removeIf([&](decltype(m_pending)::iterator entry) { return stale(entry.key()); });
        Json &waiting = objectMember(root, waitingKey);
        for (auto it = waiting.begin(); it != waiting.end();)
            it = stale(JsonUtil::qstr(it.key())) ? waiting.erase(it) : std::next(it);
        Json ids = Json::array();
        QSet<QString> listed;
        for (const PlannedNote &note : std::as_const(notes)) {
            if (shownBefore(root, note)) {
                m_pending.remove(note.id);
                waiting.erase(note.id.toStdString());
                continue;
            }
            if (!listed.contains(note.id))
                ids.push_back(note.id.toStdString());
            listed.insert(note.id);
            m_pending.insert(note.id, {note, strings});
            waiting[note.id.toStdString()] = waitingEntry(note, strings);
        }
        for (const QString &id : idsUnder(root, prefix)) {
            if (!listed.contains(id))
                m_pending.remove(id);
        }
        // A note on screen for work ticked off or a lesson cancelled says
        // what is no longer true: it goes. One whose moment has passed stays.
        if (standing) {
            const QDateTime now = SchoolTime::now();
            QStringList untrue;
            for (const QString &id : onScreenIds(root)) {
                const auto about = shownAbout(root, id);
                if (stale(id) && !standing->contains(id) && about && *about > now)
                    untrue.append(id);
            }
            withdrawn = takeOnScreen(root, untrue);
        }
        root[prefix.toStdString()] = std::move(ids);
        forgetOldShown(root, SchoolTime::now());
        writeRoot(root);
    }
    Q_EMIT replaced(prefix);
    co_await takeBack(std::move(withdrawn));
}

QCoro::Task<void> Notifier::cancelPrefix(QString prefix)
{
    const QPointer<Notifier> self(this);
    co_await init();
    if (!self || !m_ready)
        co_return;
    const RegistryLock lock;
    Json root = registryRoot();
    for (const QString &id : idsUnder(root, prefix))
        m_pending.remove(id);
    root.erase(prefix.toStdString());
    m_pending.removeIf([&](decltype(m_pending)::iterator entry) { return entry.key().startsWith(prefix); });
    Json &waiting = objectMember(root, waitingKey);
    for (auto it = waiting.begin(); it != waiting.end();)
        it = JsonUtil::qstr(it.key()).startsWith(prefix) ? waiting.erase(it) : std::next(it);
    writeRoot(root);
}

QCoro::Task<void> Notifier::cancelAll()
{
    const QPointer<Notifier> self(this);
    co_await init();
    if (!self || !m_ready)
        co_return;
    m_pending.clear();
    // Every note any process of this session showed, not only this one's.
    QHash<QString, QList<quint32>> withdrawn;
    {
        const RegistryLock lock;
        Json root = registryRoot();
        withdrawn = takeOnScreen(root, onScreenIds(root));
        if (Storage::isOpen())
            Storage::instance().remove(QString::fromLatin1(registryFile));
    }
    co_await takeBack(std::move(withdrawn));
    if (!self)
        co_return;
    try {
        co_await m_backend->cancelAll();
    } catch (const std::exception &) {
    }
}

QCoro::Task<void> Notifier::takeBack(QHash<QString, QList<quint32>> notes)
{
    const QPointer<Notifier> self(this);
    for (auto it = notes.cbegin(); it != notes.cend(); ++it) {
        if (!self)
            co_return;
        try {
            co_await m_backend->withdraw(it.key(), it.value());
        } catch (const std::exception &) {
        }
    }
}

QCoro::Task<void> Notifier::showNow(QList<PlannedNote> notes, const L *strings)
{
    const QPointer<Notifier> self(this);
    co_await init();
    if (!self || !m_ready)
        co_return;
    for (qsizetype i = 0; i < notes.size(); ++i) {
        if (!self)
            co_return;
        if (i > 0) {
            QTimer pause;
            pause.setSingleShot(true);
            pause.setTimerType(Qt::PreciseTimer);
            pause.start(m_timing.spacingMs);
            co_await qCoro(&pause, &QTimer::timeout);
            if (!self)
                co_return;
        }
        co_await show(notes.at(i), strings);
    }
}

QCoro::Task<void> Notifier::show(PlannedNote note, const L *strings)
{
    const QPointer<Notifier> self(this);
    ++m_handing;
    const int number = notificationIntId(note.id);
    try {
        co_await m_backend->show(number, note.content, note.route().value_or(QString()), note.channel, strings);
    } catch (const std::exception &e) {
        qDebug().noquote() << QStringLiteral("Tollo could not show ") + note.id + QStringLiteral(": ") + QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    --m_handing;
    // Recorded for whichever process later has to take it back.
    if (const auto ref = m_backend->shownRef(number)) {
        const RegistryLock lock;
        Json root = registryRoot();
        objectMember(root, onScreenKey)[note.id.toStdString()] = {{"instance", ref->first.toStdString()},
                                                                  {"number", ref->second},
                                                                  {"shownAt", JsonUtil::str(JsonUtil::isoUtc(SchoolTime::now()))}};
        writeRoot(root);
    }
}

void Notifier::deliverDue()
{
    // Without a service nothing could be shown: leave the waiting notes to a process that has one.
    if (!m_ready)
        return;
    // Held by the other deliverer, or the account is on its way out: nothing of its shows.
    if ((m_heldWhile && m_heldWhile()) || signOutPending()) {
        m_pending.clear();
        return;
    }
    const QDateTime now = SchoolTime::now();
    // Most ticks find nothing due: they neither lock nor write.
    if (!anythingDue(now))
        return;
    const RegistryLock lock;
    Json root = registryRoot();
    Json &waiting = objectMember(root, waitingKey);
    bool changed = false;
    QList<Pending> due;
    QSet<QString> dueIds;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->note.at <= now) {
            due.append(*it);
            dueIds.insert(it.key());
            it = m_pending.erase(it); // gone before it is shown: shown at most once
        } else {
            ++it;
        }
    }
    // The same, for what another process or an earlier run left waiting.
    for (auto it = waiting.begin(); it != waiting.end();) {
        const QString id = JsonUtil::qstr(it.key());
        const auto note = waitingNote(it.key(), it.value());
        const bool take = !note || note->first.at <= now;
        if (note && take && !dueIds.contains(id)) {
            due.append({note->first, note->second});
            dueIds.insert(id);
        }
        if (take || dueIds.contains(id)) {
            it = waiting.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Pending &a, const Pending &b) { return a.note.at < b.note.at; });
    QList<Pending> shown;
    for (Pending entry : std::as_const(due)) {
        if (shownBefore(root, entry.note))
            continue;
        const qint64 lateness = entry.note.at.secsTo(now);
        // Suspended for longer than this: an old reminder would only mislead.
        if (lateness > m_timing.maxLatenessSeconds)
            continue;
        // The lesson or exam has begun, the deadline passed: nothing left to remind of.
        const QDateTime occasion = entry.note.occasion();
        if (entry.note.channel == NoteChannel::reminders && occasion > entry.note.at && occasion <= now)
            continue;
        if (lateness > lateAfterSeconds && entry.note.late)
            entry.note.content = *entry.note.late;
        markShown(root, entry.note);
        shown.append(entry);
    }
    // Written before showing, so no other process shows them too.
    if (changed || !shown.isEmpty())
        writeRoot(root);
    for (const Pending &entry : std::as_const(shown))
        show(entry.note, entry.strings);
}

bool Notifier::anythingDue(const QDateTime &now) const
{
    for (const Pending &entry : m_pending) {
        if (entry.note.at <= now)
            return true;
    }
    const Json root = registryRoot();
    const auto waiting = root.find(waitingKey);
    if (waiting == root.end() || !waiting->is_object())
        return false;
    for (auto it = waiting->begin(); it != waiting->end(); ++it) {
        const auto note = waitingNote(it.key(), it.value());
        // An entry this build cannot read is cleared out as if due.
        if (!note || note->first.at <= now)
            return true;
    }
    return false;
}

std::optional<QString> Notifier::takeRoute()
{
    std::optional<QString> route = std::exchange(m_route, std::nullopt);
    if (route)
        Q_EMIT routeChanged();
    return route;
}

void Notifier::setRoute(const QString &route)
{
    if (route.isEmpty())
        return;
    m_route = route;
    Q_EMIT routeChanged();
}

QStringList Notifier::pendingIds() const
{
    QStringList ids = m_pending.keys();
    ids.sort();
    return ids;
}

std::optional<QDateTime> Notifier::nextDue() const
{
    std::optional<QDateTime> next;
    for (const Pending &entry : m_pending) {
        if (!next || entry.note.at < *next)
            next = entry.note.at;
    }
    const Json root = registryRoot();
    const auto waiting = root.find(waitingKey);
    if (waiting != root.end() && waiting->is_object()) {
        for (auto it = waiting->begin(); it != waiting->end(); ++it) {
            const auto note = waitingNote(it.key(), it.value());
            if (note && !shownBefore(root, note->first) && (!next || note->first.at < *next))
                next = note->first.at;
        }
    }
    return next;
}

std::optional<PlannedNote> Notifier::pendingNote(const QString &id) const
{
    const auto it = m_pending.constFind(id);
    return it == m_pending.constEnd() ? std::nullopt : std::optional<PlannedNote>(it->note);
}
