/*
 * Adds expectations to the rubric's keyed list: Add through the default allocator, and addFromFile
 * from the load's arena with the key's hash already computed.
 */
#include "document/clsExpectations.h"

namespace vy {

std::shared_ptr<clsExpectation> clsExpectations::Add(const QString& Expectation, const QString& sKey) {
    auto expectation = std::make_shared<clsExpectation>();
    expectation->setExpectation(Expectation);
    m_items.add(expectation, sKey);
    return expectation;
}

void clsExpectations::addFromFile(ObjectArena& arena, QString expectation, QString key, size_t keyHash) {
    auto item = std::allocate_shared<clsExpectation>(ArenaAllocator<clsExpectation>(arena));
    // The text is moved in rather than copied for each expectation a file loads.
    item->setExpectation(std::move(expectation));
    m_items.addHashed(std::move(item), std::move(key), keyHash);
}

} // namespace vy
