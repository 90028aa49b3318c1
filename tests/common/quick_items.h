#pragma once

#include <QQuickItem>
#include <QString>

namespace QuickItems {

// Searches the visual tree, which is what a student sees.
inline QQuickItem *find(QQuickItem *from, const QString &name)
{
    if (!from)
        return nullptr;
    for (QQuickItem *c : from->childItems()) {
        if (c->objectName() == name)
            return c;
        if (QQuickItem *deeper = find(c, name))
            return deeper;
    }
    return nullptr;
}

} // namespace QuickItems
