#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// A set of ids that remembers insertion order, so that the preferences keep the
// newest entries when the store trims the list. Values are implicitly shared:
// a copy handed out is never changed by later edits of the original.
class IdSet
{
public:
    IdSet() = default;
    explicit IdSet(const QStringList &ids);

    bool contains(const QString &id) const { return m_lookup.contains(id); }
    bool isEmpty() const { return m_order.isEmpty(); }
    qsizetype size() const { return m_order.size(); }
    const QStringList &toList() const { return m_order; }

    IdSet with(const QString &id) const;
    IdSet without(const QString &id) const;

    bool operator==(const IdSet &other) const { return m_order == other.m_order; }

private:
    QStringList m_order;
    QSet<QString> m_lookup;
};
