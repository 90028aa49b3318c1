#include "server_address.h"

#include <QHostAddress>

namespace ServerAddress {

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // QUrl has already brought short and numeric IPv4 forms (127.1, 2130706433) to dotted quads.
    const QHostAddress address(host);
    if (address.protocol() == QAbstractSocket::IPv4Protocol)
        return (address.toIPv4Address() >> 24) == 127;
    if (address.protocol() == QAbstractSocket::IPv6Protocol)
        return address == QHostAddress(QHostAddress::LocalHostIPv6);
    return false;
}

namespace {

// What a student pastes is often a whole endpoint from a server's read-me.
const QLatin1String endpoints[] = {QLatin1String("/chat/completions"), QLatin1String("/completions"), QLatin1String("/models")};

QUrl parsed(const QString &text)
{
    QString typed = text.trimmed();
    if (typed.isEmpty())
        return {};
    // "localhost:8080/v1" would otherwise read as the scheme "localhost".
    if (!typed.contains(QLatin1String("://")))
        typed.prepend(QLatin1String("http://"));
    // StrictMode turns malformed input into an invalid URL instead of correcting it.
    return QUrl(typed, QUrl::StrictMode);
}

bool listensEverywhere(const QString &host)
{
    const QHostAddress address(host);
    return address == QHostAddress(QHostAddress::AnyIPv4) || address == QHostAddress(QHostAddress::AnyIPv6);
}

} // namespace

QString withLocalhost(const QString &text)
{
    QUrl url = parsed(text);
    if (!url.isValid() || !listensEverywhere(url.host()))
        return QString();
    url.setHost(QStringLiteral("localhost"));
    return url.toString(QUrl::FullyEncoded);
}

Check check(const QString &text)
{
    QUrl url = parsed(text);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()
        || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return {};
    QString path = url.path();
    const auto trimSlashes = [&] {
        while (path.endsWith(QLatin1Char('/')))
            path.chop(1);
    };
    trimSlashes();
    // Only the first matching suffix is cut. "/chat/completions" is tried before "/completions",
    // so ".../v1/chat/completions" goes back to "/v1", not "/v1/chat".
    for (const QLatin1String endpoint : endpoints) {
        if (path.endsWith(endpoint, Qt::CaseInsensitive)) {
            path.chop(endpoint.size());
            trimSlashes();
            break;
        }
    }
    // A listen-everywhere host is reported before the plain-http check, and with no normalized
    // address.
    if (listensEverywhere(url.host()))
        return {Problem::listenAddress, QString()};
    // The servers answer the common chat API under /v1.
    url.setPath(path.isEmpty() ? QStringLiteral("/v1") : path);
    if (scheme == QLatin1String("http") && !isLoopbackHost(url.host()))
        return {Problem::plainHttpElsewhere, QString()};
    return {Problem::none, url.toString(QUrl::FullyEncoded)};
}

bool mayCarryKey(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") && isLoopbackHost(url.host());
}

} // namespace ServerAddress
