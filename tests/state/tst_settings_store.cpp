/*
 * Exercises SettingsStore against a real preferences file opened through the Storage singleton,
 * with a new file for each test so no case sees another's values. The tests check defaults on an
 * empty file and how stored strings and numbers are read back, including unknown or wrong-case
 * names falling back to defaults. They also check that each setter writes one key and emits
 * changed once, that values survive reopening Storage on the same file, and how the language
 * choice resolves against a given system locale. Storage::open must run before any SettingsStore
 * is built, and init does that for every test.
 */
#include "settings_store.h"
#include "storage.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestSettingsStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counter that gives each init a new file name inside the temporary directory: prefs1.ini,
    // prefs2.ini, and so on.
    int m_run = 0;
    // Path of the current test's file, kept so customThenPresetSurvivesRestart can reopen the very
    // same file.
    QString m_file;

    // Shortcut to the QSettings the store works on, used to seed values before a store exists and
    // to check what the setters wrote.
    QSettings &prefs() { return Storage::instance().preferences(); }

private Q_SLOTS:
    // QtTest calls this before every test function and every data row, so each data row also
    // starts from an empty file.
    void init()
    {
        // A fresh preferences file per test; reopening on the same file is a restart.
        m_file = m_dir.filePath(QStringLiteral("prefs%1.ini").arg(++m_run));
        StorageOptions options;
        options.settingsFile = m_file;
        options.noDirectory = true;
        Storage::open(options);
    }

    void defaults()
    {
        SettingsStore s(Storage::instance());
        QCOMPARE(s.appearance(), AppAppearance::system);
        QCOMPARE(s.themeMode(), ThemeMode::system);
        QCOMPARE(s.accent(), AccentTheme::gold);
        QVERIFY(!s.usesCustomAccent());
        QCOMPARE(s.customAccent(), 0xFF3385E6u);
        QCOMPARE(s.accentColor(), 0xFFB89968u);
        QCOMPARE(s.language(), LanguageChoice::system);
        QCOMPARE(s.style(), TolloStyle::original);
        // Reading every getter must not write defaults back, so the file still has no keys.
        QVERIFY(prefs().allKeys().isEmpty());
    }

    void readsStoredValues_data()
    {
        QTest::addColumn<QVariant>("appearance");
        QTest::addColumn<QVariant>("accent");
        QTest::addColumn<QVariant>("custom");
        QTest::addColumn<QVariant>("language");
        QTest::addColumn<QVariant>("style");
        QTest::addColumn<int>("wantAppearance");
        QTest::addColumn<int>("wantAccent");
        QTest::addColumn<bool>("wantUsesCustom");
        QTest::addColumn<quint32>("wantCustom");
        QTest::addColumn<quint32>("wantColor");
        QTest::addColumn<int>("wantLanguage");
        QTest::addColumn<int>("wantStyle");

        // Columns are QVariant so a row can leave a key unset with an invalid QVariant or store a
        // non-string. Here a custom colour is stored while the accent is a preset, so
        // usesCustomAccent is false, customAccent still returns the stored number and accentColor
        // follows the preset.
        QTest::newRow("all set") << QVariant("dark") << QVariant("forest") << QVariant(qlonglong(0xFF112233)) << QVariant("pl")
                                 << QVariant("timeline") << int(AppAppearance::dark) << int(AccentTheme::forest) << false
                                 << 0xFF112233u << 0xFF2E9E6Bu << int(LanguageChoice::pl) << int(TolloStyle::timeline);
        // 0x80123456 has alpha 0x80; the getter forces the top byte to 0xFF, giving 0xFF123456,
        // while accent() reports gold because custom is not a preset.
        QTest::newRow("custom half transparent") << QVariant("light") << QVariant("custom") << QVariant(qlonglong(0x80123456))
                                                 << QVariant("en") << QVariant("focus") << int(AppAppearance::light)
                                                 << int(AccentTheme::gold) << true << 0xFF123456u << 0xFF123456u
                                                 << int(LanguageChoice::en) << int(TolloStyle::focus);
        // Another writer may have kept the number signed; the low 32 bits are the colour.
        QTest::newRow("custom stored signed") << QVariant() << QVariant("custom") << QVariant(qlonglong(qint32(0x80ABCDEF)))
                                              << QVariant() << QVariant() << int(AppAppearance::system) << int(AccentTheme::gold)
                                              << true << 0xFFABCDEFu << 0xFFABCDEFu << int(LanguageChoice::system)
                                              << int(TolloStyle::original);
        // Each unrecognised name falls back to its default, de is not a language choice, and a
        // custom value that is not a number yields the default custom colour 0xFF3385E6.
        QTest::newRow("unknown names") << QVariant("sepia") << QVariant("teal") << QVariant("not a number") << QVariant("de")
                                       << QVariant("brutalist") << int(AppAppearance::system) << int(AccentTheme::gold) << false
                                       << 0xFF3385E6u << 0xFFB89968u << int(LanguageChoice::system) << int(TolloStyle::original);
        // Matching is exact, so capitalised forms of valid names count as unknown, and Custom does
        // not turn the custom accent on.
        QTest::newRow("names are case-sensitive") << QVariant("Dark") << QVariant("Custom") << QVariant() << QVariant("PL")
                                                  << QVariant("Editorial") << int(AppAppearance::system) << int(AccentTheme::gold)
                                                  << false << 0xFF3385E6u << 0xFFB89968u << int(LanguageChoice::system)
                                                  << int(TolloStyle::original);
    }

    void readsStoredValues()
    {
        QFETCH(QVariant, appearance);
        QFETCH(QVariant, accent);
        QFETCH(QVariant, custom);
        QFETCH(QVariant, language);
        QFETCH(QVariant, style);
        // Writes only the values a row gives, so an invalid QVariant leaves the key absent and the
        // store's default applies.
        const auto put = [this](const char *key, const QVariant &v) {
            if (v.isValid())
                prefs().setValue(QLatin1String(key), v);
        };
        put(PrefKeys::appearance, appearance);
        put(PrefKeys::accentTheme, accent);
        put(PrefKeys::customAccent, custom);
        put(PrefKeys::appLanguage, language);
        put(PrefKeys::visualStyle, style);
        // Flushes the seeded values to the file before a store reads them.
        prefs().sync();

        SettingsStore s(Storage::instance());
        QTEST(int(s.appearance()), "wantAppearance");
        QTEST(int(s.accent()), "wantAccent");
        QTEST(s.usesCustomAccent(), "wantUsesCustom");
        QTEST(s.customAccent(), "wantCustom");
        QTEST(s.accentColor(), "wantColor");
        QTEST(int(s.language()), "wantLanguage");
        QTEST(int(s.style()), "wantStyle");
    }

    // Each setter must emit changed exactly once and write its key as a lower-case name, so the
    // spy count rises by one per call.
    void eachSetterStoresAndNotifiesOnce()
    {
        SettingsStore s(Storage::instance());
        QSignalSpy spy(&s, &SettingsStore::changed);

        s.setAppearance(AppAppearance::dark);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(prefs().value(PrefKeys::appearance).toString(), QStringLiteral("dark"));
        // themeMode follows the appearance setting: a dark appearance gives the dark theme mode.
        QCOMPARE(s.themeMode(), ThemeMode::dark);

        s.setAccent(AccentTheme::sunset);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(prefs().value(PrefKeys::accentTheme).toString(), QStringLiteral("sunset"));
        QCOMPARE(s.accentColor(), 0xFFF2803Du);

        // A colour given with alpha 0x40 comes back with the top byte forced to 0xFF. Setting it
        // also switches the accent key to custom, all within one changed signal.
        s.setCustomAccent(0x40A1B2C3u);
        QCOMPARE(spy.count(), 3);
        QVERIFY(s.usesCustomAccent());
        QCOMPARE(s.customAccent(), 0xFFA1B2C3u);
        QCOMPARE(s.accentColor(), 0xFFA1B2C3u);
        QCOMPARE(prefs().value(PrefKeys::accentTheme).toString(), QStringLiteral("custom"));
        // The colour is stored as a non-negative number, 0xFFA1B2C3, rather than its negative
        // 32-bit signed form.
        QCOMPARE(prefs().value(PrefKeys::customAccent).toLongLong(), qlonglong(0xFFA1B2C3u));

        s.setLanguage(LanguageChoice::pl);
        QCOMPARE(spy.count(), 4);
        QCOMPARE(prefs().value(PrefKeys::appLanguage).toString(), QStringLiteral("pl"));

        s.setStyle(TolloStyle::editorial);
        QCOMPARE(spy.count(), 5);
        QCOMPARE(prefs().value(PrefKeys::visualStyle).toString(), QStringLiteral("editorial"));
    }

    // A preset chosen after a custom colour wins, and both the preset and the colour must survive
    // reopening Storage on the same file.
    void customThenPresetSurvivesRestart()
    {
        {
            SettingsStore s(Storage::instance());
            s.setCustomAccent(0xFF102030u);
            s.setAccent(AccentTheme::violet);
            QVERIFY(!s.usesCustomAccent());
            QCOMPARE(s.accentColor(), 0xFF8561E0u);
        }
        // Flushes before Storage is reopened so the new instance reads what the first store wrote;
        // the inner scope has already ended that store.
        prefs().sync();
        StorageOptions options;
        options.settingsFile = m_file;
        options.noDirectory = true;
        Storage::open(options);

        SettingsStore again(Storage::instance());
        QCOMPARE(again.accent(), AccentTheme::violet);
        QVERIFY(!again.usesCustomAccent());
        QCOMPARE(again.accentColor(), 0xFF8561E0u);
        // The picked colour waits for the next time the custom accent is chosen.
        QCOMPARE(again.customAccent(), 0xFF102030u);
    }

    // The string setters take the same names that are stored in the file, so four valid calls give
    // four changed signals.
    void namesFromQml()
    {
        SettingsStore s(Storage::instance());
        QSignalSpy spy(&s, &SettingsStore::changed);
        s.setStyleName(QStringLiteral("timeline"));
        s.setAccentName(QStringLiteral("crimson"));
        s.setAppearanceName(QStringLiteral("light"));
        s.setLanguageName(QStringLiteral("en"));
        QCOMPARE(spy.count(), 4);
        QCOMPARE(s.style(), TolloStyle::timeline);
        QCOMPARE(s.accent(), AccentTheme::crimson);

        // Unknown names are ignored without a change or a write.
        s.setStyleName(QStringLiteral("neon"));
        // setAccentName does not accept custom, even though custom is a stored accent value.
        s.setAccentName(QStringLiteral("custom"));
        s.setAppearanceName(QString());
        s.setLanguageName(QStringLiteral("fr"));
        QCOMPARE(spy.count(), 4);
        // Both keys still hold the values from the first round, showing that the rejected names
        // wrote nothing.
        QCOMPARE(prefs().value(PrefKeys::visualStyle).toString(), QStringLiteral("timeline"));
        QCOMPARE(prefs().value(PrefKeys::accentTheme).toString(), QStringLiteral("crimson"));
    }

    void styleRestored_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("style");
        QTest::newRow("original") << "original" << int(TolloStyle::original);
        QTest::newRow("native") << "native" << int(TolloStyle::native);
        QTest::newRow("editorial") << "editorial" << int(TolloStyle::editorial);
        QTest::newRow("timeline") << "timeline" << int(TolloStyle::timeline);
        QTest::newRow("focus") << "focus" << int(TolloStyle::focus);
        // Any unrecognised, empty or space-padded name restores as original; no trimming is done.
        QTest::newRow("later version") << "hologram" << int(TolloStyle::original);
        QTest::newRow("empty") << "" << int(TolloStyle::original);
        QTest::newRow("padded") << " focus " << int(TolloStyle::original);
    }

    void styleRestored()
    {
        QFETCH(QString, stored);
        QTEST(int(tolloStyleRestored(stored)), "style");
        // Round trip: every style's name must restore to that same style, checked again on each
        // data row.
        for (TolloStyle st : allTolloStyles)
            QCOMPARE(tolloStyleRestored(tolloStyleName(st)), st);
    }

    void resolvedLocale_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("language");
        // When system is chosen, a Polish locale resolves to Polish, and any other locale,
        // including C and the old iw code, falls back to English. An explicit choice ignores the
        // system locale.
        QTest::newRow("system Polish") << "system" << "pl_PL" << "pl";
        QTest::newRow("system German") << "system" << "de_DE" << "en";
        QTest::newRow("system English") << "system" << "en_GB" << "en";
        QTest::newRow("system C") << "system" << "C" << "en";
        QTest::newRow("system Hebrew, old code") << "system" << "iw_IL" << "en";
        QTest::newRow("Polish over German system") << "pl" << "de_DE" << "pl";
        QTest::newRow("English over Polish system") << "en" << "pl_PL" << "en";
    }

    void resolvedLocale()
    {
        QFETCH(QString, choice);
        QFETCH(QString, system);
        QFETCH(QString, language);
        SettingsStore s(Storage::instance());
        s.setLanguageName(choice);
        // The system locale is passed in, so the result does not depend on the machine running the
        // test.
        const QLocale resolved = s.resolvedLocale(QLocale(system));
        QCOMPARE(QLocale::languageToCode(resolved.language()), language);
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settings_store.moc"
