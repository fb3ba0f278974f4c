#include "document/clsCategory.h"

namespace vy {

std::shared_ptr<clsCriteria> clsCategory::Add(qint32 ID, const QString& Description, const QString& sKey) {
    auto criterion = std::make_shared<clsCriteria>();
    criterion->setID(ID);
    criterion->setDescription(Description);
    m_items.add(criterion, sKey);
    return criterion;
}

} // namespace vy
