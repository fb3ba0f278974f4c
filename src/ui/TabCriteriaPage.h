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
};

} // namespace vy
