#pragma once

#include <QObject>
#include <QUrl>

// What a page of the school shown inside the app does with a navigation.
class WebNavigation : public QObject
{
    Q_OBJECT
public:
    enum class Decision { blocked, allowed, external };
    Q_ENUM(Decision)

    using QObject::QObject;

    // School pages stay inside; other https sites and mail addresses go to the
    // system's browser or mail program; everything else is blocked.
    static Decision decide(const QUrl &url);

    // Decides and, for an outside address, opens it in the system's program.
    // True when the view may follow the navigation.
    Q_INVOKABLE bool follow(const QUrl &url);
    // Whether an embedded frame may show this address (it never opens anything outside).
    Q_INVOKABLE bool allowsFrame(const QUrl &url) const { return decide(url) == Decision::allowed; }
    // Whether a screen for this address may be opened at all.
    Q_INVOKABLE bool canOpen(const QUrl &url) const;
};
