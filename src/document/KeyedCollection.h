// What clsExpectations, clsCategory and clsLevels offer over their KeyedList: items by position (from 1)
// or by key, the count, removal and iteration in order. Each of them adds its own Add.
#pragma once

#include "document/KeyedList.h"

#include <QString>
#include <memory>

namespace vy {

// Keyed: whether the items usually carry keys (reserve then makes room in the key index too).
template <typename T, bool Keyed = true> class KeyedCollection {
public:
    std::shared_ptr<T> Item(int position) const { return m_items.item(position); }
    std::shared_ptr<T> Item(const QString& key) const { return m_items.item(key); }
    int Count() const { return m_items.count(); }
    void Remove(int position) { m_items.remove(position); }
    void Remove(const QString& key) { m_items.remove(key); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    void reserve(int n) { m_items.reserve(n, Keyed); }

protected:
    KeyedList<T> m_items;
};

} // namespace vy
