#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

class QScreen;
class QSettings;
class QWindow;

// Where the window was left: its normal size and place and whether it was
// maximised, kept for each arrangement of screens (a laptop alone and the
// laptop at its desk monitor each keep their own) and brought back inside
// the desktop that is there now.
class WindowPlacement : public QObject
{
    Q_OBJECT

public:
    explicit WindowPlacement(QSettings &preferences, QObject *parent = nullptr);
    ~WindowPlacement() override;

    // Places the hidden window as it was left, shows it, and from then on
    // remembers where the student puts it.
    void show(QWindow *window);

    // `saved` moved and shrunk to lie inside the screen it overlaps most
    // (the first screen when it overlaps none), never below `minimum`.
    // Null when there is nothing to fit or no screen.
    static QRect fitted(const QRect &saved, const QList<QRect> &available, const QSize &minimum);

    // Names the arrangement of `screens`: the same screens at the same places give the same key.
    static QString screenSetupKey(const QList<QScreen *> &screens);

private:
    QString group() const;
    void remember();

    QSettings &m_preferences;
    QPointer<QWindow> m_window;
    // Changes settle before they are written: a window manager may report a
    // maximised size a moment before the state that explains it.
    QTimer m_settle;
};
