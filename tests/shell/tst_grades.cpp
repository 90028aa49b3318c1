#include "accessibility_check.h"
#include "app_fixture.h"
#include "view_main.h"

#include "demo.h"
#include "fake_eskra.h"
#include "theme.h"

#include <QFile>
#include <QQuickItem>
#include <QScopeGuard>

using namespace std::chrono_literals;

// The Grades tab of the real app over the sample school: seven subjects with
// one mark each (Mathematics 8, Physics 7, English Literature 9, Biology 6,
// Computer Science 9, History 7, Chemistry 8). The refresh tests sign in to
// the school stand-in instead, whose grades the test can change.
class TestGrades : public QObject
{
    Q_OBJECT

    AppFixture m_app;
    // The tab signed in to the school stand-in, for the refresh tests.
    std::optional<TestTls> m_tls;
    std::unique_ptr<FakeEskra> m_school;
    // Created only on the first refresh row and kept for the remaining rows.
    std::unique_ptr<AppFixture> m_signedIn;

    QQuickItem *item(const char *name) const { return m_app.item(QLatin1String(name)); }
    QString text(const char *name) const
    {
        QQuickItem *i = item(name);
        // A missing item yields a "<no name>" string rather than a null dereference, so a failed
        // QCOMPARE names the item that was not found.
        return i ? i->property("text").toString() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    QString textIn(QQuickItem *from, const char *name) const
    {
        QQuickItem *i = AppFixture::find(from, QLatin1String(name));
        return i ? i->property("text").toString() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    QStringList texts() const { return AppFixture::visibleTexts(m_app.window()->contentItem()); }
    QObject *shell() const { return item("mainShell"); }
    const TolloColors &colours() const { return CurrentTheme::of(&m_app.app->engine())->tollo()->colors(); }

    // Tab 3 of the main shell is the Grades tab; the call goes through QML's select method as a
    // tap on the tab bar would.
    void selectTab(int tab) { QMetaObject::invokeMethod(shell(), "select", Q_ARG(QVariant, tab)); }

    void setLook(int width, bool dark, LanguageChoice language, int height = 900)
    {
        m_app.setLook(width, dark, language, height);
    }

    // Only cards shown on screen are returned, in visual order, which the checks of names and
    // columns depend on.
    QList<QQuickItem *> cards() const { return AppFixture::shownItems(item("subjectCards"), QStringLiteral("subjectCard")); }
    QQuickItem *card(const QString &name) const
    {
        for (QQuickItem *c : cards())
            if (c->property("name").toString() == name)
                return c;
        // Null when no shown card has that name; callers verify the result before clicking it.
        return nullptr;
    }

    void showGrades()
    {
        selectTab(3);
        QTRY_VERIFY(AppFixture::shown(item("gradesScreen")));
    }

    // The subject page of a course, opened from its card.
    void openSubject(const QString &name)
    {
        showGrades();
        QQuickItem *c = card(name);
        // QVERIFY returns only from this helper, so callers check QTest::currentTestFailed after
        // calling it.
        QVERIFY2(c, qPrintable(name));
        AppFixture::click(c);
        QTRY_VERIFY(AppFixture::shown(item("subjectGradesScreen")));
        // The page may open before its title is bound, so the title is awaited too and not read
        // once.
        QTRY_COMPARE(item("subjectGradesScreen")->property("title").toString(), name);
    }

    void closeSubject()
    {
        // Key clicks only reach an active window, so activation must finish before Escape is sent.
        m_app.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_app.window()));
        QTest::keyClick(m_app.window(), Qt::Key_Escape);
        QTRY_VERIFY(!item("subjectGradesScreen"));
        QTRY_VERIFY(AppFixture::shown(item("gradesScreen")));
    }

    void chooseTarget(int index)
    {
        QQuickItem *box = item("targetChoice");
        QVERIFY(box);
        box->setProperty("currentIndex", index);
        // Setting currentIndex alone does not emit activated; invoking it sends the choice to the
        // app as a user's pick would.
        QMetaObject::invokeMethod(box, "activated", Q_ARG(int, index));
    }

    // The app signed in to the school stand-in, on the Grades tab at the
    // smallest window. It takes the place of the sample school's app, so the
    // tests that use it come last.
    void startSignedIn()
    {
        // The sample app is stopped first, so two app instances never run at once.
        m_app.stop();
        m_tls = TestTls::generate();
        QVERIFY(m_tls);
        m_school = std::make_unique<FakeEskra>();
        m_school->setFixtureDir(QStringLiteral(TOLLO_FIXTURES "/eskra"));
        QVERIFY(m_school->start(*m_tls));
        m_signedIn = std::make_unique<AppFixture>();
        AppFixture &app = *m_signedIn;
        // The process id makes the secret-store name unique, so runs in separate processes keep
        // separate tokens.
        app.secretService = QStringLiteral("TolloGradesSignedIn-%1").arg(QCoreApplication::applicationPid());
        // The connection trusts the generated certificate and gives five seconds for each of its
        // two timeouts; the fixed time matches the sample school's.
        QVERIFY(app.startSignedIn(EskraConnection{m_school->origin(), {m_tls->certificate}, 5s, 5s}, QString::fromLatin1(FakeEskra::defaultToken),
                                  SchoolTime::fromWall(2025, 3, 10, 11, 20)));
        app.app->settings().setLanguage(LanguageChoice::en);
        app.window()->resize(360, 560);
        QTRY_VERIFY_WITH_TIMEOUT(!app.app->state().refreshing() && app.app->state().lastUpdated(), 20000);
        QMetaObject::invokeMethod(app.item(QStringLiteral("mainShell")), "select", Q_ARG(QVariant, 3));
        QTRY_VERIFY(AppFixture::shown(app.item(QStringLiteral("gradesScreen"))));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Accessibility is switched on before the app starts, so the accessible interfaces queried
        // later exist.
        AccessibilityCheck::activate();
        m_app.startInSampleSchool(SchoolTime::fromWall(2025, 3, 10, 11, 20));
        QVERIFY(!QTest::currentTestFailed());
        setLook(1024, false, LanguageChoice::en);
        showGrades();
    }

    void cleanupTestCase()
    {
        m_app.stop();
        if (m_signedIn) {
            // The token saved at sign-in is cleared from the secret store before the app stops.
            awaitSync(m_signedIn->app->auth().clear());
            m_signedIn->stop();
        }
    }

    // The hero and the cards say what the rules make of the sample grades, in their colours.
    void overviewFollowsTheRules()
    {
        setLook(1024, false, LanguageChoice::en);
        showGrades();
        // The seven marks add up to 54, and 54 / 7 = 7.71 is shown as 7.7.
        QCOMPARE(text("heroAverage"), QStringLiteral("7.7"));
        QCOMPARE(text("heroGrades"), QStringLiteral("7 grades"));
        QCOMPARE(text("heroSubjects"), QStringLiteral("7 subjects"));
        QCOMPARE(text("heroStrongest"), QStringLiteral("Strongest: Computer Science 9.0\u00A0of\u00A09"));
        QCOMPARE(text("heroMostToGain"), QStringLiteral("Most to gain: Biology 6.0\u00A0of\u00A09"));
        QVERIFY(!AppFixture::shown(item("heroTargetLine")));
        // 7.7 rounds to 8: the ring is drawn in the colour of good marks.
        QCOMPARE(item("heroRing")->property("color").value<QColor>().rgba(), colours().good().rgba());
        // The ring fills the average's share of the top mark 9: 54 / 7 / 9 ≈ 0.857.
        QCOMPARE(item("heroRing")->property("fraction").toDouble(), 54.0 / 7 / 9);

        QStringList names, averages;
        for (QQuickItem *c : cards()) {
            names << c->property("name").toString();
            averages << textIn(c, "subjectAverage");
            const QColor shown = AppFixture::find(c, QStringLiteral("subjectAverage"))->property("color").value<QColor>();
            // The colour is looked up by the first character of the average, for example "6" from
            // "6.0".
            QCOMPARE(shown.rgba(), colours().gradeValue(textIn(c, "subjectAverage").left(1)).rgba());
            // One mark each: no line of recent marks, no trend.
            QVERIFY(!AppFixture::shown(AppFixture::find(c, QStringLiteral("sparkline"))));
            QVERIFY(!AppFixture::shown(AppFixture::find(c, QStringLiteral("trendBadge"))));
        }
        // The cards are in alphabetical order, not in the order the overview comment lists the
        // marks.
        QCOMPARE(names, (QStringList{"Biology", "Chemistry", "Computer Science", "English Literature", "History",
                                     "Mathematics", "Physics"}));
        QCOMPARE(averages, (QStringList{"6.0", "8.0", "9.0", "9.0", "7.0", "8.0", "7.0"}));
        // A middle mark is in the plain text colour, a high one in green.
        QCOMPARE(AppFixture::find(card("Biology"), QStringLiteral("subjectAverage"))->property("color").value<QColor>().rgba(),
                 colours().plainText().rgba());
        QCOMPARE(AppFixture::find(card("Chemistry"), QStringLiteral("subjectAverage"))->property("color").value<QColor>().rgba(),
                 colours().good().rgba());
        // The sample school's update time equals the fixed clock, so it reads as just now.
        QVERIFY(texts().contains(QStringLiteral("Updated just now")));
    }

    void cardsInOneOrTwoColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("twoColumns");
        QTest::newRow("narrow") << 600 << false;
        QTest::newRow("wide") << 1280 << true;
    }

    void cardsInOneOrTwoColumns()
    {
        QFETCH(int, width);
        QFETCH(bool, twoColumns);
        setLook(width, false, LanguageChoice::en);
        const QList<QQuickItem *> shown = cards();
        QCOMPARE(shown.size(), 7);
        // Two columns put the second card on the first card's row; in one column it sits below.
        QTRY_COMPARE(shown[1]->y() == shown[0]->y(), twoColumns);
        if (twoColumns)
            QCOMPARE(shown[1]->x() - shown[0]->x(), shown[0]->width() + 16);
    }

    // Ctrl+F reaches the search; a value keeps only the grades holding it, a
    // course name keeps the course, and Clear brings the subjects back.
    void searchFiltersSubjects()
    {
        setLook(1024, false, LanguageChoice::en);
        showGrades();
        m_app.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_app.window()));
        QQuickItem *search = item("gradeSearch");
        // The Ctrl+F shortcut needs the active window checked just above.
        QTest::keyClick(m_app.window(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(search->hasActiveFocus());

        // Searching for "9" matches grade values: the two subjects with a 9 show one row each, and
        // the overview is hidden while results show.
        QTest::keyClick(m_app.window(), Qt::Key_9);
        QTRY_VERIFY(AppFixture::shown(item("gradeResults")));
        QStringList sections;
        for (QQuickItem *s : AppFixture::shownItems(item("gradeResults"), QStringLiteral("resultSection")))
            sections << s->property("title").toString() + QStringLiteral(": ")
                    + QString::number(AppFixture::shownItems(s, QStringLiteral("gradeRow")).size());
        QCOMPARE(sections, (QStringList{"Computer Science: 1", "English Literature: 1"}));
        QVERIFY(!AppFixture::shown(item("gradesOverview")));

        // Upper case "BIO" still finds Biology, so matching ignores case.
        search->setProperty("text", QStringLiteral("BIO"));
        QTRY_COMPARE(AppFixture::shownItems(item("gradeResults"), QStringLiteral("resultSection")).size(), 1);
        QQuickItem *row = AppFixture::shownItems(item("gradeResults"), QStringLiteral("gradeRow")).value(0);
        QCOMPARE(textIn(row, "gradeTitle"), QStringLiteral("Cell division worksheet"));
        QCOMPARE(textIn(row, "gradeDetails"), QStringLiteral("Term 1 · Dr Silva"));
        QCOMPARE(textIn(row, "gradeComment"), QStringLiteral("Neat work. Watch the labels on diagram 3 next time."));
        QCOMPARE(textIn(row, "gradeChipText"), QStringLiteral("6"));

        search->setProperty("text", QStringLiteral("zzz"));
        QTRY_VERIFY(AppFixture::shown(item("gradesNoMatches")));
        QCOMPARE(textIn(item("gradesNoMatches"), "emptyStateTitle"), QStringLiteral("No matches"));

        AppFixture::click(item("clearSearch"));
        QTRY_VERIFY(AppFixture::shown(item("gradesOverview")));
        // Clear empties the field and hides itself once there is no text.
        QCOMPARE(search->property("text").toString(), QString());
        QVERIFY(!AppFixture::shown(item("clearSearch")));
    }

    // A target shows what the rules work out, the number of next marks stays
    // within 1 to 10, and the target survives a restart.
    void targetGoalAndRestart()
    {
        setLook(1024, false, LanguageChoice::en);
        openSubject(QStringLiteral("Physics"));
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(text("subjectAverageLine"), QStringLiteral("Average 7.0\u00A0of\u00A09"));
        QCOMPARE(textIn(item("goalSection"), "sectionFooter"), QStringLiteral("Set a target to track your progress in Physics."));
        QCOMPARE(item("targetChoice")->property("displayText").toString(), QStringLiteral("Set target"));

        // Physics has one 7; a target of 8 over the next three marks needs (8 × 4 − 7) / 3 = 8.33.
        chooseTarget(2);
        QTRY_COMPARE(m_app.app->state().target(QStringLiteral("Physics")), std::optional<int>(8));
        QTRY_VERIFY(AppFixture::shown(item("goalSummary")));
        QVERIFY(!AppFixture::shown(AppFixture::find(item("goalSection"), QStringLiteral("sectionFooter"))));
        QCOMPARE(item("targetChoice")->property("displayText").toString(), QStringLiteral("8 of 9"));
        QCOMPARE(text("goalOutcome"),
                 QStringLiteral("To reach your target of 8, you need an average of 8.4 or better over your next 3 marks."));
        QCOMPARE(text("nextMarks"), QStringLiteral("Next marks: 3"));
        // (7 − 1) / (8 − 1) of the way.
        QCOMPARE(item("goalProgress")->property("value").toDouble(), 6.0 / 7);
        QCOMPARE(text("whatIfAdvice"), QStringLiteral("To reach your target of 8, you need 9 or better on your next mark."));

        // Two marks: (8 × 3 − 7) / 2 = 8.5.
        AppFixture::click(item("fewerMarks"));
        QTRY_COMPARE(text("goalOutcome"),
                     QStringLiteral("To reach your target of 8, you need an average of 8.5 or better over your next 2 marks."));
        // One mark: 8 × 2 − 7 = 9, worded as a single next mark.
        AppFixture::click(item("fewerMarks"));
        QTRY_COMPARE(text("goalOutcome"), QStringLiteral("To reach your target of 8, you need 9 or better on your next mark."));
        QCOMPARE(text("nextMarks"), QStringLiteral("Next marks: 1"));
        // The count stops at 1: the button is disabled, and the click after this leaves it at 1.
        QVERIFY(!item("fewerMarks")->isEnabled());
        AppFixture::click(item("fewerMarks"));
        QCOMPARE(text("nextMarks"), QStringLiteral("Next marks: 1"));
        // Twelve clicks from 1 would pass 10; the count stops at 10 and the button is disabled
        // there.
        for (int i = 0; i < 12; ++i)
            AppFixture::click(item("moreMarks"));
        QTRY_COMPARE(text("nextMarks"), QStringLiteral("Next marks: 10"));
        QVERIFY(!item("moreMarks")->isEnabled());
        QVERIFY(item("fewerMarks")->isEnabled());

        // The hero names what the next mark must be.
        closeSubject();
        // The hero repeats the one-mark result: a 9 lifts Physics to 8.
        QCOMPARE(text("heroTargetLine"), QStringLiteral("Physics: a 9 on the next assessment reaches your 8"));
        QCOMPARE(textIn(card("Physics"), "subjectTarget"), QStringLiteral("Target 8"));

        // A restart keeps the target.
        const QDateTime now = m_app.now;
        m_app.stop();
        QVERIFY(m_app.start(now));
        // A restart opens on the Today tab, so Grades is selected again below.
        QTRY_VERIFY(AppFixture::shown(item("todayScreen")));
        QCOMPARE(m_app.app->state().target(QStringLiteral("Physics")), std::optional<int>(8));
        setLook(1024, false, LanguageChoice::en);
        showGrades();
        QTRY_COMPARE(text("heroTargetLine"), QStringLiteral("Physics: a 9 on the next assessment reaches your 8"));

        // "No target" takes it away and brings the footnote back.
        openSubject(QStringLiteral("Physics"));
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(AppFixture::shown(item("goalSummary")));
        QCOMPARE(item("targetChoice")->property("displayText").toString(), QStringLiteral("8 of 9"));
        // Index 0 is the no-target entry, which clears the stored target to nullopt.
        chooseTarget(0);
        QTRY_VERIFY(!AppFixture::shown(item("goalSummary")));
        QCOMPARE(m_app.app->state().target(QStringLiteral("Physics")), std::nullopt);
        QCOMPARE(textIn(item("goalSection"), "sectionFooter"), QStringLiteral("Set a target to track your progress in Physics."));
        QVERIFY(!AppFixture::shown(item("whatIfAdvice")));
        closeSubject();
        QVERIFY(!AppFixture::shown(item("heroTargetLine")));
    }

    // A desktop set to large text: the hero gives the average and what it is
    // out of in words, above the facts, in place of the ring.
    void largeTextHeroInWords()
    {
        setLook(1024, false, LanguageChoice::en);
        showGrades();
        const QFont usual = QGuiApplication::font();
        // The guard puts the usual font back even if a check fails, so later tests do not run in
        // large text.
        const auto restore = qScopeGuard([usual] { QGuiApplication::setFont(usual); });
        QVERIFY(AppFixture::shown(item("heroRing")));
        QVERIFY(!AppFixture::shown(item("heroOutOf")));
        QFont large = usual;
        // 20 points is enough to switch the hero from the ring to the worded average.
        large.setPointSizeF(20);
        QGuiApplication::setFont(large);
        QTRY_VERIFY(!AppFixture::shown(item("heroRing")));
        QCOMPARE(text("heroAverageLarge"), QStringLiteral("7.7"));
        QCOMPARE(text("heroOutOf"), QStringLiteral("Overall average out of 9"));
        // The facts sit under the average, not beside it.
        QVERIFY(item("heroGrades")->mapToScene(QPointF()).y() > item("heroOutOf")->mapToScene(QPointF()).y());
        QCOMPARE(QAccessible::queryAccessibleInterface(item("heroAverageLarge"))->text(QAccessible::Name),
                 QStringLiteral("Overall average 7.7 of 9"));
        AppFixture::screenshot(m_app.window(), QStringLiteral("grades-large-text"));
        // Switching to Polish updates the line while it is on screen.
        m_app.app->settings().setLanguage(LanguageChoice::pl);
        QTRY_COMPARE(text("heroOutOf"), QString::fromUtf8("Średnia ogólna w skali do 9"));
        m_app.app->settings().setLanguage(LanguageChoice::en);
        QGuiApplication::setFont(usual);
        QTRY_VERIFY(AppFixture::shown(item("heroRing")));
    }

    // The slider starts at 7; moving it projects the average with one more mark.
    void whatIfFollowsTheSlider()
    {
        setLook(1024, false, LanguageChoice::en);
        openSubject(QStringLiteral("Biology"));
        QVERIFY(!QTest::currentTestFailed());
        QQuickItem *slider = item("whatIfSlider");
        QVERIFY(slider);
        // The slider starts at 7 whatever the subject's marks; Biology has a single 6.
        QCOMPARE(slider->property("value").toInt(), 7);
        QCOMPARE(text("whatIfScore"), QStringLiteral("7 of 9"));
        // (7 + 6) / 2.
        QCOMPARE(text("whatIfProjection"), QStringLiteral("6.5\u00A0of\u00A09"));
        QCOMPARE(text("whatIfChange"), QStringLiteral("0.5 higher"));

        m_app.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_app.window()));
        slider->forceActiveFocus(Qt::TabFocusReason);
        // Two steps right from 7 reach 9: (9 + 6) / 2 = 7.5, 1.5 above 6.0.
        QTest::keyClick(m_app.window(), Qt::Key_Right);
        QTest::keyClick(m_app.window(), Qt::Key_Right);
        QTRY_COMPARE(text("whatIfScore"), QStringLiteral("9 of 9"));
        QCOMPARE(text("whatIfProjection"), QStringLiteral("7.5\u00A0of\u00A09"));
        QCOMPARE(text("whatIfChange"), QStringLiteral("1.5 higher"));
        QCOMPARE(QAccessible::queryAccessibleInterface(slider)->text(QAccessible::Name), QStringLiteral("Next grade: 9 of 9"));

        // A 6 leaves the average where it is: no change is named.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(m_app.window(), Qt::Key_Left);
        QTRY_COMPARE(text("whatIfScore"), QStringLiteral("6 of 9"));
        QCOMPARE(text("whatIfProjection"), QStringLiteral("6.0\u00A0of\u00A09"));
        QVERIFY(!AppFixture::shown(item("whatIfChange")));
        // Five more steps left from 6 reach 1: (1 + 6) / 2 = 3.5, 2.5 below 6.0.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(m_app.window(), Qt::Key_Left);
        QTRY_COMPARE(text("whatIfChange"), QStringLiteral("2.5 lower"));
        closeSubject();
    }

    // Tab at the smallest window reaches every control of the tab and of the
    // subject page, each scrolled into view as it gets the focus.
    void keyboardReachesEveryControl_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QStringList>("controls");
        const QStringList cards{"Biology", "Chemistry", "Computer Science", "English Literature", "History", "Mathematics", "Physics"};
        QStringList tab{"gradeSearch"};
        for (const QString &name : cards)
            tab << QStringLiteral("subjectCard ") + name;
        // Tabbing starts from the account button and from the back button and must reach every
        // control in the list below.
        QTest::newRow("grades tab") << QString() << "gradesList" << "accountButton" << tab;
        QTest::newRow("subject page") << "Physics" << "subjectGradesList" << "backButton"
                                      << QStringList{"targetChoice", "fewerMarks", "moreMarks", "whatIfSlider"};
    }

    void keyboardReachesEveryControl()
    {
        QFETCH(QString, subject);
        QFETCH(QString, list);
        QFETCH(QString, from);
        QFETCH(QStringList, controls);
        setLook(360, false, LanguageChoice::en, 560);
        // With a target the page has the buttons for the number of next marks.
        m_app.app->state().setTarget(8, QStringLiteral("Physics"));
        const auto cleanup = qScopeGuard([this] { m_app.app->state().setTarget(std::nullopt, QStringLiteral("Physics")); });
        if (subject.isEmpty())
            showGrades();
        else
            openSubject(subject);
        QVERIFY(!QTest::currentTestFailed());
        QQuickItem *screen = item(subject.isEmpty() ? "gradesScreen" : "subjectGradesScreen");
        QQuickItem *flick = AppFixture::find(screen, list);
        QVERIFY(flick);
        m_app.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_app.window()));
        AppFixture::find(screen, from)->forceActiveFocus(Qt::TabFocusReason);
        QStringList reached;
        // Thirty Tab presses are more than one round of either list, so the focus has to come back
        // to the starting item.
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(m_app.window(), Qt::Key_Tab);
            QQuickItem *focus = m_app.window()->activeFocusItem();
            QVERIFY(focus);
            if (focus == AppFixture::find(screen, from))
                reached << from;
            // A text field's focus sits in its editor.
            while (focus && focus != flick && focus->objectName().isEmpty())
                focus = focus->parentItem();
            // Focus outside the scrolling list, such as the account or back button, only counts as
            // the starting item.
            if (!focus || !flick->isAncestorOf(focus))
                continue;
            // All cards share one object name, so each one is told apart by its subject.
            const QString name = focus->objectName() == QLatin1String("subjectCard")
                ? QStringLiteral("subjectCard ") + focus->property("name").toString()
                : focus->objectName();
            if (!reached.contains(name))
                reached << name;
            // The focused control must lie wholly inside the visible part of the list, which shows
            // it was scrolled into view.
            const QRectF seen = focus->mapRectToItem(flick, QRectF(0, 0, focus->width(), focus->height()));
            QTRY_VERIFY2(seen.top() >= 0 && seen.bottom() <= flick->height(), qPrintable(name + QStringLiteral(" out of view")));
        }
        QVERIFY2(reached.contains(from), qPrintable(from + QStringLiteral(" never came round again")));
        for (const QString &control : controls)
            QVERIFY2(reached.contains(control), qPrintable(control + QStringLiteral(" not reached: ") + reached.join(", ")));
        if (!subject.isEmpty())
            closeSubject();
    }

    // Enter, Return and Space open a subject from its card and press the
    // page's buttons; Escape goes back to the tab.
    void keysActivateAndEscapeGoesBack_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void keysActivateAndEscapeGoesBack()
    {
        QFETCH(int, key);
        setLook(1024, false, LanguageChoice::en);
        m_app.app->state().setTarget(8, QStringLiteral("Physics"));
        const auto cleanup = qScopeGuard([this] { m_app.app->state().setTarget(std::nullopt, QStringLiteral("Physics")); });
        showGrades();
        m_app.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_app.window()));
        QQuickItem *physics = card(QStringLiteral("Physics"));
        QVERIFY(physics);
        physics->forceActiveFocus(Qt::TabFocusReason);
        // The key is sent to the focused card, so Return, Enter and Space each have to open it.
        QTest::keyClick(m_app.window(), Qt::Key(key));
        QTRY_VERIFY(AppFixture::shown(item("subjectGradesScreen")));
        QTRY_COMPARE(item("subjectGradesScreen")->property("title").toString(), QStringLiteral("Physics"));

        // A target was set above, so the count of next marks starts at 3.
        QCOMPARE(text("nextMarks"), QStringLiteral("Next marks: 3"));
        item("moreMarks")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_app.window(), Qt::Key(key));
        QTRY_COMPARE(text("nextMarks"), QStringLiteral("Next marks: 4"));
        item("fewerMarks")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_app.window(), Qt::Key(key));
        QTRY_COMPARE(text("nextMarks"), QStringLiteral("Next marks: 3"));

        // Escape closes the subject page and goes back to the tab.
        QTest::keyClick(m_app.window(), Qt::Key_Escape);
        QTRY_VERIFY(!item("subjectGradesScreen"));
        QTRY_VERIFY(AppFixture::shown(item("gradesScreen")));
    }

    // A screen reader gets a name for every control and every text, in both languages.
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
        showGrades();
        TOLLO_VERIFY_ACCESSIBLE(m_app.window());
        QAccessibleInterface *ring = QAccessible::queryAccessibleInterface(item("heroRing"));
        // Polish shows the average with a decimal comma.
        QCOMPARE(ring->text(QAccessible::Name), language == int(LanguageChoice::en) ? QStringLiteral("Overall average 7.7 of 9")
                                                                                     : QString::fromUtf8("Średnia ogólna 7,7 z 9"));

        m_app.app->state().setTarget(8, QStringLiteral("Physics"));
        // The cards are made anew for the target: open the new one.
        QTRY_VERIFY(card(QStringLiteral("Physics")) && !card(QStringLiteral("Physics"))->property("targetText").toString().isEmpty());
        openSubject(QStringLiteral("Physics"));
        QVERIFY(!QTest::currentTestFailed());
        TOLLO_VERIFY_ACCESSIBLE(m_app.window());
        closeSubject();
        m_app.app->state().setTarget(std::nullopt, QStringLiteral("Physics"));
        // English is restored for the tests that follow, after the Polish row.
        m_app.app->settings().setLanguage(LanguageChoice::en);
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
        // Windows narrower than 840 are shot at height 560, the others at 900.
        setLook(width, dark, LanguageChoice(language), width < 840 ? 560 : 900);
        // A Biology target of 7 puts a target line in the shots.
        m_app.app->state().setTarget(7, QStringLiteral("Biology"));
        showGrades();
        item("gradesList")->forceActiveFocus();
        // No hover left on a card.
        QTest::mouseMove(m_app.window(), QPoint(width - 2, 2));
        AppFixture::screenshot(m_app.window(), QStringLiteral("grades-") + tag);
        openSubject(QStringLiteral("Biology"));
        QVERIFY(!QTest::currentTestFailed());
        item("subjectGradesList")->forceActiveFocus();
        AppFixture::screenshot(m_app.window(), QStringLiteral("grades-subject-") + tag);
        closeSubject();
        m_app.app->state().setTarget(std::nullopt, QStringLiteral("Biology"));
    }

    // A student whose school has posted no grades: the empty state; after a
    // refresh that cannot reach the school, the load-issue card with its retry.
    void noGradesSaysWhy()
    {
        const QDateTime now = m_app.now;
        m_app.stop();
        AppFixture fresh;
        fresh.secretService = QStringLiteral("TolloGradesEmpty-%1").arg(QCoreApplication::applicationPid());
        StorageOptions options;
        options.settingsFile = fresh.dir.filePath(QStringLiteral("prefs.ini"));
        options.directory = fresh.dir.filePath(QStringLiteral("data"));
        QDir().mkpath(*options.directory);
        // Own settings file, data directory and secret-store name, so this app shares no state
        // with the sample school.
        options.secretService = fresh.secretService;
        {
            AuthStore auth(Storage::open(options));
            awaitSync(auth.save(QStringLiteral("token-for-the-empty-grades-test")));
            SchoolCache::save({}, {}, {}, now, DemoSchool::user());
        }

        QVERIFY(fresh.start(now));
        fresh.app->settings().setLanguage(LanguageChoice::en);
        fresh.window()->resize(360, 560);
        QMetaObject::invokeMethod(fresh.findIn(fresh.window(), QStringLiteral("mainShell")), "select", Q_ARG(QVariant, 3));
        QQuickItem *empty = fresh.findIn(fresh.window(), QStringLiteral("gradesEmpty"));
        QTRY_VERIFY(AppFixture::shown(empty));
        QCOMPARE(AppFixture::find(empty, QStringLiteral("emptyStateTitle"))->property("text").toString(), QStringLiteral("No grades yet"));
        QCOMPARE(AppFixture::find(empty, QStringLiteral("emptyStateMessage"))->property("text").toString(),
                 QStringLiteral("Grades appear here as teachers post them."));
        // With no grades the search field is not shown.
        QVERIFY(!AppFixture::shown(fresh.findIn(fresh.window(), QStringLiteral("gradeSearch"))));
        AppFixture::screenshot(fresh.window(), QStringLiteral("grades-empty-narrow-light-en"));

        // There is no school to reach, so the refresh fails and the load-issue card replaces the
        // empty state.
        fresh.app->state().refresh();
        QQuickItem *issue = fresh.findIn(fresh.window(), QStringLiteral("gradesIssue"));
        QTRY_VERIFY_WITH_TIMEOUT(AppFixture::shown(issue), 20000);
        QVERIFY(!AppFixture::shown(empty));
        QCOMPARE(AppFixture::find(issue, QStringLiteral("issueTitle"))->property("text").toString(),
                 QStringLiteral("Couldn't load your grades"));
        fresh.app->settings().setLanguage(LanguageChoice::pl);
        QCOMPARE(AppFixture::find(issue, QStringLiteral("issueTitle"))->property("text").toString(),
                 QString::fromUtf8("Nie udało się wczytać ocen"));
        AppFixture::screenshot(fresh.window(), QStringLiteral("grades-issue-narrow-light-pl"));
        awaitSync(fresh.app->auth().clear());
        fresh.stop();
    }

    // Pulled down far enough, or refreshed with F5, the tab shows the grade a
    // teacher posted since; a short pull leaves the list as it was. Signed in
    // to the school stand-in.
    void refreshShowsNewGrades_data()
    {
        QTest::addColumn<int>("pull");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("pulled far enough") << 300 << true;
        QTest::newRow("pulled a little") << 50 << false;
        QTest::newRow("F5") << 0 << true;
    }

    void refreshShowsNewGrades()
    {
        QFETCH(int, pull);
        QFETCH(bool, reloads);
        if (!m_signedIn) {
            startSignedIn();
            QVERIFY(!QTest::currentTestFailed());
        }
        AppFixture &app = *m_signedIn;
        AppState &state = app.app->state();
        const auto heroGrades = [&] { return app.item(QStringLiteral("heroGrades"))->property("text").toString(); };
        const auto subjects = [&] {
            QStringList names;
            for (QQuickItem *c : AppFixture::shownItems(app.item(QStringLiteral("subjectCards")), QStringLiteral("subjectCard")))
                names << c->property("name").toString();
            return names;
        };
        QFile fixture(QStringLiteral(TOLLO_FIXTURES "/eskra/grades_student_list.json"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QByteArray base = fixture.readAll();
        // Every row starts from the unchanged file, because an earlier row has already served the
        // posted grade.
        m_school->setFixture(QStringLiteral("grades_student_list"), base);
        awaitSync(state.loadGrades());
        QTRY_COMPARE(subjects(), (QStringList{"Mathematics", "Physics"}));
        QCOMPARE(heroGrades(), QStringLiteral("3 grades"));

        // A teacher posts a Chemistry mark.
        QByteArray posted = base;
        const QByteArray physics = R"({"ci_name": "Physics", "column_name": "Mechanics test", "group_name": "Term 1", "grade": "7"})";
        QVERIFY(posted.contains(physics));
        // Adds a Chemistry grade right after the Physics entry, so the next load returns three
        // subjects and four grades.
        posted.replace(physics, physics + R"(, {"ci_name": "Chemistry", "column_name": "Titration", "group_name": "Term 2", "grade": "9"})");
        m_school->setFixture(QStringLiteral("grades_student_list"), posted);
        // The clock moves a minute on, so a full refresh stamps a time that differs from the
        // previous lastUpdated.
        app.setClock(app.now.addSecs(60));
        app.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(app.window()));
        if (pull > 0) {
            QQuickItem *list = app.item(QStringLiteral("gradesList"));
            const QPoint from = list->mapToScene(QPointF(list->width() / 2, 40)).toPoint();
            QTest::mousePress(app.window(), Qt::LeftButton, Qt::NoModifier, from);
            // The drag moves in 10-pixel steps with a delay, so the list sees a pull and not a
            // jump.
            for (int dy = 10; dy <= pull; dy += 10)
                QTest::mouseMove(app.window(), from + QPoint(0, dy), 10);
            QTest::mouseRelease(app.window(), Qt::LeftButton, Qt::NoModifier, from + QPoint(0, pull), 10);
            // Let go, the list springs back.
            QTRY_COMPARE(list->property("contentY").toDouble(), 0.0);
        } else {
            QTest::keyClick(app.window(), Qt::Key_F5);
        }
        if (reloads) {
            // A loaded machine can take seconds over a download.
            QTRY_COMPARE_WITH_TIMEOUT(subjects(), (QStringList{"Chemistry", "Mathematics", "Physics"}), 20000);
            QCOMPARE(heroGrades(), QStringLiteral("4 grades"));
        } else {
            // Nothing is awaited on a short pull, so a fixed wait gives any load time to show.
            QTest::qWait(1500);
            QCOMPARE(subjects(), (QStringList{"Mathematics", "Physics"}));
        }
        // A full refresh also moves the time of the last update; the grades alone do not.
        QTRY_VERIFY(!state.refreshing());
        // Only the F5 row, pull 0, is a full refresh that sets lastUpdated to the new time; a pull
        // far enough reloads the grades alone.
        QCOMPARE(state.lastUpdated() == std::optional<QDateTime>(app.now), pull == 0);
    }
};

TOLLO_VIEW_TEST_MAIN(TestGrades)
#include "tst_grades.moc"
