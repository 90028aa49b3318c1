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
#include <QPointer>
#include <QSet>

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
    QCoro::Task<void> show(int, NoteContent, QString, const L *) override { co_return; }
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
// two members of its own: "waiting" (id -> the note and its language) and
// "shown" (id -> what the shown note was about). Anything else reads as
// empty, and unknown members are kept.
constexpr auto waitingKey = "waiting";
constexpr auto shownKey = "shown";
// How long a shown note is remembered after what it was about.
constexpr qint64 shownMemorySeconds = 2 * 24 * 3600;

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

void forgetOldShown(Json &root, const QDateTime &now)
{
    Json &shown = objectMember(root, shownKey);
    for (auto it = shown.begin(); it != shown.end();) {
        const auto about = it->is_string() ? JsonUtil::parseIso(JsonUtil::qstr(it->get<std::string>())) : std::nullopt;
        it = about && about->secsTo(now) < shownMemorySeconds ? std::next(it) : shown.erase(it);
    }
}

Json waitingEntry(const PlannedNote &note, const L *strings)
{
    return {{"at", JsonUtil::str(JsonUtil::isoUtc(note.at))},
            {"about", JsonUtil::str(JsonUtil::isoUtc(note.occasion()))},
            {"title", note.content.title.toStdString()},
            {"body", note.content.body.toStdString()},
            {"channel", noteChannelName(note.channel).toStdString()},
            {"language", strings ? strings->localeName().toStdString() : std::string("en")}};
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
    return std::pair{PlannedNote{JsonUtil::qstr(id), *at, {*title, *body}, channel, *about}, strings};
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

QCoro::Task<void> Notifier::replace(QString prefix, QList<PlannedNote> notes, const L *strings)
{
    const QPointer<Notifier> self(this);
    co_await init();
    if (!self || !m_ready)
        co_return;
    // A note whose time has come is not in the new plan: show it before the plan drops it.
    deliverDue();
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
    root[prefix.toStdString()] = std::move(ids);
    forgetOldShown(root, SchoolTime::now());
    writeRoot(root);
    Q_EMIT replaced(prefix);
}

QCoro::Task<void> Notifier::cancelPrefix(QString prefix)
{
    const QPointer<Notifier> self(this);
    co_await init();
    if (!self || !m_ready)
        co_return;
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
    try {
        co_await m_backend->cancelAll();
    } catch (const std::exception &) {
    }
    if (self && Storage::isOpen())
        Storage::instance().remove(QString::fromLatin1(registryFile));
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
    try {
        co_await m_backend->show(notificationIntId(note.id), note.content, note.route().value_or(QString()), strings);
    } catch (const std::exception &e) {
        qDebug().noquote() << QStringLiteral("Tollo could not show ") + note.id + QStringLiteral(": ") + QString::fromUtf8(e.what());
    }
    if (self)
        --m_handing;
}

void Notifier::deliverDue()
{
    // Without a service nothing could be shown: leave the waiting notes to a process that has one.
    if (!m_ready)
        return;
    if (m_heldWhile && m_heldWhile()) {
        m_pending.clear();
        return;
    }
    const QDateTime now = SchoolTime::now();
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
    for (const Pending &entry : std::as_const(due)) {
        if (shownBefore(root, entry.note))
            continue;
        // Suspended for longer than this: an old reminder would only mislead.
        if (entry.note.at.secsTo(now) > m_timing.maxLatenessSeconds)
            continue;
        markShown(root, entry.note);
        shown.append(entry);
    }
    // Written before showing, so no other process shows them too.
    if (changed || !shown.isEmpty())
        writeRoot(root);
    for (const Pending &entry : std::as_const(shown))
        show(entry.note, entry.strings);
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
