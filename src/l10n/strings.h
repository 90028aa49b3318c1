#pragma once

// The strings objects: one per language, each with its own translator, so
// code that must speak a given language (state issue texts, notification
// wording, the background run) never depends on what is installed globally.
//
// Include as "l10n/strings.h".
//
// Adding a text:
//  - C++: write the English text where it is used, through the strings object
//    of the language you need:  l.translate("Context", "English text")
//    (string literals only, so lupdate finds them; "%1" for arguments).
//    A count-dependent text is a method of L below, using "%n".
//  - QML: qsTr("English text") (qsTr("%n things", "", n) for counts).
//  - Then run scripts/translations and fill in the Polish entries of
//    i18n/tollo_pl.ts (and both English forms of a new plural text in
//    i18n/tollo_en.ts). tst_catalogue fails while any text lacks them.

#include <QLocale>
#include <QString>
#include <QTranslator>

class L
{
public:
    virtual ~L();
    L(const L &) = delete;
    L &operator=(const L &) = delete;

    // The language name used for date and number formatting: "en" or "pl".
    virtual QString localeName() const = 0;
    bool isPolish() const;
    // The compiled catalogue this object reads (a resource path).
    QString catalogue() const;

    // The text of the catalogue in this language; the English source when it
    // has no entry. "%n" becomes n written in plain digits.
    QString translate(const char *context, const char *source, const char *disambiguation = nullptr, int n = -1) const;

    QString minutesCount(int n) const;
    QString toDoCount(int n) const;
    QString notifLessonsToday(int n) const;
    QString notifThingsDue(int n) const;
    QString assignmentsCount(int n) const;
    QString inDays(int n) const;
    QString subjectsCount(int n) const;
    QString minutesAgo(int n) const;
    QString hoursAgo(int n) const;
    QString daysAgo(int n) const;
    QString gradesCount(int n) const;
    QString assignmentsOverdue(int n) const;
    QString testColon(const QString &text) const;

protected:
    explicit L(const QString &catalogue);

private:
    QString m_catalogue;
    QTranslator m_translator;
};

class LEn final : public L
{
public:
    LEn();
    QString localeName() const override;
};

class LPl final : public L
{
public:
    LPl();
    QString localeName() const override;
};

// The process-wide strings object of a language: "en" or "pl", any region,
// deprecated codes canonicalised. Throws std::invalid_argument naming the
// locale for any other language.
const L &lookupL(const QString &locale);

// The language the app shows for a choice ("system", "en" or "pl") and the
// system's locale: "pl" or "en". Anything but Polish is English.
QString resolveLanguage(const QString &choice, const QLocale &system);
