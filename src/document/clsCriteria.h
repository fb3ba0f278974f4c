// One criterion of a rubric: its text, its curriculum (or teacher-made) id and its four level texts.
// The Levels object is shared, so it can be handed on to another criterion whole.
#pragma once

#include "document/clsLevels.h"

#include <QString>
#include <QtGlobal>
#include <memory>

namespace vy {

class clsCriteria {
public:
    // A null object stands for a fresh, empty level list: a criterion always has one to read.
    const std::shared_ptr<clsLevels>& Levels() const { return m_levels; }
    void setLevels(std::shared_ptr<clsLevels> levels) {
        m_levels = levels ? std::move(levels) : std::make_shared<clsLevels>();
    }

    const QString& Description() const { return m_description; }
    void setDescription(QString description) { m_description = std::move(description); }

    qint32 ID() const { return m_id; }
    void setID(qint32 id) { m_id = id; }

private:
    std::shared_ptr<clsLevels> m_levels = std::make_shared<clsLevels>();
    QString m_description;
    qint32 m_id = 0;
};

} // namespace vy
