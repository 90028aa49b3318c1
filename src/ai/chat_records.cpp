/*
 * Turns chat messages and conversations into JSON and back, and makes new random ids. Writing
 * leaves out unset optional members and empty lists, so a stored record names only what it holds.
 * Reading accepts those absences and turns mistyped optional members into empty or unset values,
 * while required members throw. conversationFromJson runs chatMessageFromJson on every entry, so
 * one bad message rejects the whole conversation.
 */
#include "chat_records.h"

#include <QRandomGenerator>

using JsonUtil::qstr;
using JsonUtil::str;

QString newChatId()
{
    // Two 32-bit words give 8 bytes, which toHex turns into 16 hex digits.
    quint32 words[2];
    QRandomGenerator::system()->fillRange(words);
    QByteArray bytes(reinterpret_cast<const char *>(words), sizeof words);
    return QString::fromLatin1(bytes.toHex());
}

QList<TutorSource> ChatMessage::citedSources() const
{
    return webPassages ? uniqueSources(*webPassages) : QList<TutorSource>();
}

namespace {

Json stringList(const QStringList &list)
{
    Json a = Json::array();
    for (const QString &s : list)
        a.push_back(str(s));
    return a;
}

// Missing or mistyped lists read as empty; so do their non-string members.
QStringList readStringList(const Json &j, const char *key)
{
    QStringList out;
    const auto it = j.find(key);
    if (it == j.end() || !it->is_array())
        return out;
    out.reserve(qsizetype(it->size()));
    for (const Json &v : *it)
        out.append(v.is_string() ? qstr(v.get_ref<const std::string &>()) : QString());
    return out;
}

} // namespace

Json toJson(const ChatMessage &m)
{
    Json j = Json::object();
    j["id"] = str(m.id);
    j["role"] = str(m.role);
    j["text"] = str(m.text);
    // Optional members are written only when set, and lists and reasoning only when non-empty, so
    // reading back yields the same values.
    if (m.aiContext)
        j["aiContext"] = str(*m.aiContext);
    if (!m.attachmentNames.isEmpty())
        j["attachmentNames"] = stringList(m.attachmentNames);
    if (!m.attachmentFiles.isEmpty())
        j["attachmentFiles"] = stringList(m.attachmentFiles);
    if (!m.attachmentMimes.isEmpty())
        j["attachmentMimes"] = stringList(m.attachmentMimes);
    // A set but empty list of passages is written as [] and reads back as an empty list, not as
    // unset.
    if (m.webPassages) {
        Json passages = Json::array();
        for (const TutorSourcePassage &p : *m.webPassages)
            passages.push_back(toJson(p));
        j["webPassages"] = std::move(passages);
    }
    if (m.webSuggestions)
        j["webSuggestions"] = str(*m.webSuggestions);
    if (!m.reasoning.isEmpty())
        j["reasoning"] = str(m.reasoning);
    return j;
}

Json toJson(const Conversation &c)
{
    Json j = Json::object();
    j["id"] = str(c.id);
    j["title"] = str(c.title);
    Json messages = Json::array();
    for (const ChatMessage &m : c.messages)
        messages.push_back(toJson(m));
    j["messages"] = std::move(messages);
    j["createdAt"] = str(JsonUtil::isoUtc(c.createdAt));
    j["updatedAt"] = str(JsonUtil::isoUtc(c.updatedAt));
    // Written only when true; an absent member reads back as false.
    if (c.hintsFirst)
        j["hintsFirst"] = true;
    return j;
}

ChatMessage chatMessageFromJson(const Json &j)
{
    JsonUtil::requireObject(j);
    ChatMessage m;
    m.id = JsonUtil::requireString(j, "id");
    m.role = JsonUtil::requireString(j, "role");
    const auto text = j.find("text");
    // A missing or null text leaves it empty; any other non-string is an error, unlike the lenient
    // optional members below.
    if (text != j.end() && !text->is_null()) {
        if (!text->is_string())
            throw JsonShapeError("text is not a string");
        m.text = qstr(text->get_ref<const std::string &>());
    }
    const auto context = j.find("aiContext");
    // A non-string aiContext reads as unset rather than failing.
    if (context != j.end() && context->is_string())
        m.aiContext = qstr(context->get_ref<const std::string &>());
    m.attachmentNames = readStringList(j, "attachmentNames");
    m.attachmentFiles = readStringList(j, "attachmentFiles");
    m.attachmentMimes = readStringList(j, "attachmentMimes");
    const auto passages = j.find("webPassages");
    if (passages != j.end() && passages->is_array()) {
        QList<TutorSourcePassage> list;
        for (const Json &p : *passages) {
            // Members that are not objects are skipped.
            if (p.is_object())
                list.append(tutorSourcePassageFromJson(p));
        }
        m.webPassages = std::move(list);
    }
    const auto suggestions = j.find("webSuggestions");
    if (suggestions != j.end() && suggestions->is_string())
        m.webSuggestions = qstr(suggestions->get_ref<const std::string &>());
    const auto reasoning = j.find("reasoning");
    if (reasoning != j.end() && reasoning->is_string())
        m.reasoning = qstr(reasoning->get_ref<const std::string &>());
    return m;
}

Conversation conversationFromJson(const Json &j)
{
    JsonUtil::requireObject(j);
    Conversation c;
    c.id = JsonUtil::requireString(j, "id");
    c.title = JsonUtil::requireString(j, "title");
    c.createdAt = JsonUtil::requireInstant(j, "createdAt");
    c.updatedAt = JsonUtil::requireInstant(j, "updatedAt");
    const auto messages = j.find("messages");
    if (messages == j.end() || !messages->is_array())
        throw JsonShapeError("messages is not a list");
    c.messages.reserve(qsizetype(messages->size()));
    for (const Json &m : *messages)
        c.messages.append(chatMessageFromJson(m));
    const auto hints = j.find("hintsFirst");
    // Only a JSON true sets it; strings, numbers and anything else read as false.
    c.hintsFirst = hints != j.end() && hints->is_boolean() && hints->get<bool>();
    return c;
}
