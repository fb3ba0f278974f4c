// The level texts of one criterion: item 1 is level 1 ... item 4 is level 4. Read by position only.
#pragma once

#include "document/KeyedList.h"

#include <QString>
#include <memory>

namespace vy {

class clsLevel {
public:
    const QString& Description() const { return m_description; }
    void setDescription(QString description) { m_description = std::move(description); }

private:
    QString m_description;
};

class clsLevels {
public:
    std::shared_ptr<clsLevel> Add(const QString& Description, const QString& sKey = {});
    std::shared_ptr<clsLevel> Item(int position) const { return m_items.item(position); }
    std::shared_ptr<clsLevel> Item(const QString& key) const { return m_items.item(key); }
    int Count() const { return m_items.count(); }
    void Remove(int position) { m_items.remove(position); }
    void Remove(const QString& key) { m_items.remove(key); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    void reserve(int n) { m_items.reserve(n, false); } // levels carry no keys

private:
    KeyedList<clsLevel> m_items;
};

} // namespace vy
