/*
 * Derives the school system's addresses from one origin and checks that a URL stays on it.
 */
#include "eskra.h"

#include "build_config.h"

namespace Eskra {

QUrl origin()
{
    static const QUrl url(QString::fromUtf8(BuildConfig::schoolOrigin));
    return url;
}

static QString originText(const QUrl &origin)
{
    return origin.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash);
}

QUrl webUrl(const QUrl &origin)
{
    return QUrl(originText(origin) + QLatin1Char('/'));
}

QString apiBase(const QUrl &origin)
{
    return originText(origin) + QStringLiteral("/dashboard-service");
}

bool isSchoolUrl(const QUrl &url, const QUrl &origin)
{
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https"))
        return false;
    if (url.host().toLower() != webUrl(origin).host().toLower())
        return false;
    // port(443) treats a missing port as 443, so an explicit :443 matches an origin that has no
    // port.
    if (url.port(443) != origin.port(443))
        return false;
    return url.userInfo().isEmpty();
}

QString encodeQueryComponent(const QString &value)
{
    // Space is left out of the percent-encoding and then turned into "+", while a literal "+" is
    // encoded as %2B. So "a+b c" becomes "a%2Bb+c".
    QByteArray encoded = value.toUtf8().toPercentEncoding(" ");
    encoded.replace(' ', '+');
    return QString::fromLatin1(encoded);
}

QUrl homeworkPage(const QString &id, const QUrl &origin)
{
    QUrl url = webUrl(origin);
    url.setFragment(QStringLiteral("/temp/form/my_homework_list_edit?id=") + encodeQueryComponent(id), QUrl::TolerantMode);
    return url;
}

} // namespace Eskra
