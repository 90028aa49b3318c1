#include "storage.h"

#include "await_sync.h"
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Runs against the real secret store: scripts/test starts a private D-Bus
// session with an unlocked keyring. Without one, the unavailable case applies.
class TestAuthStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    Storage *m_storage = nullptr;
    bool m_keyring = false;

    QString prefsPath() const { return m_dir.filePath(QStringLiteral("prefs.ini")); }

    // True when any file we own holds the text.
    bool anyFileContains(const QByteArray &needle)
    {
        m_storage->preferences().sync();
        QDirIterator it(m_dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle))
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Either run has its keyring cases: with one started (scripts/test sets
        // TOLLO_KEYRING=1 once it is unlocked), or with none on purpose.
        m_keyring = qgetenv("TOLLO_EXPECT_NO_KEYRING") != "1";
        if (m_keyring)
            QVERIFY2(qgetenv("TOLLO_KEYRING") == "1", "run through scripts/test: it starts a private session bus with a keyring");
        StorageOptions options;
        options.directory = m_dir.filePath(QStringLiteral("data"));
        options.settingsFile = prefsPath();
        options.secretService = QStringLiteral("TolloTest-%1").arg(QCoreApplication::applicationPid());
        m_storage = &Storage::open(options);
    }

    void saveLoadAndClear()
    {
        if (!m_keyring)
            QSKIP("the run without a keyring checks only the unavailable case");
        const QString token = QStringLiteral("tok-ABCDEFGHIJKLMNOPQRSTUVWXYZ-0123456789");
        AuthStore auth(*m_storage);
        awaitSync(auth.save(QStringLiteral("  \t") + token + QStringLiteral(" \n")));
        QCOMPARE(auth.token(), std::optional(token));
        QVERIFY(m_storage->preferences().contains(QStringLiteral("eskra_token_minted_at")));

        // A fresh store reads it back from the keyring, not from memory.
        AuthStore again(*m_storage);
        awaitSync(again.load());
        QCOMPARE(again.token(), std::optional(token));

        // The token lives only in the secret store.
        QVERIFY(!anyFileContains(token.toUtf8()));

        // Fifteen characters are ignored, the stored token stays.
        awaitSync(again.save(QStringLiteral("  123456789012345  ")));
        QCOMPARE(again.token(), std::optional(token));
        // Exactly sixteen after trimming are taken.
        awaitSync(again.save(QStringLiteral("  1234567890123456  ")));
        QCOMPARE(again.token(), std::optional(QStringLiteral("1234567890123456")));

        awaitSync(again.clear());
        QVERIFY(!again.token());
        QVERIFY(!m_storage->preferences().contains(QStringLiteral("eskra_token_minted_at")));
        AuthStore third(*m_storage);
        awaitSync(third.load());
        QVERIFY(!third.token());
    }

    void storeMayGoAwayWhileTheKeyringWorks()
    {
        if (!m_keyring)
            QSKIP("the run without a keyring checks only the unavailable case");
        // Sign-out does not wait for the keyring; the store can be gone when it answers.
        auto *auth = new AuthStore(*m_storage);
        auto saving = auth->save(QStringLiteral("tok-short-lived-0123456789"));
        delete auth;
        awaitSync(std::move(saving));
        auth = new AuthStore(*m_storage);
        auto clearing = auth->clear();
        QVERIFY(!m_storage->preferences().contains(QStringLiteral("eskra_token_minted_at")));
        delete auth;
        awaitSync(std::move(clearing));
        AuthStore check(*m_storage);
        awaitSync(check.load());
        QVERIFY(!check.token());
    }

    void unavailableSecretStoreReadsAsSignedOut()
    {
        if (m_keyring)
            QSKIP("a keyring is running; the unavailable case runs as tst_auth_store_no_keyring");
        AuthStore auth(*m_storage);
        awaitSync(auth.load());
        QVERIFY(!auth.token());
        // Writing and clearing fail silently; the token is never put anywhere else.
        const QString token = QStringLiteral("tok-no-keyring-0123456789");
        awaitSync(auth.save(token));
        QVERIFY(!anyFileContains(token.toUtf8()));
        awaitSync(auth.clear());
        QVERIFY(!auth.token());
    }
};

QTEST_GUILESS_MAIN(TestAuthStore)
#include "tst_auth_store.moc"
