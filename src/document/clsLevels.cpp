/*
 * Fills a criterion's level list: Add makes one level, while addAll makes all the given levels in
 * one block, from the arena when one is given, and each entry shares ownership of that block.
 */
#include "document/clsLevels.h"

namespace vy {

std::shared_ptr<clsLevel> clsLevels::Add(const QString& Description, const QString& sKey) {
    auto level = std::make_shared<clsLevel>();
    level->setDescription(Description);
    m_items.add(level, sKey);
    return level;
}

void clsLevels::addAll(std::span<QString> descriptions, ObjectArena* arena) {
    const std::size_t n = descriptions.size();
    // With no texts nothing is allocated, since there would be no entry to own the block.
    if (n == 0)
        return;
    std::shared_ptr<clsLevel[]> block = arena ? std::allocate_shared<clsLevel[]>(ArenaAllocator<clsLevel>(*arena), n)
                                              : std::make_shared<clsLevel[]>(n);
    m_items.reserve(Count() + static_cast<int>(n), false);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        block[i].setDescription(std::move(descriptions[i]));
        m_items.add(std::shared_ptr<clsLevel>(block, &block[i]), QString());
    }
    // The last entry takes the block by move rather than by copy; the block lives as long as any
    // of its levels is held.
    clsLevel& last = block[n - 1];
    last.setDescription(std::move(descriptions[n - 1]));
    m_items.add(std::shared_ptr<clsLevel>(std::move(block), &last), QString());
}

} // namespace vy
