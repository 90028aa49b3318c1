/*
 * Maps each error kind to a fixed camel-case key and builds the exception that carries a kind and
 * an optional message. The constructor renders toString() once into m_what so that what() can
 * return a pointer it keeps alive.
 */
#include "school_error.h"

QString schoolErrorKindName(SchoolErrorKind kind)
{
    switch (kind) {
    case SchoolErrorKind::notAuthenticated: return QStringLiteral("notAuthenticated");
    case SchoolErrorKind::unauthorized: return QStringLiteral("unauthorized");
    case SchoolErrorKind::forbidden: return QStringLiteral("forbidden");
    case SchoolErrorKind::badResponse: return QStringLiteral("badResponse");
    case SchoolErrorKind::invalidRange: return QStringLiteral("invalidRange");
    case SchoolErrorKind::offline: return QStringLiteral("offline");
    case SchoolErrorKind::network: return QStringLiteral("network");
    case SchoolErrorKind::server: return QStringLiteral("server");
    // This case breaks out of the switch, so the return below also covers any value outside the
    // listed enumerators, such as one cast from an integer.
    case SchoolErrorKind::portalUnavailable: break;
    }
    return QStringLiteral("portalUnavailable");
}

// m_what is declared after m_kind, so by the time toString() runs here it already reads the stored
// kind.
SchoolException::SchoolException(SchoolErrorKind kind, std::optional<QString> message)
    : m_kind(kind)
    , m_message(std::move(message))
    , m_what(toString().toStdString())
{
}

QString SchoolException::toString() const
{
    return QStringLiteral("SchoolException(%1)").arg(schoolErrorKindName(m_kind));
}
