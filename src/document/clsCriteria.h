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
    clsCriteria() : m_levels(std::make_shared<clsLevels>()) {}
    // A criterion over the given level list (a fresh one when null).
    explicit clsCriteria(std::shared_ptr<clsLevels> levels) { setLevels(std::move(levels)); }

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
    std::shared_ptr<clsLevels> m_levels;
    QString m_description;
    qint32 m_id = 0;
};

} // namespace vy
