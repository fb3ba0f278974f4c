/*
 * Builds a rubric with a fresh, empty part in every slot and keeps every slot filled. Each setter
 * takes the given shared part, or makes a new empty one when handed null, so the getters never
 * return null.
 */
#include "document/clsRubric.h"

namespace vy {

// The program's current rubric; it stays null until something assigns it.
std::shared_ptr<clsRubric> gRubric;

clsRubric::clsRubric()
    : m_info(std::make_shared<clsInfo>()), m_printOptions(std::make_shared<clsPrintOptions>()),
      m_expectations(std::make_shared<clsExpectations>()), m_categories(std::make_shared<clsCategories>()) {}

void clsRubric::setInfo(std::shared_ptr<clsInfo> info) {
    m_info = info ? std::move(info) : std::make_shared<clsInfo>();
}

void clsRubric::setPrintOptions(std::shared_ptr<clsPrintOptions> options) {
    m_printOptions = options ? std::move(options) : std::make_shared<clsPrintOptions>();
}

void clsRubric::setExpectations(std::shared_ptr<clsExpectations> expectations) {
    m_expectations = expectations ? std::move(expectations) : std::make_shared<clsExpectations>();
}

void clsRubric::setCategories(std::shared_ptr<clsCategories> categories) {
    m_categories = categories ? std::move(categories) : std::make_shared<clsCategories>();
}

} // namespace vy
