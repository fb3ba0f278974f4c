// The four criteria lists of a rubric. Wherever a rubric is walked they come in this order:
// Knowledge, Thinking, Communication, Application.
#pragma once

#include "document/clsCategory.h"

#include <array>
#include <memory>

namespace vy {

class clsCategories {
public:
    // A null object stands for a fresh, empty list.
    const std::shared_ptr<clsCategory>& KnowledgeCriteria() const { return m_lists[0]; }
    void setKnowledgeCriteria(std::shared_ptr<clsCategory> list) { assign(0, std::move(list)); }
    const std::shared_ptr<clsCategory>& ThinkingCriteria() const { return m_lists[1]; }
    void setThinkingCriteria(std::shared_ptr<clsCategory> list) { assign(1, std::move(list)); }
    const std::shared_ptr<clsCategory>& CommunicationCriteria() const { return m_lists[2]; }
    void setCommunicationCriteria(std::shared_ptr<clsCategory> list) { assign(2, std::move(list)); }
    const std::shared_ptr<clsCategory>& ApplicationCriteria() const { return m_lists[3]; }
    void setApplicationCriteria(std::shared_ptr<clsCategory> list) { assign(3, std::move(list)); }

    // The four lists in their fixed order, for code that walks them all.
    static constexpr int kCount = 4;
    const std::shared_ptr<clsCategory>& byIndex(int index) const {
        return m_lists.at(static_cast<std::size_t>(index));
    }
    void setByIndex(int index, std::shared_ptr<clsCategory> list) { assign(index, std::move(list)); }

private:
    void assign(int index, std::shared_ptr<clsCategory> list) {
        m_lists.at(static_cast<std::size_t>(index)) =
            list ? std::move(list) : std::make_shared<clsCategory>();
    }

    std::array<std::shared_ptr<clsCategory>, kCount> m_lists{
        std::make_shared<clsCategory>(), std::make_shared<clsCategory>(), std::make_shared<clsCategory>(),
        std::make_shared<clsCategory>()};
};

} // namespace vy
