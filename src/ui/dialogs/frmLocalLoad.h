// The open-from-disk dialog: drive, folder and file lists, a pattern, the chosen file's name, and a
// summary (title and task description) of the file clicked. It opens nothing itself: the caller sets it up,
// shows it modally and then reads bCancelled, txtLocation and txtFileName.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QFrame;

namespace vy {

class DriveListBox;
class FolderListBox;
class FileListBox;
class VbComboBox;

class frmLocalLoad : public QDialog {
    Q_OBJECT
public:
    // Sets up the dialog on the volume and folder of programFolder.
    explicit frmLocalLoad(const QString& programFolder, QWidget* parent = nullptr);

    // True when the dialog was left with "&Cancel" (or its close box); false after "&Open".
    bool bCancelled = false;

    QLabel* Label5 = nullptr;
    QLineEdit* txtLocation = nullptr;
    QLabel* Label4 = nullptr;
    DriveListBox* Drive1 = nullptr;
    QLabel* Label2 = nullptr;
    FolderListBox* Dir1 = nullptr;
    QFrame* Frame1 = nullptr;
    QLabel* Label3 = nullptr;
    FileListBox* File1 = nullptr;
    QScrollBar* scrlFileBox = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* txtFileName = nullptr;
    QLabel* Label1 = nullptr;
    VbComboBox* cmbFileType = nullptr;
    QLabel* Label6 = nullptr;
    QPlainTextEdit* txtSummary = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOpen = nullptr;

    // The summary of a rubric file: its title and task description on two lines, the one that is there,
    // or "No Summary Available".
    static QString SummaryOfFile(const QString& path);

    void cmdOpen_Click();
    void cmdCancel_Click();
    void Drive1_Change();
    void Dir1_Change();
    void cmbFileType_Click();
    void cmbFileType_LostFocus();
    void cmbFileType_KeyDown(int keyCode);
    void scrlFileBox_Change();
    void File1_Click();
    void File1_DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override; // Escape and the close box count as "&Cancel"

private:
    void AcceptIfFileChosen();
    void ApplyFileType();
    // Runs one step of a handler; a failure shows the "Unkown Error" box and the handler goes on.
    template <class Step> void trapStep(Step&& step);
};

} // namespace vy
