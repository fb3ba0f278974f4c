// The level texts of one criterion: item 1 is level 1 ... item 4 is level 4. Read by position only.
#pragma once

#include "document/KeyedCollection.h"
#include "document/ObjectArena.h"

#include <QString>
#include <memory>
#include <span>

namespace vy {

class clsLevel {
public:
    const QString& Description() const { return m_description; }
    void setDescription(QString description) { m_description = std::move(description); }

private:
    QString m_description;
};

class clsLevels : public KeyedCollection<clsLevel, false> {
public:
    std::shared_ptr<clsLevel> Add(const QString& Description, const QString& sKey = {});
    // Appends one level per text, without keys, as Add would one by one; the new levels share one
    // allocation (a rubric file holds thousands of them), carved from the arena when one is given.
    void addAll(std::span<QString> descriptions, ObjectArena* arena = nullptr);
};

} // namespace vy
