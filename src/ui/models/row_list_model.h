#pragma once

#include <QAbstractListModel>
#include <QList>

// The storage of a list model whose rows are plain structs, replaced
// wholesale on every rebuild. Subclasses name the roles and read the fields.
template<typename Row>
class RowListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    const QList<Row> &rows() const { return m_rows; }

protected:
    // True when the rows changed.
    bool replaceRows(QList<Row> rows)
    {
        if (rows == m_rows)
            return false;
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return true;
    }

    const Row *rowAt(const QModelIndex &index) const
    {
        return index.isValid() && index.row() < m_rows.size() ? &m_rows[index.row()] : nullptr;
    }

    QList<Row> m_rows;
};
