// The curriculum expectations chosen for a rubric, in the order the teacher chose them.
// Each is keyed by its own text (the code, " : " and the expectation's wording).
#pragma once

#include "document/KeyedCollection.h"
#include "document/ObjectArena.h"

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

class clsExpectations : public KeyedCollection<clsExpectation> {
public:
    std::shared_ptr<clsExpectation> Add(const QString& Expectation, const QString& sKey = {});
    // Add for a rubric being read, with the key's hash (keys::hash): the expectation is carved from the
    // load's arena.
    void addFromFile(ObjectArena& arena, QString expectation, QString key, size_t keyHash);
};

} // namespace vy
