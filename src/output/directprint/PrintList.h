// An ordered collection of shared display-list items: append (optionally under a key), or insert before
// the item that has a given key. Keys are unique and compare without regard to letter case; a second item
// under a key already present raises error 457 and leaves the list unchanged; a "before" key that no item
// has raises error 5.
#pragma once

#include "document/KeyedList.h"
#include "document/VbError.h"

#include <QSet>
#include <QString>
#include <memory>
#include <vector>

namespace vy {

template <typename T> class PrintList {
public:
    using Pointer = std::shared_ptr<T>;

    void Add(Pointer item, const QString& key = {}) { insertAt(m_items.size(), std::move(item), key); }

    void AddBefore(Pointer item, const QString& beforeKey, const QString& key = {})
    {
        const QString folded = foldedKey(beforeKey);
        if (beforeKey.isEmpty() || !m_keys.contains(folded))
            throw VbError(ErrNo::InvalidProcedureCall);
        std::size_t at = 0;
        while (at < m_items.size() && m_itemKeys[at] != folded)
            ++at;
        insertAt(at, std::move(item), key);
    }

    int Count() const { return int(m_items.size()); }
    // By 1-based position; error 9 outside 1..Count.
    const Pointer& Item(int position) const
    {
        if (position < 1 || position > Count())
            throw VbError(ErrNo::SubscriptOutOfRange);
        return m_items[std::size_t(position - 1)];
    }

    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }
    void reserve(int n) { m_items.reserve(std::size_t(n)), m_itemKeys.reserve(std::size_t(n)); }

private:
    void insertAt(std::size_t at, Pointer item, const QString& key)
    {
        const QString folded = key.isEmpty() ? QString() : foldedKey(key);
        if (!folded.isEmpty() && m_keys.contains(folded))
            throw VbError(ErrNo::KeyAlreadyAssociated);
        m_items.insert(m_items.begin() + std::ptrdiff_t(at), std::move(item));
        m_itemKeys.insert(m_itemKeys.begin() + std::ptrdiff_t(at), folded);
        if (!folded.isEmpty())
            m_keys.insert(folded);
    }

    std::vector<Pointer> m_items;
    std::vector<QString> m_itemKeys; // folded key of each item, "" when it has none
    QSet<QString> m_keys;
};

} // namespace vy
