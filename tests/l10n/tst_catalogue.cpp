/*
 * Runs lupdate over the sources into a throwaway copy of each committed catalogue, then streams
 * the copy's XML into Message records. The test fails with a list of every live message that is
 * unfinished, has the wrong number of forms, has an empty form, or uses placeholders other than
 * its source's. The data rows select the Polish catalogue with three plural forms, and the English
 * catalogue, updated for plurals only, with two.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <set>

// Every text of the sources must have its Polish translation (and every
// plural text its English forms) before it ships. lupdate gathers the texts
// of src/ into a copy of each catalogue; what it finds new or unfinished
// there is missing.
namespace {

// One message element, tagged with the name of the context that encloses it.
struct Message {
    QString context;
    QString source;
    bool numerus = false;
    QString type; // "", "unfinished", "vanished", "obsolete"
    // Holds one entry for a plain text and one per plural form for a plural text.
    QStringList forms;

    QString name() const { return context + QStringLiteral(": ") + source; }
};

// Tracks the current context from its name element and fills a Message as elements arrive. A
// message is appended only when its translation element is reached, so one without a translation
// is never reported. If the file cannot be opened, the list is empty and *error is set.
QList<Message> readCatalogue(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("context"))
            context.clear();
        else if (name == QLatin1String("name"))
            context = xml.readElementText();
        else if (name == QLatin1String("message"))
            message = {context, {}, xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes"), {}, {}};
        else if (name == QLatin1String("source"))
            message.source = xml.readElementText();
        else if (name == QLatin1String("translation")) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            if (message.numerus) {
                // Reads each child form of the translation element until that element ends.
                while (xml.readNextStartElement())
                    message.forms << xml.readElementText();
            } else {
                message.forms << xml.readElementText();
            }
            messages << message;
        }
    }
    // After an XML error the messages read so far are still returned; the caller checks error
    // first.
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
}

// Returns a set, so order and repetition do not count: "%1 of %1" has the same placeholders as
// "%1".
std::set<QString> placeholders(const QString &text)
{
    // \d+ is greedy, so "%12" is captured whole rather than as "%1".
    static const QRegularExpression marker(QStringLiteral("%(\\d+|n)"));
    std::set<QString> found;
    for (const auto &m : marker.globalMatch(text))
        found.insert(m.captured());
    return found;
}

// lupdate over src/ into a copy of the catalogue, with the options of scripts/translations.
QString updatedCopy(const QTemporaryDir &dir, const QString &catalogue, const QStringList &options, QString *error)
{
    const QString copy = dir.filePath(QFileInfo(catalogue).fileName());
    // QFile::copy fails if the target exists, so a copy left by an earlier row is removed first.
    QFile::remove(copy);
    if (!QFile::copy(catalogue, copy)) {
        *error = QStringLiteral("cannot copy ") + catalogue;
        return {};
    }
    // The copy may keep a read-only mode from the committed file, and lupdate needs write access
    // to update it.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    // The working directory is the source tree, so the relative "src" argument resolves.
    lupdate.setWorkingDirectory(QStringLiteral(TOLLO_SOURCE_DIR));
    lupdate.start(QStringLiteral(TOLLO_LUPDATE),
                  QStringList{QStringLiteral("-locations"), QStringLiteral("none")} + options
                      + QStringList{QStringLiteral("src"), QStringLiteral("-ts"), copy});
    // A timeout after 120 s, a crash or a nonzero exit sets error with lupdate's merged output;
    // the copy's path is returned anyway.
    if (!lupdate.waitForFinished(120000) || lupdate.exitStatus() != QProcess::NormalExit || lupdate.exitCode() != 0)
        *error = QStringLiteral("lupdate failed: ") + QString::fromLocal8Bit(lupdate.readAll());
    return copy;
}

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyTextIsTranslated_data();
    void everyTextIsTranslated();
};

void TestCatalogue::everyTextIsTranslated_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("pluralForms");

    QTest::newRow("Polish") << QStringLiteral("i18n/tollo_pl.ts") << QStringList{QStringLiteral("-target-language"), QStringLiteral("pl_PL")} << 3;
    QTest::newRow("English plurals") << QStringLiteral("i18n/tollo_en.ts")
                                     << QStringList{QStringLiteral("-target-language"), QStringLiteral("en"), QStringLiteral("-pluralonly")} << 2;
}

void TestCatalogue::everyTextIsTranslated()
{
    QFETCH(QString, catalogue);
    QFETCH(QStringList, options);
    QFETCH(int, pluralForms);

    const QString committed = QDir(QStringLiteral(TOLLO_SOURCE_DIR)).filePath(catalogue);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString error;
    const QString updated = updatedCopy(dir, committed, options, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QList<Message> messages = readCatalogue(updated, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!messages.isEmpty());

    QStringList faults;
    for (const Message &m : messages) {
        // Vanished and obsolete messages no longer occur in the sources, so they need no
        // translation.
        if (m.type == QLatin1String("vanished") || m.type == QLatin1String("obsolete"))
            continue;
        // The English catalogue is updated with -pluralonly, so any plain text in it is itself a
        // fault.
        if (pluralForms == 2 && !m.numerus) {
            faults << QStringLiteral("English catalogue holds a non-plural text: ") + m.name();
            continue;
        }
        if (!m.type.isEmpty()) {
            faults << m.type + QStringLiteral(": ") + m.name();
            continue;
        }
        // For example, a Polish plural needs 3 forms, an English plural 2, and any plain text
        // exactly 1.
        if (m.forms.size() != (m.numerus ? pluralForms : 1)) {
            faults << QStringLiteral("wrong number of forms: ") + m.name();
            continue;
        }
        const auto wanted = placeholders(m.source);
        for (const QString &form : m.forms) {
            if (form.trimmed().isEmpty()) {
                faults << QStringLiteral("empty translation: ") + m.name();
                break;
            }
            // A plural form may spell out its count ("yesterday" for one day).
            auto found = placeholders(form);
            // Adding %n lets a form leave the count out, but a form still may not drop %1 or add a
            // %n that the source lacks.
            if (m.numerus && wanted.count(QStringLiteral("%n")))
                found.insert(QStringLiteral("%n"));
            if (found != wanted) {
                faults << QStringLiteral("placeholders differ: ") + m.name() + QStringLiteral(" -> ") + form;
                break;
            }
        }
    }
    // All faults are reported in one message, so a single run lists every text to fill in.
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 (run scripts/translations and fill these in):\n  %2")
                                               .arg(catalogue, faults.join(QStringLiteral("\n  ")))));
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
