#include "document/clsLevels.h"

namespace vy {

std::shared_ptr<clsLevel> clsLevels::Add(const QString& Description, const QString& sKey) {
    auto level = std::make_shared<clsLevel>();
    level->setDescription(Description);
    m_items.add(level, sKey);
    return level;
}

} // namespace vy
