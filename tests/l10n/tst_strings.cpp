/*
 * Tests the L strings objects directly. It covers plural forms for English and Polish across many
 * counts, and how lookupL maps locale names to one shared LEn or LPl object and rejects other
 * languages with std::invalid_argument. It also covers how resolveLanguage turns a choice plus the
 * system locale into a supported code, and that each object translates through its own catalogue
 * rather than the application-wide translator. The plural test looks up the L method to call by
 * the name in its data row through countMethod, so one test function covers every counting method.
 */
#include "l10n/strings.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

#include <stdexcept>

namespace {

using Count = QString (L::*)(int) const;

// Maps a data-row method name to a pointer to the matching const L member taking an int. An
// unknown name gets a null pointer from QHash::value, which pluralForms stops at with QVERIFY
// before any call.
Count countMethod(const QString &name)
{
    // A function-local static, so the table is built once, on the first call.
    static const QHash<QString, Count> methods = {
        {QStringLiteral("minutesCount"), &L::minutesCount},
        {QStringLiteral("toDoCount"), &L::toDoCount},
        {QStringLiteral("notifLessonsToday"), &L::notifLessonsToday},
        {QStringLiteral("notifThingsDue"), &L::notifThingsDue},
        {QStringLiteral("assignmentsCount"), &L::assignmentsCount},
        {QStringLiteral("inDays"), &L::inDays},
        {QStringLiteral("subjectsCount"), &L::subjectsCount},
        {QStringLiteral("minutesAgo"), &L::minutesAgo},
        {QStringLiteral("hoursAgo"), &L::hoursAgo},
        {QStringLiteral("daysAgo"), &L::daysAgo},
        {QStringLiteral("gradesCount"), &L::gradesCount},
        {QStringLiteral("assignmentsOverdue"), &L::assignmentsOverdue},
    };
    return methods.value(name);
}

} // namespace

class TestStrings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pluralForms_data();
    void pluralForms();
    void lookupByLocale_data();
    void lookupByLocale();
    void lookupRejectsOtherLanguages_data();
    void lookupRejectsOtherLanguages();
    void resolvesLanguageChoice_data();
    void resolvesLanguageChoice();
    void testColon();
    void languagesNeverMixThroughTheGlobalTranslator();
    void plainTextsFallBackToEnglishSource();
};

void TestStrings::pluralForms_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("polish");

    // Each row is tagged as method(n), for example gradesCount(22). The expected texts are read as
    // UTF-8 so Polish letters compare correctly.
    const auto row = [](const char *method, int n, const char *en, const char *pl) {
        QTest::addRow("%s(%d)", method, n) << QString::fromLatin1(method) << n << QString::fromUtf8(en) << QString::fromUtf8(pl);
    };
    // English: one only for exactly 1 (0 is other). Polish: one for 1; few when
    // the last digit is 2-4 except 12-14; many for everything else (0, 5-21, 25...).
    row("minutesCount", 0, "0 minutes", "0 minut");
    row("minutesCount", 1, "1 minute", "1 minuta");
    row("minutesCount", 2, "2 minutes", "2 minuty");
    row("minutesCount", 5, "5 minutes", "5 minut");
    row("toDoCount", 1, "1 to do", "1 do zrobienia");
    row("toDoCount", 3, "3 to do", "3 do zrobienia");
    row("toDoCount", 7, "7 to do", "7 do zrobienia");
    row("notifLessonsToday", 1, "1 lesson today", "Dziś 1 lekcja");
    row("notifLessonsToday", 4, "4 lessons today", "Dziś 4 lekcje");
    row("notifLessonsToday", 8, "8 lessons today", "Dziś 8 lekcji");
    row("notifThingsDue", 1, "1 thing due", "1 zadanie na dziś");
    row("notifThingsDue", 3, "3 things due", "3 zadania na dziś");
    row("notifThingsDue", 13, "13 things due", "13 zadań na dziś");
    row("assignmentsCount", 1, "1 assignment", "1 zadanie");
    row("assignmentsCount", 24, "24 assignments", "24 zadania");
    row("assignmentsCount", 0, "0 assignments", "0 zadań");
    row("inDays", 1, "in 1 day", "za 1 dzień");
    row("inDays", 3, "in 3 days", "za 3 dni");
    row("inDays", 11, "in 11 days", "za 11 dni");
    row("subjectsCount", 1, "1 subject", "1 przedmiot");
    row("subjectsCount", 4, "4 subjects", "4 przedmioty");
    row("subjectsCount", 25, "25 subjects", "25 przedmiotów");
    // For one, minutesAgo and hoursAgo take a different Polish ending (minutę, godzinę) than the
    // counting form minutesCount gives (minuta).
    row("minutesAgo", 1, "1 minute ago", "1 minutę temu");
    row("minutesAgo", 2, "2 minutes ago", "2 minuty temu");
    row("minutesAgo", 59, "59 minutes ago", "59 minut temu");
    row("hoursAgo", 1, "1 hour ago", "1 godzinę temu");
    row("hoursAgo", 22, "22 hours ago", "22 godziny temu");
    row("hoursAgo", 5, "5 hours ago", "5 godzin temu");
    // The English text for exactly 1 holds no number at all, so a form may replace the whole
    // phrase.
    row("daysAgo", 1, "yesterday", "wczoraj");
    row("daysAgo", 2, "2 days ago", "2 dni temu");
    row("daysAgo", 12, "12 days ago", "12 dni temu");
    row("gradesCount", 1, "1 grade", "1 ocena");
    // 12, 13 and 14 end in 2-4 but fall under the teen exception, so Polish uses the many form
    // ocen.
    row("gradesCount", 12, "12 grades", "12 ocen");
    row("gradesCount", 13, "13 grades", "13 ocen");
    row("gradesCount", 14, "14 grades", "14 ocen");
    row("gradesCount", 21, "21 grades", "21 ocen");
    // 22 ends in 2 and is not 12-14, so Polish takes the few form oceny. 21 just above ends in 1
    // but is not exactly 1, so it is many.
    row("gradesCount", 22, "22 grades", "22 oceny");
    row("gradesCount", 101, "101 grades", "101 ocen");
    row("gradesCount", 102, "102 grades", "102 oceny");
    // 112 ends in 2, but its last two digits are 12, so the teen exception gives ocen, not oceny.
    row("gradesCount", 112, "112 grades", "112 ocen");
    // The last two digits of 1004 are 04, so the last digit 4 decides and the form is few.
    row("gradesCount", 1004, "1004 grades", "1004 oceny");
    row("assignmentsOverdue", 1, "1 assignment overdue", "1 zadanie po terminie");
    row("assignmentsOverdue", 2, "2 assignments overdue", "2 zadania po terminie");
    row("assignmentsOverdue", 5, "5 assignments overdue", "5 zadań po terminie");
    row("assignmentsOverdue", 12, "12 assignments overdue", "12 zadań po terminie");
    row("assignmentsOverdue", 22, "22 assignments overdue", "22 zadania po terminie");
}

void TestStrings::pluralForms()
{
    QFETCH(QString, method);
    QFETCH(int, n);
    QFETCH(QString, english);
    QFETCH(QString, polish);

    const Count count = countMethod(method);
    QVERIFY(count);
    // Calls the named member on the object lookupL returns for each language.
    QCOMPARE((lookupL(QStringLiteral("en")).*count)(n), english);
    QCOMPARE((lookupL(QStringLiteral("pl")).*count)(n), polish);
    // A separately made strings object reads the same catalogue.
    QCOMPARE((LPl().*count)(n), polish);
    QCOMPARE((LEn().*count)(n), english);
}

void TestStrings::lookupByLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("polish");

    // Accepted spellings are an underscore or hyphen separator, a region, an encoding suffix and
    // the three-letter code. Each must land on the same language.
    QTest::newRow("en") << "en" << false;
    QTest::newRow("en_US") << "en_US" << false;
    QTest::newRow("en-GB") << "en-GB" << false;
    QTest::newRow("pl") << "pl" << true;
    QTest::newRow("pl_PL") << "pl_PL" << true;
    QTest::newRow("pl-PL") << "pl-PL" << true;
    QTest::newRow("pl_PL.UTF-8") << "pl_PL.UTF-8" << true;
    QTest::newRow("three-letter code") << "pol" << true;
}

void TestStrings::lookupByLocale()
{
    QFETCH(QString, locale);
    QFETCH(bool, polish);

    const L &strings = lookupL(locale);
    QCOMPARE(strings.isPolish(), polish);
    QCOMPARE(strings.localeName(), polish ? QStringLiteral("pl") : QStringLiteral("en"));
    // The dynamic type of the returned object must match as well, not only the isPolish flag.
    QCOMPARE(bool(dynamic_cast<const LPl *>(&strings)), polish);
    QCOMPARE(bool(dynamic_cast<const LEn *>(&strings)), !polish);
    // A second lookup with the same text returns the same address, so lookupL hands out a shared
    // instance rather than building a new one.
    QCOMPARE(&lookupL(locale), &strings);
}

void TestStrings::lookupRejectsOtherLanguages_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("German") << "de";
    QTest::newRow("German region") << "de_DE";
    // The old Hebrew code is rejected like any other language without strings.
    QTest::newRow("Hebrew by its old code") << "iw";
    QTest::newRow("nonsense") << "xx";
    QTest::newRow("empty") << "";
}

void TestStrings::lookupRejectsOtherLanguages()
{
    QFETCH(QString, locale);
    try {
        lookupL(locale);
        // Reached only if lookupL returned instead of throwing.
        QFAIL("no error for a language without strings");
    } catch (const std::invalid_argument &e) {
        // The message must quote the rejected name, for example "de_DE", and the message itself is
        // printed when it does not.
        QVERIFY2(QString::fromUtf8(e.what()).contains(u'"' + locale + u'"'), e.what());
    }
}

void TestStrings::resolvesLanguageChoice_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("resolved");

    // An explicit supported choice wins over the system locale. With system, the locale decides,
    // and a system language without strings falls back to en.
    QTest::newRow("pl on a German system") << "pl" << "de_DE" << "pl";
    QTest::newRow("en on a Polish system") << "en" << "pl_PL" << "en";
    QTest::newRow("system, Polish") << "system" << "pl_PL" << "pl";
    QTest::newRow("system, English") << "system" << "en_US" << "en";
    QTest::newRow("system, German") << "system" << "de_DE" << "en";
    QTest::newRow("system, old Hebrew code") << "system" << "iw_IL" << "en";
    QTest::newRow("system, C locale") << "system" << "C" << "en";
    // fr is not a supported choice, so it is treated like system and the Polish system locale
    // gives pl.
    QTest::newRow("unknown choice follows the system") << "fr" << "pl_PL" << "pl";
}

void TestStrings::resolvesLanguageChoice()
{
    QFETCH(QString, choice);
    QFETCH(QString, system);
    QFETCH(QString, resolved);

    QCOMPARE(resolveLanguage(choice, QLocale(system)), resolved);
    // Whatever is resolved has strings.
    QCOMPARE(lookupL(resolved).localeName(), resolved);
}

void TestStrings::testColon()
{
    QCOMPARE(lookupL(QStringLiteral("en")).testColon(QStringLiteral("Biology")), QStringLiteral("Test: Biology"));
    QCOMPARE(lookupL(QStringLiteral("pl")).testColon(QStringLiteral("Biologia")), QStringLiteral("Sprawdzian: Biologia"));
    // The inserted text is taken literally.
    QCOMPARE(lookupL(QStringLiteral("pl")).testColon(QStringLiteral("%1 %n")), QStringLiteral("Sprawdzian: %1 %n"));
}

void TestStrings::languagesNeverMixThroughTheGlobalTranslator()
{
    // Installs the Polish catalogue as an application-wide translator, to show that it cannot
    // reach the English object.
    QTranslator global;
    QVERIFY(global.load(lookupL(QStringLiteral("pl")).catalogue()));
    QCoreApplication::installTranslator(&global);
    // The global lookup under context L does answer in Polish, so the translator is live, yet the
    // English object still answers in English.
    QCOMPARE(QCoreApplication::translate("L", "%n grades", nullptr, 5), QStringLiteral("5 ocen"));
    QCOMPARE(lookupL(QStringLiteral("en")).gradesCount(5), QStringLiteral("5 grades"));
    QCOMPARE(lookupL(QStringLiteral("en")).testColon(QStringLiteral("X")), QStringLiteral("Test: X"));
    // Removed so that the second half runs with only the English catalogue installed.
    QCoreApplication::removeTranslator(&global);

    QTranslator english;
    QVERIFY(english.load(lookupL(QStringLiteral("en")).catalogue()));
    QCoreApplication::installTranslator(&english);
    // The reverse case: an installed English catalogue does not turn the Polish object's output
    // into English.
    QCOMPARE(lookupL(QStringLiteral("pl")).gradesCount(5), QStringLiteral("5 ocen"));
    QCoreApplication::removeTranslator(&english);
}

void TestStrings::plainTextsFallBackToEnglishSource()
{
    const L &en = lookupL(QStringLiteral("en"));
    const L &pl = lookupL(QStringLiteral("pl"));
    // translate looks up the context and source in the object's own catalogue. For English the
    // result is the source text itself.
    QCOMPARE(en.translate("Fmt", "No deadline"), QStringLiteral("No deadline"));
    QCOMPARE(pl.translate("Fmt", "No deadline"), QStringLiteral("Bez terminu"));
    // A context and source missing from the catalogue come back as the source text, not as an
    // empty string.
    QCOMPARE(pl.translate("Nowhere", "Not in the catalogue"), QStringLiteral("Not in the catalogue"));
}

QTEST_GUILESS_MAIN(TestStrings)
#include "tst_strings.moc"
