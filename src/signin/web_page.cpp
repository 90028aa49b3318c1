/*
 * Sorts each navigation of an embedded school page into allowed, external or blocked. follow acts
 * on that sort by opening external addresses in the system's program, and canOpen admits the
 * school's own addresses alone.
 */
#include "web_page.h"

#include "session.h"

#include <QDesktopServices>

WebNavigation::Decision WebNavigation::decide(const QUrl &url)
{
    if (url.isEmpty() || !url.isValid())
        return Decision::blocked;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("about"))
        return Decision::allowed;
    if (Eskra::isSchoolUrl(url, SchoolWeb::origin()))
        return Decision::allowed;
    // Plain http outside the school is blocked, not handed out.
    if (scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return Decision::external;
    return Decision::blocked;
}

bool WebNavigation::follow(const QUrl &url)
{
    switch (decide(url)) {
    case Decision::allowed:
        return true;
    case Decision::external:
        QDesktopServices::openUrl(url);
        return false;
    case Decision::blocked:
        return false;
    }
    return false;
}

bool WebNavigation::canOpen(const QUrl &url) const
{
    return Eskra::isSchoolUrl(url, SchoolWeb::origin());
}
