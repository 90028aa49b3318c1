#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>

#include <concepts>

// What every row list tells QML besides its rows: how many there are.
class CountedListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return rowCount(); }

Q_SIGNALS:
    void countChanged();
};

// A row that names what it shows (an assignment, a lesson, a section) with a
// key that stays the same while the row's texts change.
template<typename Row>
concept KeyedRow = requires(const Row &row) {
    { row.key() } -> std::equality_comparable;
    qHash(row.key());
};

// The storage of a list model whose rows are plain structs, rebuilt wholesale
// and handed over with setRows().
template<typename Row>
class RowListModel : public CountedListModel
{
public:
    using CountedListModel::CountedListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    const QList<Row> &rows() const { return m_rows; }

    // Keyed rows arrive as the removals, insertions, moves and changes that
    // lead from the old rows to them, never as a reset: views keep the
    // delegates of rows that stay, and with them the keyboard focus and the
    // scroll position. Rows without a key update in place while their number
    // holds, and reset the view when it changes.
    void setRows(QList<Row> rows)
    {
        if (rows == m_rows)
            return;
        const qsizetype before = m_rows.size();
        if constexpr (KeyedRow<Row>) {
            if (!mergeByKey(rows))
                mergeByPlace(rows);
        } else if (rows.size() == before) {
            replaceChanged(0, rows);
        } else {
            beginResetModel();
            m_rows = std::move(rows);
            endResetModel();
        }
        if (m_rows.size() != before)
            Q_EMIT countChanged();
    }

protected:
    const Row *rowAt(const QModelIndex &index) const
    {
        return index.isValid() && index.row() < m_rows.size() ? &m_rows[index.row()] : nullptr;
    }

    QList<Row> m_rows;

private:
    // Rows that differ are told as changed, in runs.
    void replaceChanged(qsizetype from, const QList<Row> &rows)
    {
        qsizetype runStart = -1;
        for (qsizetype i = from; i <= rows.size(); ++i) {
            const bool differs = i < rows.size() && !(m_rows[i] == rows[i]);
            if (differs) {
                m_rows[i] = rows[i];
                if (runStart < 0)
                    runStart = i;
            } else if (runStart >= 0) {
                Q_EMIT dataChanged(index(int(runStart)), index(int(i - 1)));
                runStart = -1;
            }
        }
    }

    // Row i stays row i (keys that repeat): the shared part changes, the tail comes or goes.
    void mergeByPlace(const QList<Row> &rows)
    {
        const qsizetype kept = std::min(m_rows.size(), rows.size());
        if (m_rows.size() > kept) {
            beginRemoveRows({}, int(kept), int(m_rows.size() - 1));
            m_rows.resize(kept);
            endRemoveRows();
        }
        replaceChanged(0, rows.first(kept));
        if (rows.size() > kept) {
            beginInsertRows({}, int(kept), int(rows.size() - 1));
            m_rows.append(rows.sliced(kept));
            endInsertRows();
        }
    }

    // False (and nothing done) when keys repeat: their rows cannot be told apart.
    bool mergeByKey(const QList<Row> &rows)
    {
        using Key = std::decay_t<decltype(rows.first().key())>;
        QSet<Key> wanted;
        wanted.reserve(rows.size());
        for (const Row &r : rows)
            wanted.insert(r.key());
        if (wanted.size() != rows.size())
            return false;
        QSet<Key> had;
        had.reserve(m_rows.size());
        for (const Row &r : m_rows)
            had.insert(r.key());
        if (had.size() != m_rows.size())
            return false;

        // Rows that went, in runs from the end so that earlier places hold.
        for (qsizetype i = m_rows.size() - 1; i >= 0;) {
            if (wanted.contains(m_rows[i].key())) {
                --i;
                continue;
            }
            qsizetype first = i;
            while (first > 0 && !wanted.contains(m_rows[first - 1].key()))
                --first;
            beginRemoveRows({}, int(first), int(i));
            m_rows.remove(first, i - first + 1);
            endRemoveRows();
            i = first - 1;
        }

        // Walks the new order: a row in place stays, one further down moves
        // up, one that was not there comes in (with the new rows after it).
        // Far more moves than a few actions make is a new order: it is laid
        // out anew in one step, still without a reset of what went before.
        constexpr int moveLimit = 64;
        int moves = 0;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const Key key = rows[i].key();
            if (i < m_rows.size() && m_rows[i].key() == key)
                continue;
            if (had.contains(key)) {
                if (++moves > moveLimit) {
                    layOutAnew(i, rows);
                    break;
                }
                qsizetype from = i + 1;
                while (!(m_rows[from].key() == key))
                    ++from;
                beginMoveRows({}, int(from), int(from), {}, int(i));
                m_rows.move(from, i);
                endMoveRows();
                continue;
            }
            qsizetype last = i;
            while (last + 1 < rows.size() && !had.contains(rows[last + 1].key()))
                ++last;
            beginInsertRows({}, int(i), int(last));
            m_rows.insert(i, last - i + 1, Row());
            for (qsizetype k = i; k <= last; ++k)
                m_rows[k] = rows[k];
            endInsertRows();
            i = last;
        }
        replaceChanged(0, rows);
        return true;
    }

    // Everything from `from` on is removed and inserted in its new order.
    void layOutAnew(qsizetype from, const QList<Row> &rows)
    {
        if (m_rows.size() > from) {
            beginRemoveRows({}, int(from), int(m_rows.size() - 1));
            m_rows.resize(from);
            endRemoveRows();
        }
        beginInsertRows({}, int(from), int(rows.size() - 1));
        m_rows.append(rows.sliced(from));
        endInsertRows();
    }
};
