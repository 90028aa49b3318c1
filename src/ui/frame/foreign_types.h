#pragma once

// The sign-in library's types as QML names them. They stay plain QObjects in
// their own library, which knows nothing of QML.

#include "login_screen.h"
#include "session.h"
#include "sign_out.h"
#include "web_page.h"

#include <QQmlEngine>

struct SchoolWebForeign
{
    Q_GADGET
    QML_FOREIGN(SchoolWeb)
    QML_NAMED_ELEMENT(SchoolWeb)
    QML_SINGLETON
};

struct WebNavigationForeign
{
    Q_GADGET
    QML_FOREIGN(WebNavigation)
    QML_NAMED_ELEMENT(WebNavigation)
    QML_SINGLETON
};

struct SignOutForeign
{
    Q_GADGET
    QML_FOREIGN(SignOut)
    QML_NAMED_ELEMENT(SignOut)
    QML_UNCREATABLE("The app's sign-out is AppScope.signOut")
};

struct LoginScreenControllerForeign
{
    Q_GADGET
    QML_FOREIGN(LoginScreenController)
    QML_NAMED_ELEMENT(LoginScreenController)
};
