// The "Criteria" tab. Its left part narrows the curriculum's criteria: four filter boxes with their clear
// buttons, a keyword panel that slides open over the filter row, the criteria pool lstLimitCrit that
// lists what passes, and four boxes previewing the levels of the criterion last clicked. Its right part
// holds the rubric's criteria in four category lists under their headings, which always show the
// rubric's four criteria lists in order. Criteria go from the pool into a category, between categories
// and back out by button, double click or drag and drop.
//
// Handlers keep the names of the window design (cbxTaskCrit_Click, lstThinking_DragDrop, ...); every one
// runs its steps through Trap, so a failing step is logged under the handler's log name and the next
// step runs.
#pragma once

#include "data/CriteriaPoolFilter.h"
#include "ui/mainwindow/TabPage.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class QGroupBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTextEdit;

namespace vy {

class VbComboBox;
class VbDragListBox;
class clsCategory;
class clsCriteria;
class clsRubric;

class TabCriteriaPage : public TabPage {
    Q_OBJECT
public:
    explicit TabCriteriaPage(frmMain& main, QWidget* parent = nullptr);

    // ---- Controls (objectName = the design name) ----
    QGroupBox* fraCriteriaFilters = nullptr;
    QLabel* lblTaskCrit = nullptr;
    QLabel* lblChartCrit = nullptr;
    QLabel* lblExpectCrit = nullptr;
    QLabel* lblCourseCrit = nullptr;
    VbComboBox* cbxTaskCrit = nullptr;
    VbComboBox* cbxChartCrit = nullptr;
    VbComboBox* cbxExpectCrit = nullptr;    // keeps its entries sorted
    VbComboBox* dbcbxExpectation = nullptr; // hidden: the codes of the course filter's expectations
    VbComboBox* cbxCourseCrit = nullptr;
    QPushButton* cmdClrTask = nullptr;
    QPushButton* cmdClrCat = nullptr;
    QPushButton* cmdClrExp = nullptr;
    QPushButton* cmdFindHide = nullptr;
    QFrame* fraAdvanced = nullptr;
    QLabel* lblFilterItem = nullptr;
    QLineEdit* txtFilterItem = nullptr;
    QPushButton* cmdSearchCriteria = nullptr;
    QPushButton* cmdClrCriteriaSearch = nullptr;

    VbDragListBox* lstLimitCrit = nullptr;
    QTextEdit* txtLevel1 = nullptr;
    QTextEdit* txtLevel2 = nullptr;
    QTextEdit* txtLevel3 = nullptr;
    QTextEdit* txtLevel4 = nullptr;

    QPushButton* cmdAddCriteria = nullptr;
    QPushButton* cmdRemoveAllCriteria = nullptr;
    QPushButton* cmdRemoveCriteria = nullptr;
    QPushButton* cmdAddCustomCriteriaTab1 = nullptr;

    QGroupBox* fraSelectedCriteria = nullptr;
    QLineEdit* txtCategory1 = nullptr;
    QLineEdit* txtCategory2 = nullptr;
    QLineEdit* txtCategory3 = nullptr;
    QLineEdit* txtCategory4 = nullptr;
    VbDragListBox* lstKnowledge = nullptr;
    VbDragListBox* lstThinking = nullptr;
    VbDragListBox* lstCommunication = nullptr;
    VbDragListBox* lstApplication = nullptr;
    QScrollBar* scrlSelectedCriteria = nullptr;

    // The four categories in their fixed order (0 Knowledge, 1 Thinking, 2 Communication, 3 Application).
    std::array<VbDragListBox*, 4> categoryLists() const;
    std::array<QLineEdit*, 4> categoryHeadings() const;
    std::array<QTextEdit*, 4> levelBoxes() const;
    // The rubric's criteria list behind a category list; null for any other list.
    std::shared_ptr<clsCategory> categoryOf(const VbDragListBox* list) const;

    // ---- Called from the rest of the window ----
    void applyLayout(double W, double H) override;
    // Refills the expectation filter from the rubric's expectations and turns that filter off.
    void UpdateExpectationList();
    // "&Autofill Expectations" is enabled while the rubric holds any criterion.
    void UpdateAutofillButton();
    // Slides the four category lists by the scroll bar's value.
    void ChangeScroll();
    // The default category headings, in the rubric and in the heading boxes (a new rubric).
    void ClearCategoryHeaders();
    // Collapses the keyword panel as the window loads it.
    void collapseKeywordSearch();
    // The filter boxes' lists, from the criteria database now open.
    void fillCourseFilter();
    void fillChartCategoryFilter(); // the rubric's course's headings; sets the rubric's CategoryHeaders
    void fillTaskFilter();
    // The course filter's text, as the course choice of the Information tab writes it (runs the filter's
    // Change handling).
    void setCourseFilterText(const QString& courseNumber);
    QString courseFilterText() const;
    // Headings 0 to 3 into the four heading boxes.
    void showCategoryHeadings(const QStringList& headings);
    // Every criterion of the database in the pool, whatever the filters.
    void fillWholeCriteriaPool();
    void clearLevelBoxes();
    // The four category lists show the rubric's four criteria lists.
    void fillCategoryListsFromRubric();
    // For the document commands: the pool's number of entries, an empty keyword box, and a description
    // appended to category list 0..3.
    int criteriaPoolCount() const;
    void clearKeywordBox();
    void addToCategoryList(int category, const QString& description);

    // ---- Filters and pool ----
    // The pool filter for the filters and keyword now set; reads the outside-course flag and resets it.
    CriteriaPoolFilter GenerateCritLimitString();
    // 0 when the text equals an entry of the named filter box, letter case ignored; -1 when none.
    int FindInFilterCombo(const QString& text, const QString& comboName) const;
    void cbxTaskCrit_Click();
    void cbxExpectCrit_Click();
    void cbxChartCrit_Click();
    void cbxCourseCrit_Click();
    void cbxTaskCrit_Change();
    void cbxExpectCrit_Change();
    void cbxChartCrit_Change();
    void cbxCourseCrit_Change();
    void cmdClrTask_Click();
    void cmdClrCat_Click();
    void cmdClrExp_Click();
    void cmdClrCriteriaSearch_Click();
    void cmdSearchCriteria_Click();
    void dbcbxExpectation_Change();
    void lstLimitCrit_Click();
    void cmdFindHide_Click();

    // ---- The rubric's criteria ----
    void cmdAddCriteria_Click();
    void lstLimitCrit_DblClick();
    void cmdRemoveCriteria_Click();
    void cmdRemoveAllCriteria_Click();
    void cmdAddCustomCriteriaTab1_Click();
    void categoryList_Click(VbDragListBox* list);
    void categoryList_DblClick(VbDragListBox* list);
    void list_MouseMove(VbDragListBox* list, Qt::MouseButtons buttons);
    void lstLimitCrit_DragDrop();
    void categoryList_DragDrop(VbDragListBox* target);

    // Adds the criterion of that text with its id and levels from the database. True when the rubric's
    // list took it (false: it holds that text already, or the add failed).
    bool AddCriteria(clsCategory& category, const QString& text);
    // Removes the criterion of that text from the rubric's list.
    void DeleteCriteria(clsCategory& category, const QString& text);
    // Adds to target a copy of source's criterion of that text, with its own id and levels. True when
    // the target took it.
    bool MoveCriteria(clsCategory& source, clsCategory& target, const QString& text);
    void ShowLevelDescriptions(const clsCriteria& criterion);

private:
    void buildFilters();
    void buildKeywordPanel();
    void buildPoolAndLevels();
    void buildSelectedCriteria();
    void connectHandlers();
    void refillPool();
    void clearFilterBox(VbComboBox* box, long& filter);
    void slideKeywordPanelOpen();
    void slideKeywordPanelClosed();
    // The current rubric; error 91 while there is none.
    static clsRubric& rubric();
    // The list's name, for log names ("lstThinking" + "_DragDrop").
    static QString listName(const QWidget* list);

    double m_selectedWidth = 0; // fraSelectedCriteria's width as last laid out, in twips
    double m_findHideLeft = 0;  // cmdFindHide's left edge as last laid out, in twips
    double m_keywordPanelLeft = 0, m_keywordPanelWidth = 0;
};

} // namespace vy
