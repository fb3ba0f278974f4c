#include "document/clsExpectations.h"

namespace vy {

std::shared_ptr<clsExpectation> clsExpectations::Add(const QString& Expectation, const QString& sKey) {
    auto expectation = std::make_shared<clsExpectation>();
    expectation->setExpectation(Expectation);
    m_items.add(expectation, sKey);
    return expectation;
}

} // namespace vy
