#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>

// One JSON library for the whole codebase; ordered so files keep their member order.
using Json = nlohmann::ordered_json;

// A record whose JSON form is not what it must be.
class JsonShapeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace JsonUtil {

inline std::string str(const QString &s)
{
    return s.toStdString();
}

inline QString qstr(const std::string &s)
{
    return QString::fromStdString(s);
}

// ISO-8601 in UTC with milliseconds and "Z".
QString isoUtc(const QDateTime &t);
// An ISO-8601 instant; a text without an offset is read as UTC, never as local time.
std::optional<QDateTime> parseIso(const QString &text);

// Field readers used by the fromJson functions; they throw JsonShapeError.
QString requireString(const Json &obj, const char *key);
std::optional<QString> optionalString(const Json &obj, const char *key);
QString stringOrEmpty(const Json &obj, const char *key);
QDateTime requireInstant(const Json &obj, const char *key);
std::optional<QDateTime> lenientInstant(const Json &obj, const char *key);
void requireObject(const Json &j);

inline Json optionalToJson(const std::optional<QString> &v)
{
    return v ? Json(str(*v)) : Json(nullptr);
}
inline Json optionalToJson(const std::optional<QDateTime> &v)
{
    return v ? Json(str(isoUtc(*v))) : Json(nullptr);
}

// Parses bytes strictly (UTF-8 checked); nullopt when they are not JSON.
std::optional<Json> parse(const QByteArray &bytes);
QByteArray dump(const Json &j);

} // namespace JsonUtil
