#include "row_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// A row named by its key, with a text that may change under the same key.
struct Keyed {
    QString id;
    QString text;
    const QString &key() const { return id; }
    bool operator==(const Keyed &) const = default;
};

struct Plain {
    QString text;
    bool operator==(const Plain &) const = default;
};

template<typename Row>
class Rows : public RowListModel<Row>
{
public:
    QVariant data(const QModelIndex &index, int role) const override
    {
        const Row *r = this->rowAt(index);
        return r && role == Qt::DisplayRole ? QVariant(r->text) : QVariant();
    }
};

// "a b c" -> rows a, b, c whose text is their key; "b=x" gives b the text x.
QList<Keyed> keyed(const QString &words)
{
    QList<Keyed> rows;
    for (const QString &word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList kv = word.split(QLatin1Char('='));
        rows.append(Keyed{kv[0], kv.value(1, kv[0])});
    }
    return rows;
}

QString texts(const QAbstractItemModel &model)
{
    QStringList out;
    for (int i = 0; i < model.rowCount(); ++i)
        out << model.index(i, 0).data().toString();
    return out.join(QLatin1Char(' '));
}

} // namespace

// Rebuilt rows reach views as the removals, insertions and moves that lead to
// them, never as a reset: a row that stays keeps its place in the view (its
// persistent index follows it), so its delegate and the focus in it survive.
class TestRowListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keyedRowsFollowTheirKey_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one leaves the middle") << "a b c d" << "a c d" << "a c d";
        QTest::newRow("one comes back") << "a c d" << "a b c d" << "a b c d";
        QTest::newRow("the first and last leave") << "a b c d" << "b c" << "b c";
        QTest::newRow("one moves up") << "a b c d" << "d a b c" << "d a b c";
        QTest::newRow("one moves down") << "a b c d" << "b c a d" << "b c a d";
        QTest::newRow("reversed") << "a b c d e" << "e d c b a" << "e d c b a";
        QTest::newRow("text changes in place") << "a b c" << "a b=new c" << "a new c";
        QTest::newRow("all at once") << "a b c d e" << "f d=x a g e" << "f x a g e";
        QTest::newRow("from nothing") << "" << "a b" << "a b";
        QTest::newRow("to nothing") << "a b" << "" << "";
    }

    void keyedRowsFollowTheirKey()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, shown);
        Rows<Keyed> model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(keyed(before));
        QHash<QString, QPersistentModelIndex> places;
        for (int i = 0; i < model.rowCount(); ++i)
            places.insert(model.rows()[i].id, QPersistentModelIndex(model.index(i)));

        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy counts(&model, &CountedListModel::countChanged);
        model.setRows(keyed(after));

        QCOMPARE(texts(model), shown);
        QCOMPARE(model.rows(), keyed(after));
        QCOMPARE(resets.count(), 0);
        QCOMPARE(counts.count(), keyed(before).size() == keyed(after).size() ? 0 : 1);
        for (auto it = places.cbegin(); it != places.cend(); ++it) {
            const qsizetype now = std::find_if(model.rows().begin(), model.rows().end(), [&](const Keyed &r) { return r.id == it.key(); })
                - model.rows().begin();
            if (now == model.rows().size())
                QVERIFY2(!it.value().isValid(), qPrintable(it.key()));
            else
                QCOMPARE(it.value().row(), int(now));
        }
    }

    // Only the rows whose text changed are told as changed.
    void onlyChangedRowsAreTold()
    {
        Rows<Keyed> model;
        model.setRows(keyed(QStringLiteral("a b c d")));
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        model.setRows(keyed(QStringLiteral("a b=x c d=y")));
        QCOMPARE(changes.count(), 2);
        QCOMPARE(changes[0][0].toModelIndex().row(), 1);
        QCOMPARE(changes[1][0].toModelIndex().row(), 3);
        QCOMPARE(moves.count(), 0);
        changes.clear();
        model.setRows(keyed(QStringLiteral("a b=x c d=y")));
        QCOMPARE(changes.count(), 0);
    }

    // Repeated keys cannot be told apart: the rows then follow their place, still without a reset.
    void repeatedKeysFollowTheirPlace_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("shorter") << "a a b" << "a x";
        QTest::newRow("longer") << "a" << "a a b";
        QTest::newRow("reordered") << "a a b" << "b a a c";
    }

    void repeatedKeysFollowTheirPlace()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        Rows<Keyed> model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(keyed(before));
        const QPersistentModelIndex first = model.index(0);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setRows(keyed(after));
        QCOMPARE(texts(model), after);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(first.row(), 0);
    }

    // Rows without a key change in place while their number holds.
    void plainRowsChangeInPlace()
    {
        Rows<Plain> model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows({Plain{QStringLiteral("a")}, Plain{QStringLiteral("b")}});
        const QPersistentModelIndex second = model.index(1);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        model.setRows({Plain{QStringLiteral("a")}, Plain{QStringLiteral("c")}});
        QCOMPARE(texts(model), QStringLiteral("a c"));
        QCOMPARE(resets.count(), 0);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(second.row(), 1);
    }

    // A new order of many rows is laid out in one step.
    void manyMovesAtOnce()
    {
        QList<Keyed> rows;
        for (int i = 0; i < 300; ++i)
            rows.append(Keyed{QString::number(i), QString::number(i)});
        Rows<Keyed> model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(rows);
        std::reverse(rows.begin(), rows.end());
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        model.setRows(rows);
        QCOMPARE(model.rows(), rows);
        QVERIFY(moves.count() <= 64);
    }
};

QTEST_GUILESS_MAIN(TestRowListModel)
#include "tst_row_list_model.moc"
