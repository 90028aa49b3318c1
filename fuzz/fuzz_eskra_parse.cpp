// Feeds arbitrary bytes to the school system answer parsers and the HTML
// flattening. Any crash, hang or exception other than SchoolException is a find.
#include "eskra_parse.h"
#include "html_text.h"
#include "school_error.h"
#include "school_time.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // fromRawData wraps the fuzzer's buffer without copying it, so bytes and everything viewing it
    // are valid only during this call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

    // Invalid UTF-8 is replaced rather than rejected, so the HTML flatteners get text from every
    // input.
    const QString text = QString::fromUtf8(bytes);
    HtmlText::plain(text);
    HtmlText::readable(text);
    HtmlText::parenthetical(text);
    HtmlText::field(QStringLiteral("Room"), text, {QStringLiteral("Topic"), QStringLiteral("Teacher"), QStringLiteral("Status"), QStringLiteral("Lesson Mode")});

    // Bytes that do not parse as JSON end the run here; only JSON reaches the school parsers.
    const auto json = JsonUtil::parse(bytes);
    if (!json)
        return 0;
    // Only SchoolException is swallowed; any other exception escapes to the fuzzer and counts as a
    // find.
    const auto guarded = [](auto &&parse) {
        try {
            parse();
        } catch (const SchoolException &) {
        }
    };
    // Static, so the calendar bounds are built once for all runs.
    static const QDateTime from = SchoolTime::fromWall(2000, 1, 1);
    static const QDateTime to = SchoolTime::fromWall(2100, 1, 1);
    guarded([&] { EskraParse::parseUser(*json); });
    guarded([&] { EskraParse::parseCalendar(*json, from, to); });
    guarded([&] { EskraParse::parseHomeworkList(*json); });
    guarded([&] { EskraParse::parseGrades(*json); });
    guarded([&] { EskraParse::parseHomeworkDetail(*json); });
    // The single-item parsers are fed a JSON object only.
    if (json->is_object()) {
        guarded([&] { EskraParse::parseEvent(*json, EventKind::lesson); });
        guarded([&] { EskraParse::parseHomework(*json); });
        guarded([&] { EskraParse::parseGrade(*json, 0); });
    }
    return 0;
}
