/*
 * Tests AiStore against a real Storage. Each test opens Storage on its own preferences file, data
 * folder and secret-store service name, then builds one or more AiStore objects over it and checks
 * what they report, write and signal. Settings pass through Storage's QSettings and are read when
 * a store is built, so a second AiStore on the same Storage serves as a restart. Keys pass through
 * the secret store and show up only after the awaited load(), saveKey(), clearKey() or
 * forgetKeys() task has finished. An environment variable picks whether the keyring tests or the
 * unavailable-keyring test run; the other side skips.
 */
#include "ai_store.h"
#include "storage.h"

#include "await_sync.h"

#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Keys go to the real secret store: scripts/test starts a private D-Bus
// session with an unlocked keyring. Without one, the unavailable case applies.
class TestAiStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counts init() calls so each test gets its own names: the third test, for example, uses
    // data3, prefs3.ini and a service name ending in -3.
    int m_run = 0;
    // Set once in initTestCase: true unless TOLLO_EXPECT_NO_KEYRING is "1". It decides whether the
    // keyring tests run or the unavailable-keyring test runs; the other group skips.
    bool m_keyring = false;

    // Looks up Storage::instance() on every call instead of keeping a reference, so it follows the
    // Storage that init() opened for the current test.
    QSettings &prefs() { return Storage::instance().preferences(); }

    // True when any file under the test's folder holds the text.
    bool anyFileContains(const QByteArray &needle)
    {
        // Flushes settings to disk first; otherwise text held only in QSettings' memory would be
        // missed by the file scan below.
        prefs().sync();
        // Hidden files and subfolders are included, so both the prefs file and whatever lands
        // under the data folder are searched.
        QDirIterator it(m_dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            // A file that cannot be opened is passed over rather than ending the search.
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle))
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Either run has its keyring cases: with one started, or with none on purpose.
        m_keyring = qgetenv("TOLLO_EXPECT_NO_KEYRING") != "1";
        // When a keyring is expected, the run must come through the script that sets
        // TOLLO_KEYRING. Otherwise a run without a keyring would be counted as passing the keyring
        // cases.
        if (m_keyring)
            QVERIFY2(qgetenv("TOLLO_KEYRING") == "1", "run through scripts/test: it starts a private session bus with a keyring");
    }

    void init()
    {
        // A fresh preferences file and secret-store service per test.
        ++m_run;
        StorageOptions options;
        options.directory = m_dir.filePath(QStringLiteral("data%1").arg(m_run));
        options.settingsFile = m_dir.filePath(QStringLiteral("prefs%1.ini").arg(m_run));
        // The process id and run number make the service name unique across tests and across test
        // processes running at once, so one test never sees another's keys.
        options.secretService = QStringLiteral("TolloAiTest-%1-%2").arg(QCoreApplication::applicationPid()).arg(m_run);
        Storage::open(options);
    }

    // With empty preferences, every value comes from the code's defaults: gemini with its lite
    // model, both switches on, and no key.
    void freshInstallation()
    {
        AiStore store(Storage::instance());
        QCOMPARE(store.provider(), AiProvider::gemini);
        QCOMPARE(store.model(), "gemini-3.5-flash-lite");
        QVERIFY(store.answerMode());
        QVERIFY(store.automaticWebSearch());
        QVERIFY(!store.hasKey());
        QSignalSpy changed(&store, &AiStore::changed);
        // load() emits changed once even when it finds no key at all.
        awaitSync(store.load());
        QCOMPARE(changed.count(), 1);
        for (AiProvider p : allAiProviders)
            QVERIFY(!store.hasKeyFor(p));
        // The map has an entry for each of the four providers even when none has a key.
        QCOMPARE(store.hasKeyByProvider().size(), 4);
        QCOMPARE(store.localServer(), "http://localhost:11434/v1");
        // Neither building the store nor loading it writes anything to preferences.
        QVERIFY(prefs().allKeys().isEmpty());
    }

    // Each row pairs stored entries with what a new store must report. Retired model ids move to
    // their successor. An unknown provider falls back to gemini's default. A model id of another
    // provider is replaced by the chosen provider's default.
    void readsStoredSettings_data()
    {
        QTest::addColumn<QVariant>("provider");
        QTest::addColumn<QString>("modelKey");
        QTest::addColumn<QVariant>("model");
        QTest::addColumn<int>("wantProvider");
        QTest::addColumn<QString>("wantModel");
        QTest::newRow("claude, retired model") << QVariant("claude") << "ai_model_claude" << QVariant("claude-sonnet-4-6")
                                               << int(AiProvider::claude) << "claude-sonnet-5-5";
        QTest::newRow("gemini, retired flash") << QVariant("gemini") << "ai_model_gemini" << QVariant("gemini-3.5-flash")
                                               << int(AiProvider::gemini) << "gemini-3.8-flash";
        QTest::newRow("unknown provider") << QVariant("mistral") << "ai_model_mistral" << QVariant("mistral-large")
                                          << int(AiProvider::gemini) << "gemini-3.5-flash-lite";
        QTest::newRow("another provider's model") << QVariant("gemini") << "ai_model_gemini" << QVariant("gpt-6-sol")
                                                  << int(AiProvider::gemini) << "gemini-3.5-flash-lite";
        // openai is chosen but only ai_model_claude is set, so nothing is stored for openai and
        // its default, gpt-6-luna, applies.
        QTest::newRow("model of another provider's key") << QVariant("openai") << "ai_model_claude" << QVariant("claude-haiku-4-5")
                                                         << int(AiProvider::openai) << "gpt-6-luna";
    }

    void readsStoredSettings()
    {
        QFETCH(QVariant, provider);
        QFETCH(QString, modelKey);
        QFETCH(QVariant, model);
        QFETCH(int, wantProvider);
        QFETCH(QString, wantModel);
        // The values are written before the store is built, because the store reads them when it
        // is constructed.
        prefs().setValue(QStringLiteral("ai_provider"), provider);
        prefs().setValue(modelKey, model);
        prefs().setValue(QStringLiteral("ai_answer_mode"), false);
        prefs().setValue(QStringLiteral("ai_automatic_web_search"), false);
        AiStore store(Storage::instance());
        QCOMPARE(int(store.provider()), wantProvider);
        QCOMPARE(store.model(), wantModel);
        QVERIFY(!store.answerMode());
        QVERIFY(!store.automaticWebSearch());
        // Reading never rewrites what is stored.
        QCOMPARE(prefs().value(modelKey), model);
    }

    // Each provider keeps its own ai_model_<name> entry, so switching back to a provider brings
    // back the model last chosen for it.
    void modelIsRememberedPerProvider()
    {
        AiStore store(Storage::instance());
        QSignalSpy changed(&store, &AiStore::changed);
        store.setProvider(AiProvider::claude);
        QCOMPARE(store.model(), "claude-sonnet-5-5");
        QVERIFY(!prefs().contains(QStringLiteral("ai_model_claude"))); // the default is not written back
        store.setModel(QStringLiteral("claude-haiku-4-5"));
        store.setProvider(AiProvider::openai);
        store.setModel(QStringLiteral("gpt-6-sol"));
        store.setProvider(AiProvider::claude);
        QCOMPARE(store.model(), "claude-haiku-4-5");
        store.setProvider(AiProvider::openai);
        QCOMPARE(store.model(), "gpt-6-sol");
        // One signal per setter call: four setProvider calls and two setModel calls.
        QCOMPARE(changed.count(), 6);
        QCOMPARE(prefs().value(QStringLiteral("ai_provider")).toString(), "openai");
        QCOMPARE(prefs().value(QStringLiteral("ai_model_claude")).toString(), "claude-haiku-4-5");

        // A second store on the same Storage acts as a restart and must pick up the last provider
        // and that provider's model.
        AiStore again(Storage::instance());
        QCOMPARE(again.provider(), AiProvider::openai);
        QCOMPARE(again.model(), "gpt-6-sol");
    }

    // A model id outside the known list is trimmed, used and saved for the running store. A
    // restart ignores it but leaves the saved entry as it is. resetModelToDefault writes the
    // default back and notifies once.
    void customModelLastsUntilTheNextStart()
    {
        AiStore store(Storage::instance());
        store.setProvider(AiProvider::openai);
        store.setModel(QStringLiteral("  gpt-4o-mini\t"));
        QCOMPARE(store.model(), "gpt-4o-mini");
        QCOMPARE(prefs().value(QStringLiteral("ai_model_openai")).toString(), "gpt-4o-mini");
        AiStore restarted(Storage::instance());
        // gpt-4o-mini is still in preferences but is not taken when a store is built.
        QCOMPARE(restarted.model(), "gpt-6-luna");
        QCOMPARE(prefs().value(QStringLiteral("ai_model_openai")).toString(), "gpt-4o-mini");

        QSignalSpy changed(&store, &AiStore::changed);
        store.resetModelToDefault();
        QCOMPARE(store.model(), "gpt-6-luna");
        QCOMPARE(prefs().value(QStringLiteral("ai_model_openai")).toString(), "gpt-6-luna");
        QCOMPARE(changed.count(), 1);
    }

    void switches()
    {
        AiStore store(Storage::instance());
        QSignalSpy changed(&store, &AiStore::changed);
        store.setAnswerMode(false);
        store.setAutomaticWebSearch(false);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(prefs().value(QStringLiteral("ai_answer_mode")).toBool(), false);
        QCOMPARE(prefs().value(QStringLiteral("ai_automatic_web_search")).toBool(), false);
        AiStore again(Storage::instance());
        QVERIFY(!again.answerMode());
        QVERIFY(!again.automaticWebSearch());
        again.setAnswerMode(true);
        QVERIFY(AiStore(Storage::instance()).answerMode());
    }

    // The local provider needs a model and an address. Addresses are normalised to end in /v1;
    // plain http is accepted only for this computer.
    void localServer()
    {
        AiStore store(Storage::instance());
        awaitSync(store.load());
        store.setProvider(AiProvider::local);
        // No key is needed, but a model is: there is none to offer before the server is asked.
        QCOMPARE(store.model(), QString());
        // ready() depends on the model for the local provider, since no key is required there.
        QVERIFY(!store.ready());
        store.setModel(QStringLiteral(" tutor-small:3b "));
        QVERIFY(store.ready());

        QSignalSpy changed(&store, &AiStore::changed);
        awaitSync(store.setLocalServer(QStringLiteral("http://127.0.0.1:8080")));
        // A bare host and port gains the /v1 path.
        QCOMPARE(store.localServer(), "http://127.0.0.1:8080/v1");
        QCOMPARE(changed.count(), 1);
        // Nothing unsafe or unreadable is taken, and the same address changes nothing.
        for (const char *typed : {"http://10.1.2.3:8080/v1", "not an address at all", "http://127.0.0.1:8080/v1/"})
            awaitSync(store.setLocalServer(QString::fromUtf8(typed)));
        // A non-loopback http address, text that is not a URL, and the same address with a
        // trailing slash each leave the value and the signal count unchanged.
        QCOMPARE(store.localServer(), "http://127.0.0.1:8080/v1");
        QCOMPARE(changed.count(), 1);

        // The chosen local model and the address last; a cloud provider's custom id would not.
        AiStore restarted(Storage::instance());
        QCOMPARE(restarted.provider(), AiProvider::local);
        // Unlike a cloud provider's custom id (see customModelLastsUntilTheNextStart), the local
        // model survives a restart.
        QCOMPARE(restarted.model(), "tutor-small:3b");
        QCOMPARE(restarted.localServer(), "http://127.0.0.1:8080/v1");

        // The models the server listed last time are remembered for the chat's
        // menu, until the address names another server.
        const QStringList listed{QStringLiteral("tutor-small:3b"), QStringLiteral("Maths-Helper:8b-q4")};
        store.setLocalModels(listed);
        QCOMPARE(AiStore(Storage::instance()).localModels(), listed);
        // /v1/models normalises to the same /v1 base, so the remembered list stays. Port 9090 is
        // another server, so the list is cleared both in memory and in preferences.
        awaitSync(store.setLocalServer(QStringLiteral("http://127.0.0.1:8080/v1/models"))); // the same server, pasted as an endpoint
        QCOMPARE(store.localModels(), listed);
        awaitSync(store.setLocalServer(QStringLiteral("http://127.0.0.1:9090")));
        QCOMPARE(store.localModels(), QStringList());
        QCOMPARE(AiStore(Storage::instance()).localModels(), QStringList());

        // An address edited by hand into plain http elsewhere is not used.
        prefs().setValue(QStringLiteral("ai_local_server"), QStringLiteral("http://203.0.113.9/v1"));
        // A non-loopback http address found in preferences is dropped for the default localhost
        // address when a store is built.
        QCOMPARE(AiStore(Storage::instance()).localServer(), "http://localhost:11434/v1");
    }

    // The local provider's key is tied to the server address. Another spelling of the same address
    // keeps it, a different server hides it, and cloud keys are not touched.
    void localKeyStaysWithItsAddress()
    {
        if (!m_keyring)
            QSKIP("no unlocked keyring; run through scripts/test");
        AiStore store(Storage::instance());
        awaitSync(store.load());
        awaitSync(store.saveKey(QStringLiteral("local-server-key-1"), AiProvider::local));
        awaitSync(store.saveKey(QStringLiteral("sk-cloud-key-12345"), AiProvider::openai));
        // The default localhost address with a trailing slash, which is where the local key was
        // saved.
        awaitSync(store.setLocalServer(QStringLiteral("http://localhost:11434/v1/")));
        QVERIFY(store.hasKeyFor(AiProvider::local)); // the same address, written another way
        awaitSync(store.setLocalServer(QStringLiteral("https://models.school.example/v1")));
        QVERIFY(!store.hasKeyFor(AiProvider::local));
        // key() agrees with hasKeyFor: after the address changes, reading the local key gives
        // nullopt.
        QCOMPARE(awaitSync(store.key(AiProvider::local)), std::nullopt);
        QVERIFY(store.hasKeyFor(AiProvider::openai));
    }

    void keysLiveOnlyInTheSecretStore()
    {
        if (!m_keyring)
            QSKIP("the run without a keyring checks only the unavailable case");
        const QString key = QStringLiteral("sk-test-KEY-0123456789abcdefghij");
        AiStore store(Storage::instance());
        awaitSync(store.load());
        QSignalSpy changed(&store, &AiStore::changed);
        // Whitespace around the key is trimmed before it is stored; key() later returns the bare
        // string.
        awaitSync(store.saveKey(QStringLiteral("  ") + key + QStringLiteral("\n"), AiProvider::openai));
        QCOMPARE(changed.count(), 1);
        QVERIFY(store.hasKeyFor(AiProvider::openai));
        QVERIFY(!store.hasKey()); // the current provider is still gemini
        store.setProvider(AiProvider::openai);
        QVERIFY(store.hasKey());
        QCOMPARE(awaitSync(store.key(AiProvider::openai)), std::optional(key));
        QCOMPARE(awaitSync(store.key(AiProvider::claude)), std::nullopt);
        // The key appears in no file under the test folder, preferences included.
        QVERIFY(!anyFileContains(key.toUtf8()));

        // An empty key after trimming does nothing, not even a notification.
        changed.clear();
        awaitSync(store.saveKey(QStringLiteral(" \t\n"), AiProvider::openai));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(awaitSync(store.key(AiProvider::openai)), std::optional(key));

        // A fresh store finds the key again; and an empty stored value counts as a key.
        awaitSync(Storage::instance().secrets().write(AiStore::keyAccount(AiProvider::gemini), QString()));
        AiStore restarted(Storage::instance());
        awaitSync(restarted.load());
        QVERIFY(restarted.hasKeyFor(AiProvider::openai));
        QVERIFY(restarted.hasKeyFor(AiProvider::gemini));
        QVERIFY(!restarted.hasKeyFor(AiProvider::claude));

        changed.clear();
        // clearKey notifies once, and hasKey turns false because openai is now the current
        // provider.
        awaitSync(store.clearKey(AiProvider::openai));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!store.hasKey());
        QCOMPARE(awaitSync(store.key(AiProvider::openai)), std::nullopt);
    }

    // After keys are saved for every provider and some settings are changed, forgetKeys removes
    // every key, notifies four times and leaves the settings alone.
    void forgetKeysClearsAllThree()
    {
        if (!m_keyring)
            QSKIP("the run without a keyring checks only the unavailable case");
        AiStore store(Storage::instance());
        for (AiProvider p : allAiProviders)
            awaitSync(store.saveKey(QStringLiteral("key-of-") + aiProviderName(p), p));
        store.setProvider(AiProvider::claude);
        store.setModel(QStringLiteral("claude-haiku-4-5"));
        store.setAnswerMode(false);
        QSignalSpy changed(&store, &AiStore::changed);
        awaitSync(store.forgetKeys());
        QCOMPARE(changed.count(), 4);
        AiStore restarted(Storage::instance());
        awaitSync(restarted.load());
        for (AiProvider p : allAiProviders) {
            QVERIFY(!store.hasKeyFor(p));
            QVERIFY(!restarted.hasKeyFor(p));
        }
        // The settings stay.
        QCOMPARE(restarted.provider(), AiProvider::claude);
        QCOMPARE(restarted.model(), "claude-haiku-4-5");
        QVERIFY(!restarted.answerMode());
    }

    void storeMayGoAwayWhileTheKeyringWorks()
    {
        if (!m_keyring)
            QSKIP("the run without a keyring checks only the unavailable case");
        // The store is deleted while saveKey is still pending. The task must still finish and the
        // key must be found by a new store.
        auto *store = new AiStore(Storage::instance());
        auto saving = store->saveKey(QStringLiteral("short-lived-key"), AiProvider::claude);
        delete store;
        awaitSync(std::move(saving));
        AiStore check(Storage::instance());
        awaitSync(check.load());
        QVERIFY(check.hasKeyFor(AiProvider::claude));
    }

    // Runs only when no keyring is expected, to check that a failed save leaves no key and writes
    // it nowhere else.
    void unavailableSecretStoreLeavesNoKey()
    {
        if (m_keyring)
            QSKIP("a keyring is running; the unavailable case runs as tst_ai_store_no_keyring");
        const QString key = QStringLiteral("sk-no-keyring-0123456789");
        AiStore store(Storage::instance());
        awaitSync(store.load());
        QSignalSpy changed(&store, &AiStore::changed);
        awaitSync(store.saveKey(key, AiProvider::gemini));
        // Nothing could be read back: the flag stays false, and the key went nowhere else.
        QCOMPARE(changed.count(), 1);
        QVERIFY(!store.hasKey());
        QVERIFY(!anyFileContains(key.toUtf8()));
        // forgetKeys also finishes without a keyring and leaves the flag false.
        awaitSync(store.forgetKeys());
        QVERIFY(!store.hasKey());
    }
};

QTEST_GUILESS_MAIN(TestAiStore)
#include "tst_ai_store.moc"
