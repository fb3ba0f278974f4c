// The "Expectations" tab: the source lists of expectations (the course's, the whole grade's, and those
// found by a word), the two "Selected" lists that show the rubric's own expectations, and the commands
// that move expectations between them. The Selected lists and the rubric's Expectations change together.
#pragma once

#include "ui/mainwindow/TabPage.h"

#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vy {

class VbDragListBox;
class VbTabControl;

class TabExpectationsPage : public TabPage {
    Q_OBJECT
public:
    explicit TabExpectationsPage(frmMain& main, QWidget* parent = nullptr);

    // tabExpect: "Course List", "Global List", "Look-up".
    VbTabControl* tabExpect = nullptr;
    VbDragListBox* lstSuggestExpect = nullptr;
    VbDragListBox* lstSuggSpecificExpect = nullptr;
    VbDragListBox* lstGlobalOverallExpect = nullptr;
    VbDragListBox* lstGlobalSpecificExpect = nullptr;
    QLineEdit* txtExpectSearchItem = nullptr;
    QPushButton* cmdSearchExpect = nullptr;
    QPushButton* cmdClrLookup = nullptr;
    VbDragListBox* lstLookupOverallExpect = nullptr;
    VbDragListBox* lstLookupSpecificExpect = nullptr;

    // SSTab2: "Selected Expectations".
    VbTabControl* SSTab2 = nullptr;
    VbDragListBox* lstSelectOverallExpect = nullptr;
    VbDragListBox* lstSelectSpecificExpect = nullptr;

    QPushButton* cmdAddExpectation = nullptr;
    QPushButton* cmdRemoveAllExpect = nullptr;
    QPushButton* cmdRemoveExpectation = nullptr;

    QLabel* lblCourseOverallExpect = nullptr;
    QLabel* lblCourseSpecificExpect = nullptr;
    QLabel* lblGlobalOverallExpect = nullptr;
    QLabel* lblGlobalSpecificExpect = nullptr;
    QLabel* lblLookupWord = nullptr;
    QLabel* lblLookupOverallExpect = nullptr;
    QLabel* lblLookupSpecificExpect = nullptr;
    QLabel* lblSelectOverallExpect = nullptr;
    QLabel* lblSelectSpecificExpect = nullptr;
    std::array<QLabel*, 3> lblCopyright{};
    QLabel* lblHint = nullptr;

    void applyLayout(double W, double H) override;

    // ---- Procedures other parts of the window use ----

    // Adds the expectation to the current rubric (keyed by its text) and marks the rubric changed, also
    // when the rubric refuses it. Returns whether the rubric took it.
    bool AddExpectation(const QString& text);
    // Takes the expectation out of the rubric, refreshes the Criteria tab's expectation filter and marks
    // the rubric changed.
    void RemoveExpectation(const QString& text);
    // The "Course List" lists for the course chosen on the Information tab.
    void MakeSuggestedExpList();
    // The autofill: the expectations linked to the criteria of the four category lists.
    void MakeSuggestedExpListREAL();
    // Empties the four category lists, the Selected lists and the Course List lists.
    void ClearCriteriaAndExpectLists();
    void ClearAllLists();
    // The two Global lists from the open criteria database.
    void fillGlobalExpectationLists();
    // Shows an expectation the rubric already holds in lstSelectOverallExpect (overall) or
    // lstSelectSpecificExpect.
    void addSelectedExpectation(const QString& line, bool overall);
    // Shows the first tab ("Course List") of tabExpect.
    void showCourseListTab();

    void DeselectSuggestLists();
    void DeselectGlobalLists();
    void DeselectLookupLists();
    void DeselectSelectLists();

    // ---- Event handlers ----
    void cmdAddExpectation_Click();
    void cmdRemoveExpectation_Click();
    void cmdRemoveAllExpect_Click();
    void cmdautfillexpectations_Click();
    void cmdSearchExpect_Click();
    void txtExpectSearchItem_KeyDown(int keyCode);
    void cmdClrLookup_Click();
    void tabExpect_Click(int previousTab);

    // The eight lists share one family of handlers.
    void list_Click(QListWidget* list);
    void list_DblClick(QListWidget* list);
    void list_MouseMove(QListWidget* list, Qt::MouseButtons buttons);
    // A drag released over target; the dropped entry is the selected entry of the list the drag began in
    // (mlstDragSource).
    void list_DragDrop(QListWidget* target);

    // The Tag of the Selected lists ("4"); the source lists have an empty Tag.
    static QString tagOf(const QListWidget* list);

private:
    struct ListInfo {
        VbDragListBox* list = nullptr;
        VbDragListBox* partner = nullptr;
        int pair = 0;                // 0 Course, 1 Global, 2 Look-up, 3 Selected
        bool scrollsPartner = false; // the overall list of the Course and Global pairs
    };

    void buildSourceTabs();
    void buildSelectedTab();
    void buildButtons();
    void wireList(VbDragListBox* list);
    const ListInfo* infoFor(const QListWidget* list) const;
    QString logName(const QListWidget* list, const char* event) const;

    // Add (button or double-click on a source list) and remove (button or double-click on a Selected list).
    void addFromShownSource();
    void removeSelectedEntry();
    // Appends text to a Selected list and to the rubric, unless either holds it already.
    void addToSelected(QListWidget* target, const QString& text, bool tellWhenPresent);
    void deselectPair(int pair);
    void scrollPartnerToCode(const ListInfo& info);
    void clearCourseLists();

    std::array<ListInfo, 8> m_lists{};
};

} // namespace vy
