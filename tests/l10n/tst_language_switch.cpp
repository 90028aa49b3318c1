/*
 * Checks that a LanguageSwitcher bound to a view's QML engine retranslates a loaded, shown view in
 * place. The test loads LanguageProbe.qml in English, switches to Polish and back, and reads the
 * text of named QML items through textOf after each step. Along the way it checks that the default
 * QLocale, toolkit texts under the QPlatformTheme context and strings objects fetched with lookupL
 * follow the switch. It also checks that an unsupported language throws and leaves the view as it
 * was.
 */
#include "l10n/fmt.h"
#include "l10n/strings.h"
#include "language_switcher.h"

#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

class TestLanguageSwitch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shownViewFollowsTheLanguageAtOnce();
};

namespace {

QString textOf(QQuickView &view, const char *name)
{
    auto *item = view.rootObject()->findChild<QQuickItem *>(QString::fromLatin1(name));
    // When no item has that object name, this returns a marker naming it instead, so a missing
    // item fails the QCOMPARE with a readable unequal text.
    return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

} // namespace

void TestLanguageSwitch::shownViewFollowsTheLanguageAtOnce()
{
    QQuickView view;
    LanguageSwitcher switcher(view.engine());
    QSignalSpy changed(&switcher, &LanguageSwitcher::languageChanged);
    switcher.setLanguage(QStringLiteral("en"));
    view.setSource(QUrl::fromLocalFile(QStringLiteral(TOLLO_L10N_TEST_DIR "/LanguageProbe.qml")));
    QCOMPARE(view.status(), QQuickView::Ready);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(textOf(view, "day"), QStringLiteral("Tomorrow"));
    QCOMPARE(textOf(view, "count"), QStringLiteral("5 assignments"));

    // The same view, no reload: every translated binding is Polish at once.
    switcher.setLanguage(QStringLiteral("pl_PL"));
    // A region form such as pl_PL is reduced to its language code, so language() reports pl.
    QCOMPARE(switcher.language(), QStringLiteral("pl"));
    QCOMPARE(textOf(view, "day"), QStringLiteral("Jutro"));
    QCOMPARE(textOf(view, "count"), QStringLiteral("5 zadań"));
    view.rootObject()->setProperty("count", 2);
    QCOMPARE(textOf(view, "count"), QStringLiteral("2 zadania"));
    QCOMPARE(QLocale().language(), QLocale::Polish);
    // The toolkit's own texts (dialog buttons) follow too.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Anuluj"));

    // Strings objects made after the switch speak the new language.
    const L &strings = lookupL(switcher.language());
    QCOMPARE(strings.gradesCount(5), QStringLiteral("5 ocen"));
    QCOMPARE(Fmt(strings).deadline(std::nullopt), QStringLiteral("Bez terminu"));

    // An unsupported language changes nothing.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, switcher.setLanguage(QStringLiteral("de")));
    QCOMPARE(textOf(view, "day"), QStringLiteral("Jutro"));

    switcher.setLanguage(QStringLiteral("en"));
    QCOMPARE(textOf(view, "day"), QStringLiteral("Tomorrow"));
    QCOMPARE(textOf(view, "count"), QStringLiteral("2 assignments"));
    QCOMPARE(QCoreApplication::translate("Fmt", "Tomorrow"), QStringLiteral("Tomorrow"));
    QCOMPARE(QLocale().language(), QLocale::English);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

    // Choosing the language already shown does nothing.
    switcher.setLanguage(QStringLiteral("en_GB"));
    // There are three emissions: the first en, pl_PL, and the return to en. The rejected de and
    // en_GB, which resolves to the en already shown, add none.
    QCOMPARE(changed.count(), 3);
}

QTEST_MAIN(TestLanguageSwitch)
#include "tst_language_switch.moc"
