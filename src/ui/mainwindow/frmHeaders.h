// The "Modify category headers" dialog: the four category headings of the rubric's course, each chosen
// from the headings the header database knows or typed anew. "Okay" stores new headings, saves them as
// the course's link and shows them in the Criteria tab's heading boxes; "Cancel" (or Esc) changes
// nothing. No command of the program opens it.
#pragma once

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace vy {

class frmMain;

class frmHeaders : public QDialog {
    Q_OBJECT
public:
    explicit frmHeaders(frmMain& main);

    std::array<QComboBox*, 4> cbxHeader{}; // cbxHeader1 .. cbxHeader4: categories 1 to 4
    std::array<QLabel*, 4> lblHeader{};
    QPushButton* cmdOkay = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Names the course in the caption, offers every known heading in each combo (showing the main
    // window's four headings) and centres the dialog. Errors reach the caller.
    void Form_Load();
    // Adds each distinct new heading once, saves the course's link, shows the headings in the main
    // window and closes. Errors reach the caller.
    void cmdOkay_Click();
    void cmdCancel_Click();

    // Loads a fresh dialog and shows it modally over the main window.
    static void showModal(frmMain& main);

private:
    frmMain& m_main;
};

} // namespace vy
