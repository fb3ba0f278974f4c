// The criteria of one category, in order, each keyed by its description.
#pragma once

#include "document/KeyedCollection.h"
#include "document/clsCriteria.h"

#include <QString>
#include <QtGlobal>
#include <memory>

namespace vy {

class clsCategory : public KeyedCollection<clsCriteria> {
public:
    // The new criterion has an empty level list.
    std::shared_ptr<clsCriteria> Add(qint32 ID, const QString& Description, const QString& sKey = {});
};

} // namespace vy
