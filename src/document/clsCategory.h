// The criteria of one category, in order, each keyed by its description.
#pragma once

#include "document/KeyedList.h"
#include "document/clsCriteria.h"

#include <QString>
#include <QtGlobal>
#include <memory>

namespace vy {

class clsCategory {
public:
    // The new criterion has an empty level list.
    std::shared_ptr<clsCriteria> Add(qint32 ID, const QString& Description, const QString& sKey = {});
    std::shared_ptr<clsCriteria> Item(int position) const { return m_items.item(position); }
    std::shared_ptr<clsCriteria> Item(const QString& key) const { return m_items.item(key); }
    int Count() const { return m_items.count(); }
    void Remove(int position) { m_items.remove(position); }
    void Remove(const QString& key) { m_items.remove(key); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    void reserve(int n) { m_items.reserve(n); }

private:
    KeyedList<clsCriteria> m_items;
};

} // namespace vy
