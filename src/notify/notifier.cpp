#include "notifier.h"

#include "freedesktop_backend.h"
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

// The registry as stored: an object of family prefix -> list of ids.
// Anything else reads as empty, and unknown members are kept.
Json registryRoot()
{
    if (!Storage::isOpen())
        return Json::object();
    std::optional<Json> root = Storage::instance().readJson(QString::fromLatin1(Notifier::registryFile));
    return root && root->is_object() ? std::move(*root) : Json::object();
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
        // Without the file the next plan cannot drop this one's ids; nothing worse.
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
    Json root = registryRoot();
    QSet<QString> fresh;
    Json ids = Json::array();
    for (const PlannedNote &note : std::as_const(notes)) {
        if (!fresh.contains(note.id))
            ids.push_back(note.id.toStdString());
        fresh.insert(note.id);
    }
    for (const QString &id : idsUnder(root, prefix)) {
        if (!fresh.contains(id))
            m_pending.remove(id);
    }
    for (const PlannedNote &note : std::as_const(notes))
        m_pending.insert(note.id, {note, strings});
    root[prefix.toStdString()] = std::move(ids);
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
    try {
        co_await m_backend->show(notificationIntId(note.id), note.content, note.route().value_or(QString()), strings);
    } catch (const std::exception &e) {
        qDebug().noquote() << QStringLiteral("Tollo could not show ") + note.id + QStringLiteral(": ") + QString::fromUtf8(e.what());
    }
}

void Notifier::deliverDue()
{
    const QDateTime now = SchoolTime::now();
    QList<Pending> due;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->note.at <= now) {
            due.append(*it);
            it = m_pending.erase(it); // gone before it is shown: shown at most once
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Pending &a, const Pending &b) { return a.note.at < b.note.at; });
    for (const Pending &entry : std::as_const(due)) {
        // Suspended for longer than this: an old reminder would only mislead.
        if (entry.note.at.secsTo(now) <= m_timing.maxLatenessSeconds)
            show(entry.note, entry.strings);
    }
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
    return next;
}

std::optional<PlannedNote> Notifier::pendingNote(const QString &id) const
{
    const auto it = m_pending.constFind(id);
    return it == m_pending.constEnd() ? std::nullopt : std::optional<PlannedNote>(it->note);
}
