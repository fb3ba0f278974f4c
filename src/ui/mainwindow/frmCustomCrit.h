// The "Add Custom Criteria" dialog: the teacher writes a criterion of their own (its text and four level
// texts, in spell-checking boxes) and chooses its category. "&Add Criteria" checks the entries, gives the
// criterion a new id, adds it to the rubric and to the category's list, refreshes the View/Edit grid and
// closes; "Cancel" (or Esc) closes without a change.
#pragma once

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace vy {

class SpellTextBox;
class frmMain;

class frmCustomCrit : public QDialog {
    Q_OBJECT
public:
    explicit frmCustomCrit(frmMain& main);

    QLabel* lblInstructions = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cbxCategory = nullptr;
    QLabel* lblCriteriaDesc = nullptr;
    SpellTextBox* txtDescription = nullptr;
    std::array<QLabel*, 4> lblLevel{};
    std::array<SpellTextBox*, 4> txtLevel{};
    QPushButton* cmdAddCriteria = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Fills the category choices from the main window's four heading boxes (none chosen) and centres the
    // dialog.
    void Form_Load();
    void cmdAddCriteria_Click();
    void cmdCancel_Click();

    // Loads a fresh dialog and shows it modally over the main window.
    static void showModal(frmMain& main);

private:
    frmMain& m_main;
};

} // namespace vy
