/*
 * Helpers around the ordered nlohmann JSON type: ISO-8601 instants written and read in UTC, field
 * readers that throw JsonShapeError on a missing or mistyped member, and non-throwing parse and
 * dump between bytes and Json. The throwing readers back the models' fromJson functions, while
 * lenientInstant and stringOrEmpty give a default instead of failing.
 */
#include "json.h"

#include <QTimeZone>

namespace JsonUtil {

QString isoUtc(const QDateTime &t)
{
    // Always writes milliseconds and a literal Z, e.g. a text ending in T09:05:00.000Z.
    return t.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

std::optional<QDateTime> parseIso(const QString &text)
{
    QDateTime t = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!t.isValid())
        return std::nullopt;
    // A text without an offset parses as local time; its date and clock fields are reinterpreted
    // as UTC, so the result never depends on the device's zone.
    if (t.timeSpec() == Qt::LocalTime)
        t = QDateTime(t.date(), t.time(), Qt::UTC);
    return t.toUTC();
}

void requireObject(const Json &j)
{
    if (!j.is_object())
        throw JsonShapeError("expected an object");
}

QString requireString(const Json &obj, const char *key)
{
    const auto it = obj.find(key);
    if (it == obj.end() || !it->is_string())
        throw JsonShapeError(std::string("expected a string at ") + key);
    return qstr(it->get_ref<const std::string &>());
}

std::optional<QString> optionalString(const Json &obj, const char *key)
{
    const auto it = obj.find(key);
    // Absent and null both mean none; any other non-string type throws.
    if (it == obj.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw JsonShapeError(std::string("expected a string or null at ") + key);
    return qstr(it->get_ref<const std::string &>());
}

QString stringOrEmpty(const Json &obj, const char *key)
{
    const auto it = obj.find(key);
    if (it != obj.end() && it->is_string())
        return qstr(it->get_ref<const std::string &>());
    return {};
}

QDateTime requireInstant(const Json &obj, const char *key)
{
    const auto parsed = parseIso(requireString(obj, key));
    if (!parsed)
        throw JsonShapeError(std::string("expected an instant at ") + key);
    return *parsed;
}

std::optional<QDateTime> lenientInstant(const Json &obj, const char *key)
{
    const auto it = obj.find(key);
    // Never throws: an absent, non-string or unparsable value gives none.
    if (it == obj.end() || !it->is_string())
        return std::nullopt;
    return parseIso(qstr(it->get_ref<const std::string &>()));
}

std::optional<Json> parse(const QByteArray &bytes)
{
    // The last argument turns off exceptions, so invalid input yields a discarded value instead.
    Json j = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (j.is_discarded())
        return std::nullopt;
    return j;
}

QByteArray dump(const Json &j)
{
    // Compact output; invalid UTF-8 inside strings is replaced instead of throwing.
    const std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(s.data(), qsizetype(s.size()));
}

} // namespace JsonUtil
