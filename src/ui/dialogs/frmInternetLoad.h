// The web rubric library dialog: browse the directories of the library on the maker's web site, see the
// title and task description of a rubric file, and download one to the fixed file "an3wq8214" in the
// program folder, from which the main window loads it as a template. The caller shows it modally: on
// return, bCancelled true means the teacher cancelled; otherwise the chosen rubric is in the downloaded
// file, and the caller reads it and unloads the dialog.
#pragma once

#include "ui/controls/WorkingTextBox.h"
#include "web/BodyText.h"

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTimer;

namespace vy {

class VbComboBox;
class VbListBox;
class WebTransfer;

class frmInternetLoad : public QDialog {
    Q_OBJECT
public:
    // The library's root is read from the settings of programFolder (see libraryRootAddress).
    explicit frmInternetLoad(const QString& programFolder, QWidget* parent = nullptr);
    ~frmInternetLoad() override;

    // The downloaded rubric of a program folder.
    static QString DownloadedFilePath(const QString& programFolder);

    // True when the dialog was closed with "&Cancel" (or its close box); false after load and "&Open".
    bool bCancelled = false;

    QLabel* lblLocation = nullptr;
    QLineEdit* txtLocation = nullptr;
    QPushButton* cmdLevelUp = nullptr;
    QLabel* lblDirectory = nullptr;
    VbListBox* lstDirectory = nullptr;
    QFrame* Frame1 = nullptr;
    QLabel* lblFiles = nullptr;
    VbListBox* lstFile = nullptr;
    QScrollBar* scrlFileBox = nullptr;
    QLabel* lblDrive = nullptr;
    VbComboBox* cmbDrive = nullptr;
    QLabel* lblSummary = nullptr;
    QPlainTextEdit* txtSummary = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOpen = nullptr;
    QTimer* timer = nullptr;
    // Working controls below the visible area of the form.
    QLabel* lblURL = nullptr;
    QLineEdit* txtURL = nullptr;
    WorkingTextBox* txtResult = nullptr;
    QPushButton* cmdShowText = nullptr;
    QPushButton* cmdFilter = nullptr;

    // The transfers of the dialog (tests shorten its time limit).
    WebTransfer& inetDesiredURL() { return *m_transfer; }

    QString rootAddress() const { return m_root; }
    QString currentAddress() const { return mstrURL; }
    QString location() const { return mstrLocation; }
    bool isShowTextPending() const { return mblnShowTextPending; }
    bool isLoaded() const { return m_loaded; }

    // Starts at the library's root; runs by itself each time the dialog is shown.
    void Form_Load();
    // Stops any transfer.
    void Form_Unload();
    void lstDirectory_DblClick();
    void cmdLevelUp_Click();
    void lstFile_Click();
    void lstFile_DblClick();
    void cmdOpen_Click();
    void cmdCancel_Click();
    void cmdShowText_Click();
    void timer_Timer();
    void cmdFilter_Click();
    void scrlFileBox_Change();

    // The summary of a rubric text: its title and task description on two lines, the title alone, or
    // "No Summary Available".
    static QString SummaryOfRubricText(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override; // no summary is fetched for a dialog nobody sees
    void closeEvent(QCloseEvent* event) override;
    void reject() override; // Escape and the close box count as "&Cancel"

private:
    // Fetches the address set by setFetchAddress into mvarResult and txtResult. False when the fetch failed (its message
    // shown); mvarResult then keeps the text fetched last.
    bool FetchURL();
    void setFetchAddress(const QString& address);
    void DownloadSelectedFile();
    // Fetches the listing of `address` shown as `newLocation`; a failed fetch leaves the dialog on the
    // directory it showed.
    void ShowDirectory(const QString& address, const QString& newLocation);
    void RefillLists();
    void UpdateLevelUp();
    // What a dialog shown before keeps that a newly loaded one has not.
    void ForgetPreviousShow();

    WebTransfer* m_transfer = nullptr;
    QString m_programFolder;
    QString m_root;
    bool m_loaded = false;

    QString mstrURL;
    QString mstrListingPage;
    QString mstrLocation;
    QString m_fetchAddress; // the address fetched next, in full; txtURL shows it
    BodyText mvarResult;
    BodyText m_shownListing; // the listing the lists show, for going back after a failed step
    TextEncoding m_listedEncoding = TextEncoding::Utf8; // that of the names in the lists
    bool mblnShowTextPending = false;
    bool mblnInDoubleClick = false;
    // A directory's listing is on its way: the lists still show the one it replaces, so steps taken in
    // them, or another directory asked for, would mix the two; they are ignored until it has come.
    bool m_navigating = false;
};

} // namespace vy
