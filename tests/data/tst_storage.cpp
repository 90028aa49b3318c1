/*
 * Exercises Storage and SchoolCache against a fresh temporary directory that init empties and
 * reopens before every test, so no test sees another's files. The tests cover atomic replacement
 * of JSON files, both beside a concurrent reader and under a file-size limit, as well as the
 * no-directory mode, prefix deletion and bounded id sets. A full snapshot round trip checks member
 * order and values, and a data-driven test checks that SchoolCache::load accepts or rejects
 * hand-made snapshot bytes as a whole without changing anything on disk. SchoolCache is called
 * without a Storage, and the tests read its file back through m_storage, so they expect it to work
 * through the Storage opened last.
 */
#include "models.h"
#include "school_time.h"
#include "storage.h"

#include <QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <thread>

#include <sys/resource.h>

namespace {
// The snapshot's file name as the cache itself defines it, so the tests plant and read exactly the
// file SchoolCache::load reads.
const QString cacheName = QString::fromLatin1(SchoolCache::fileName);

// A snapshot that loads, with one event, one homework, one grade and a user. The _data rows make
// their broken variants by textual replace on these bytes, so the exact spelling (no spaces, this
// key order) must stay in step with those replace calls.
QByteArray validSnapshot()
{
    return R"({"events":[{"id":"e1","kind":"calendar_lesson_sp","start":"2025-03-30T06:30:00.000Z","end":"2025-03-30T07:25:00.000Z","subject":"Maths","teacher":null,"room":"204","topic":null,"status":null,"mode":null}],)"
           R"("homework":[{"id":"h1","title":"Essay","course":"English","deadline":"2025-04-01T21:59:00.000Z","statusRaw":"","typeCode":"H","grade":null,"comment":null,"firstSubmit":null,"elasticDeadline":null,"answer":null}],)"
           R"("grades":[{"id":"0|Maths|Test","course":"Maths","assessment":"Test","group":"T1","value":"8","comment":null,"teacher":null}],)"
           R"("user":{"id":"u1","firstName":"Ala","lastName":"Nowak","email":"a@x.pl","avatar":null},"savedAt":"2025-03-30T08:00:00.000Z"})";
}

// Writes raw bytes past Storage, so a test can plant stale temp files or corrupt snapshots;
// Truncate makes shorter content fully replace longer.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
} // namespace

class TestStorage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Refers to the object Storage::open returns; it is not owned here and is reassigned by every
    // init.
    Storage *m_storage = nullptr;

    // Files live in the data subdirectory. An empty name gives the directory itself, which the
    // isDir and entryList checks use.
    QString path(const QString &name) const { return m_dir.filePath(QStringLiteral("data/") + name); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // Deleting the data directory and the settings file before open gives each test an empty
        // start; openCreatesTheDirectory depends on open recreating the directory.
        QDir(m_dir.filePath(QStringLiteral("data"))).removeRecursively();
        QFile::remove(m_dir.filePath(QStringLiteral("prefs.ini")));
        StorageOptions options;
        options.directory = m_dir.filePath(QStringLiteral("data"));
        options.settingsFile = m_dir.filePath(QStringLiteral("prefs.ini"));
        options.secretService = QStringLiteral("TolloTest");
        m_storage = &Storage::open(options);
    }

    void openCreatesTheDirectory() { QVERIFY(QFileInfo(path(QString())).isDir()); }

    void writeJsonReplacesAtomically()
    {
        // A reader running beside the writer must only ever see a complete file.
        Json big = Json::array();
        // 20000 entries make the file large enough that a write done in place would stay
        // half-written long enough for the reader to catch it.
        for (int i = 0; i < 20000; ++i)
            big.push_back({{"i", i}, {"text", "żółw ünïcode padding padding"}});
        m_storage->writeJson(QStringLiteral("big.json"), big);
        std::atomic<bool> stop = false;
        std::atomic<int> reads = 0, torn = 0;
        std::thread reader([&] {
            while (!stop) {
                QFile f(path(QStringLiteral("big.json")));
                // A failed open counts as torn too, so replacement may never leave a moment in
                // which the file is missing.
                if (!f.open(QIODevice::ReadOnly) || !JsonUtil::parse(f.readAll()))
                    ++torn;
                ++reads;
            }
        });
        // Rounds 0 to 14, so the last write sets the first entry's i to 14, which the final check
        // reads back.
        for (int round = 0; round < 15; ++round) {
            big[0]["i"] = round;
            m_storage->writeJson(QStringLiteral("big.json"), big);
        }
        stop = true;
        reader.join();
        QVERIFY(reads > 0);
        QCOMPARE(torn.load(), 0);
        QCOMPARE(QDir(path(QString())).entryList(QDir::Files), QStringList{QStringLiteral("big.json")}); // nothing left beside it
        QCOMPARE((*m_storage->readJson(QStringLiteral("big.json")))[0]["i"].get<int>(), 14);
    }

    void staleTempFileNeverWins()
    {
        m_storage->writeJson(QStringLiteral("a.json"), Json{{"v", 1}});
        // A half-written leftover under a temp-style name: readJson must ignore it, and the next
        // write must still succeed over it.
        writeFile(path(QStringLiteral("a.json.tmp")), "{\"v\": 999, \"half");
        QCOMPARE((*m_storage->readJson(QStringLiteral("a.json")))["v"].get<int>(), 1);
        m_storage->writeJson(QStringLiteral("a.json"), Json{{"v", 2}});
        QCOMPARE((*m_storage->readJson(QStringLiteral("a.json")))["v"].get<int>(), 2);
    }

    void writeJsonReplacesAnExistingFileEveryTime()
    {
        // Replacing must not depend on the target being absent (a plain rename fails on some systems).
        for (int v = 1; v <= 3; ++v)
            m_storage->writeJson(QStringLiteral("r.json"), Json{{"v", v}});
        // After three replacements only the last value, 3, may remain.
        QCOMPARE((*m_storage->readJson(QStringLiteral("r.json")))["v"].get<int>(), 3);
    }

    void failedWriteKeepsTheOldFile()
    {
        m_storage->writeJson(QStringLiteral("b.json"), Json{{"v", 1}});
        // A full disk, as root can meet it: the process may not write past 64 bytes.
        rlimit previous{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
        // Exceeding the size limit raises SIGXFSZ, which kills the process by default; ignoring it
        // turns the overflow into a failed write that Storage can report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = previous;
        small.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        bool threw = false;
        try {
            m_storage->writeJson(QStringLiteral("b.json"), Json{{"v", 2}, {"padding", std::string(500, 'x')}});
        } catch (const StorageException &) {
            threw = true;
        }
        // The limit and the handler are restored before any check, because a failed QVERIFY
        // returns at once and would leave later tests limited.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(threw);
        QCOMPARE((*m_storage->readJson(QStringLiteral("b.json")))["v"].get<int>(), 1);
        // The failed write must also remove its temporary file, not just keep the old content.
        QCOMPARE(QDir(path(QString())).entryList(QDir::Files), QStringList{QStringLiteral("b.json")});
    }

    void noDirectoryMeansNoFiles()
    {
        StorageOptions options;
        options.noDirectory = true;
        options.settingsFile = m_dir.filePath(QStringLiteral("prefs.ini"));
        // With noDirectory, writes are dropped, reads find nothing and deletion counts zero, even
        // though a settings file is given.
        Storage &s = Storage::open(options);
        s.writeJson(QStringLiteral("x.json"), Json{{"v", 1}});
        QVERIFY(!s.readJson(QStringLiteral("x.json")));
        QCOMPARE(s.deleteStartingWith(QStringLiteral("chat_")), 0);
        // The snapshot is not found even though init opened a Storage with a directory, which
        // shows SchoolCache follows the Storage opened last.
        QVERIFY(!SchoolCache::load());
    }

    void deleteStartingWith()
    {
        // Only chat_1 and chat_abc start with the prefix. tollo_chats.json holds it mid-name,
        // notchat_2 does not start with it, and the chat_dir directory must be left alone, so the
        // count is 2.
        for (const char *name : {"chat_1", "chat_abc", "tollo_chats.json", "notchat_2"})
            writeFile(path(QString::fromLatin1(name)), "x");
        QDir().mkpath(path(QStringLiteral("chat_dir")));
        QCOMPARE(m_storage->deleteStartingWith(QStringLiteral("chat_")), 2);
        QVERIFY(QFile::exists(path(QStringLiteral("tollo_chats.json"))));
        QVERIFY(QFile::exists(path(QStringLiteral("notchat_2"))));
        QVERIFY(QFileInfo(path(QStringLiteral("chat_dir"))).isDir());
    }

    void idSetKeepsTheNewest2000InOrder()
    {
        QStringList ids;
        // id-0 to id-2000 are 2001 ids, and the duplicate id-1 at index 5 makes 2002 entries.
        // Keeping the newest 2000 drops only id-0, and the first stored entry being id-1 holds
        // only if the duplicate keeps its earlier place.
        for (int i = 0; i < 2001; ++i)
            ids << QStringLiteral("id-%1").arg(i);
        ids.insert(5, QStringLiteral("id-1")); // a duplicate does not take a place
        m_storage->setIdSet(QStringLiteral("seen_homework"), ids);
        const QStringList stored = m_storage->idSet(QStringLiteral("seen_homework"));
        QCOMPARE(stored.size(), 2000);
        QCOMPARE(stored.first(), QStringLiteral("id-1"));
        QCOMPARE(stored.last(), QStringLiteral("id-2000")); // the newest is remembered
        // A key never set reads back as an empty list.
        QVERIFY(m_storage->idSet(QStringLiteral("starred_homework")).isEmpty());
        // An id holding a comma and a space must come back as one entry, so the stored form cannot
        // be split on commas.
        m_storage->setIdSet(QStringLiteral("one"), {QStringLiteral("only, with comma")});
        QCOMPARE(m_storage->idSet(QStringLiteral("one")), QStringList{QStringLiteral("only, with comma")});
    }

    void snapshotRoundTrip()
    {
        // The avatar is raw binary, including bytes that are not text, and must survive the JSON
        // round trip unchanged.
        const auto user = SchoolUser{QStringLiteral("u1"), QStringLiteral("Ala"), QString(), QString(), QByteArray("\x89PNG\r\n\x1A\n", 8)};
        CalendarEvent e{QStringLiteral("e1"), EventKind::exam, SchoolTime::utc(2025, 1, 1, 8), SchoolTime::utc(2025, 1, 1, 9), QStringLiteral("Maths"), {}, {}, {}, {}, {}};
        Homework h;
        h.id = QStringLiteral("h1");
        h.deadline = SchoolTime::utc(2025, 1, 2);
        Grade g{QStringLiteral("g"), QStringLiteral("Maths"), QStringLiteral("Test"), QString(), QStringLiteral("7"), {}, {}};
        // savedAt carries a +1 h offset. The file stores it as UTC 12:00Z, while the later
        // QDateTime comparison compares instants, so the offset need not survive.
        const QDateTime savedAt = SchoolTime::utc(2025, 1, 1, 12).toOffsetFromUtc(3600);
        SchoolCache::save({e}, {g}, {h}, savedAt, user);

        // Members in the documented order.
        const auto raw = m_storage->readJson(cacheName);
        // The key-order check relies on Json iterating members in the order they were stored.
        QStringList keys;
        for (auto it = raw->begin(); it != raw->end(); ++it)
            keys << QString::fromStdString(it.key());
        QCOMPARE(keys, (QStringList{"events", "homework", "grades", "user", "savedAt"}));
        QCOMPARE(QString::fromStdString((*raw)["savedAt"].get<std::string>()), QStringLiteral("2025-01-01T12:00:00.000Z"));

        const auto loaded = SchoolCache::load();
        QVERIFY(loaded);
        QCOMPARE(loaded->events, QList<CalendarEvent>{e});
        QCOMPARE(loaded->homework, QList<Homework>{h});
        QCOMPARE(loaded->grades, QList<Grade>{g});
        QCOMPARE(loaded->user, std::optional(user));
        QCOMPARE(loaded->savedAt, savedAt);
        // After clear, load must find nothing.
        SchoolCache::clear();
        QVERIFY(!SchoolCache::load());
    }

    void snapshotIsAllOrNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loads");
        QByteArray valid = validSnapshot();
        QTest::newRow("valid") << valid << true;
        // Index 10 is the first character after the events key, so this replaces the whole events
        // array up to its closing bracket with null, which still loads.
        QTest::newRow("null events load as none") << QByteArray(valid).replace(valid.mid(10, valid.indexOf("],\"homework") - 10 + 1), "null") << true;
        // A user that is not an object still lets the snapshot load, unlike a user object that
        // lacks its id.
        QTest::newRow("user not an object") << QByteArray(valid).replace("\"user\":{\"id\":\"u1\",\"firstName\":\"Ala\",\"lastName\":\"Nowak\",\"email\":\"a@x.pl\",\"avatar\":null}", "\"user\":7") << true;
        QTest::newRow("missing savedAt") << QByteArray(valid).replace(",\"savedAt\":\"2025-03-30T08:00:00.000Z\"", "") << false;
        QTest::newRow("savedAt not a date") << QByteArray(valid).replace("2025-03-30T08:00:00.000Z", "later") << false;
        // A grade value given as a number instead of a string rejects the whole snapshot, not only
        // that grade.
        QTest::newRow("one bad grade spoils all") << QByteArray(valid).replace("\"value\":\"8\"", "\"value\":8") << false;
        QTest::newRow("events not a list") << QByteArray(valid).replace("\"events\":[", "\"events\":{\"a\":").replace("}],\"homework", "}},\"homework") << false;
        // The first occurrence of this text is the user's id, because the event's id is e1.
        QTest::newRow("user without id") << QByteArray(valid).replace("\"id\":\"u1\",", "") << false;
        QTest::newRow("truncated") << valid.left(valid.size() / 2) << false;
        // Inserts a byte sequence that is not valid UTF-8 into the user's name.
        QTest::newRow("not utf-8") << QByteArray(valid).replace("Ala", "\xC3\x28la") << false;
        QTest::newRow("array root") << QByteArray("[]") << false;
        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\xFF", 4) << false;
    }
    void snapshotIsAllOrNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loads);
        // An unrelated file is planted to show that loading, whether it accepts or rejects, leaves
        // other files untouched.
        writeFile(path(QStringLiteral("tollo_changes.json")), "{\"keep\":true}");
        writeFile(path(cacheName), bytes);
        const auto loaded = SchoolCache::load();
        QCOMPARE(bool(loaded), loads);
        if (loaded) {
            // Every accepted variant keeps exactly one homework and one grade.
            QCOMPARE(loaded->homework.size(), 1);
            QCOMPARE(loaded->grades.size(), 1);
        }
        // Reading never touches anything on disk.
        QFile cache(path(cacheName));
        QVERIFY(cache.open(QIODevice::ReadOnly));
        QCOMPARE(cache.readAll(), bytes);
        QFile other(path(QStringLiteral("tollo_changes.json")));
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(other.readAll(), QByteArray("{\"keep\":true}"));
    }
};

QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
