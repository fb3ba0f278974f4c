// The "Expectations" tab: course, global and look-up lists and the two selected lists.
#pragma once

#include "ui/TabPage.h"

namespace vy {

class TabExpectationsPage : public TabPage {
    Q_OBJECT
public:
    explicit TabExpectationsPage(frmMain& main, QWidget* parent = nullptr);

    // Used by the Information tab and the document commands.
    void ClearAllLists();
    void ClearCriteriaAndExpectLists();
    void cmdClrLookup_Click();
    // lstGlobalOverallExpect and lstGlobalSpecificExpect from the open criteria database.
    void fillGlobalExpectationLists();
    // Appends an expectation line to lstSelectOverallExpect (overall) or lstSelectSpecificExpect.
    void addSelectedExpectation(const QString& line, bool overall);

    void MakeSuggestedExpList();
    void MakeSuggestedExpListREAL();
    // Shows the first tab ("Course List") of tabExpect; the main window calls it on entering the tab.
    void showCourseListTab();
};

} // namespace vy
