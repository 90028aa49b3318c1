#pragma once

#include "theme.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The colour being edited in the custom accent dialog: hue, saturation and
// brightness, and the hexadecimal code field beside them. Lives only while the
// dialog is open; nothing is stored until the student uses the colour.
//
// The sliders and the code field feed each other one way each: a slider
// rewrites the field with the new colour's code (upper case), while a typed
// code changes the colour and leaves the field as typed.
class AccentPicker : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The colour the dialog opens on; setting it starts the editing afresh.
    Q_PROPERTY(QColor start READ start WRITE setStart NOTIFY startChanged)
    Q_PROPERTY(qreal hue READ hue NOTIFY changed)
    Q_PROPERTY(qreal saturation READ saturation NOTIFY changed)
    Q_PROPERTY(qreal value READ value NOTIFY changed)
    // The colour of the three sliders, opaque.
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    // What the code field shows, without the "#".
    Q_PROPERTY(QString hexText READ hexText NOTIFY hexTextChanged)
    // The sliders' values as read out: "212°", "78%", "90%".
    Q_PROPERTY(QString hueText READ hueText NOTIFY changed)
    Q_PROPERTY(QString saturationText READ saturationText NOTIFY changed)
    Q_PROPERTY(QString valueText READ valueText NOTIFY changed)
    // Ends of the saturation and brightness bars for the colour now.
    Q_PROPERTY(QColor saturationFrom READ saturationFrom NOTIFY changed)
    Q_PROPERTY(QColor saturationTo READ saturationTo NOTIFY changed)
    Q_PROPERTY(QColor valueTo READ valueTo NOTIFY changed)

public:
    explicit AccentPicker(QObject *parent = nullptr);

    QColor start() const { return m_start; }
    void setStart(const QColor &color);

    qreal hue() const { return m_hsv.hue; }
    qreal saturation() const { return m_hsv.saturation; }
    qreal value() const { return m_hsv.value; }
    Hsv hsv() const { return m_hsv; }
    QColor color() const;
    QString hexText() const { return m_hexText; }
    QString hueText() const;
    QString saturationText() const;
    QString valueText() const;
    QColor saturationFrom() const;
    QColor saturationTo() const;
    QColor valueTo() const;

    // One slider moved: that component alone changes, and the field shows the new code.
    Q_INVOKABLE void setHue(qreal hue);
    Q_INVOKABLE void setSaturation(qreal saturation);
    Q_INVOKABLE void setValue(qreal value);
    // The field was edited. Six hexadecimal digits give the colour; fewer change
    // nothing. False (and nothing kept) for text the field refuses.
    Q_INVOKABLE bool setHexText(const QString &text);

    // Whether the code field takes this text: at most six of 0-9, a-f, A-F.
    Q_INVOKABLE static bool acceptsHex(const QString &text);
    // The six upper-case hexadecimal digits of a colour's red, green and blue.
    static QString code(const QColor &color);

Q_SIGNALS:
    void startChanged();
    void changed();
    void hexTextChanged();

private:
    void setHsv(const Hsv &hsv);
    void showCode();

    QColor m_start;
    Hsv m_hsv;
    QString m_hexText;
};
