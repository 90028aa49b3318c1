#pragma once

#include <QString>
#include <QUrl>

// The address of a model server the student runs: its API base with the
// version path, e.g. "http://localhost:11434/v1". Plain http is taken only
// for this computer, so a key and the school context never cross a network
// unencrypted; any other host must be reached over https.
namespace ServerAddress {

enum class Problem {
    none,
    invalid,          // not an http(s) address of a host, or it carries a login, query or fragment
    plainHttpElsewhere, // http:// to a host that is not this computer
    listenAddress,      // 0.0.0.0 or [::]: where a server listens, not an address to reach it
};

struct Check {
    Problem problem = Problem::invalid;
    // The address as it is stored and used: scheme and host in lower case, no
    // trailing slash, "/v1" when no path was given. A pasted endpoint
    // (".../chat/completions", ".../models") is cut back to its base.
    QString normalized;

    bool ok() const { return problem == Problem::none; }
};

// "localhost", an IPv4 address in 127.0.0.0/8, or ::1.
bool isLoopbackHost(const QString &host);
// Reads what the student typed. A bare "host:port" is taken as http.
Check check(const QString &text);
// "localhost" in place of a listen-everywhere host: what the student most
// likely meant by an address a server printed.
QString withLocalhost(const QString &text);
// True when requests may go to this URL: https, or http to this computer.
bool mayCarryKey(const QUrl &url);

} // namespace ServerAddress
