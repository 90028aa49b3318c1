/*
 * Turns the probe's JSON text into a LoginObservation and judges each one for the current page
 * visit. Only https pages of the school's host and port count. A token longer than 15 characters
 * ends the visit with one token decision. A known post-sign-in page that needs no input leads to
 * finishing, and anything else asks for the browser.
 */
#include "login_transition.h"

#include "json.h"

#include <QUrlQuery>

bool LoginObservation::isSchoolOrigin(const QUrl &origin) const
{
    if (!href || !href->isValid())
        return false;
    return href->scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && href->host().compare(Eskra::webUrl(origin).host(), Qt::CaseInsensitive) == 0
        && href->port(443) == origin.port(443);
}

bool LoginObservation::isKnownSchoolPage(const QUrl &origin) const
{
    if (!isSchoolOrigin(origin))
        return false;
    // The front end keeps its route in the fragment. Example: "#/temp/course_dashboard?id=7"
    // passes, and "#/temp/form?id=7&path=my_homework_list_edit" passes, but either route without a
    // non-empty id does not.
    const QString fragment = href->fragment(QUrl::FullyEncoded);
    if (fragment.isEmpty())
        return false;
    const QUrl route(fragment, QUrl::TolerantMode);
    if (!route.isValid() || !route.isRelative())
        return false;
    const QUrlQuery query(route);
    if (query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded).isEmpty())
        return false;
    const QString path = route.path(QUrl::FullyDecoded);
    if (path == QLatin1String("/temp/course_dashboard"))
        return true;
    return path == QLatin1String("/temp/form")
        && query.queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded) == QLatin1String("my_homework_list_edit");
}

std::optional<LoginObservation> LoginObservation::fromProbe(const QString &text)
{
    const auto json = JsonUtil::parse(text.toUtf8());
    if (!json || !json->is_object())
        return std::nullopt;
    const auto href = json->find("href");
    if (href == json->end() || !href->is_string())
        return std::nullopt;
    LoginObservation o;
    // Read as a browser writes it: a page's address may carry { } | ^ unencoded.
    const QUrl url(JsonUtil::qstr(href->get<std::string>()), QUrl::TolerantMode);
    // An unusable href leaves the field empty, so isSchoolOrigin is false and the decision is
    // browserRequired.
    if (url.isValid() && !url.isEmpty())
        o.href = url;
    if (const auto token = json->find("token"); token != json->end() && token->is_string())
        o.token = JsonUtil::qstr(token->get<std::string>());
    if (const auto input = json->find("requiresUserInput"); input != json->end() && input->is_boolean())
        o.requiresUserInput = input->get<bool>();
    return o;
}

LoginDecision LoginTransition::observe(const LoginObservation &observation, const QUrl &origin)
{
    if (m_done)
        return {};
    if (!observation.isSchoolOrigin(origin))
        return {LoginDecisionKind::browserRequired};
    // Example: a 16-character token is taken and m_done is set, so every later observation returns
    // none. finish is true only when the page needed no input.
    if (observation.token && observation.token->size() > 15) {
        m_done = true;
        return {LoginDecisionKind::token, observation.token, !observation.requiresUserInput};
    }
    if (observation.isKnownSchoolPage(origin) && !observation.requiresUserInput)
        return {LoginDecisionKind::finishing};
    return {LoginDecisionKind::browserRequired};
}
