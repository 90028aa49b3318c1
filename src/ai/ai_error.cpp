/*
 * Gives each AiErrorKind a fixed name and builds AiException's text from it. The constructor
 * renders toString into m_what once, so what() returns a stable pointer for the exception's life.
 * That text shows only the kind and status, never message or partial.
 */
#include "ai_error.h"

QString aiErrorKindName(AiErrorKind kind)
{
    switch (kind) {
    case AiErrorKind::noKey: return QStringLiteral("noKey");
    case AiErrorKind::http: return QStringLiteral("http");
    case AiErrorKind::badResponse: return QStringLiteral("badResponse");
    case AiErrorKind::network: return QStringLiteral("network");
    case AiErrorKind::refused: return QStringLiteral("refused");
    case AiErrorKind::truncated: return QStringLiteral("truncated");
    case AiErrorKind::offline: return QStringLiteral("offline");
    case AiErrorKind::timedOut: return QStringLiteral("timedOut");
    // serverStopped breaks out to the final return.
    case AiErrorKind::serverStopped: break;
    }
    return QStringLiteral("serverStopped");
}

// m_what is declared and so initialised last, after the m_kind and m_status that toString reads.
AiException::AiException(AiErrorKind kind, std::optional<int> status, std::optional<QString> message, std::optional<QString> partial)
    : m_kind(kind)
    , m_status(status)
    , m_message(std::move(message))
    , m_partial(std::move(partial))
    , m_what(toString().toStdString())
{
}

QString AiException::toString() const
{
    QString text = QStringLiteral("AiException(") + aiErrorKindName(m_kind);
    if (m_status)
        text += QLatin1Char(' ') + QString::number(*m_status);
    return text + QLatin1Char(')');
}
