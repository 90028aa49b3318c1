/*
 * Checks the colour and type rules that the theme code derives from an accent, a light or dark
 * mode and a style. Contrast::luminance and Contrast::ratio are measured first; Contrast::ink is
 * then checked against per-mode reference greys, and TolloColors builds on it for surfaces,
 * subjects, grades, events and homework. Style tables (surfaces, radii, padding, type scale,
 * titles) are compared row by row through data functions. CurrentTheme is exercised last,
 * following a SettingsStore, the system dark flag, the desktop font and the screen DPI, with a
 * change signal per change.
 */
#include "school_time.h"
#include "settings_store.h"
#include "storage.h"
#include "theme.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Reference greys for dark and light mode: every ink is measured against these, and
// everyAccentIsReadableInBothModes also requires the real background and card to pass at the same
// ratio.
const QColor darkGrey = QColor::fromRgbF(0.36f, 0.36f, 0.36f);
const QColor lightGrey = QColor::fromRgbF(0.8f, 0.8f, 0.8f);

QColor referenceGrey(bool dark)
{
    return dark ? darkGrey : lightGrey;
}

// QColor::fromRgba reads 0xAARRGGBB, so the top byte is alpha; 0xFF... values are opaque.
QColor argb(quint32 v)
{
    return QColor::fromRgba(v);
}

} // namespace

class TestTheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void luminanceAndRatio_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        // 21 matches (1.0 + 0.05) / (0.0 + 0.05) for white and black, whose luminances of 1 and 0
        // this test asserts below; the order of the two colours does not change the ratio.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("same colour") << argb(0xFFB89968) << argb(0xFFB89968) << 1.0;
        // The grey that just misses the 4.5 threshold on white.
        QTest::newRow("777 on white") << argb(0xFF777777) << QColor(Qt::white) << 4.4784;
        // Pure red comes out just under 4, so it fails a 4.5 threshold by a wider margin than the
        // 777 grey.
        QTest::newRow("pure red on white") << QColor(255, 0, 0) << QColor(Qt::white) << 3.9985;
        // A nearly transparent black still gives 21 on white, so ratio reads only the colour
        // channels and not alpha.
        QTest::newRow("alpha is ignored") << argb(0x10000000) << QColor(Qt::white) << 21.0;
    }

    void luminanceAndRatio()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        // The expected values carry four decimals, hence the 1e-3 tolerance; the failure message
        // prints the ratio actually computed.
        QVERIFY2(qAbs(Contrast::ratio(a, b) - ratio) < 1e-3, qPrintable(QString::number(Contrast::ratio(a, b))));
        QCOMPARE(Contrast::luminance(QColor(Qt::white)), 1.0);
        QCOMPARE(Contrast::luminance(QColor(Qt::black)), 0.0);
        // The low end of the sRGB curve is linear.
        QVERIFY(qAbs(Contrast::luminance(QColor::fromRgbF(0.04f, 0.04f, 0.04f)) - 0.04 / 12.92) < 1e-6);
    }

    void inkKeepsReadableColours_data()
    {
        QTest::addColumn<QColor>("input");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("expected");
        // Opaque black in light mode and opaque white in dark mode already pass 4.65, so ink
        // returns them unchanged.
        QTest::newRow("black in light mode") << QColor(Qt::black) << false << QColor(Qt::black);
        QTest::newRow("white in dark mode") << QColor(Qt::white) << true << QColor(Qt::white);
        // Composited over the reference grey: 0.9 black over 0.8 grey is 0.08 grey.
        QTest::newRow("translucent black, light") << QColor::fromRgbF(0, 0, 0, 0.9f) << false << QColor::fromRgbF(0.08f, 0.08f, 0.08f);
        // Composited over the dark grey: 0.9 × 1.0 + 0.1 × 0.36 = 0.936 on each channel, which
        // already passes and so is returned as is.
        QTest::newRow("translucent white, dark") << QColor::fromRgbF(1, 1, 1, 0.9f) << true << QColor::fromRgbF(0.936f, 0.936f, 0.936f);
    }

    void inkKeepsReadableColours()
    {
        QFETCH(QColor, input);
        QFETCH(bool, dark);
        QFETCH(QColor, expected);
        // The expected colours carry no alpha, so the composite is also required to be returned
        // opaque.
        const QColor out = Contrast::ink(input, dark, 4.65);
        QCOMPARE(out.alpha(), 255);
        QVERIFY2(qAbs(out.redF() - expected.redF()) < 1e-3 && qAbs(out.greenF() - expected.greenF()) < 1e-3
                     && qAbs(out.blueF() - expected.blueF()) < 1e-3,
                 qPrintable(out.name()));
    }

    void inkNudgesJustEnough_data()
    {
        QTest::addColumn<QColor>("input");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("minRatio");
        QTest::newRow("gold light") << argb(0xFFB89968) << false << 4.65;
        QTest::newRow("gold dark") << argb(0xFFB89968) << true << 4.65;
        // The tag and secondary-text rows use the higher thresholds that
        // everyAccentIsReadableInBothModes applies to tag ink (5.3) and secondary text (5.5).
        QTest::newRow("sunset dark, tag") << argb(0xFFF2803D) << true << 5.3;
        QTest::newRow("half-transparent blue light") << QColor::fromRgbF(0.2f, 0.5f, 0.9f, 0.5f) << false << 4.65;
        // A fully transparent input composites to the dark reference grey itself, a ratio of 1, so
        // ink has to move the colour all the way to 4.65.
        QTest::newRow("transparent dark") << QColor(Qt::transparent) << true << 4.65;
        QTest::newRow("secondary text dark") << argb(0x99EBEBF5) << true << 5.5;
    }

    void inkNudgesJustEnough()
    {
        QFETCH(QColor, input);
        QFETCH(bool, dark);
        QFETCH(double, minRatio);
        const QColor out = Contrast::ink(input, dark, minRatio);
        QCOMPARE(out.alpha(), 255);
        const double r = Contrast::ratio(out, referenceGrey(dark));
        QVERIFY2(r >= minRatio, qPrintable(QString::number(r)));
        // The bisection stops at the first step that passes, not at white or black.
        QVERIFY2(r < minRatio + 0.01, qPrintable(QString::number(r)));
        // Moved toward white in dark mode and toward black in light mode.
        const double lumIn = Contrast::luminance(input);
        // Only opaque inputs are checked for direction, since a translucent input's own luminance
        // ignores the compositing that ink applies first.
        if (input.alpha() == 255)
            QVERIFY(dark ? Contrast::luminance(out) > lumIn : Contrast::luminance(out) < lumIn);
    }

    void inkIsRemembered()
    {
        const QColor gold = argb(0xFFB89968);
        const QColor light = Contrast::ink(gold, false, 4.65);
        const QColor dark = Contrast::ink(gold, true, 4.65);
        QVERIFY(light != dark);
        QVERIFY(Contrast::luminance(light) < Contrast::luminance(gold));
        QVERIFY(Contrast::luminance(dark) > Contrast::luminance(gold));
        // The memo size is read after both modes are computed; repeating the same colour, mode and
        // ratio must leave it unchanged, showing the answers come from the memo.
        const qsizetype size = Contrast::memoSize();
        QCOMPARE(Contrast::ink(gold, false, 4.65), light);
        QCOMPARE(Contrast::ink(gold, true, 4.65), dark);
        QCOMPARE(Contrast::memoSize(), size);
        // A new ratio or colour is a new answer, never another input's.
        Contrast::ink(gold, false, 4.66);
        QCOMPARE(Contrast::memoSize(), size + 1);
        // A colour one step from gold must not get the same answer as black, so the memo keys on
        // the exact colour.
        QVERIFY(Contrast::ink(argb(0xFFB89969), false, 4.65) != Contrast::ink(argb(0xFF000000), false, 4.65));
    }

    void everyAccentIsReadableInBothModes()
    {
        QList<QColor> accents;
        for (AccentTheme a : allAccentThemes)
            accents << argb(accentThemeColor(a));
        // Beyond the accent themes, the default custom accent, white, black and yellow cover both
        // ends of the luminance range and a very light saturated colour.
        accents << argb(SettingsStore::defaultCustomAccent) << QColor(Qt::white) << QColor(Qt::black) << QColor(Qt::yellow);
        for (const QColor &accent : accents) {
            for (bool dark : {false, true}) {
                for (TolloStyle style : allTolloStyles) {
                    // Every accent is checked in both modes and under every style, since surfaces
                    // differ per style.
                    const TolloColors c(dark, accent, style);
                    const auto check = [&](const char *what, const QColor &ink, double min) {
                        const QString where = QStringLiteral("%1 for %2 %3 %4")
                                                  .arg(QLatin1String(what), accent.name(), dark ? "dark" : "light",
                                                       tolloStyleName(style));
                        QVERIFY2(ink.alpha() == 255, qPrintable(where));
                        QVERIFY2(Contrast::ratio(ink, referenceGrey(dark)) >= min, qPrintable(where));
                        // The reference grey is the hard case: real surfaces read at least as well.
                        QVERIFY2(Contrast::ratio(ink, c.background()) >= min, qPrintable(where + " on background"));
                        QVERIFY2(Contrast::ratio(ink, c.card()) >= min, qPrintable(where + " on card"));
                    };
                    check("readable accent", c.readableAccent(), 4.65);
                    check("tag ink", c.tagInk(accent), 5.3);
                    check("secondary text", c.secondaryText(), 5.5);
                    check("tertiary text", c.tertiaryText(), 4.65);
                    check("exam", c.exam(), 4.65);
                    check("good", c.good(), 4.65);
                    check("meeting", c.meeting(), 4.65);
                    check("cancelled", c.cancelled(), 4.65);
                    for (int i = 0; i < 10; ++i)
                        check("subject", Contrast::ink(subjectPalette()[std::size_t(i)], dark, 4.65), 4.65);
                    // Text on an accent fill takes whichever of black and white reads better.
                    const QColor on = TolloColors::foregroundOn(c.readableAccent());
                    // The chosen foreground must read at least as well on the accent fill as the
                    // other of black and white would.
                    QVERIFY(Contrast::ratio(on, c.readableAccent()) >= Contrast::ratio(on == QColor(Qt::black) ? QColor(Qt::white) : QColor(Qt::black), c.readableAccent()));
                }
            }
        }
    }

    void palette()
    {
        // Expected opaque ARGB values of the ten palette entries; they are compared as hex strings
        // so a failure shows readable values.
        const quint32 expected[10] = {0xFF5A92C7, 0xFF53A851, 0xFFDB8C53, 0xFFA569C2, 0xFF53B8B8,
                                      0xFFD16D8B, 0xFFD1BC4F, 0xFF5E73BD, 0xFFCC7070, 0xFF53AD92};
        for (int i = 0; i < 10; ++i)
            QCOMPARE(QString::number(subjectPalette()[std::size_t(i)].rgba(), 16), QString::number(expected[i], 16));
    }

    void subjectIndex_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        // Reference values from an independent djb2 over code points with 64-bit wrapping.
        QTest::newRow("Mathematics") << "Mathematics" << 5;
        QTest::newRow("matematyka") << "matematyka" << 7;
        QTest::newRow("Polish letters") << QStringLiteral("Język polski") << 2;
        QTest::newRow("Physics") << "Physics" << 0;
        QTest::newRow("History") << "History" << 7;
        QTest::newRow("overflows 64 bits") << "Wychowanie fizyczne" << 5;
        QTest::newRow("code point beyond 16 bits") << QStringLiteral("Informatyka \U0001F4BB") << 3;
        QTest::newRow("English") << "English" << 9;
        QTest::newRow("Art") << "Art" << 8;
        // Leading and trailing whitespace and letter case are ignored: this gives the same index
        // as Mathematics.
        QTest::newRow("case and spaces") << "  MATHEMATICS \t" << 5;
        QTest::newRow("no-break space trimmed") << QStringLiteral("\u00A0History\u00A0") << 7;
        // An empty or whitespace-only name gives -1, meaning no palette entry.
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("blank") << "   " << -1;
    }

    void subjectIndex()
    {
        QFETCH(QString, name);
        // QTEST compares against the "index" column of the current data row.
        QTEST(subjectPaletteIndex(name), "index");
    }

    void subjectColours()
    {
        for (bool dark : {false, true}) {
            const TolloColors c(dark, argb(0xFF3385E6), TolloStyle::original);
            // Case and surrounding spaces do not change the subject colour, matching
            // subjectPaletteIndex.
            QCOMPARE(c.subject(QStringLiteral("Biology")), c.subject(QStringLiteral(" biology ")));
            QCOMPARE(c.subject(QStringLiteral("Biology")), Contrast::ink(subjectPalette()[0], dark, 4.65));
            // No subject: the gold fallback, whatever the accent.
            QCOMPARE(c.subject(QString()), Contrast::ink(argb(0xFFB89968), dark, 4.65));
            // A blank name falls back like an empty one.
            QCOMPARE(c.subject(QStringLiteral("  ")), Contrast::ink(argb(0xFFB89968), dark, 4.65));
        }
    }

    void gradeValue_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("colour");
        // addRow formats each grade into its row name; all these grades, padded or mixed case or
        // with extra words, map to the good colour.
        for (const char *g : {"7", "8", "9", " 9 ", "Pass", "PASSED", "zaliczone pass"})
            QTest::addRow("green %s", g) << g << "good";
        for (const char *g : {"1", "2", "3", "4", "fail", "FAILED"})
            QTest::addRow("red %s", g) << g << "exam";
        // 5 and 6 are shown in plain text colour: black in light mode, white in dark mode.
        QTest::newRow("5 plain") << "5" << "plain";
        QTest::newRow("6 plain") << "6" << "plain";
        // Out-of-range numbers, decimals, letters and symbols all get the meeting colour.
        for (const char *g : {"0", "10", "4.5", "5.0", "A", "nb", "+"})
            QTest::addRow("purple %s", g) << g << "meeting";
        // A dash, empty or blank grade gets the cancelled colour.
        QTest::newRow("dash") << "-" << "cancelled";
        QTest::newRow("empty") << "" << "cancelled";
        QTest::newRow("spaces") << "   " << "cancelled";
    }

    void gradeValue()
    {
        QFETCH(QString, grade);
        QFETCH(QString, colour);
        for (bool dark : {false, true}) {
            // The same grade must map to the same named colour in both modes.
            const TolloColors c(dark, argb(0xFFB89968), TolloStyle::native);
            const QHash<QString, QColor> named{{"good", c.good()},
                                               {"exam", c.exam()},
                                               {"plain", dark ? QColor(Qt::white) : QColor(Qt::black)},
                                               {"meeting", c.meeting()},
                                               {"cancelled", c.cancelled()}};
            QCOMPARE(c.gradeValue(grade), named.value(colour));
        }
    }

    void neutralGrades_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<bool>("neutral");
        QTest::newRow("5") << "5" << true;
        QTest::newRow("6") << "6" << true;
        QTest::newRow("5 padded") << " 5 " << true;
        // The check is on the trimmed text, not the number: 5.0 is not neutral although it equals
        // 5.
        QTest::newRow("5.0") << "5.0" << false;
        QTest::newRow("4") << "4" << false;
        QTest::newRow("7") << "7" << false;
        QTest::newRow("empty") << "" << false;
    }

    void neutralGrades()
    {
        QFETCH(QString, grade);
        QTEST(TolloColors::isNeutralGrade(grade), "neutral");
    }

    void foregroundOn()
    {
        QCOMPARE(TolloColors::foregroundOn(Qt::white), QColor(Qt::black));
        QCOMPARE(TolloColors::foregroundOn(Qt::black), QColor(Qt::white));
        QCOMPARE(TolloColors::foregroundOn(argb(0xFFB89968)), QColor(Qt::black));
        QCOMPARE(TolloColors::foregroundOn(argb(0xFF1E3A8A)), QColor(Qt::white));
        // Around the grey where both read the same (luminance ~0.179), the lighter side takes black.
        QCOMPARE(TolloColors::foregroundOn(QColor(117, 117, 117)), QColor(Qt::white));
        // 117 and 118 grey sit on either side of the point where black and white read equally, so
        // they pin the switch.
        QCOMPARE(TolloColors::foregroundOn(QColor(118, 118, 118)), QColor(Qt::black));
    }

    void eventAndHomeworkColours()
    {
        const TolloColors c(false, argb(0xFF2E9E6B), TolloStyle::original);
        CalendarEvent e;
        e.subject = QStringLiteral("Physics");
        e.kind = EventKind::exam;
        QCOMPARE(c.event(e), c.exam());
        e.kind = EventKind::meeting;
        QCOMPARE(c.event(e), c.meeting());
        e.kind = EventKind::lessonCancelled;
        QCOMPARE(c.event(e), c.cancelled());
        e.kind = EventKind::lesson;
        // Lessons and other events take the subject colour, and the subject lookup ignores case.
        QCOMPARE(c.event(e), c.subject(QStringLiteral("physics")));
        e.kind = EventKind::other;
        QCOMPARE(c.event(e), c.subject(QStringLiteral("physics")));

        QCOMPARE(c.homeworkState(HomeworkState::submitted), c.good());
        QCOMPARE(c.homeworkState(HomeworkState::overdue), c.exam());
        QCOMPARE(c.homeworkState(HomeworkState::upcoming), c.secondaryText());
        QCOMPARE(c.homeworkState(HomeworkState::archived), c.secondaryText());

        // A missed deadline is red only where the school counts it as late.
        const QDateTime now = SchoolTime::utc(2025, 3, 12, 10, 0);
        // A fixed clock makes the deadlines one hour before and after now deterministic; it is
        // restored to the default at the end.
        SchoolTime::setClock([now] { return now; });
        Homework h;
        h.id = QStringLiteral("1");
        h.deadline = now.addSecs(-3600);
        // The second argument decides whether a past deadline counts as late: true gives the exam
        // colour, false leaves secondary text.
        QCOMPARE(c.homework(h, true), c.exam());
        QCOMPARE(c.homework(h, false), c.secondaryText());
        h.deadline = now.addSecs(3600);
        QCOMPARE(c.homework(h, true), c.secondaryText());
        h.statusRaw = QStringLiteral("Oddane");
        // With this status text the homework is shown as good even without counting it late.
        QCOMPARE(c.homework(h, false), c.good());
        SchoolTime::setClock({});
    }

    void surfacesByStyle_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<quint32>("background");
        QTest::addColumn<quint32>("card");
        QTest::addColumn<quint32>("bar");
        QTest::addColumn<int>("radius");
        QTest::addColumn<bool>("outline");
        QTest::addColumn<bool>("flat");
        // The u suffix keeps each literal unsigned int, the type quint32 names, matching the
        // column type; the style travels as an int and is cast back.
        QTest::newRow("original light") << int(TolloStyle::original) << false << 0xFFF2F2F7u << 0xFFFFFFFFu << 0xFFFFFFFFu << 20 << false << false;
        QTest::newRow("original dark") << int(TolloStyle::original) << true << 0xFF08090Bu << 0xFF1C1C1Eu << 0xFF121316u << 20 << true << false;
        QTest::newRow("native dark") << int(TolloStyle::native) << true << 0xFF0A0F17u << 0xFF1F2633u << 0xFF0A0F17u << 26 << false << false;
        QTest::newRow("editorial light") << int(TolloStyle::editorial) << false << 0xFFF8F6EFu << 0xFFFEFCF7u << 0xFFF8F6EFu << 2 << false << true;
        QTest::newRow("timeline dark") << int(TolloStyle::timeline) << true << 0xFF000000u << 0xFF172421u << 0xFF000000u << 12 << false << false;
        QTest::newRow("focus light") << int(TolloStyle::focus) << false << 0xFFFFFFFFu << 0xFFF9F9F9u << 0xFFFFFFFFu << 6 << false << true;
        QTest::newRow("focus dark") << int(TolloStyle::focus) << true << 0xFF000000u << 0xFF131313u << 0xFF000000u << 6 << false << true;
    }

    void surfacesByStyle()
    {
        QFETCH(int, style);
        QFETCH(bool, dark);
        const auto st = TolloStyle(style);
        const TolloColors c(dark, argb(0xFFB89968), st);
        QTEST(c.background().rgba(), "background");
        QTEST(c.card().rgba(), "card");
        QTEST(tolloStyleBar(st, dark).rgba(), "bar");
        QTEST(tolloStyleCardRadius(st), "radius");
        // Per the data, only original dark has a card outline, and when present it is white at
        // 0.08 alpha.
        QTEST(c.cardOutline().has_value(), "outline");
        QTEST(tolloStyleFlat(st), "flat");
        if (c.cardOutline())
            QCOMPARE(*c.cardOutline(), QColor::fromRgbF(1, 1, 1, 0.08f));
        // Hairline and quiet fill depend only on the mode in these rows: white tints in dark mode,
        // black tints in light.
        QCOMPARE(c.hairline(), dark ? QColor::fromRgbF(1, 1, 1, 0.12f) : QColor::fromRgbF(0, 0, 0, 0.10f));
        QCOMPARE(c.quietFill(), dark ? QColor::fromRgbF(1, 1, 1, 0.08f) : QColor::fromRgbF(0, 0, 0, 0.05f));
    }

    void themeForOneMode()
    {
        for (TolloStyle style : allTolloStyles) {
            for (bool dark : {false, true}) {
                const QColor accent = argb(0xFF8561E0);
                const TolloThemeData t = tolloTheme(accent, dark, style);
                const TolloColors &c = t.colors;
                QCOMPARE(c.dark(), dark);
                QCOMPARE(c.style(), style);
                // The scheme's primary is the readable accent, not the raw accent.
                QCOMPARE(t.scheme.primary, c.readableAccent());
                QCOMPARE(t.scheme.onPrimary, TolloColors::foregroundOn(c.readableAccent()));
                QCOMPARE(t.scheme.surface, c.card());
                QCOMPARE(t.scheme.onSurface, dark ? QColor(Qt::white) : QColor(Qt::black));
                QCOMPARE(t.scheme.onSurfaceVariant, c.secondaryText());
                QCOMPARE(t.scheme.error, c.exam());
                QCOMPARE(t.scheme.outlineVariant, c.hairline());
                QCOMPARE(t.background, c.background());
                QCOMPARE(t.navigationBar.background, tolloStyleBar(style, dark));
                // The indicator uses the raw accent's channels at 0.22 alpha, not the readable
                // accent.
                QCOMPARE(t.navigationBar.indicator, QColor::fromRgbF(accent.redF(), accent.greenF(), accent.blueF(), 0.22f));
                QCOMPARE(t.navigationBar.selectedColor, c.readableAccent());
                QCOMPARE(t.navigationRail.selectedLabel.size, 13.0);
                QCOMPARE(t.navigationBar.selectedLabel.size, 12.0);
                // Only original and native leave the navigation indicator radius unset.
                QCOMPARE(t.navigationBar.indicatorRadius.has_value(), style != TolloStyle::original && style != TolloStyle::native);
                // Flat styles have no scrolled app bar elevation; the others lift by 0.5.
                QCOMPARE(t.appBarScrolledElevation, tolloStyleFlat(style) ? 0.0 : 0.5);
                QCOMPARE(t.appBarTitle.weight, style == TolloStyle::editorial ? 400 : 700);
                QCOMPARE(t.switchTrackOn, c.good());
            }
        }
    }

    void typeScale_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("headingWeight");
        QTest::addColumn<QString>("headingFamily");
        QTest::addColumn<QString>("smallFamily");
        QTest::addColumn<int>("sectionWeight");
        QTest::addColumn<double>("sectionSpacing");
        QTest::addColumn<double>("sectionSize");
        // An empty family in the data matches a QString() family in the scale, the same as
        // bodyMedium's.
        QTest::newRow("original") << int(TolloStyle::original) << 400 << "" << "" << 600 << 0.1 << 14.0;
        QTest::newRow("native") << int(TolloStyle::native) << 600 << "" << "" << 600 << 0.1 << 14.0;
        QTest::newRow("editorial") << int(TolloStyle::editorial) << 400 << "Georgia" << "" << 400 << 0.0 << 22.0;
        QTest::newRow("timeline") << int(TolloStyle::timeline) << 600 << "" << "Consolas" << 600 << 0.8 << 14.0;
        QTest::newRow("focus") << int(TolloStyle::focus) << 700 << "" << "" << 600 << 0.1 << 14.0;
    }

    void typeScale()
    {
        QFETCH(int, style);
        const TypeScale t = tolloTypeScale(TolloStyle(style));
        QTEST(t.displayLarge.weight, "headingWeight");
        QTEST(t.headlineSmall.weight, "headingWeight");
        QTEST(t.titleLarge.weight, "headingWeight");
        QTEST(t.titleLarge.family, "headingFamily");
        QTEST(t.bodySmall.family, "smallFamily");
        QTEST(t.labelSmall.family, "smallFamily");
        QCOMPARE(t.bodyMedium.family, QString());
        const TextStyle header = tolloSectionHeader(TolloStyle(style), t);
        QTEST(header.weight, "sectionWeight");
        QTEST(header.letterSpacing, "sectionSpacing");
        QTEST(header.size, "sectionSize");
        // role returns a reference, so addresses are compared: a known name gives its own field,
        // an unknown one falls back to bodyMedium.
        QCOMPARE(&t.role(QStringLiteral("titleSmall")), &t.titleSmall);
        QCOMPARE(&t.role(QStringLiteral("nonsense")), &t.bodyMedium);
    }

    void followsTheSettings()
    {
        // The settings file lives in a temporary directory removed when the test ends, so no user
        // settings are read or written.
        QTemporaryDir dir;
        StorageOptions options;
        options.settingsFile = dir.filePath(QStringLiteral("prefs.ini"));
        options.noDirectory = true;
        SettingsStore settings(Storage::open(options));
        CurrentTheme theme;
        // The system dark flag is set before attaching the settings, so the first state is light
        // with the default accent and light background.
        theme.setSystemDark(false);
        theme.setSettings(&settings);
        QSignalSpy spy(&theme, &CurrentTheme::changed);
        QSignalSpy colorsSpy(theme.tollo(), &ThemeColors::changed);

        QCOMPARE(theme.dark(), false);
        QCOMPARE(theme.tollo()->accent(), argb(0xFFB89968));
        QCOMPARE(theme.background(), argb(0xFFF2F2F7));

        theme.setSystemDark(true);
        QCOMPARE(theme.dark(), true);
        QCOMPARE(theme.background(), argb(0xFF08090B));

        // An explicit appearance overrides the system flag, which is still dark here.
        settings.setAppearance(AppAppearance::light);
        QCOMPARE(theme.dark(), false);
        settings.setStyle(TolloStyle::editorial);
        QCOMPARE(theme.tollo()->style(), QStringLiteral("editorial"));
        QVERIFY(theme.tollo()->flat());
        QCOMPARE(theme.tollo()->cardRadius(), 2);
        // The editorial style turns a vertical row padding base of 12 into 16.
        QCOMPARE(theme.tollo()->rowPadVertical(12), 16.0);
        settings.setCustomAccent(0x80102030u);
        // The custom accent's alpha byte is dropped: 0x80102030 is used as the opaque 0xFF102030.
        QCOMPARE(theme.tollo()->accent(), argb(0xFF102030));
        QCOMPARE(theme.primary(), Contrast::ink(argb(0xFF102030), false, 4.65));
        settings.setAppearance(AppAppearance::dark);
        QCOMPARE(theme.dark(), true);
        // Dark secondary text equals that built from a black accent under the original style, so
        // it depends on neither accent nor style.
        QCOMPARE(theme.tollo()->secondaryText(), TolloColors(true, Qt::black, TolloStyle::original).secondaryText());
        // One notification per change, for the theme and its colours alike.
        QCOMPARE(spy.count(), 5);
        // The five changes are setSystemDark(true), the two setAppearance calls, setStyle and
        // setCustomAccent; the first setSystemDark and setSettings happen before the spies exist.
        QCOMPARE(colorsSpy.count(), 5);

        // After detaching, a style change is no longer followed, and the theme reports original
        // rather than editorial or focus.
        theme.setSettings(nullptr);
        settings.setStyle(TolloStyle::focus);
        QCOMPARE(theme.tollo()->style(), QStringLiteral("original"));
    }

    void titles_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("styles");
        QTest::addColumn<QStringList>("accents");
        QTest::newRow("en") << "en" << QStringList{"Classic", "Plain", "Magazine", "Timeline", "Focus"}
                            << QStringList{"Gold", "Ocean", "Violet", "Forest", "Crimson", "Sunset", "Graphite", "Custom"};
        QTest::newRow("pl") << "pl"
                            << QStringList{"Klasyczny", "Prosty", "Magazyn", QStringLiteral("Oś dnia"), "Skupienie"}
                            << QStringList{QStringLiteral("Złoty"), "Ocean", "Fioletowy", QStringLiteral("Leśny"), "Karmazynowy",
                                           QStringLiteral("Zachód słońca"), "Grafitowy", QStringLiteral("Własny")};
    }

    void titles()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, styles);
        QFETCH(QStringList, accents);
        const L &l = lookupL(language);
        QStringList gotStyles;
        for (TolloStyle st : allTolloStyles)
            gotStyles << tolloStyleTitle(st, l);
        QCOMPARE(gotStyles, styles);
        QStringList gotAccents;
        for (AccentTheme a : allAccentThemes)
            gotAccents << accentThemeTitle(a, l);
        // The custom accent title is appended after the accent themes, in the order
        // allAccentThemes lists them.
        gotAccents << customAccentTitle(l);
        QCOMPARE(gotAccents, accents);
    }

    void rowPadding_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<double>("vertical");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::newRow("original") << int(TolloStyle::original) << 12.0 << 16.0 << 16.0;
        QTest::newRow("native") << int(TolloStyle::native) << 12.0 << 16.0 << 16.0;
        QTest::newRow("editorial") << int(TolloStyle::editorial) << 16.0 << 0.0 << 0.0;
        QTest::newRow("timeline") << int(TolloStyle::timeline) << 12.0 << 22.0 << 16.0;
        QTest::newRow("focus") << int(TolloStyle::focus) << 8.0 << 0.0 << 0.0;
    }

    void rowPadding()
    {
        QFETCH(int, style);
        ThemeColors colors;
        colors.setColors(TolloColors(false, Qt::red, TolloStyle(style)));
        // rowPadVertical takes a base of 12; editorial and focus return 16 and 8, so the base is
        // not always passed through.
        QTEST(colors.rowPadVertical(12), "vertical");
        QTEST(colors.rowPadLeft(), "left");
        QTEST(colors.rowPadRight(), "right");
    }

    // The desktop asks for larger text with a larger font (KDE, Wayland) or a
    // higher logical DPI (GNOME's and KDE's text scaling on X11); both grow
    // the type, together too, up to the cap.
    void textScaleFollowsTheDesktop_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("scale");
        QTest::newRow("usual") << 9.0 << 96.0 << 1.0;
        QTest::newRow("a small font stays 1") << 7.0 << 96.0 << 1.0;
        QTest::newRow("larger font") << 16.5 << 96.0 << 1.5;
        QTest::newRow("large text on X11") << 9.0 << 120.0 << 1.25;
        // 1.875 is 1.5 × 1.25, the font factor of the larger-font row times the DPI factor 120 /
        // 96 of the X11 row.
        QTest::newRow("larger font and large text") << 16.5 << 120.0 << 1.875;
        // Both factors are large here, yet the result stops at 2.5.
        QTest::newRow("capped") << 22.0 << 192.0 << 2.5;
    }

    void textScaleFollowsTheDesktop()
    {
        QFETCH(double, points);
        QFETCH(double, dpi);
        QFont font;
        font.setPointSizeF(points);
        QTEST(CurrentTheme::textScaleOf(font, dpi), "scale");
    }

    // The theme reads the screen it runs on: with the desktop's text scaling
    // (QT_FONT_DPI, as ctest's tst_theme_large_text runs it, where Qt keeps
    // the pixel ratio at 1) every role of the type is that much larger.
    void typeFollowsTheScreen()
    {
        const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
        // Under QT_FONT_DPI the screen is first required to report that value as its logical DPI.
        if (qEnvironmentVariableIsSet("QT_FONT_DPI"))
            QCOMPARE(dpi, qreal(qEnvironmentVariableIntValue("QT_FONT_DPI")));
        CurrentTheme theme;
        // A theme built directly with fixed inputs gives the unscaled role sizes to divide by.
        const TypeScale usual = tolloTheme(Qt::red, false, TolloStyle::original).type;
        for (const QString role : {QStringLiteral("bodyMedium"), QStringLiteral("titleLarge"), QStringLiteral("labelSmall")}) {
            const qreal grown = theme.type()->font(role).pixelSize() / usual.role(role).size;
            // Each role must grow by at least the DPI factor less 0.05; at 96 DPI the bound is
            // 0.95.
            QVERIFY2(grown >= dpi / 96.0 - 0.05, qPrintable(role + QStringLiteral(": ") + QString::number(grown)));
        }
    }
};

// QTEST_MAIN creates a GUI application object, which primaryScreen in typeFollowsTheScreen needs.
QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
