#include "accent_picker.h"
#include "theme.h"

#include <QSignalSpy>
#include <QTest>

// The colour of the custom accent dialog: HSV conversions, the sliders and the
// code field, and how each of them rewrites (or leaves) the other.
class TestAccentPicker : public QObject
{
    Q_OBJECT

    static QColor rgb(quint32 v) { return QColor::fromRgb(v); }

private Q_SLOTS:
    void conversions_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<double>("hue");
        QTest::addColumn<double>("saturation");
        QTest::addColumn<double>("value");
        QTest::newRow("red") << rgb(0xFF0000) << 0.0 << 1.0 << 1.0;
        QTest::newRow("green sector") << rgb(0x00FF00) << 120.0 << 1.0 << 1.0;
        QTest::newRow("blue sector") << rgb(0x0000FF) << 240.0 << 1.0 << 1.0;
        // Red dominant with blue above green: the hue wraps below 360.
        QTest::newRow("magenta side") << rgb(0xFF0080) << 329.882 << 1.0 << 1.0;
        QTest::newRow("ocean") << rgb(0x3385E6) << 212.514 << 0.778 << 0.902;
        QTest::newRow("grey") << rgb(0x808080) << 0.0 << 0.0 << 0.502;
        QTest::newRow("black") << rgb(0x000000) << 0.0 << 0.0 << 0.0;
        QTest::newRow("white") << rgb(0xFFFFFF) << 0.0 << 0.0 << 1.0;
    }

    void conversions()
    {
        QFETCH(QColor, color);
        QFETCH(double, hue);
        QFETCH(double, saturation);
        QFETCH(double, value);
        const Hsv hsv = hsvOf(color);
        QVERIFY2(qAbs(hsv.hue - hue) < 1e-3, qPrintable(QString::number(hsv.hue)));
        QVERIFY2(qAbs(hsv.saturation - saturation) < 1e-3, qPrintable(QString::number(hsv.saturation)));
        QVERIFY2(qAbs(hsv.value - value) < 1e-3, qPrintable(QString::number(hsv.value)));
        // And back to the same 8-bit colour.
        QCOMPARE(colorFromHsv(hsv.hue, hsv.saturation, hsv.value), color);
    }

    // Opens on the starting colour: its code, upper case, and its HSV form.
    void opensOnTheStartingColour()
    {
        AccentPicker picker;
        QCOMPARE(picker.hexText(), QStringLiteral("3385E6"));
        QCOMPARE(picker.color(), rgb(0x3385E6));
        QCOMPARE(picker.hueText(), QStringLiteral("213°"));
        QCOMPARE(picker.saturationText(), QStringLiteral("78%"));
        QCOMPARE(picker.valueText(), QStringLiteral("90%"));

        // A translucent start is edited opaque.
        picker.setStart(QColor::fromRgba(0x40102030));
        QCOMPARE(picker.hexText(), QStringLiteral("102030"));
        QCOMPARE(picker.color().alpha(), 255);
        QCOMPARE(AccentPicker::code(QColor::fromRgb(0x00000A)), QStringLiteral("00000A"));
    }

    // A grey code sets saturation 0 and hue 0; the hue slider then moves
    // without changing the colour until saturation is raised.
    void greyCodeResetsTheHue()
    {
        AccentPicker picker;
        QVERIFY(picker.setHexText(QStringLiteral("808080")));
        QCOMPARE(picker.hue(), 0.0);
        QCOMPARE(picker.saturation(), 0.0);
        QCOMPARE(picker.color(), rgb(0x808080));
        picker.setHue(200);
        QCOMPARE(picker.hue(), 200.0);
        QCOMPARE(picker.color(), rgb(0x808080));
        QCOMPARE(picker.hexText(), QStringLiteral("808080"));
        picker.setSaturation(0.5);
        QCOMPARE(picker.color(), colorFromHsv(200, 0.5, 128.0 / 255));
        QVERIFY(picker.color() != rgb(0x808080));
    }

    // Typed digits stay as typed; any slider rewrites them in upper case.
    void lowerCaseKeptUntilASliderMoves_data()
    {
        QTest::addColumn<QString>("slider");
        QTest::newRow("hue") << QStringLiteral("hue");
        QTest::newRow("saturation") << QStringLiteral("saturation");
        QTest::newRow("brightness") << QStringLiteral("value");
    }

    void lowerCaseKeptUntilASliderMoves()
    {
        QFETCH(QString, slider);
        AccentPicker picker;
        QSignalSpy field(&picker, &AccentPicker::hexTextChanged);
        QVERIFY(picker.setHexText(QStringLiteral("ff8800")));
        QCOMPARE(picker.hexText(), QStringLiteral("ff8800"));
        QCOMPARE(picker.color(), rgb(0xFF8800));
        const Hsv before = picker.hsv();
        field.clear();
        if (slider == QLatin1String("hue"))
            picker.setHue(before.hue + 10);
        else if (slider == QLatin1String("saturation"))
            picker.setSaturation(before.saturation - 0.1);
        else
            picker.setValue(before.value - 0.1);
        QCOMPARE(field.size(), 1);
        QCOMPARE(picker.hexText(), AccentPicker::code(picker.color()));
        QCOMPARE(picker.hexText(), picker.hexText().toUpper());
        // The other two components stay.
        const Hsv after = picker.hsv();
        QCOMPARE(int(after.hue != before.hue) + int(after.saturation != before.saturation) + int(after.value != before.value), 1);
    }

    // The field takes at most six hexadecimal digits; a refused text changes nothing,
    // and fewer than six digits leave the colour as it is.
    void fieldTakesOnlyACode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("changesColour");
        QTest::newRow("six digits") << QStringLiteral("00aaFF") << true << true;
        QTest::newRow("empty") << QString() << true << false;
        QTest::newRow("five digits") << QStringLiteral("00aaF") << true << false;
        QTest::newRow("seven digits") << QStringLiteral("1234567") << false << false;
        QTest::newRow("not hexadecimal") << QStringLiteral("12345g") << false << false;
        QTest::newRow("with a hash") << QStringLiteral("#12345") << false << false;
        QTest::newRow("a line break after six") << QStringLiteral("123456\n") << false << false;
        QTest::newRow("full-width digits") << QStringLiteral("１２３４５６") << false << false;
    }

    void fieldTakesOnlyACode()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(bool, changesColour);
        AccentPicker picker;
        QCOMPARE(AccentPicker::acceptsHex(text), accepted);
        QCOMPARE(picker.setHexText(text), accepted);
        QCOMPARE(picker.hexText(), accepted ? text : QStringLiteral("3385E6"));
        QCOMPARE(picker.color() != rgb(0x3385E6), changesColour);
    }
};

QTEST_GUILESS_MAIN(TestAccentPicker)
#include "tst_accent_picker.moc"
