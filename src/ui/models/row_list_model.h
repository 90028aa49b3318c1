#pragma once

#include <QAbstractListModel>
#include <QList>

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

// The storage of a list model whose rows are plain structs, replaced
// wholesale on every rebuild. Subclasses name the roles and read the fields.
template<typename Row>
class RowListModel : public CountedListModel
{
public:
    using CountedListModel::CountedListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    const QList<Row> &rows() const { return m_rows; }

    // Replaces every row; views reset only when something changed. As many
    // rows as before update in place, so views keep their delegates (and the
    // keyboard focus inside them).
    void setRows(QList<Row> rows)
    {
        if (rows == m_rows)
            return;
        const qsizetype before = m_rows.size();
        if (rows.size() == before) {
            m_rows = std::move(rows);
            Q_EMIT dataChanged(index(0), index(int(before) - 1));
            return;
        }
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        if (m_rows.size() != before)
            Q_EMIT countChanged();
    }

protected:

    const Row *rowAt(const QModelIndex &index) const
    {
        return index.isValid() && index.row() < m_rows.size() ? &m_rows[index.row()] : nullptr;
    }

    QList<Row> m_rows;
};
