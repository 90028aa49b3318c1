/*
 * Tests the parsing side without any network: HtmlText turns HTML snippets into single-line plain
 * text, labelled fields, trailing parentheticals and readable multi-line text, and EskraParse
 * turns parsed Json into the user, calendar events, homework, grades and homework detail, throwing
 * SchoolException with a kind for shapes it refuses. Table-driven tests feed literal JSON or HTML;
 * fixture tests read recorded answers from the TOLLO_FIXTURES eskra directory. A randomized test
 * holds the hand-written tag scanners to regular-expression versions, and the hostile tests feed
 * deep nesting, wrong member types and strings of millions of characters, requiring only that each
 * parser returns or throws SchoolException.
 */
#include "ecma_regex.h"
#include "eskra_parse.h"
#include "html_text.h"
#include "school_error.h"
#include "school_time.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using Opt = std::optional<QString>;

namespace {

Json parseJson(const char *text)
{
    return Json::parse(text);
}

// A missing fixture aborts the whole process through qFatal, not just the current test.
Json fixture(const QString &name)
{
    QFile file(QStringLiteral(TOLLO_FIXTURES "/eskra/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return Json::parse(file.readAll().toStdString());
}

// Only the kind is kept here; exceptions other than SchoolException propagate and fail the test.
std::optional<SchoolErrorKind> failureOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const SchoolException &e) {
        return e.kind();
    }
    return std::nullopt;
}

QDateTime wall(int y, int mo, int d, int h, int mi)
{
    return SchoolTime::fromWall(y, mo, d, h, mi);
}

// The labels of calendar quick-info text; field() is given all of them except the one asked for,
// as the labels that can end its value.
const QStringList eventLabels{"Topic", "Teacher", "Room", "Status", "Lesson Mode"};

} // namespace

Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<SchoolErrorKind>)

class TestEskraParse : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void plain_data();
    void plain();
    void field_data();
    void field();
    void parenthetical_data();
    void parenthetical();
    void readable_data();
    void readable();
    void handWrittenScannersMatchThePatterns();

    void user_data();
    void user();
    void calendarFixture();
    void calendarShapes_data();
    void calendarShapes();
    void eventFields_data();
    void eventFields();
    void findRows_data();
    void findRows();
    void homeworkFixture();
    void homeworkWithoutIdKeepsItsId_data();
    void homeworkWithoutIdKeepsItsId();
    void gradesKeepTheirPositions();
    void homeworkDetail();
    void detailShapes_data();
    void detailShapes();
    void hostileInput_data();
    void hostileInput();
    void hostileHtml();
};

void TestEskraParse::plain_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");
    QTest::newRow("line break between words") << "one<br>two" << "one two";
    QTest::newRow("encoded angle brackets") << "&lt;b&gt;bold&lt;/b&gt;" << "<b>bold</b>";
    // Decoding &amp; before &lt; turns "&amp;lt;" into "&lt;" and then "<", so a double-encoded
    // bracket comes out plain.
    QTest::newRow("ampersand decoded first") << "&amp;lt;" << "<";
    QTest::newRow("quotes") << "&quot;hi&quot; &#39;x&#39;" << "\"hi\" 'x'";
    // A tag needs at least one character between the brackets, so "<>" stays text.
    QTest::newRow("empty tag is text") << "a<>b" << "a<>b";
    // The span from "<" to ">" counts as a tag and becomes a space, giving "x  z", whose spaces
    // collapse to one.
    QTest::newRow("tag spans a less-than") << "x < y and y > z" << "x z";
    QTest::newRow("unclosed tag stays") << "a <b" << "a <b";
    // The tag pattern can include a second "<", so "<<b>" is one tag: "a" + space + "c".
    QTest::newRow("nested angle") << "a<<b>c" << "a c";
    // Non-breaking and ideographic spaces collapse with tab and newline, and the trailing run is
    // trimmed.
    QTest::newRow("unicode spaces collapse") << QString::fromUtf8("a&nbsp;&nbsp;b\u00A0\u3000c\t\n") << "a b c";
    // Trimming also strips a leading byte order mark.
    QTest::newRow("trim includes BOM") << QString::fromUtf8("\uFEFF <p> x </p> ") << "x";
    QTest::newRow("empty") << "" << "";
}

void TestEskraParse::plain()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    QCOMPARE(HtmlText::plain(html), expected);
}

void TestEskraParse::field_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Opt>("expected");
    const QString quick = "Topic: Waves Teacher: Dr Nowak Room: 204";
    QTest::newRow("topic") << "Topic" << quick << Opt("Waves");
    QTest::newRow("teacher") << "Teacher" << quick << Opt("Dr Nowak");
    QTest::newRow("room last") << "Room" << quick << Opt("204");
    QTest::newRow("label case ignored, value case kept") << "Room" << "room: Lab 2" << Opt("Lab 2");
    // Of the other labels, the one starting earliest ends the value, so Room stops at "Status:"
    // and yields "12".
    QTest::newRow("earliest other label ends it") << "Room" << "Room: 12 Status: ok Topic: x" << Opt("12");
    // A value that trims to nothing counts as absent.
    QTest::newRow("empty value") << "Room" << "Room: Teacher: X" << Opt();
    QTest::newRow("absent") << "Status" << quick << Opt();
    QTest::newRow("without colon") << "Topic" << "Topic Waves" << Opt();
    // The asked label is not among the others, so a repeated "Status:" does not end its own value.
    QTest::newRow("first occurrence") << "Status" << "Status: Cancelled Status: Moved" << Opt("Cancelled Status: Moved");
}

void TestEskraParse::field()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(Opt, expected);
    QStringList others = eventLabels;
    // Removing the asked label mirrors how the calendar parser is expected to call field().
    others.removeOne(label);
    QCOMPARE(HtmlText::field(label, text, others), expected);
}

void TestEskraParse::parenthetical_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Opt>("expected");
    QTest::newRow("room") << "Physics (Lab 2)" << Opt("Lab 2");
    QTest::newRow("last pair") << "a (b) c (d)" << Opt("d");
    // The last "(" and the last ")" are used, even when they don't pair: "(a (b) c)" gives "b) c".
    QTest::newRow("last open, last close") << "(a (b) c)" << Opt("b) c");
    // A last ")" before the last "(" gives no value.
    QTest::newRow("close before open") << ") (" << Opt();
    // Only whitespace inside counts as no value.
    QTest::newRow("empty inside") << "x ( )" << Opt();
    QTest::newRow("no close") << "( x" << Opt();
}

void TestEskraParse::parenthetical()
{
    QFETCH(QString, text);
    QFETCH(Opt, expected);
    QCOMPARE(HtmlText::parenthetical(text), expected);
}

void TestEskraParse::readable_data()
{
    QTest::addColumn<Opt>("html");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << Opt() << "";
    QTest::newRow("paragraphs") << Opt("<p>Hello</p><p>World</p>") << "Hello\nWorld";
    // The line-break pattern allows spaces around "br" but none between "/" and ">", so "< br / >"
    // is an ordinary tag, removed without a break: "y" and "z" join.
    QTest::newRow("line breaks") << Opt("Line<br/>Next<BR >x< br />y< br / >z") << "Line\nNext\nx\nyz";
    // Each list item opens with a newline and bullet, and each "</li>" and "</ul>" adds a newline,
    // giving "\n• A\n\n• B\n\n", which trimming reduces to the expected text.
    QTest::newRow("list") << Opt("<ul><li>A</li><LI class=\"x\">B</li></ul>") << QString::fromUtf8("\u2022 A\n\n\u2022 B");
    // An opening div vanishes and each closing div adds a newline: "ab\n\n\nc", where three
    // newlines become two.
    QTest::newRow("three breaks become two") << Opt("a<div>b</div><div></div><div></div>c") << "ab\n\nc";
    QTest::newRow("spaces in a line") << Opt("  x \t y\r  ") << "x y";
    // Entities are decoded after tags are removed, so encoded tags survive as literal text.
    QTest::newRow("entities after tags") << Opt("&lt;p&gt;kept&lt;/p&gt;") << "<p>kept</p>";
    // Closing h2 and tr end lines; td and table don't.
    QTest::newRow("headings and rows") << Opt("<h2>Title</h2><table><tr><td>1</td></tr></table>") << "Title\n1";
}

void TestEskraParse::readable()
{
    QFETCH(Opt, html);
    QFETCH(QString, expected);
    QCOMPARE(HtmlText::readable(html), expected);
}

// plain and readable scan tags by hand for speed; they must give what the
// patterns <[^>]+> and <\s*li[^>]*> give.
void TestEskraParse::handWrittenScannersMatchThePatterns()
{
    // Reference versions of the scanners, with ECMA_S standing for the whitespace class of
    // ECMAScript patterns.
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    static const QRegularExpression space(QStringLiteral(ECMA_S "+"));
    static const QRegularExpression lineBreak(QStringLiteral("<" ECMA_S "*br" ECMA_S "*/?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression listItem(QStringLiteral("<" ECMA_S "*li[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blockEnd(QStringLiteral("</" ECMA_S "*(p|div|h[1-6]|li|tr|ul|ol)" ECMA_S "*>"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lineSpace(QStringLiteral("[ \\t\\r\\f]+"));
    static const QRegularExpression manyBreaks(QStringLiteral("\\n{3,}"));
    // A small alphabet of brackets, tag letters in both cases, slash, space, entity pieces,
    // newline and a non-breaking space, so short random strings often form tags, breaks, list
    // items and entities.
    const QString alphabet = QString::fromUtf8("<<>>lLiIbrR/ p&;amp\n\u00A0x");
    // A fixed seed makes any failing string reproduce on every run.
    QRandomGenerator random(20250331);
    for (int round = 0; round < 3000; ++round) {
        QString s;
        // The upper bound is exclusive, so strings are 0 to 23 characters long.
        const int length = random.bounded(0, 24);
        for (int k = 0; k < length; ++k)
            s += alphabet.at(random.bounded(alphabet.size()));

        // Plain reference: tags become spaces, entities are decoded in this fixed order with &amp;
        // before &lt;, whitespace runs collapse to one space, and the ends are trimmed.
        QString p = s;
        p.replace(tag, QStringLiteral(" "));
        for (const auto &[from, to] : {std::pair{"&nbsp;", " "}, {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&#39;", "'"}, {"&quot;", "\""}})
            p.replace(QLatin1String(from), QLatin1String(to));
        p = HtmlText::trim(p.replace(space, QStringLiteral(" ")));
        QCOMPARE(HtmlText::plain(s), p);

        // Readable reference: breaks, list items and block ends are replaced before the generic
        // tag removal would erase them, entities are decoded after, then each line is tidied,
        // three or more newlines drop to two and the ends are trimmed.
        QString r = s;
        r.replace(lineBreak, QStringLiteral("\n"));
        r.replace(listItem, QString::fromUtf8("\n\u2022 "));
        r.replace(blockEnd, QStringLiteral("\n"));
        r.replace(tag, QString());
        for (const auto &[from, to] : {std::pair{"&nbsp;", " "}, {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&#39;", "'"}, {"&quot;", "\""}})
            r.replace(QLatin1String(from), QLatin1String(to));
        QStringList lines = r.split(QLatin1Char('\n'));
        for (QString &line : lines)
            line = HtmlText::trim(line.replace(lineSpace, QStringLiteral(" ")));
        r = HtmlText::trim(lines.join(QLatin1Char('\n')).replace(manyBreaks, QStringLiteral("\n\n")));
        QCOMPARE(HtmlText::readable(s), r);
    }
}

void TestEskraParse::user_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<std::optional<SchoolErrorKind>>("failure");
    QTest::addColumn<QString>("fullName");
    using K = std::optional<SchoolErrorKind>;
    QTest::newRow("complete") << R"({"id":"s1","firstName":"Maja","lastName":"Kowalczyk","email":"m@example.org"})" << K() << "Maja Kowalczyk";
    // With firstName null and no lastName, fullName falls back to the email address.
    QTest::newRow("one name member, not a string") << R"({"id":"s1","firstName":null,"email":"m@example.org"})" << K() << "m@example.org";
    // No name member at all makes the profile unauthorized, not malformed.
    QTest::newRow("nameless profile") << R"({"id":"s1","email":"m@example.org"})" << K(SchoolErrorKind::unauthorized) << "";
    // An id that is not a string, or a top level that is not an object, is badResponse.
    QTest::newRow("id not a string") << R"({"id":17,"firstName":"A"})" << K(SchoolErrorKind::badResponse) << "";
    QTest::newRow("not an object") << R"(["s1"])" << K(SchoolErrorKind::badResponse) << "";
    QTest::newRow("bare string") << R"("s1")" << K(SchoolErrorKind::badResponse) << "";
}

void TestEskraParse::user()
{
    QFETCH(QString, json);
    QFETCH(std::optional<SchoolErrorKind>, failure);
    QFETCH(QString, fullName);
    const Json j = Json::parse(json.toStdString());
    // Parses once to capture any failure and, when there is none, again to read the name.
    QCOMPARE(failureOf([&] { EskraParse::parseUser(j); }), failure);
    if (!failure)
        QCOMPARE(EskraParse::parseUser(j).fullName(), fullName);
}

void TestEskraParse::calendarFixture()
{
    const Json json = fixture("calendar_sp.json");
    // The window runs from 08:30 on one Monday to 08:30 a week later; the first lesson starts
    // exactly at from and is kept, so from is inclusive and to exclusive.
    const QList<CalendarEvent> events = EskraParse::parseCalendar(json, wall(2025, 3, 31, 8, 30), wall(2025, 4, 7, 8, 30));
    QStringList ids;
    for (const auto &e : events)
        ids << e.id;
    // Sorted by start; the entry at `to` and the one with an impossible time are left out.
    QCOMPARE(ids, QStringList({"L-100#2025-03-31 08:30#2025-03-31 09:25", "L-101#2025-03-31 09:35#2025-03-31 10:30",
                               "C-7#2025-04-02 13:15#2025-04-02 14:10", "E-1#2025-04-03 08:30#2025-04-03 09:25"}));

    const CalendarEvent &physics = events[0];
    QCOMPARE(physics.kind, EventKind::lesson);
    // A wall time of 08:30 becomes 06:30 UTC on this date, so SchoolTime's zone is two hours ahead
    // here.
    QCOMPARE(physics.start, SchoolTime::utc(2025, 3, 31, 6, 30));
    QCOMPARE(physics.end, SchoolTime::utc(2025, 3, 31, 7, 25));
    QCOMPARE(physics.subject, "Physics");
    QCOMPARE(physics.teacher, Opt("Dr Nowak"));
    QCOMPARE(physics.room, Opt("204")); // the quick-info room wins over "(Lab 2)"
    QCOMPARE(physics.topic, Opt("Waves"));
    QCOMPARE(physics.mode, Opt("In person"));
    QCOMPARE(physics.status, Opt());

    const CalendarEvent &maths = events[1];
    QCOMPARE(maths.teacher, Opt("Ms Kowalska")); // second content line
    QCOMPARE(maths.room, Opt("Room 12"));         // parenthetical of the decoded content

    // A cancelled lesson carries the status text and no teacher.
    QCOMPARE(events[2].kind, EventKind::lessonCancelled);
    QCOMPARE(events[2].status, Opt("Cancelled"));
    QCOMPARE(events[2].teacher, Opt());

    QCOMPARE(events[3].kind, EventKind::exam);
    QCOMPARE(events[3].subject, "Exam");
    QCOMPARE(events[3].teacher, Opt());
    QCOMPARE(events[3].room, Opt());
}

void TestEskraParse::calendarShapes_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("count"); // -1: badResponse
    const QString row = R"({"Id":"1","StartTime":"2025-03-31 08:30","EndTime":"2025-03-31 09:25"})";
    // An object holding none of the known calendar lists, an array and a bare string are each
    // rejected.
    QTest::newRow("empty object") << "{}" << -1;
    QTest::newRow("array") << "[]" << -1;
    QTest::newRow("string") << R"("calendar_lesson_sp")" << -1;
    // One known list, even an empty one, is a valid answer.
    QTest::newRow("only an empty exam list") << R"({"calendar_exam_sp":[]})" << 0;
    QTest::newRow("list of numbers") << R"({"calendar_lesson_sp":[1,2]})" << -1;
    // One non-object element in a known list rejects the whole answer.
    QTest::newRow("mixed list") << R"({"calendar_lesson_sp":[)" + row + R"(,2]})" << -1;
    // Only lists of known kinds count; an unknown kind alone is rejected.
    QTest::newRow("other kind only") << R"({"calendar_student_availability":[)" + row + "]}" << -1;
    // A known member that is not a list is skipped when another known list is valid.
    QTest::newRow("bad member skipped") << R"({"calendar_lesson_sp":"x","calendar_meeting_sp":[)" + row + "]}" << 1;
    // Rows without an Id or with a time not in the form "yyyy-MM-dd HH:mm" are dropped silently
    // rather than failing the answer.
    QTest::newRow("row without id dropped") << R"({"calendar_lesson_sp":[{"StartTime":"2025-03-31 08:30","EndTime":"2025-03-31 09:25"}]})" << 0;
    QTest::newRow("seconds in time dropped") << R"({"calendar_lesson_sp":[{"Id":"1","StartTime":"2025-03-31 08:30:00","EndTime":"2025-03-31 09:25"}]})" << 0;
}

void TestEskraParse::calendarShapes()
{
    QFETCH(QString, json);
    QFETCH(int, count);
    const Json j = Json::parse(json.toStdString());
    // The window spans March and April, so every test row dated 31 March is in range.
    const auto failure = failureOf([&] { EskraParse::parseCalendar(j, wall(2025, 3, 1, 0, 0), wall(2025, 5, 1, 0, 0)); });
    if (count < 0) {
        QCOMPARE(failure, std::optional(SchoolErrorKind::badResponse));
        return;
    }
    QCOMPARE(failure, std::nullopt);
    QCOMPARE(EskraParse::parseCalendar(j, wall(2025, 3, 1, 0, 0), wall(2025, 5, 1, 0, 0)).size(), count);
}

void TestEskraParse::eventFields_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("quick");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<Opt>("teacher");
    // Without content, the subject falls back to a name of the event kind.
    QTest::newRow("no content, lesson") << int(EventKind::lesson) << "" << "" << "Lesson" << Opt();
    QTest::newRow("no content, cancelled") << int(EventKind::lessonCancelled) << "" << "" << "Cancelled" << Opt();
    QTest::newRow("no content, meeting") << int(EventKind::meeting) << "" << "" << "Meeting" << Opt();
    QTest::newRow("one line has no teacher") << int(EventKind::lesson) << "History" << "" << "History" << Opt();
    // Content lines are trimmed and blank ones skipped: the first non-blank line is the subject,
    // the second the teacher, and later lines are ignored.
    QTest::newRow("second line is the teacher") << int(EventKind::lesson) << "\n  Art \r\n\n Ms Ferrari\nextra" << "" << "Art" << Opt("Ms Ferrari");
    // A Teacher label in the quick info, read after tags are stripped, overrides the second
    // content line.
    QTest::newRow("quick info teacher wins") << int(EventKind::lesson) << "Art\nMs Ferrari" << "<b>Teacher:</b> Mr Larsen" << "Art" << Opt("Mr Larsen");
    // The quick info supplies a teacher even when the content has only one line.
    QTest::newRow("quick info names one line's teacher") << int(EventKind::exam) << "Physics" << "Teacher: Dr Nowak" << "Physics" << Opt("Dr Nowak");
}

void TestEskraParse::eventFields()
{
    QFETCH(int, kind);
    QFETCH(QString, content);
    QFETCH(QString, quick);
    QFETCH(QString, subject);
    QFETCH(Opt, teacher);
    // The minimal row parseEvent accepts; content and quick info are filled in per row.
    Json row = {{"Id", "7"}, {"StartTime", "2025-03-31 08:30"}, {"EndTime", "2025-03-31 09:25"}};
    row["app_eventContent"] = content.toStdString();
    row["quickInfoContent"] = quick.toStdString();
    const auto e = EskraParse::parseEvent(row, EventKind(kind));
    QVERIFY(e);
    QCOMPARE(e->subject, subject);
    QCOMPARE(e->teacher, teacher);
    QCOMPARE(e->kind, EventKind(kind));
}

void TestEskraParse::findRows_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<Opt>("firstName"); // "n" of the first row; "" for an empty list; none when not found
    // Keys are tried in sorted order: "a" holds only a number, so the search moves on to "b", one
    // level below "data".
    QTest::newRow("sorted keys: a tried first") << R"({"data":{"b":{"rowsData":[{"n":"b"}]},"a":5}})" << Opt("b");
    QTest::newRow("a before b") << R"({"b":{"rowsData":[{"n":"b"}]},"a":{"rowsData":[{"n":"a"}]}})" << Opt("a");
    // Sorting is by code unit, so "B" precedes "a".
    QTest::newRow("upper case sorts first") << R"({"a":{"rowsData":[{"n":"a"}]},"B":{"rowsData":[{"n":"B"}]}})" << Opt("B");
    QTest::newRow("code-unit order above U+FFFF") << "{\"\xEF\xBC\xA1\":{\"rowsData\":[{\"n\":\"fullwidth\"}]},\"\xF0\x9F\x98\x80\":{\"rowsData\":[{\"n\":\"emoji\"}]}}" << Opt("emoji");
    // An object's own rowsData list wins over any found deeper in its members.
    QTest::newRow("own rows before deeper ones") << R"({"a":{"rowsData":[{"n":"deep"}]},"rowsData":[{"n":"top"}]})" << Opt("top");
    // A rowsData list whose elements are not objects is not accepted, so the search continues to
    // "x".
    QTest::newRow("rows of non-objects are searched") << R"({"rowsData":[1],"x":{"rowsData":[{"n":"x"}]}})" << Opt("x");
    // The search also descends into the contents of a rowsData list it did not accept.
    QTest::newRow("inside rowsData itself") << R"({"rowsData":[[{"rowsData":[{"n":"inner"}]}]]})" << Opt("inner");
    // An empty list is a match, so "z" wins over the non-empty "zz" that sorts after it.
    QTest::newRow("empty list counts") << R"({"z":{"rowsData":[]},"zz":{"rowsData":[{"n":"zz"}]}})" << Opt("");
    // Array elements are searched in index order, and the first match wins.
    QTest::newRow("array elements in order") << R"([{"k":1},{"rowsData":[{"n":"2"}]},{"rowsData":[{"n":"3"}]}])" << Opt("2");
    QTest::newRow("number") << "5" << Opt();
    QTest::newRow("empty object") << "{}" << Opt();
    // A rowsData member that is an object is not accepted, and nothing else matches.
    QTest::newRow("rowsData not a list") << R"({"rowsData":{"n":"x"}})" << Opt();
}

void TestEskraParse::findRows()
{
    QFETCH(QString, json);
    QFETCH(Opt, firstName);
    const Json j = Json::parse(json.toStdString());
    const Json *rows = EskraParse::findRows(j);
    QCOMPARE(rows != nullptr, firstName.has_value());
    if (!rows)
        return;
    // Empty for an empty list, otherwise the "n" member of its first row.
    QCOMPARE(rows->empty() ? QString() : QString::fromStdString((*rows)[0].value("n", "")), *firstName);
}

void TestEskraParse::homeworkFixture()
{
    const QList<Homework> list = EskraParse::parseHomeworkList(fixture("my_homework_list.json"));
    QCOMPARE(list.size(), 3);

    const Homework &lab = list[0];
    QCOMPARE(lab.id, "hw-1");
    QCOMPARE(lab.title, "Lab report: refraction of light");
    QCOMPARE(lab.course, "iGCSE Physics Y10-11 (group B)");
    // The deadline is read as school wall time.
    QCOMPARE(lab.deadline, std::optional(wall(2025, 4, 2, 23, 59)));
    QCOMPARE(lab.statusRaw, "assigned");
    QCOMPARE(lab.typeCode, "H");
    QCOMPARE(lab.grade, Opt()); // "-"
    QCOMPARE(lab.comment, Opt("Use the data from Tuesday's lab")); // empty comment falls back to the tooltip
    QCOMPARE(lab.answer, Opt());
    QCOMPARE(lab.firstSubmit, std::nullopt);
    QCOMPARE(lab.elasticDeadline, std::nullopt); // "False"

    const Homework &test = list[1];
    QCOMPARE(test.title, "Unit test: waves & optics");
    QCOMPARE(test.course, "Physics");
    QCOMPARE(test.grade, Opt("7"));
    QCOMPARE(test.answer, Opt("See attached"));
    QCOMPARE(test.firstSubmit, std::optional(wall(2025, 4, 1, 19, 12)));
    QCOMPARE(test.elasticDeadline, std::optional(wall(2025, 4, 5, 23, 59)));
    // isTest holds for this row, which also has a grade, an answer and an elastic deadline set.
    QVERIFY(test.isTest());

    const Homework &reading = list[2];
    QCOMPARE(reading.title, "Read chapter 7");
    // Missing course and status come out as empty strings, not as failures.
    QCOMPARE(reading.course, "");
    QCOMPARE(reading.deadline, std::nullopt);
    QCOMPARE(reading.grade, Opt()); // a number is not a grade text
    QCOMPARE(reading.statusRaw, "");

    // An answer holding no rowsData list anywhere is badResponse; a "rows" member doesn't count.
    QCOMPARE(failureOf([] { EskraParse::parseHomeworkList(parseJson(R"({"data":{"rows":[]}})")); }),
             std::optional(SchoolErrorKind::badResponse));
}

void TestEskraParse::homeworkWithoutIdKeepsItsId_data()
{
    // Two rows in one answer, each without an id the school names; `same`:
    // whether they are one assignment (they get one id).
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");
    // Left unclosed so rows can append members before the closing brace.
    const QString row = QStringLiteral(R"({"name": "Reading log", "ci_name": "History", "hw_type": "H", "deadline": "2025-04-02 23:59")");
    QTest::newRow("the same row") << row + "}" << row + "}" << true;
    // The title may come from homework_name, and after tags are stripped and spaces collapsed it
    // equals "Reading log", so the id matches.
    QTest::newRow("markup and spacing of the same title")
        << row + "}" << R"({"homework_name": "<b>Reading</b>   log", "ci_name": "History", "hw_type": "H", "deadline": "2025-04-02 23:59"})"
        << true;
    // Status, grade and a numeric homework_id don't enter the derived id: the school's id is used
    // only when it is text.
    QTest::newRow("status and grade change") << row + "}" << row + R"(, "status": "submitted", "grade": "5"})" << true;
    QTest::newRow("a number as id") << row + "}" << row + R"(, "homework_id": 9001})" << true;
    // Course, title, type and deadline each enter the id, and so does a missing deadline.
    QTest::newRow("another course") << row + "}" << R"({"name": "Reading log", "ci_name": "English", "hw_type": "H", "deadline": "2025-04-02 23:59"})" << false;
    QTest::newRow("another title") << row + "}" << R"({"name": "Reading log 2", "ci_name": "History", "hw_type": "H", "deadline": "2025-04-02 23:59"})" << false;
    QTest::newRow("another type") << row + "}" << R"({"name": "Reading log", "ci_name": "History", "hw_type": "T", "deadline": "2025-04-02 23:59"})" << false;
    QTest::newRow("another deadline") << row + "}" << R"({"name": "Reading log", "ci_name": "History", "hw_type": "H", "deadline": "2025-04-03 23:59"})" << false;
    QTest::newRow("no deadline") << row + "}" << R"({"name": "Reading log", "ci_name": "History", "hw_type": "H"})" << false;
}

// An assignment the school sends without an id is the same assignment on
// every load: its marks, its change tracking and its calendar entry hold.
// Its id still has the form of the stored ones.
void TestEskraParse::homeworkWithoutIdKeepsItsId()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    // Derived ids are exactly 32 lower-case hexadecimal digits, anchored at both ends.
    static const QRegularExpression hex(QStringLiteral("\\A[0-9a-f]{32}\\z"));
    // Wraps one row in a top-level rowsData list and returns the id of that single record.
    const auto load = [](const QString &row) {
        return EskraParse::parseHomeworkList(Json::parse(QStringLiteral(R"({"rowsData": [%1]})").arg(row).toStdString()))[0].id;
    };
    const QString a = load(first);
    QVERIFY2(hex.match(a).hasMatch(), qPrintable(a));
    // Loading the same row again must give the same id.
    QCOMPARE(load(first), a);
    QCOMPARE(load(second) == a, same);

    // Rows that say the same twice in one answer are two assignments, each
    // with the same id on the next load; the school's own ids stay as sent.
    const QString both = QStringLiteral(R"({"data": {"rowsData": [%1, %2, {"id": "hw-1", "name": "Essay"}]}})").arg(first, second);
    const QList<Homework> once = EskraParse::parseHomeworkList(Json::parse(both.toStdString()));
    const QList<Homework> again = EskraParse::parseHomeworkList(Json::parse(both.toStdString()));
    QCOMPARE(once.size(), 3);
    QVERIFY(once[0].id != once[1].id);
    QVERIFY2(hex.match(once[1].id).hasMatch(), qPrintable(once[1].id));
    QCOMPARE(once[2].id, QStringLiteral("hw-1"));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(again[i].id, once[i].id);
}

void TestEskraParse::gradesKeepTheirPositions()
{
    const QList<Grade> grades = EskraParse::parseGrades(fixture("grades_student_list.json"));
    QCOMPARE(grades.size(), 3);
    // An id is the row index followed by two text fields, joined by "|", so two identical grades
    // differ only in their index.
    QCOMPARE(grades[0].id, "0|Mathematics|Algebra test");
    QCOMPARE(grades[1].id, "1|Mathematics|Algebra test");
    QCOMPARE(grades[2].id, "3|Physics|Mechanics test"); // the empty row keeps its place in the numbering
    QCOMPARE(grades[0].value, "8");
    QCOMPARE(grades[0].group, "Term 1");
    QCOMPARE(grades[0].comment, Opt("Strong on factorising .")); // every tag leaves a space
    QCOMPARE(grades[0].teacher, Opt("Ms Kowalska"));
    QCOMPARE(grades[1].value, "6");
    QCOMPARE(grades[1].comment, Opt());
    QCOMPARE(grades[1].teacher, Opt());
    QCOMPARE(grades[2].comment, Opt());

    // A top level without any rowsData list is badResponse.
    QCOMPARE(failureOf([] { EskraParse::parseGrades(parseJson("[1,2,3]")); }), std::optional(SchoolErrorKind::badResponse));
}

void TestEskraParse::homeworkDetail()
{
    const HomeworkDetail d = EskraParse::parseHomeworkDetail(fixture("my_homework_list_edit_hw-1.json"));
    // description is the plain single-line text of descriptionHtml, while readable below keeps the
    // paragraph and list layout.
    QCOMPARE(d.description, Opt("Measure the angle of refraction for five angles. Table of results Graph"));
    QCOMPARE(d.authorId, Opt("Dr Nowak"));
    QCOMPARE(d.feedback, Opt());
    QVERIFY(d.descriptionHtml && d.descriptionHtml->startsWith("<p>Measure"));
    QCOMPARE(d.answerHtml, Opt());
    QCOMPARE(HtmlText::readable(d.descriptionHtml),
             QString::fromUtf8("Measure the angle of refraction for five angles.\n\n\u2022 Table of results\n\n\u2022 Graph"));
}

void TestEskraParse::detailShapes_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("ok");
    // The model member must be an object; anything else, or no model, is badResponse.
    QTest::newRow("model not an object") << R"({"model":"x"})" << false;
    QTest::newRow("no model") << R"({"description":"x"})" << false;
    QTest::newRow("array") << "[]" << false;
    QTest::newRow("empty model") << R"({"model":{}})" << true;
    // Members of the wrong type count as absent, so the detail equals a default HomeworkDetail, as
    // with an empty model.
    QTest::newRow("wrong types") << R"({"model":{"description":5,"author_id":[],"teacher_feedback":{},"answer":true}})" << true;
}

void TestEskraParse::detailShapes()
{
    QFETCH(QString, json);
    QFETCH(bool, ok);
    const Json j = Json::parse(json.toStdString());
    const auto failure = failureOf([&] {
        const HomeworkDetail d = EskraParse::parseHomeworkDetail(j);
        QCOMPARE(d, HomeworkDetail());
    });
    QCOMPARE(failure, ok ? std::nullopt : std::optional(SchoolErrorKind::badResponse));
}

void TestEskraParse::hostileInput_data()
{
    QTest::addColumn<QByteArray>("json");
    // Nesting far deeper than any real answer; objects use a quarter of the depth, 50,000 levels,
    // since each level costs five characters.
    const int depth = 200'000;
    QTest::newRow("deep arrays") << QByteArray(depth, '[') + QByteArray(depth, ']');
    QByteArray objects;
    for (int i = 0; i < depth / 4; ++i)
        objects += "{\"a\":";
    objects += "1" + QByteArray(depth / 4, '}');
    QTest::newRow("deep objects") << objects;

    // Every member the parsers read, each with a type they don't expect.
    const QByteArray wrong = R"({"id":[],"homework_id":{},"homework_name":1,"app_title":null,"name":true,"ci_name":[1],"deadline":{},"status":5,)"
                             R"("hw_type":[],"grade":{},"comment":[],"tooltip_comment":2,"answer":null,"first_submit":1,"elastic_deadline":false,)"
                             R"("column_name":[],"group_name":1,"teacher_id":{},"Id":1,"StartTime":[],"EndTime":{}})";
    // The same row is placed where each parser looks: a rowsData list, a calendar lesson list and
    // a homework model.
    QTest::newRow("wrong types everywhere") << R"({"rowsData":[)" + wrong + "],\"calendar_lesson_sp\":[" + wrong + "],\"model\":" + wrong + "}";

    // Millions of "<" with no ">", an "<li" never closed, and a million "(" before repeated
    // labels, aimed at the tag, parenthetical and label scans.
    const QByteArray huge(4'000'000, '<');
    QTest::newRow("huge strings") << R"({"rowsData":[{"homework_name":")" + huge + R"(","comment":"<li)" + QByteArray(2'000'000, 'x')
            + R"("}],"calendar_exam_sp":[{"Id":"1","StartTime":"2025-03-31 08:30","EndTime":"2025-03-31 09:25","quickInfoContent":")"
            + QByteArray(1'000'000, '(') + R"(Room:Room:Room:","eventContent":")" + huge + R"(>"}]})";
}

// Whatever arrives, the parsers either give records or a SchoolException.
void TestEskraParse::hostileInput()
{
    QFETCH(QByteArray, json);
    // JsonUtil::parse must accept even the deepest input; the parsers then have to cope with it.
    const auto parsed = JsonUtil::parse(json);
    QVERIFY(parsed);
    const Json &j = *parsed;
    // Only SchoolException is swallowed; any other exception fails the test.
    const auto quiet = [](auto &&f) {
        try {
            f();
        } catch (const SchoolException &) {
        }
    };
    quiet([&] { EskraParse::parseUser(j); });
    quiet([&] { EskraParse::parseCalendar(j, wall(2025, 1, 1, 0, 0), wall(2026, 1, 1, 0, 0)); });
    quiet([&] { EskraParse::parseHomeworkList(j); });
    quiet([&] { EskraParse::parseGrades(j); });
    quiet([&] { EskraParse::parseHomeworkDetail(j); });
}

// Long snippets without a closing ">" once took quadratic time.
void TestEskraParse::hostileHtml()
{
    // "<li" repeated 300,000 times never closes, so neither scanner finds a tag and the text comes
    // back unchanged.
    const QString openItems = QStringLiteral("<li").repeated(300'000);
    QCOMPARE(HtmlText::readable(openItems), openItems);
    QCOMPARE(HtmlText::plain(openItems), openItems);
    // Whitespace is allowed before "li", so this is one list item, "\n• x", which trimming reduces
    // to "• x".
    const QString spaced = QLatin1Char('<') + QString(400'000, QLatin1Char(' ')) + QStringLiteral("li>x");
    QCOMPARE(HtmlText::readable(spaced), QString::fromUtf8("\u2022 x"));
}

QTEST_GUILESS_MAIN(TestEskraParse)
#include "tst_eskra_parse.moc"
