/*
 * Adds criteria to a category's keyed list: either fresh with an empty level list, or, while a
 * rubric is read, carved from the load's arena with a precomputed key hash.
 */
#include "document/clsCategory.h"

namespace vy {

std::shared_ptr<clsCriteria> clsCategory::Add(qint32 ID, const QString& Description, const QString& sKey) {
    auto criterion = std::make_shared<clsCriteria>();
    criterion->setID(ID);
    criterion->setDescription(Description);
    m_items.add(criterion, sKey);
    return criterion;
}

void clsCategory::addFromFile(ObjectArena& arena, qint32 ID, QString description, QString key, size_t keyHash,
                              std::span<QString> levels) {
    auto levelList = std::allocate_shared<clsLevels>(ArenaAllocator<clsLevels>(arena));
    levelList->addAll(levels, &arena);
    // The filled level list is handed in, so setLevels keeps it rather than making the fresh empty
    // one it makes only for null.
    auto criterion = std::allocate_shared<clsCriteria>(ArenaAllocator<clsCriteria>(arena), std::move(levelList));
    criterion->setID(ID);
    criterion->setDescription(std::move(description));
    m_items.addHashed(std::move(criterion), std::move(key), keyHash);
}

} // namespace vy
