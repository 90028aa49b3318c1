/*
 * Builds and edits IdSet values, keeping the ordered list and the lookup set in step. Each edit
 * returns a changed copy and leaves the original as it was.
 */
#include "id_set.h"

IdSet::IdSet(const QStringList &ids)
{
    for (const QString &id : ids) {
        // A repeated id keeps only its first position.
        if (!m_lookup.contains(id)) {
            m_lookup.insert(id);
            m_order.append(id);
        }
    }
}

IdSet IdSet::with(const QString &id) const
{
    if (contains(id))
        return *this;
    IdSet copy = *this;
    copy.m_order.append(id);
    copy.m_lookup.insert(id);
    return copy;
}

IdSet IdSet::without(const QString &id) const
{
    if (!contains(id))
        return *this;
    IdSet copy = *this;
    copy.m_order.removeAll(id);
    copy.m_lookup.remove(id);
    return copy;
}
