// The criteria of one category, in order, each keyed by its description.
#pragma once

#include "document/KeyedCollection.h"
#include "document/ObjectArena.h"
#include "document/clsCriteria.h"

#include <QString>
#include <QtGlobal>
#include <memory>
#include <span>

namespace vy {

class clsCategory : public KeyedCollection<clsCriteria> {
public:
    // The new criterion has an empty level list.
    std::shared_ptr<clsCriteria> Add(qint32 ID, const QString& Description, const QString& sKey = {});
    // Add for a rubric being read, with the criterion's level texts and the key's hash (keys::hash): the
    // criterion, its level list and its levels are carved from the load's arena.
    void addFromFile(ObjectArena& arena, qint32 ID, QString description, QString key, size_t keyHash,
                     std::span<QString> levels);
};

} // namespace vy
