// The "Criteria" tab: filters, the criteria pool, level preview and the four category lists.
#pragma once

#include "ui/TabPage.h"

namespace vy {

class TabCriteriaPage : public TabPage {
    Q_OBJECT
public:
    explicit TabCriteriaPage(frmMain& main, QWidget* parent = nullptr);

    void UpdateExpectationList();
    void UpdateAutofillButton();
    void ChangeScroll();
    // Collapses the keyword-search frame fraAdvanced (width 15, left 5800); the main window's load calls it.
    void collapseKeywordSearch();
};

} // namespace vy
