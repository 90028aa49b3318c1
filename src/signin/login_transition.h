#pragma once

#include "eskra.h"

#include <QString>
#include <QUrl>

#include <optional>

// What one probe of the sign-in page saw.
struct LoginObservation {
    std::optional<QUrl> href;
    std::optional<QString> token;
    bool requiresUserInput = true;

    // https, the school's host and the school's port (443 when none is given).
    bool isSchoolOrigin(const QUrl &origin = Eskra::origin()) const;
    // A page the school's front end shows only after a completed sign-in.
    bool isKnownSchoolPage(const QUrl &origin = Eskra::origin()) const;

    // The probe script's JSON text; none unless it is an object with an "href" string.
    static std::optional<LoginObservation> fromProbe(const QString &text);
};

enum class LoginDecisionKind { none, browserRequired, finishing, token };

struct LoginDecision {
    LoginDecisionKind kind = LoginDecisionKind::none;
    std::optional<QString> token;
    bool finish = false;
};

// Judges each observation of one page visit; once a token was taken it stays quiet.
class LoginTransition
{
public:
    LoginDecision observe(const LoginObservation &observation, const QUrl &origin = Eskra::origin());
    bool done() const { return m_done; }

private:
    bool m_done = false;
};
