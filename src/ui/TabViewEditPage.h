// The "View/Edit" tab: the grid of criteria and level texts, edited in place.
#pragma once

#include "ui/TabPage.h"

namespace vy {

class TabViewEditPage : public TabPage {
    Q_OBJECT
public:
    explicit TabViewEditPage(frmMain& main, QWidget* parent = nullptr);

    void LoadPreviewTab();
    void PopulateGrid();
    // "Create your own criteria": the custom-criterion dialog, modal.
    void cmdAddCustomCriteria_Click();
};

} // namespace vy
