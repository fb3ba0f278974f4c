// The "Criteria" tab: filters, the criteria pool, level preview and the four category lists.
#pragma once

#include "ui/TabPage.h"

namespace vy {

class TabCriteriaPage : public TabPage {
    Q_OBJECT
public:
    explicit TabCriteriaPage(frmMain& main, QWidget* parent = nullptr);

    // Used by the Information tab and the document commands.
    void ClearCategoryHeaders();                                   // default headings, into the rubric too
    void cmdClrCriteriaSearch_Click();                             // empties the keyword, refills the pool
    int criteriaPoolCount() const;                                 // entries of lstLimitCrit
    void clearKeywordBox();                                        // txtFilterItem := ""
    void setCourseFilterText(const QString& courseNumber);         // cbxCourseCrit's text (raises Change)
    void showCategoryHeadings(const QStringList& headings);        // txtCategory1..4 := elements 0..3
    void clearLevelBoxes();                                        // txtLevel1..4 := ""
    void fillCourseFilter();                                       // FillCourseNumberCombo(cbxCourseCrit)
    void fillChartCategoryFilter(); // FillChartCategoryCombo(cbxChartCrit) for the rubric's course; the
                                    // rubric's CategoryHeaders become that course's headings
    void fillWholeCriteriaPool();                                  // FillCriteriaPool(lstLimitCrit), no filter
    void fillTaskFilter();                                         // FillTaskCombo(cbxTaskCrit)
    // Appends a criterion's description to the list of category 0..3 (lstKnowledge .. lstApplication).
    void addToCategoryList(int category, const QString& description);

    void UpdateExpectationList();
    void UpdateAutofillButton();
    void ChangeScroll();
    // Collapses the keyword-search frame fraAdvanced (width 15, left 5800); the main window's load calls it.
    void collapseKeywordSearch();
};

} // namespace vy
