// The About box: program and data versions, the school, the maker, the credits and, on request, the
// status log, which it can copy to the clipboard.
#pragma once

#include <QDialog>
#include <array>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vy {

// Writes the status log (versions, then this run's error log) into a text box.
void FillStatusLog(QPlainTextEdit& box);

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // Fills the box; a step that fails shows the "Unkown Error" message and the next step runs.
    void Form_Load();
    void cmdViewStatusLog_Click();
    void cmdOk_Click();

    QFrame* fraBackground = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lblDBVersion = nullptr;
    QLabel* lblPrgVer = nullptr;
    QLabel* lblSchoolName = nullptr;
    QLabel* lblSchoolAddr = nullptr;
    std::array<QLabel*, 6> lblMaker{};
    QLabel* Label1 = nullptr;
    QPlainTextEdit* txtCredits = nullptr;
    QPushButton* cmdViewStatusLog = nullptr;
    QPushButton* cmdOk = nullptr;
};

} // namespace vy
