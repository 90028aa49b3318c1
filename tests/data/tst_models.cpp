/*
 * Unit tests for the data models: how a homework's state, deadline and type come from raw portal
 * fields, how grades, course averages, user names and avatar data URLs are read, how each record
 * survives a write-then-parse JSON cycle, and how course names are shortened and matched. Each
 * data-driven slot pairs a *_data table with a slot of the same name that QFETCHes its columns, so
 * a new case only needs a new row. Time-dependent checks are evaluated at the fixed instant noon,
 * never the real clock, so results do not depend on when the suite runs.
 */
#include "models.h"
#include "school_error.h"
#include "school_time.h"

#include <QTest>

// Registering these types lets QTest hold them in table columns and compare them in QCOMPARE; any
// new column type needs the same declaration.
Q_DECLARE_METATYPE(HomeworkState)
Q_DECLARE_METATYPE(HomeworkTypeWord)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QDateTime>)

namespace {
// Reference instant for every state check; 10:00 UTC is 12:00 on the school clock, which the
// school-time tests show runs two hours ahead in summer.
const QDateTime noon = SchoolTime::utc(2025, 5, 5, 10, 0);

// Builds a Base64 data URL from raw bytes; the prefix defaults to the PNG form, so callers pass
// one only for another media type or a deliberately broken header.
QString dataUrl(const QByteArray &bytes, const QString &prefix = QStringLiteral("data:image/png;base64,"))
{
    return prefix + QString::fromLatin1(bytes.toBase64());
}

// Writes the value with toJson, dumps it to text and parses that text back before decoding, so
// escaping, Unicode and millisecond precision must survive the text layer, not just the Json tree;
// T needs operator== for QCOMPARE.
template<typename T, typename Decode>
void roundTrip(const T &value, Decode decode)
{
    const Json written = toJson(value);
    const auto reparsed = JsonUtil::parse(JsonUtil::dump(written));
    // A failed parse means toJson produced text the parser rejects; the test stops here instead of
    // dereferencing an empty result.
    QVERIFY(reparsed);
    QCOMPARE(decode(*reparsed), value);
}
} // namespace

class TestModels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The rows fix the precedence stateAt follows: archive text beats everything, submitted texts
    // such as "oddane" or "Approved" beat late text, late text beats a future deadline, and only
    // plain statuses fall back to comparing the deadline with the given instant. Matching ignores
    // case.
    void homeworkState_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<std::optional<QDateTime>>("deadline");
        QTest::addColumn<HomeworkState>("state");
        const auto future = std::optional(noon.addDays(3));
        // One minute before the reference instant, so a plain status reads as overdue.
        const auto past = std::optional(noon.addSecs(-60));
        QTest::newRow("late text beats a future deadline") << "po terminie" << future << HomeworkState::overdue;
        QTest::newRow("handed in late is handed in") << "oddane po terminie" << past << HomeworkState::submitted;
        QTest::newRow("archive wins over all") << "Archiwum (oddane)" << past << HomeworkState::archived;
        QTest::newRow("english archived") << "ARCHIVED" << future << HomeworkState::archived;
        QTest::newRow("approved") << "Approved" << past << HomeworkState::submitted;
        QTest::newRow("plain, deadline passed") << "assigned" << past << HomeworkState::overdue;
        QTest::newRow("plain, deadline ahead") << "assigned" << future << HomeworkState::upcoming;
        QTest::newRow("no deadline") << "" << std::optional<QDateTime>() << HomeworkState::upcoming;
        // A deadline equal to the reference instant is still open: only a strictly earlier
        // deadline makes a plain status overdue.
        QTest::newRow("deadline exactly now is not passed") << "" << std::optional(noon) << HomeworkState::upcoming;
    }
    void homeworkState()
    {
        QFETCH(QString, status);
        QFETCH(std::optional<QDateTime>, deadline);
        QFETCH(HomeworkState, state);
        // Only statusRaw and deadline are set, so no other field can sway the result.
        Homework h;
        h.statusRaw = status;
        h.deadline = deadline;
        QCOMPARE(h.stateAt(noon), state);
    }

    // effectiveDeadline is the later of deadline and elasticDeadline, empty when both are absent;
    // stateAt judges overdue against it rather than the plain deadline.
    void effectiveDeadline()
    {
        Homework h;
        QVERIFY(!h.effectiveDeadline());
        h.elasticDeadline = noon;
        QCOMPARE(h.effectiveDeadline(), std::optional(noon));
        h.deadline = noon.addDays(1);
        QCOMPARE(h.effectiveDeadline(), std::optional(noon.addDays(1))); // the later wins, even over an elastic one
        h.elasticDeadline = noon.addDays(2);
        QCOMPARE(h.effectiveDeadline(), std::optional(noon.addDays(2)));
        h.statusRaw = QStringLiteral("assigned");
        // One second past the plain deadline but before the elastic one still reads as upcoming,
        // which proves stateAt uses the effective deadline.
        QCOMPARE(h.stateAt(noon.addDays(1).addSecs(1)), HomeworkState::upcoming); // elastic extension still running
    }

    // Codes match case-insensitively either as a single letter or a Polish word; an empty code
    // counts as task and any other text as school.
    void typeWord_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<HomeworkTypeWord>("word");
        QTest::addColumn<bool>("isTest");
        QTest::newRow("T") << "T" << HomeworkTypeWord::test << true;
        QTest::newRow("sprawdzian") << "Sprawdzian" << HomeworkTypeWord::test << true;
        QTest::newRow("H") << "h" << HomeworkTypeWord::homework << false;
        QTest::newRow("praca domowa") << "Praca domowa" << HomeworkTypeWord::homework << false;
        QTest::newRow("zadanie") << "Zadanie" << HomeworkTypeWord::task << false;
        QTest::newRow("empty") << "" << HomeworkTypeWord::task << false;
        QTest::newRow("other named type") << "Projekt" << HomeworkTypeWord::school << false;
        // A single-letter code must be the whole string; a word that merely starts with T is not a
        // test.
        QTest::newRow("T inside a word is not a test") << "Text" << HomeworkTypeWord::school << false;
    }
    void typeWord()
    {
        QFETCH(QString, code);
        QFETCH(HomeworkTypeWord, word);
        QFETCH(bool, isTest);
        Homework h;
        h.typeCode = code;
        QCOMPARE(h.typeWord(), word);
        QCOMPARE(h.isTest(), isTest);
    }

    // numericNineOne yields a value only for a whole integer from 1 to 9 after trimming; modifiers
    // such as +, decimals, letters and 10 or 0 give none.
    void numericNineOne_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<std::optional<int>>("number");
        QTest::newRow("9") << "9" << std::optional(9);
        QTest::newRow("padded 1") << " 1 " << std::optional(1);
        QTest::newRow("10") << " 10" << std::optional<int>();
        QTest::newRow("6+") << "6+" << std::optional<int>();
        QTest::newRow("0") << "0" << std::optional<int>();
        QTest::newRow("decimal") << "7.5" << std::optional<int>();
        QTest::newRow("letter") << "A" << std::optional<int>();
        QTest::newRow("empty") << "" << std::optional<int>();
    }
    void numericNineOne()
    {
        QFETCH(QString, value);
        QFETCH(std::optional<int>, number);
        Grade g;
        g.value = value;
        QCOMPARE(g.numericNineOne(), number);
    }

    // With no grades average() is empty, not zero. Only grades with a numeric reading count, so
    // "A" and "6+" are skipped and the result is (8 + 7) / 2 = 7.5; average() renders that as the
    // text "7.5".
    void courseAverage()
    {
        CourseGrades c{QStringLiteral("Maths"), {}};
        QVERIFY(!c.average());
        for (const char *v : {"8", "7", "A", "6+"})
            c.grades.append(Grade{QString(), QString(), QString(), QString(), QString::fromLatin1(v), {}, {}});
        QCOMPARE(c.averageValue(), std::optional(7.5));
        QCOMPARE(c.average(), std::optional(QStringLiteral("7.5")));
    }

    // initials takes the upper-cased first letters of first and last name, "?" when both are
    // empty; fullName falls back to the e-mail when no name is set. The Polish letters check that
    // upper-casing works beyond ASCII.
    void userNames()
    {
        SchoolUser u{QStringLiteral("1"), QStringLiteral("alex"), QString(), QStringLiteral("a@x.pl"), {}};
        QCOMPARE(u.initials(), QStringLiteral("A"));
        QCOMPARE(u.fullName(), QStringLiteral("alex"));
        u.firstName.clear();
        QCOMPARE(u.initials(), QStringLiteral("?"));
        QCOMPARE(u.fullName(), QStringLiteral("a@x.pl"));
        u.firstName = QStringLiteral("żaneta");
        u.lastName = QStringLiteral("łuk");
        QCOMPARE(u.initials(), QStringLiteral("ŻŁ"));
    }

    // Only PNG and JPEG Base64 data URLs with a payload are accepted; a GIF, an empty payload, a
    // URL without ;base64, a remote link and a non-image media type all yield no value.
    void avatar()
    {
        const QByteArray png = QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(100, 'x');
        const QByteArray jpeg = QByteArray("\xFF\xD8\xFF", 3) + QByteArray(50, 'y');
        QCOMPARE(avatarBytes(dataUrl(png)), std::optional(png));
        QCOMPARE(avatarBytes(dataUrl(jpeg, QStringLiteral("data:image/jpeg;base64,"))), std::optional(jpeg));
        // Line breaks and stray characters inside the Base64 are dropped; missing padding is added.
        QString wrapped = dataUrl(png);
        // Both insert positions lie past the 22-character prefix, so only the Base64 text is
        // disturbed.
        wrapped.insert(40, QStringLiteral("\r\n"));
        wrapped.insert(60, QStringLiteral(" \t"));
        while (wrapped.endsWith(QLatin1Char('=')))
            wrapped.chop(1);
        QCOMPARE(avatarBytes(wrapped), std::optional(png));

        QVERIFY(!avatarBytes(dataUrl("GIF89a" + QByteArray(20, 'z'), QStringLiteral("data:image/gif;base64,"))));
        QVERIFY(!avatarBytes(QStringLiteral("data:image/png;base64,")));
        QVERIFY(!avatarBytes(QStringLiteral("data:image/png,") + QString::fromLatin1(png.toBase64())));
        QVERIFY(!avatarBytes(QStringLiteral("https://example.com/a.png")));
        QVERIFY(!avatarBytes(QStringLiteral("data:text/plain;base64,") + QString::fromLatin1(png.toBase64())));

        // 4,000,000 and 4,000,001 bytes both encode to 5,333,336 Base64 characters, so accepting
        // the first and refusing the second shows the limit is on the decoded size and is
        // inclusive.
        QByteArray big = png + QByteArray(4'000'000 - png.size(), 'x');
        QVERIFY(avatarBytes(dataUrl(big)));
        big.append('x');
        QVERIFY(!avatarBytes(dataUrl(big)));
    }

    // Each record type must read back equal to what was written, covering empty strings and absent
    // optionals, non-ASCII names, quotes, newlines and markup-like text, a binary avatar
    // containing a zero byte and an instant carrying milliseconds.
    void jsonRoundTrips()
    {
        roundTrip(SchoolUser{QStringLiteral("7"), QStringLiteral("Zoë"), QStringLiteral("Ąę"), QString(), QByteArray("\xFF\xD8\xFF\x00\x01", 5)}, schoolUserFromJson);
        roundTrip(SchoolUser{QStringLiteral("7"), QString(), QString(), QStringLiteral("e@x"), {}}, schoolUserFromJson);
        CalendarEvent e{QStringLiteral("1#2025-03-30 08:30#2025-03-30 09:15"), EventKind::lessonCancelled,
                        SchoolTime::utc(2025, 3, 30, 6, 30, 0).addMSecs(123), SchoolTime::utc(2025, 3, 30, 7, 15),
                        QStringLiteral("Physics \"B\""), QStringLiteral("Dr Nowak"), {}, QStringLiteral("Optics"), QStringLiteral("Odwołane"), {}};
        roundTrip(e, calendarEventFromJson);
        // Repeating with EventKind::other checks that this kind also reads back as itself.
        e.kind = EventKind::other;
        roundTrip(e, calendarEventFromJson);
        Homework h;
        h.id = QStringLiteral("42");
        h.title = QStringLiteral("Essay\n<b>not html</b>");
        h.course = QString();
        h.deadline = SchoolTime::utc(2025, 10, 26, 0, 30);
        h.elasticDeadline = SchoolTime::utc(2025, 10, 27, 0, 30);
        h.firstSubmit = SchoolTime::utc(2025, 10, 20, 0, 30);
        h.grade = QStringLiteral("5");
        h.answer = QStringLiteral("");
        roundTrip(h, homeworkFromJson);
        roundTrip(Grade{QStringLiteral("0|Maths|Test"), QStringLiteral("Maths"), QStringLiteral("Test"), QStringLiteral("Term 1"), QStringLiteral("6+"), {}, QStringLiteral("T1")}, gradeFromJson);
    }

    // Instants are written as UTC ISO text with milliseconds and a Z suffix whatever offset the
    // QDateTime carries: end has a +7200 s offset but names the same instant as start, so both
    // serialise identically. A default event's kind is written as calendar_lesson_sp.
    void instantsAreWrittenInUtc()
    {
        CalendarEvent e;
        e.start = SchoolTime::utc(2025, 3, 30, 6, 30);
        e.end = e.start.toOffsetFromUtc(7200);
        const Json j = toJson(e);
        QCOMPARE(QString::fromStdString(j["start"].get<std::string>()), QStringLiteral("2025-03-30T06:30:00.000Z"));
        QCOMPARE(QString::fromStdString(j["end"].get<std::string>()), QStringLiteral("2025-03-30T06:30:00.000Z"));
        QCOMPARE(QString::fromStdString(j["kind"].get<std::string>()), QStringLiteral("calendar_lesson_sp"));
    }

    // Every row is valid JSON but breaks the event shape: subject missing, start not a timestamp,
    // room a number instead of a string, or a top-level array. Reading must throw JsonShapeError
    // rather than return a partial event.
    void malformedRecordsThrow_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("event without subject") << QByteArray(R"({"id":"1","kind":"calendar_lesson_sp","start":"2025-01-01T00:00:00.000Z","end":"2025-01-01T01:00:00.000Z"})");
        QTest::newRow("event with bad start") << QByteArray(R"({"id":"1","kind":"k","start":"yesterday","end":"2025-01-01T01:00:00.000Z","subject":"s"})");
        QTest::newRow("event with numeric room") << QByteArray(R"({"id":"1","kind":"k","start":"2025-01-01T00:00:00.000Z","end":"2025-01-01T01:00:00.000Z","subject":"s","room":5})");
        QTest::newRow("not an object") << QByteArray(R"(["id"])");
    }
    void malformedRecordsThrow()
    {
        QFETCH(QByteArray, json);
        const auto j = JsonUtil::parse(json);
        QVERIFY(j);
        QVERIFY_THROWS_EXCEPTION(JsonShapeError, calendarEventFromJson(*j));
    }

    // Homework reading tolerates bad optional fields: an unparsable deadline, a numeric
    // firstSubmit and null strings become empty values. A grade given as a number instead of a
    // string still throws.
    void lenientHomeworkReading()
    {
        const auto j = JsonUtil::parse(R"({"id":"1","title":"t","course":"c","deadline":"soon","statusRaw":null,"typeCode":null,"firstSubmit":7})");
        const Homework h = homeworkFromJson(*j);
        QVERIFY(!h.deadline);
        QVERIFY(!h.firstSubmit);
        QCOMPARE(h.statusRaw, QString());
        const auto bad = JsonUtil::parse(R"({"id":"1","title":"t","course":"c","grade":5})");
        QVERIFY_THROWS_EXCEPTION(JsonShapeError, homeworkFromJson(*bad));
    }

    // shortCourseName trims, drops a leading iGCSE or AAC tag, a trailing year such as Y12 or
    // Y10-11 (hyphen or en dash, after a normal or no-break space) and a parenthesised group; a
    // year at the start is part of the name and stays.
    void courseNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortName");
        QTest::newRow("full decoration") << "iGCSE Physics Y10-11 (group B)" << "Physics";
        QTest::newRow("AAC") << "AAC Mathematics Y12" << "Mathematics";
        QTest::newRow("en dash year") << QString::fromUtf8("Biology Y10–11") << "Biology";
        QTest::newRow("no-break space before year") << QString::fromUtf8("History\u00A0Y9") << "History";
        QTest::newRow("year inside is kept") << "Y10 Drama Club" << "Y10 Drama Club";
        QTest::newRow("plain") << "  Art " << "Art";
    }
    void courseNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, shortName);
        QCOMPARE(shortCourseName(name), shortName);
    }

    // Matching ignores case, surrounding spaces and the decorations shortCourseName removes; an
    // empty name matches nothing.
    void courseMatching()
    {
        QVERIFY(courseMatches(QStringLiteral("Physics"), QStringLiteral(" iGCSE physics Y10 ")));
        QVERIFY(courseMatches(QStringLiteral("MATHS"), QStringLiteral("maths")));
        QVERIFY(!courseMatches(QString(), QStringLiteral("maths")));
        QVERIFY(!courseMatches(QStringLiteral("Biology"), QStringLiteral("Chemistry")));
    }

    // toString names only the error kind, not the message "down", and what() returns the same text
    // as Latin-1.
    void exceptionText()
    {
        const SchoolException e(SchoolErrorKind::portalUnavailable, QStringLiteral("down"));
        QCOMPARE(e.toString(), QStringLiteral("SchoolException(portalUnavailable)"));
        QCOMPARE(QString::fromLatin1(e.what()), e.toString());
    }
};

// Runs without a GUI application object; the moc include supplies meta-object code for the
// Q_OBJECT class defined in this .cpp.
QTEST_GUILESS_MAIN(TestModels)
#include "tst_models.moc"
