#include "accent_picker.h"
#include "accessibility_check.h"
#include "app_fixture.h"
#include "contrast_check.h"
#include "fake_notifications.h"
#include "theme.h"
#include "view_main.h"

#include "demo.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDirIterator>
#include <QFile>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>

// Opened links land here instead of in the system's browser or mail program.
class LinkCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

// The settings screen, the accent picker and the style gallery in the real
// window of the app: first over the sample school, then signed in.
class TestSettings : public QObject
{
    Q_OBJECT

    AppFixture m_app;
    LinkCatcher m_links;

    QQuickWindow *window() const { return m_app.window(); }
    // Popups live beside the content, so look from the very top.
    QQuickItem *top() const
    {
        QQuickItem *i = window()->contentItem();
        while (i->parentItem())
            i = i->parentItem();
        return i;
    }
    QQuickItem *item(const char *name) const { return AppFixture::find(top(), QLatin1String(name)); }
    QQuickItem *in(QQuickItem *from, const char *name) const { return AppFixture::find(from, QLatin1String(name)); }
    QString text(const char *name) const
    {
        QQuickItem *i = item(name);
        return i ? i->property("text").toString() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    QStringList texts() const { return AppFixture::visibleTexts(top()); }
    QObject *popup(const char *name) const { return window()->findChild<QObject *>(QLatin1String(name)); }
    static bool opened(QObject *popup) { return popup && popup->property("opened").toBool(); }
    SettingsStore &settings() { return m_app.app->settings(); }
    CurrentTheme *theme() { return CurrentTheme::of(&m_app.app->engine()); }
    QObject *shell() const { return item("mainShell"); }
    QObject *rootStack() const { return shell()->property("rootStack").value<QObject *>(); }
    int depth() const { return rootStack()->property("depth").toInt(); }

    void setLook(int width, bool dark, LanguageChoice language, int height = 800)
    {
        m_app.setLook(width, dark, language, height);
    }

    void openSettings()
    {
        settled();
        if (AppFixture::shown(item("settingsScreen")))
            return;
        QMetaObject::invokeMethod(shell(), "showSettings");
        QTRY_VERIFY(AppFixture::shown(item("settingsScreen")));
        settled();
    }

    // The root stack has finished its transition.
    void settled() { QTRY_VERIFY(!rootStack()->property("busy").toBool()); }

    // Back to the shell, Today shown.
    void closeAbove()
    {
        QMetaObject::invokeMethod(shell(), "openTab", Q_ARG(QVariant, 0));
        QTRY_COMPARE(depth(), 1);
        settled();
    }

    // Scrolls the list around `target` so that it is in the middle of the view.
    static void centre(QQuickItem *target)
    {
        for (QQuickItem *up = target->parentItem(); up; up = up->parentItem()) {
            if (!up->inherits("QQuickFlickable"))
                continue;
            auto *content = up->property("contentItem").value<QQuickItem *>();
            const QRectF r = target->mapRectToItem(content, QRectF(0, 0, target->width(), target->height()));
            const qreal maxY = qMax<qreal>(0, up->property("contentHeight").toReal() - up->height());
            up->setProperty("contentY", qBound<qreal>(0, r.center().y() - up->height() / 2, maxY));
            break;
        }
    }

    // Scrolls `target` into view, then clicks it as a student would.
    void tap(QQuickItem *target)
    {
        QVERIFY2(target, "nothing to tap");
        centre(target);
        // Positioners lay out just before a frame; a student never clicks before one.
        QSignalSpy frames(target->window(), &QQuickWindow::frameSwapped);
        target->window()->update();
        QTRY_VERIFY(!frames.isEmpty());
        AppFixture::click(target);
    }
    void tap(const char *name) { tap(item(name)); }

    // Scrolls a list to its very end.
    static void scrollToEnd(QQuickItem *list)
    {
        list->setProperty("contentY", qMax<qreal>(0, list->property("contentHeight").toReal() - list->height()));
    }

    void activate()
    {
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
    }

    // The accent picker, opened from the custom swatch.
    QObject *openPicker()
    {
        QQuickItem *custom = item("customSwatch");
        if (!custom)
            return nullptr;
        item("settingsList")->setProperty("contentY", 0);
        tap(custom);
        QObject *picker = popup("accentPicker");
        if (picker)
            QTest::qWaitFor([picker] { return opened(picker); });
        return opened(picker) ? picker : nullptr;
    }

    void closePopup(QObject *p)
    {
        QMetaObject::invokeMethod(p, "close");
        QTRY_VERIFY(!p->property("visible").toBool());
    }

    void typeHex(const QString &hex)
    {
        QQuickItem *field = item("hexField");
        field->forceActiveFocus();
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window(), Qt::Key_Backspace);
        for (const QChar c : hex)
            QTest::keyClick(window(), c.toLatin1());
    }

    // Every colour of the window's items that is one of `colors`, with where it is.
    static void collectColours(QQuickItem *from, const QList<QColor> &colors, QStringList &found)
    {
        // A preset swatch shows its own colour, whatever the accent.
        if (from->objectName().startsWith(QLatin1String("swatch")))
            return;
        for (const char *property : {"color", "tone"}) {
            const QVariant v = from->property(property);
            if (v.metaType() == QMetaType::fromType<QColor>() && colors.contains(v.value<QColor>()))
                found << AccessibilityCheck::describe(from) + QLatin1Char('.') + QLatin1String(property);
        }
        if (from->inherits("QQuickRectangle")) {
            const QObject *border = from->property("border").value<QObject *>();
            if (border && border->property("width").toReal() > 0 && colors.contains(border->property("color").value<QColor>()))
                found << AccessibilityCheck::describe(from) + QStringLiteral(".border");
        }
        for (QQuickItem *child : from->childItems())
            collectColours(child, colors, found);
    }

private Q_SLOTS:
    void initTestCase()
    {
        AccessibilityCheck::activate();
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_links, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &m_links, "open");
        m_app.secretService = QStringLiteral("TolloSettingsTest-%1").arg(QCoreApplication::applicationPid());
        // Signed out: the sample school is the way in.
        m_app.startInSampleSchool(SchoolTime::fromWall(2025, 3, 10, 11, 20));
        QVERIFY(!QTest::currentTestFailed());
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        m_app.stop();
    }

    void init()
    {
        if (!QTest::currentTestFunction() || !m_app.app)
            return;
        setLook(1024, false, LanguageChoice::en);
        settings().setCustomAccent(SettingsStore::defaultCustomAccent);
        settings().setAccent(AccentTheme::gold);
        settings().setStyle(TolloStyle::original);
    }

    // The sample school has no notification switches, no way to erase an account
    // and no school portal; the account section offers the way out of the demo.
    void sampleSchoolLayout()
    {
        openSettings();
        QVERIFY(AppFixture::shown(item("demoNotificationsSection")));
        QVERIFY(!AppFixture::shown(item("notificationsSection")));
        for (const char *absent : {"remindersSwitch", "eraseRow", "portalRow", "signOutRow"})
            QVERIFY2(!AppFixture::shown(item(absent)), absent);
        for (const char *present : {"leaveDemoRow", "demoLine", "clearPhotosRow", "privacyRow", "supportRow", "releaseNotesRow"})
            QVERIFY2(AppFixture::shown(item(present)), present);
        const QStringList shown = texts();
        for (const char *expected : {"Notifications & Calendar", "Off in the demo", "Demo: sample data, not a real account",
                                     "Leave demo and sign in", "Version", "0.2.0", "support@tollo.app", "Classic", "Gold"})
            QVERIFY2(shown.contains(QLatin1String(expected)), expected);
        // The overdue switch speaks of overdue work where a missed deadline is late.
        QCOMPARE(m_app.app->state().missedDeadlineIsLate(), true);
        QCOMPARE(in(item("showOverdueSwitch"), "switchTitle")->property("text").toString(), QStringLiteral("Show overdue homework"));
        closeAbove();
    }

    // The switch shows the state's filter and sets it; refused changes are not possible here.
    void overdueSwitchSetsTheFilter()
    {
        openSettings();
        AppState &state = m_app.app->state();
        QVERIFY(state.showOverdue());
        QQuickItem *toggle = item("showOverdueSwitch");
        QCOMPARE(toggle->property("on").toBool(), true);
        tap(toggle);
        QTRY_VERIFY(!state.showOverdue());
        QCOMPARE(toggle->property("on").toBool(), false);
        tap(toggle);
        QTRY_VERIFY(state.showOverdue());
        closeAbove();
    }

    // Language, mode, accent and style, each chosen on the screen: each takes
    // effect at once, before any event is processed, and each survives a restart.
    void everyChoiceTakesEffectAtOnceAndSurvivesARestart()
    {
        openSettings();
        // Mode: dark.
        QVERIFY(!theme()->dark());
        tap(item("mode2"));
        QVERIFY(theme()->dark());
        QCOMPARE(settings().appearance(), AppAppearance::dark);
        QCOMPARE(item("mode2")->property("marked").toBool(), true);

        // Language: Polish, the screen's own headings included.
        tap(item("language2"));
        QCOMPARE(settings().language(), LanguageChoice::pl);
        QStringList shown = texts();
        for (const char *polish : {"Ustawienia", "Wygląd", "Motyw", "Język", "Kolor akcentu", "Zadania", "Dane i pamięć",
                                   "Konto", "O aplikacji", "Styl aplikacji", "Jak w systemie", "Ciemny", "Systemowy", "Polski"})
            QVERIFY2(shown.contains(QString::fromUtf8(polish)), polish);
        for (const char *english : {"Settings", "Appearance", "Mode", "Language", "Accent", "About"})
            QVERIFY2(!shown.contains(QLatin1String(english)), english);

        // Accent: crimson, the fifth swatch.
        tap(item("swatch4"));
        QCOMPARE(settings().accent(), AccentTheme::crimson);
        QCOMPARE(theme()->tollo()->accent(), QColor::fromRgba(0xFFD64252));
        QCOMPARE(text("accentName"), QStringLiteral("Karmazynowy"));
        QVERIFY(item("swatch4")->property("selected").toBool());
        QVERIFY(!item("swatch0")->property("selected").toBool());

        // Style: Magazine, through the gallery.
        tap(item("styleRow"));
        QTRY_VERIFY(AppFixture::shown(item("styleGallery")));
        settled();
        tap(in(item("styleCard_editorial"), "styleTitle"));
        QTRY_VERIFY(AppFixture::shown(item("useStyleButton")));
        QCOMPARE(text("useStyleButton"), QString::fromUtf8("Użyj stylu Magazyn"));
        tap(item("useStyleButton"));
        QCOMPARE(settings().style(), TolloStyle::editorial);
        QCOMPARE(theme()->tollo()->style(), QStringLiteral("editorial"));
        QTRY_VERIFY(AppFixture::shown(item("settingsScreen")));
        QCOMPARE(in(item("styleRow"), "rowSubtitle")->property("text").toString(), QStringLiteral("Magazyn"));
        closeAbove();
        QTRY_VERIFY(AppFixture::shown(item("styledToday")));
        QCOMPARE(text("styledTitle"), QString::fromUtf8("Tu zaczyna się dobry dzień."));

        // A restart brings all four back.
        const QDateTime now = m_app.now;
        m_app.stop();
        QVERIFY(m_app.start(now));
        QTRY_VERIFY(AppFixture::shown(item("todayScreen")));
        QCOMPARE(settings().appearance(), AppAppearance::dark);
        QCOMPARE(settings().language(), LanguageChoice::pl);
        QCOMPARE(settings().accent(), AccentTheme::crimson);
        QCOMPARE(settings().style(), TolloStyle::editorial);
        QVERIFY(theme()->dark());
        QCOMPARE(theme()->tollo()->accent(), QColor::fromRgba(0xFFD64252));
        QTRY_VERIFY(AppFixture::shown(item("styledToday")));
        QCOMPARE(text("styledTitle"), QString::fromUtf8("Tu zaczyna się dobry dzień."));
        openSettings();
        QCOMPARE(in(item("settingsScreen"), "titleBarTitle")->property("text").toString(), QStringLiteral("Ustawienia"));
        QVERIFY(item("swatch4")->property("selected").toBool());
        QVERIFY(item("mode2")->property("marked").toBool());
        QVERIFY(item("language2")->property("marked").toBool());
        QCOMPARE(in(item("styleRow"), "rowSubtitle")->property("text").toString(), QStringLiteral("Magazyn"));

        // Back to the classic look for the other tests.
        tap(item("language1"));
        tap(item("mode1"));
        tap(item("swatch0"));
        settings().setStyle(TolloStyle::original);
        QCOMPARE(in(item("settingsScreen"), "titleBarTitle")->property("text").toString(), QStringLiteral("Settings"));
        QVERIFY(!theme()->dark());
        closeAbove();
    }

    // Choosing an accent repaints every screen before any event is processed:
    // no item of any tab, of the shell or of the settings keeps the old colour.
    void newAccentRepaintsEveryScreenAtOnce()
    {
        // Not gold: gold is also the colour of subjects without a name.
        settings().setAccent(AccentTheme::violet);
        // Build every screen that exists, then come back to the settings.
        for (int tab = 0; tab < 5; ++tab)
            QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, tab));
        QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, 0));
        openSettings();
        const QColor oldAccent = theme()->tollo()->accent();
        const QColor oldInk = theme()->tollo()->readableAccent();
        const QColor oldIndicator = theme()->navigationIndicator();
        QStringList before;
        collectColours(top(), {oldAccent, oldInk, oldIndicator}, before);
        QVERIFY2(before.size() > 8, qPrintable(before.join('\n')));

        QObject *picker = openPicker();
        QVERIFY(picker);
        typeHex(QStringLiteral("1E9E6B"));
        tap(item("useAccent"));
        // No event loop turn in between.
        const QColor newAccent = QColor::fromRgb(0x1E9E6B);
        QCOMPARE(theme()->tollo()->accent(), newAccent);
        QStringList stale;
        collectColours(top(), {oldAccent, oldInk, oldIndicator}, stale);
        QVERIFY2(stale.isEmpty(), qPrintable(stale.join('\n')));
        QStringList fresh;
        collectColours(top(), {newAccent, theme()->tollo()->readableAccent(), theme()->navigationIndicator()}, fresh);
        QVERIFY2(fresh.size() >= before.size() - 2, qPrintable(fresh.join('\n')));
        QTRY_VERIFY(!picker->property("visible").toBool());

        tap(item("swatch0"));
        closeAbove();
    }

    // The picker opens on the stored custom colour even while a preset is in use,
    // and only "Use colour" changes the setting.
    void pickerOpensOnTheStoredColourAndCancelChangesNothing_data()
    {
        QTest::addColumn<QString>("close");
        QTest::newRow("cancel") << QStringLiteral("cancel");
        QTest::newRow("escape") << QStringLiteral("escape");
        QTest::newRow("outside") << QStringLiteral("outside");
    }

    void pickerOpensOnTheStoredColourAndCancelChangesNothing()
    {
        QFETCH(QString, close);
        openSettings();
        activate();
        QVERIFY(!settings().usesCustomAccent());
        QCOMPARE(settings().customAccent(), 0xFF3385E6u);
        QQuickItem *custom = item("customSwatch");
        // Not in use: the colour wheel, not the colour.
        QVERIFY(custom->property("rainbow").toBool());
        QObject *picker = openPicker();
        QVERIFY(picker);
        QCOMPARE(text("hexField"), QStringLiteral("3385E6"));
        QCOMPARE(in(item("hueGroup"), "sliderValue")->property("text").toString(), QStringLiteral("213°"));

        typeHex(QStringLiteral("aa0011"));
        QCOMPARE(item("accentPreview")->property("color").value<QColor>(), QColor::fromRgb(0xAA0011));
        if (close == QLatin1String("cancel")) {
            tap(item("cancelAccent"));
        } else if (close == QLatin1String("escape")) {
            QTest::keyClick(window(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, QPoint(5, window()->height() - 5));
        }
        QTRY_VERIFY(!picker->property("visible").toBool());
        // Nothing stored, and the page is still there.
        QCOMPARE(settings().usesCustomAccent(), false);
        QCOMPARE(settings().customAccent(), 0xFF3385E6u);
        QCOMPARE(settings().accent(), AccentTheme::gold);
        QVERIFY(AppFixture::shown(item("settingsScreen")));
        QCOMPARE(depth(), 2);

        // Opened again, it starts afresh.
        picker = openPicker();
        QVERIFY(picker);
        QCOMPARE(text("hexField"), QStringLiteral("3385E6"));
        closePopup(picker);
        closeAbove();
    }

    // The code field takes six hexadecimal digits at most: a longer paste or
    // other characters are refused whole; fewer digits change nothing.
    void codeFieldRefusesWhatIsNotACode_data()
    {
        QTest::addColumn<QString>("paste");
        QTest::addColumn<QString>("expected");
        QTest::newRow("seven digits") << QStringLiteral("1234567") << QStringLiteral("3385E6");
        QTest::newRow("not hexadecimal") << QStringLiteral("12G456") << QStringLiteral("3385E6");
        QTest::newRow("with a hash") << QStringLiteral("#123456") << QStringLiteral("3385E6");
        QTest::newRow("six digits") << QStringLiteral("00ff00") << QStringLiteral("00ff00");
    }

    void codeFieldRefusesWhatIsNotACode()
    {
        QFETCH(QString, paste);
        QFETCH(QString, expected);
        openSettings();
        activate();
        QObject *picker = openPicker();
        QVERIFY(picker);
        QQuickItem *field = item("hexField");
        field->forceActiveFocus();
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(paste);
        QTest::keyClick(window(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->property("text").toString(), expected);
        const QColor preview = item("accentPreview")->property("color").value<QColor>();
        QCOMPARE(AccentPicker::code(preview), expected.toUpper());

        // Fewer than six digits leave the colour as it is.
        QTest::keyClick(window(), Qt::Key_Backspace);
        QCOMPARE(item("accentPreview")->property("color").value<QColor>(), preview);
        closePopup(picker);
        closeAbove();
    }

    // A grey code resets the hue: the hue slider then moves without changing
    // the colour. Lower-case digits stay as typed until a slider moves.
    void greyCodeAndLowerCaseDigits()
    {
        openSettings();
        activate();
        QObject *picker = openPicker();
        QVERIFY(picker);
        typeHex(QStringLiteral("808080"));
        QCOMPARE(in(item("hueGroup"), "sliderValue")->property("text").toString(), QStringLiteral("0°"));
        QCOMPARE(in(item("saturationGroup"), "sliderValue")->property("text").toString(), QStringLiteral("0%"));
        QQuickItem *hue = item("hueSlider");
        hue->forceActiveFocus();
        for (int i = 0; i < 40; ++i)
            QTest::keyClick(window(), Qt::Key_Right);
        QCOMPARE(in(item("hueGroup"), "sliderValue")->property("text").toString(), QStringLiteral("40°"));
        QCOMPARE(item("accentPreview")->property("color").value<QColor>(), QColor::fromRgb(0x808080));
        QCOMPARE(text("hexField"), QStringLiteral("808080"));

        typeHex(QStringLiteral("ff88aa"));
        QCOMPARE(text("hexField"), QStringLiteral("ff88aa"));
        QCOMPARE(item("accentPreview")->property("color").value<QColor>(), QColor::fromRgb(0xFF88AA));
        item("brightnessSlider")->forceActiveFocus();
        QTest::keyClick(window(), Qt::Key_Left);
        const QString moved = text("hexField");
        QCOMPARE(moved, moved.toUpper());
        QCOMPARE(moved, AccentPicker::code(item("accentPreview")->property("color").value<QColor>()));
        QVERIFY(moved != QLatin1String("FF88AA"));

        // Used: stored opaque, the custom swatch in use with a check, no preset marked.
        tap(item("useAccent"));
        QTRY_VERIFY(!picker->property("visible").toBool());
        QVERIFY(settings().usesCustomAccent());
        QCOMPARE(AccentPicker::code(QColor::fromRgba(settings().customAccent())), moved);
        QCOMPARE(settings().customAccent() >> 24, 0xFFu);
        QQuickItem *custom = item("customSwatch");
        QVERIFY(custom->property("selected").toBool());
        QVERIFY(!custom->property("rainbow").toBool());
        for (int i = 0; i < 7; ++i)
            QVERIFY(!item(qPrintable(QStringLiteral("swatch%1").arg(i)))->property("selected").toBool());
        QCOMPARE(text("accentName"), QStringLiteral("Custom"));

        // A preset again; the custom colour stays for next time.
        tap(item("swatch1"));
        QCOMPARE(settings().accent(), AccentTheme::ocean);
        QVERIFY(!settings().usesCustomAccent());
        QCOMPARE(AccentPicker::code(QColor::fromRgba(settings().customAccent())), moved);
        picker = openPicker();
        QCOMPARE(text("hexField"), moved);
        closePopup(picker);
        tap(item("swatch0"));
        closeAbove();
    }

    // Tab reaches every control of the settings; Enter and Space press them;
    // Escape closes the picker first, then the page.
    void keyboardReachesEveryControl()
    {
        setLook(360, false, LanguageChoice::en, 560);
        openSettings();
        activate();
        QQuickItem *list = item("settingsList");
        item("backButton")->forceActiveFocus(Qt::TabFocusReason);
        QSet<QString> reached;
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(window(), Qt::Key_Tab);
            QQuickItem *focus = window()->activeFocusItem();
            QVERIFY(focus);
            if (!list->isAncestorOf(focus))
                continue;
            reached << focus->objectName();
            const QRectF seen = focus->mapRectToItem(list, QRectF(0, 0, focus->width(), focus->height()));
            QTRY_VERIFY2(seen.top() >= 0 && seen.bottom() <= list->height(),
                         qPrintable(QStringLiteral("%1 out of view").arg(focus->objectName())));
        }
        for (const char *name : {"styleRow", "mode0", "mode1", "mode2", "language0", "language1", "language2", "swatch0",
                                 "swatch6", "customSwatch", "showOverdueSwitch", "clearPhotosRow", "leaveDemoRow",
                                 "privacyRow", "supportRow", "releaseNotesRow"})
            QVERIFY2(reached.contains(QLatin1String(name)), name);

        item("mode2")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(theme()->dark());
        item("mode1")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key_Space);
        QVERIFY(!theme()->dark());
        item("swatch2")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key_Enter);
        QCOMPARE(settings().accent(), AccentTheme::violet);
        item("swatch0")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key_Space);
        QCOMPARE(settings().accent(), AccentTheme::gold);

        // A change of language keeps the keyboard on the chosen language, and Tab goes on from there.
        item("language2")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key_Space);
        QCOMPARE(settings().language(), LanguageChoice::pl);
        QTRY_COMPARE(window()->activeFocusItem(), item("language2"));
        QTest::keyClick(window(), Qt::Key_Tab);
        QTRY_COMPARE(window()->activeFocusItem()->objectName(), QStringLiteral("swatch0"));
        item("language1")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key_Space);
        QCOMPARE(settings().language(), LanguageChoice::en);
        QTRY_COMPARE(window()->activeFocusItem(), item("language1"));

        // The picker: Enter opens it, Tab walks it, Escape closes it and only it.
        item("customSwatch")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key_Return);
        QObject *picker = popup("accentPicker");
        QTRY_VERIFY(opened(picker));
        QSet<QString> inPicker;
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(window(), Qt::Key_Tab);
            if (QQuickItem *focus = window()->activeFocusItem())
                inPicker << focus->objectName();
        }
        for (const char *name : {"hueSlider", "saturationSlider", "brightnessSlider", "hexField", "cancelAccent", "useAccent"})
            QVERIFY2(inPicker.contains(QLatin1String(name)), name);
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!picker->property("visible").toBool());
        QCOMPARE(depth(), 2);
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_COMPARE(depth(), 1);
    }

    // The gallery opens on the style in use; another style shows the button
    // that applies it, the one in use says so; narrow windows stack the cards.
    void styleGallery()
    {
        setLook(1024, false, LanguageChoice::en);
        openSettings();
        tap(item("styleRow"));
        QTRY_VERIFY(AppFixture::shown(item("styleGallery")));
        settled();
        QVERIFY(AppFixture::shown(item("currentStyleLine")));
        QVERIFY(!AppFixture::shown(item("useStyleButton")));
        QCOMPARE(item("styleChoice")->property("displayText").toString(), QStringLiteral("Classic"));
        QCOMPARE(item("styleGallery")->property("columns").toInt(), 3);
        QAccessibleInterface *classic = QAccessible::queryAccessibleInterface(item("styleCard_original"));
        QCOMPARE(classic->text(QAccessible::Name), QStringLiteral("Classic"));
        QVERIFY(classic->text(QAccessible::Description).endsWith(QStringLiteral("Current style, selected for preview")));

        tap(in(item("styleCard_focus"), "styleTitle"));
        QTRY_VERIFY(AppFixture::shown(item("useStyleButton")));
        QCOMPARE(text("useStyleButton"), QStringLiteral("Use Focus"));
        QCOMPARE(item("styleChoice")->property("displayText").toString(), QStringLiteral("Focus"));
        QVERIFY(QAccessible::queryAccessibleInterface(item("styleCard_original"))->text(QAccessible::Description).endsWith(QStringLiteral("Current style")));
        QVERIFY(QAccessible::queryAccessibleInterface(item("styleCard_focus"))->text(QAccessible::Description).endsWith(QStringLiteral("Selected for preview")));
        QVERIFY(QAccessible::queryAccessibleInterface(item("styleCard_timeline"))->text(QAccessible::Description).endsWith(QStringLiteral("Not selected")));
        // Nothing is stored until the button is pressed.
        QCOMPARE(settings().style(), TolloStyle::original);

        // Choosing the current style again shows the line instead of the button.
        tap(in(item("styleCard_original"), "styleTitle"));
        QTRY_VERIFY(AppFixture::shown(item("currentStyleLine")));
        QVERIFY(!AppFixture::shown(item("useStyleButton")));

        // Narrower than one card: one column.
        window()->resize(360, 640);
        QTRY_COMPARE(item("styleGallery")->property("columns").toInt(), 1);
        closeAbove();
    }

    // The links about the app open in the system's browser and mail program.
    void aboutLinksOpenOutside()
    {
        openSettings();
        m_links.opened.clear();
        for (const char *row : {"privacyRow", "supportRow", "releaseNotesRow"}) {
            scrollToEnd(item("settingsList"));
            QTRY_VERIFY(AppFixture::shown(item(row)));
            QMetaObject::invokeMethod(item(row), "clicked");
        }
        QCOMPARE(m_links.opened, (QList<QUrl>{QUrl(QStringLiteral("https://tollo.app/privacy")),
                                              QUrl(QStringLiteral("mailto:support@tollo.app")),
                                              QUrl(QStringLiteral("https://tollo.app/releases"))}));
        closeAbove();
    }

    // Clearing the chat photos deletes this account's photo files at once, one
    // still waiting to be written too, and says so until the page is opened again.
    void clearingChatPhotos()
    {
        ChatStore &chats = m_app.app->chats();
        const QString dir = m_app.dir.filePath(QStringLiteral("data"));
        const auto filesNamed = [&](const QString &name) {
            QStringList out;
            for (QDirIterator it(dir, {name + QLatin1Char('*')}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
                out << it.next();
            return out;
        };
        const QString stored = chats.storeAttachment("stored photo");
        chats.flush();
        QVERIFY(!filesNamed(stored).isEmpty());
        QFile other(dir + QStringLiteral("/tollo_other.json"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        openSettings();
        QQuickItem *row = item("clearPhotosRow");
        QCOMPARE(row->property("title").toString(), QStringLiteral("Clear cached chat photos"));
        // A large photo keeps the writer busy; the next one still waits when the row is clicked.
        const QString large = chats.storeAttachment(QByteArray(24 << 20, 'l'));
        const QString queued = chats.storeAttachment("queued photo");
        QMetaObject::invokeMethod(row, "clicked");
        QVERIFY2(!chats.attachment(queued), "a cleared photo is still served");
        chats.flush();
        for (const QString &name : {stored, large, queued})
            QVERIFY2(filesNamed(name).isEmpty(), qPrintable(filesNamed(name).join(QLatin1Char(' '))));
        QVERIFY(other.exists());
        QCOMPARE(row->property("title").toString(), QStringLiteral("Cleared cached photos"));
        QVERIFY(!row->isEnabled());
        closeAbove();
        openSettings();
        QCOMPARE(item("clearPhotosRow")->property("title").toString(), QStringLiteral("Clear cached chat photos"));
        closeAbove();
    }

    // A screen reader gets a name for every control and text of the settings,
    // the picker and the gallery, in both languages.
    void screenReaderGetsEverything_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("language");
        QTest::newRow("narrow en") << 360 << int(LanguageChoice::en);
        QTest::newRow("wide pl") << 1280 << int(LanguageChoice::pl);
    }

    void screenReaderGetsEverything()
    {
        QFETCH(int, width);
        QFETCH(int, language);
        setLook(width, false, LanguageChoice(language));
        openSettings();
        TOLLO_VERIFY_ACCESSIBLE(window());
        // Switches, choices and swatches say their state.
        QAccessibleInterface *overdue = QAccessible::queryAccessibleInterface(item("showOverdueSwitch"));
        QVERIFY(overdue->state().checkable && overdue->state().checked);
        QAccessibleInterface *light = QAccessible::queryAccessibleInterface(item("mode1"));
        QCOMPARE(light->role(), QAccessible::RadioButton);
        QVERIFY(light->state().checked);
        QVERIFY(QAccessible::queryAccessibleInterface(item("swatch0"))->state().selected);

        QObject *picker = openPicker();
        QVERIFY(picker);
        TOLLO_VERIFY_ACCESSIBLE(window());
        QCOMPARE(QAccessible::queryAccessibleInterface(item("hueSlider"))->text(QAccessible::Description), QStringLiteral("213°"));
        closePopup(picker);

        tap(item("styleRow"));
        QTRY_VERIFY(AppFixture::shown(item("styleGallery")));
        settled();
        TOLLO_VERIFY_ACCESSIBLE(window());
        closeAbove();
    }

    void screenshots_data()
    {
        AppFixture::addLookRows();
    }

    void screenshots()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        QFETCH(int, language);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        setLook(width, dark, LanguageChoice(language), width < 840 ? 560 : 900);
        openSettings();
        item("settingsList")->forceActiveFocus();
        // The pointer rests on the title bar, not on a row it would highlight.
        QTest::mouseMove(window(), QPoint(width / 2, 4));
        TOLLO_VERIFY_CONTRAST(top(), dark);
        AppFixture::screenshot(window(), QStringLiteral("settings-") + tag);
        scrollToEnd(item("settingsList"));
        TOLLO_VERIFY_CONTRAST(top(), dark);
        AppFixture::screenshot(window(), QStringLiteral("settings-end-") + tag);

        QObject *picker = openPicker();
        QVERIFY(picker);
        TOLLO_VERIFY_CONTRAST(top(), dark);
        AppFixture::screenshot(window(), QStringLiteral("picker-") + tag);
        closePopup(picker);

        tap(item("styleRow"));
        QTRY_VERIFY(AppFixture::shown(item("styleGallery")));
        settled();
        tap(in(item("styleCard_original"), "styleTitle"));
        item("styleGalleryList")->forceActiveFocus();
        QTest::mouseMove(window(), QPoint(width / 2, 4));
        TOLLO_VERIFY_CONTRAST(top(), dark);
        AppFixture::screenshot(window(), QStringLiteral("gallery-") + tag);
        closeAbove();
    }

    // Leaving the sample school from the settings closes them and shows the sign-in screen.
    void leaveDemo()
    {
        openSettings();
        scrollToEnd(item("settingsList"));
        QTRY_VERIFY(AppFixture::shown(item("leaveDemoRow")));
        QMetaObject::invokeMethod(item("leaveDemoRow"), "clicked");
        QTRY_VERIFY(AppFixture::shown(item("loginScreen")));
        QVERIFY(!item("settingsScreen"));
        QVERIFY(!m_app.app->state().isDemo());
    }

    // Signed in: the notification switches ask the system first; refused, the
    // switch stays off and the hint shows. The account can be erased, after asking.
    void signedIn()
    {
        const QDateTime now = m_app.now;
        m_app.stop();
        AppFixture fresh;
        fresh.secretService = QStringLiteral("TolloSettingsSignedIn-%1").arg(QCoreApplication::applicationPid());
        StorageOptions options;
        options.settingsFile = fresh.dir.filePath(QStringLiteral("prefs.ini"));
        options.directory = fresh.dir.filePath(QStringLiteral("data"));
        QDir().mkpath(*options.directory);
        options.secretService = fresh.secretService;
        {
            AuthStore auth(Storage::open(options));
            awaitSync(auth.save(QStringLiteral("token-for-the-settings-test")));
            SchoolCache::save({}, {}, {}, now, DemoSchool::user());
            // Stored on from an earlier session, with no service to answer now.
            Storage::instance().preferences().setValue(QLatin1String(PrefKeys::dailyDigestEnabled), true);
        }
        // Where the keeper is installed the switch for it is offered.
        IntegrationsStore::setKeeperProgram(QStringLiteral(TOLLO_BACKGROUND_BIN));
        const auto forgetKeeper = qScopeGuard([] { IntegrationsStore::setKeeperProgram({}); });
        QVERIFY(fresh.start(now));
        fresh.app->settings().setLanguage(LanguageChoice::en);
        fresh.app->settings().setAppearance(AppAppearance::light);
        QQuickWindow *w = fresh.window();
        w->resize(1024, 900);
        const auto find = [w](const char *name) {
            QQuickItem *i = w->contentItem();
            while (i->parentItem())
                i = i->parentItem();
            return AppFixture::find(i, QLatin1String(name));
        };
        QTRY_VERIFY(AppFixture::shown(find("todayScreen")));
        QMetaObject::invokeMethod(find("mainShell"), "showSettings");
        QTRY_VERIFY(AppFixture::shown(find("settingsScreen")));

        for (const char *present : {"notificationsSection", "remindersSwitch", "eraseRow", "portalRow", "signOutRow", "profileRow"})
            QVERIFY2(AppFixture::shown(find(present)), present);
        for (const char *absent : {"demoNotificationsSection", "leaveDemoRow", "demoLine"})
            QVERIFY2(!AppFixture::shown(find(absent)), absent);
        QCOMPARE(find("profileName")->property("text").toString(), DemoSchool::user().fullName());
        QVERIFY(AppFixture::shown(find("remindWhileClosedSwitch")));
        QVERIFY(!find("remindWhileClosedSwitch")->property("on").toBool());

        // The digest is stored on and no service answered at start: the student is told at once.
        QTRY_VERIFY(AppFixture::shown(find("permissionHint")));
        QCOMPARE(find("permissionHintText")->property("text").toString(),
                 QStringLiteral("No notification service answers on this desktop, so Tollo can't show notifications. Start one, then turn this on again."));

        // No notification service: refused, off, and the hint says so.
        IntegrationsStore &integrations = fresh.app->integrations();
        QMetaObject::invokeMethod(find("remindersSwitch"), "clicked");
        QTRY_VERIFY(integrations.permissionDenied());
        QVERIFY(!integrations.reminders());
        QVERIFY(!find("remindersSwitch")->property("on").toBool());
        QTRY_VERIFY(AppFixture::shown(find("permissionHint")));
        QCOMPARE(find("permissionHintText")->property("text").toString(),
                 QStringLiteral("No notification service answers on this desktop, so Tollo can't show notifications. Start one, then turn this on again."));
        QCOMPARE(find("notificationsSection")->property("footer").toString(), QStringLiteral("Tollo sends these while it is open."));
        centre(find("notificationsSection"));
        AppFixture::screenshot(w, QStringLiteral("settings-signed-in-refused-wide-light-en"));

        // With the service: on, and the hint turns to what may still keep notes away.
        FakeNotifications service;
        QVERIFY(service.start());
        for (const char *name : {"changeAlertsSwitch", "remindersSwitch"})
            tap(find(name));
        QTRY_VERIFY(integrations.changeAlerts() && integrations.reminders() && integrations.dailyDigest());
        for (const char *name : {"changeAlertsSwitch", "remindersSwitch", "dailyDigestSwitch"})
            QVERIFY2(find(name)->property("on").toBool(), name);
        QTRY_COMPARE(find("permissionHintText")->property("text").toString(),
                     QStringLiteral("Nothing appears? Check that your desktop allows notifications from Tollo and is not set to do not disturb."));
        QVERIFY(AppFixture::shown(find("permissionHint")));
        centre(find("notificationsSection"));
        AppFixture::screenshot(w, QStringLiteral("settings-notifications-wide-light-en"));
        fresh.app->settings().setLanguage(LanguageChoice::pl);
        QTRY_COMPARE(find("notificationsSection")->property("footer").toString(), QStringLiteral("Tollo wysyła je, gdy jest otwarty."));
        QTRY_COMPARE(find("permissionHintText")->property("text").toString(),
                     QStringLiteral("Nic się nie pojawia? Sprawdź, czy pulpit zezwala na powiadomienia Tollo i czy nie jest włączony tryb „Nie przeszkadzać”."));
        QCOMPARE(find("remindWhileClosedSwitch")->property("title").toString(), QStringLiteral("Przypominaj, gdy Tollo jest zamknięty"));
        centre(find("notificationsSection"));
        AppFixture::screenshot(w, QStringLiteral("settings-notifications-wide-light-pl"));
        // The narrow window, both languages and both themes.
        w->resize(360, 560);
        for (const LanguageChoice language : {LanguageChoice::en, LanguageChoice::pl}) {
            for (const AppAppearance appearance : {AppAppearance::light, AppAppearance::dark}) {
                fresh.app->settings().setLanguage(language);
                fresh.app->settings().setAppearance(appearance);
                QTest::qWait(150);
                centre(find("remindWhileClosedSwitch"));
                AppFixture::screenshot(w, QStringLiteral("settings-notifications-360-%1-%2")
                                              .arg(appearance == AppAppearance::dark ? QStringLiteral("dark") : QStringLiteral("light"),
                                                   language == LanguageChoice::pl ? QStringLiteral("pl") : QStringLiteral("en")));
            }
        }
        w->resize(1024, 900);
        fresh.app->settings().setAppearance(AppAppearance::light);
        fresh.app->settings().setLanguage(LanguageChoice::en);
        QTRY_COMPARE(find("permissionHintText")->property("text").toString().left(16), QStringLiteral("Nothing appears?"));

        QMetaObject::invokeMethod(find("dailyDigestSwitch"), "clicked");
        QTRY_VERIFY(!integrations.dailyDigest());
        QVERIFY(integrations.reminders());
        // Everything off: nothing to hint at.
        for (const char *name : {"changeAlertsSwitch", "remindersSwitch"})
            QMetaObject::invokeMethod(find(name), "clicked");
        QTRY_VERIFY(!AppFixture::shown(find("permissionHint")));

        // The portal opens the school's front page.
        m_links.opened.clear();
        QMetaObject::invokeMethod(find("portalRow"), "clicked");
        QCOMPARE(m_links.opened, QList<QUrl>{QUrl(QStringLiteral("https://127.0.0.1:2/"))});

        // Erasing asks first; cancelling changes nothing.
        QMetaObject::invokeMethod(find("eraseRow"), "clicked");
        QObject *erase = w->findChild<QObject *>(QStringLiteral("eraseDialog"));
        QTRY_VERIFY(opened(erase));
        QCOMPARE(erase->property("title").toString(), QStringLiteral("Remove this account's local data?"));
        TOLLO_VERIFY_ACCESSIBLE(w);
        QMetaObject::invokeMethod(find("confirmCancel"), "clicked");
        QTRY_VERIFY(!erase->property("visible").toBool());
        QVERIFY(!fresh.app->state().needsSignIn());
        QVERIFY(fresh.app->auth().token());
        QVERIFY(AppFixture::shown(find("settingsScreen")));

        // Confirmed: signed out everywhere, the sign-in screen shows.
        QMetaObject::invokeMethod(find("eraseRow"), "clicked");
        QTRY_VERIFY(opened(erase));
        QMetaObject::invokeMethod(find("confirmAction"), "clicked");
        QTRY_VERIFY_WITH_TIMEOUT(fresh.app->state().needsSignIn(), 20000);
        QTRY_VERIFY(!fresh.app->signOut().running());
        QVERIFY(!fresh.app->auth().token());
        QVERIFY(!integrations.reminders());
        QTRY_VERIFY(AppFixture::shown(find("loginScreen")));
        fresh.stop();
    }
};

TOLLO_VIEW_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
