#pragma once

#include "eskra.h"

#include <QString>
#include <QUrl>

// The scripts that run inside the school's sign-in page. Each first checks that
// the page is exactly the school's origin, so a page of any other site never
// hands over its storage or gets the e-mail address. They run in an isolated
// script world, where the page's own scripts cannot fake their answers.
namespace LoginScripts {

// The script world they run in (the application world of the web engine).
inline constexpr quint32 worldId = 1;

// "https://host" or "https://host:port": the school origin as a page reports it.
QString originText(const QUrl &origin = Eskra::origin());

// A JSON text {"href", "token", "requiresUserInput"}.
QString probeJs(const QUrl &origin = Eskra::origin());
// A JSON text: the stored "access_token" on a page of the school, else null.
QString tokenJs(const QUrl &origin = Eskra::origin());
// "filled", "already", "code-step", "notfound" or "elsewhere".
QString fillJs(const QString &email, const QUrl &origin = Eskra::origin());
// "clicked", "code-step", "nobtn" or "elsewhere".
QString submitJs(const QUrl &origin = Eskra::origin());
// Empties the page's local and session storage, IndexedDB and cache storage
// and unregisters its service workers (on a page of the school): "clearing",
// or "elsewhere". The rest finishes later: see clearStateJs.
QString clearStorageJs(const QUrl &origin = Eskra::origin());
// After clearStorageJs: "clearing", "cleared" or "failed".
QString clearStateJs();
// Removes the stored "access_token" when it is one of `tokens` (trimmed), on a
// page of the school: "forgotten", "kept", "failed" or "elsewhere".
QString forgetTokensJs(const QStringList &tokens, const QUrl &origin = Eskra::origin());

} // namespace LoginScripts
