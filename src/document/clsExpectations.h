// The curriculum expectations chosen for a rubric, in the order the teacher chose them.
// Each is keyed by its own text (the code, " : " and the expectation's wording).
#pragma once

#include "document/KeyedList.h"

#include <QString>
#include <memory>

namespace vy {

class clsExpectation {
public:
    const QString& Expectation() const { return m_expectation; }
    void setExpectation(QString expectation) { m_expectation = std::move(expectation); }

private:
    QString m_expectation;
};

class clsExpectations {
public:
    std::shared_ptr<clsExpectation> Add(const QString& Expectation, const QString& sKey = {});
    std::shared_ptr<clsExpectation> Item(int position) const { return m_items.item(position); }
    std::shared_ptr<clsExpectation> Item(const QString& key) const { return m_items.item(key); }
    int Count() const { return m_items.count(); }
    void Remove(int position) { m_items.remove(position); }
    void Remove(const QString& key) { m_items.remove(key); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    void reserve(int n) { m_items.reserve(n); }

private:
    KeyedList<clsExpectation> m_items;
};

} // namespace vy
