/*
 * Saves a window's normal geometry and maximised flag in QSettings, under a group named by a hash
 * of the current screen arrangement. show() reads that group, uses fitted() to fit the saved
 * rectangle into today's available screen areas, and shows the window. It then ties every move,
 * resize and state change to a single-shot 400 ms timer, so remember() writes only once changes
 * stop. Hiding the window or destroying this object writes at once. remember() skips minimised
 * windows and keeps the last normal geometry while the window is maximised or full screen.
 */
#include "window_placement.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWindow>

#include <algorithm>

namespace {

constexpr auto geometryKey = "geometry";
constexpr auto maximisedKey = "maximised";

QList<QRect> availableAreas()
{
    QList<QRect> out;
    for (const QScreen *s : QGuiApplication::screens())
        out << s->availableGeometry();
    return out;
}

} // namespace

WindowPlacement::WindowPlacement(QSettings &preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(400);
    connect(&m_settle, &QTimer::timeout, this, &WindowPlacement::remember);
}

// The window's last word, also for a change whose notice has not come yet.
WindowPlacement::~WindowPlacement()
{
    remember();
}

// Each screen contributes its name, size and position. Sorting makes the order in which Qt lists
// the screens irrelevant, and the SHA-1 hex is cut to 12 characters to keep the settings group
// name short.
QString WindowPlacement::screenSetupKey(const QList<QScreen *> &screens)
{
    QStringList parts;
    for (const QScreen *s : screens) {
        const QRect g = s->geometry();
        parts << QStringLiteral("%1 %2x%3+%4+%5").arg(s->name()).arg(g.width()).arg(g.height()).arg(g.x()).arg(g.y());
    }
    parts.sort();
    return QString::fromLatin1(QCryptographicHash::hash(parts.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}

QString WindowPlacement::group() const
{
    return QStringLiteral("window/") + screenSetupKey(QGuiApplication::screens());
}

// Example: a saved 800x600 rectangle at x 1500 on an area of 0,0 1920x1040 overlaps that area and
// keeps its size. It is pulled left to x 1120 (1919 - 800 + 1), so its right edge meets the
// area's.
QRect WindowPlacement::fitted(const QRect &saved, const QList<QRect> &available, const QSize &minimum)
{
    if (!saved.isValid() || available.isEmpty())
        return {};
    const auto overlap = [&saved](const QRect &area) {
        const QRect common = area.intersected(saved);
        // The product is taken in 64 bits so that large rectangles cannot overflow, and an empty
        // intersection counts as zero.
        return qint64(common.width()) * common.height();
    };
    const auto most = std::max_element(available.cbegin(), available.cend(),
                                       [&overlap](const QRect &a, const QRect &b) { return overlap(a) < overlap(b); });
    const bool onScreen = overlap(*most) > 0;
    // A window left on a screen that is gone is centred on the first available area instead.
    const QRect area = onScreen ? *most : available.first();
    if (!area.isValid())
        return {};
    const QSize size = saved.size().boundedTo(area.size()).expandedTo(minimum);
    const QPoint centred(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    QRect out(onScreen ? saved.topLeft() : centred, size);
    // Inside the area, the title bar first when the window is larger than it.
    out.moveLeft(std::max(area.left(), std::min(out.left(), area.right() - size.width() + 1)));
    out.moveTop(std::max(area.top(), std::min(out.top(), area.bottom() - size.height() + 1)));
    return out;
}

void WindowPlacement::show(QWindow *window)
{
    m_window = window;
    if (!window)
        return;
    m_preferences.beginGroup(group());
    const QRect saved = m_preferences.value(QLatin1String(geometryKey)).toRect();
    const bool maximised = m_preferences.value(QLatin1String(maximisedKey), false).toBool();
    m_preferences.endGroup();
    const QRect place = fitted(saved, availableAreas(), window->minimumSize());
    // A null result (nothing saved for this arrangement, or no screen) leaves the window wherever
    // it already is.
    if (place.isValid())
        window->setGeometry(place);
    if (maximised)
        window->showMaximized();
    else
        window->show();
    // Every move, resize or state change restarts the single-shot timer, so a burst of changes
    // ends in one write.
    for (auto changed : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(window, changed, &m_settle, qOverload<>(&QTimer::start));
    connect(window, &QWindow::windowStateChanged, &m_settle, qOverload<>(&QTimer::start));
    // Hiding writes at once instead of waiting out the timer.
    connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            remember();
    });
}

void WindowPlacement::remember()
{
    // Stopping the timer keeps a pending timeout from writing the same state a second time.
    m_settle.stop();
    if (!m_window)
        return;
    const Qt::WindowStates states = m_window->windowStates();
    // A minimised window leaves the stored values as they were before it was minimised.
    if (states & Qt::WindowMinimized)
        return;
    m_preferences.beginGroup(group());
    // The normal place is what a maximised window goes back to: kept as it was.
    if (!(states & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        m_preferences.setValue(QLatin1String(geometryKey), m_window->geometry());
    m_preferences.setValue(QLatin1String(maximisedKey), bool(states & Qt::WindowMaximized));
    m_preferences.endGroup();
}
