#pragma once

// Signs in on the stand-in's page in a view-less page of the shared profile,
// as a student would: e-mail, then the code the school sent.

#include "fake_eskra.h"
#include "login_scripts.h"
#include "session.h"
#include "web_test.h"

namespace WebTest {

// The token the page stored, or "" when the sign-in did not finish.
inline QString signIn(FakeEskra &server, const QString &email = QStringLiteral("maja.kowalczyk@example.org"))
{
    QWebEnginePage page(SchoolWeb::profile());
    QObject::connect(&page, &QWebEnginePage::certificateError, [](QWebEngineCertificateError e) { SchoolWeb::judgeCertificate(e); });
    if (!load(page, Eskra::webUrl(server.origin())))
        return {};
    const auto answer = [&](const QString &script, quint32 world = 1) {
        const auto v = run(page, script, world);
        return v ? v->toString() : QString();
    };
    if (!QTest::qWaitFor([&] { return answer(LoginScripts::fillJs(email, server.origin())) == QLatin1String("filled"); }, 10000))
        return {};
    answer(LoginScripts::submitJs(server.origin()));
    if (!QTest::qWaitFor([&] { return answer(QStringLiteral("!!document.getElementById('code')"), 0) == QLatin1String("true"); }, 10000))
        return {};
    answer(QStringLiteral("document.getElementById('code').value = '%1'; document.querySelector('#code-form button').click(); 1")
               .arg(server.lastCode()), 0);
    QString token;
    const bool stored = QTest::qWaitFor([&] {
        const auto v = run(page, LoginScripts::tokenJs(server.origin()));
        token = v ? v->toString() : QString();
        return token.startsWith(QLatin1Char('"'));
    }, 10000);
    return stored ? token.mid(1, token.size() - 2) : QString();
}

} // namespace WebTest
