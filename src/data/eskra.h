#pragma once

#include <QString>
#include <QUrl>

// The school system's addresses. The origin is a build setting; a local
// stand-in passes its own origin (which may carry a port), and every
// same-origin rule then compares against that port instead of 443.
namespace Eskra {

// "https://host" (no path); the build's school system.
QUrl origin();
// The origin followed by "/": the school system's web front page.
QUrl webUrl(const QUrl &origin = Eskra::origin());
// The origin followed by "/dashboard-service".
QString apiBase(const QUrl &origin = Eskra::origin());
// https, the origin's host, the origin's port (443 when it has none), no user information.
bool isSchoolUrl(const QUrl &url, const QUrl &origin = Eskra::origin());
// The front page routed (by fragment) to one assignment.
QUrl homeworkPage(const QString &id, const QUrl &origin = Eskra::origin());

// Percent-encodes a query component the way web forms do: space as "+".
QString encodeQueryComponent(const QString &value);

} // namespace Eskra
