#pragma once

#include "screen_model.h"

#include <QtQml/qqmlregistration.h>

// The calendar file kept up to date, as its dialog shows it: whether it is
// on, its address for a calendar to subscribe to, and the desktop's calendar
// of it where the desktop's calendar service is installed.
class CalendarFeedModel : public ScopeModel
{
    Q_OBJECT
    QML_ELEMENT
    // A school account is signed in (never the sample school).
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(bool on READ on NOTIFY changed)
    // file:// address; empty until the first download of the account.
    Q_PROPERTY(QString address READ address NOTIFY changed)
    Q_PROPERTY(bool desktopAvailable READ desktopAvailable NOTIFY changed)
    Q_PROPERTY(bool onDesktop READ onDesktop NOTIFY changed)
    // Why the file or the desktop's calendar could not be written; empty when all is well.
    Q_PROPERTY(QString problem READ problem NOTIFY changed)

public:
    explicit CalendarFeedModel(QObject *parent = nullptr);

    bool available() const { return m_available; }
    bool on() const { return m_on; }
    QString address() const { return m_address; }
    bool desktopAvailable() const { return m_desktopAvailable; }
    bool onDesktop() const { return m_onDesktop; }
    QString problem() const { return m_problem; }

    Q_INVOKABLE void setOn(bool on);
    Q_INVOKABLE void setOnDesktop(bool on);
    Q_INVOKABLE void copyAddress() const;

Q_SIGNALS:
    void changed();

private:
    void rebuild() override;
    QString failureText(const QString &why) const;

    bool m_available = false;
    bool m_on = false;
    QString m_address;
    bool m_desktopAvailable = false;
    bool m_onDesktop = false;
    QString m_problem;
    // The desktop's calendar could not be added; kept until the next try.
    QString m_desktopProblem;
};
